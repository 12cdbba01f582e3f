#pragma once
// TPictureSource: the bytes of a picture as a graphic keeps them for decoding when drawn. A
// picture loaded from a file keeps that file open and reads it where a decoder asks; bytes that
// last as long as the process (a view stream over static data) are read in place; from any
// other stream, the bytes are copied. Sources never change, so copies of a graphic share one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

class TStream;

class TPictureSource {
 public:
  // The bytes from the stream's position to its end; the stream is left at its end.
  static std::shared_ptr<const TPictureSource> FromStream(TStream& stream);
  static std::shared_ptr<const TPictureSource> FromBytes(std::vector<std::uint8_t> bytes);
  ~TPictureSource();
  TPictureSource(const TPictureSource&) = delete;
  TPictureSource& operator=(const TPictureSource&) = delete;

  std::size_t Size() const { return FSize; }
  // The bytes the source owns (FromBytes, or copied from a stream); empty for a file's or
  // lasting bytes.
  const std::vector<std::uint8_t>& HeldBytes() const { return FBytes; }
  // The bytes when they are in memory, owned or lasting; empty for a file's.
  std::span<const std::uint8_t> Memory() const { return FBytes.empty() ? FLasting : std::span(FBytes); }
  // Copies up to count bytes from offset; returns how many there were.
  std::size_t ReadAt(std::size_t offset, void* buffer, std::size_t count) const;

  // A read-only stdio stream over the bytes with a position of its own.
  struct TCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using TFile = std::unique_ptr<std::FILE, TCloseFile>;
  TFile OpenFile() const;

  // The first `count` bytes (all by default) in memory for as long as the view lives: held
  // bytes are shared, a file's are read.
  class TView {
   public:
    virtual ~TView() = default;
    const std::uint8_t* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

   protected:
    const std::uint8_t* FData = nullptr;
    std::size_t FSize = 0;
  };
  std::unique_ptr<TView> View(std::size_t count = SIZE_MAX) const;

  // Writes all the bytes to stream.
  void WriteTo(TStream& stream) const;

 private:
  TPictureSource() = default;

  int FHandle = -1;          // the file, or -1 when the bytes are in memory
  std::uint64_t FOffset = 0;  // where the picture starts in the file
  std::size_t FSize = 0;
  std::vector<std::uint8_t> FBytes;
  std::span<const std::uint8_t> FLasting;  // bytes the source reads in place, not owning them
};
