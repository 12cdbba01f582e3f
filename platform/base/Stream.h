#pragma once
// Byte streams: the abstract TStream, a growable TMemoryStream and a TFileStream on a file
// descriptor. Read and Write move as many bytes as they can and return that count;
// ReadBuffer and WriteBuffer insist on the whole count and raise EReadError/EWriteError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Object.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  // Moves the position and returns the new one; positions before 0 raise EStreamError.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  void ReadBuffer(void* buffer, std::size_t count);
  void WriteBuffer(const void* buffer, std::size_t count);

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size) = 0;

  // Copies count bytes from source's position (all of it from its start when count is 0).
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
  // The bytes from the position to the end, leaving the position at the end.
  std::vector<std::uint8_t> ReadRest();
};

class TMemoryStream : public TStream {
 public:
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t size) override;

  const std::uint8_t* Memory() const { return FData.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return FData; }
  void Clear();
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

 private:
  std::vector<std::uint8_t> FData;
  std::size_t FPosition = 0;
};

// How long the bytes under a TByteViewStream live: as long as their owner keeps them for the
// stream's use, or as long as the process (the program's static data), so that a reader may
// keep referring to them instead of copying them.
enum class TByteLife { Lent, Lasting };

// Reads bytes that someone else owns and keeps alive, without copying them; writing or resizing
// raises EWriteError / EStreamError.
class TByteViewStream : public TStream {
 public:
  TByteViewStream(const void* data, std::size_t size, TByteLife life = TByteLife::Lent)
      : FData(static_cast<const std::uint8_t*>(data)), FSize(size), FLife(life) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FSize); }
  void SetSize(std::int64_t size) override;

  TByteLife Life() const { return FLife; }
  // The bytes from the position to the end, in place; the position stays.
  std::span<const std::uint8_t> Rest() const;

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPosition = 0;
  TByteLife FLife;
};

// File open modes. fmCreate creates the file or truncates an existing one, for reading and
// writing; the fmOpen* modes open an existing file.
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmCreate = 0xFF00;

class TFileStream : public TStream {
 public:
  // Raises EFCreateError::ForFile (fmCreate) or EFOpenError::ForFile (the others).
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FHandle = -1;
};
