/*
 * Implements the streams. TStream's helpers (whole-count reads and writes, Size, CopyFrom and
 * ReadRest) use only the virtual Read, Write, Seek and SetSize, which the view, memory and file
 * streams each supply. The view and memory streams keep their own size_t position, which may lie
 * past the end; reads there return 0. The file stream leaves its position to the descriptor.
 * TMemoryStream loads and saves files through a TFileStream that closes when it goes out of scope.
 */
#include "platform/base/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"

namespace {
// Repeats a read or write until count bytes have moved, the file ends or it fails.
template <class Op>
std::size_t Transfer(std::size_t count, Op op) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = op(done);
    // An interrupted call moved nothing and is simply retried.
    if (n < 0 && errno == EINTR) continue;
    // End of file (0) or any other error stops the loop, so the caller gets the short count of
    // bytes moved so far.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}
}  // namespace

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  // A zero count never raises, even at the end of the stream.
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

std::int64_t TStream::Size() {
  // Size costs three seeks and puts the position back: at 10 in a 100-byte stream it seeks to 100,
  // returns to 10 and gives 100.
  std::int64_t here = Seek(0, soCurrent);
  std::int64_t end = Seek(0, soEnd);
  Seek(here, soBeginning);
  return end;
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // Count 0 rewinds the source and copies all of it; the returned count is then the source's full
  // size.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::int64_t left = count;
  while (left > 0) {
    std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size()));
    // A source shorter than count raises EReadError here; the chunks already written stay written.
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= static_cast<std::int64_t>(n);
  }
  return count;
}

std::vector<std::uint8_t> TStream::ReadRest() {
  std::int64_t left = Size() - Position();
  std::vector<std::uint8_t> bytes;
  // A position at or past the end gives an empty vector.
  if (left <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(left));
  // Shrinks to what Read actually delivered, in case fewer bytes arrived than Size promised.
  bytes.resize(Read(bytes.data(), bytes.size()));
  return bytes;
}

// ---- TByteViewStream

std::size_t TByteViewStream::Read(void* buffer, std::size_t count) {
  // The position may lie past the end after a Seek; nothing is read then.
  if (FPosition >= FSize) return 0;
  std::size_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FData + FPosition, n);
  FPosition += n;
  return n;
}

std::size_t TByteViewStream::Write(const void*, std::size_t) { return 0; }

std::int64_t TByteViewStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0
                      : origin == soCurrent ? static_cast<std::int64_t>(FPosition)
                                            : static_cast<std::int64_t>(FSize);
  // The new position must be at least 0 and must not overflow int64: at position 5, Seek(-6,
  // soCurrent) raises, because -6 < -5.
  if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) {
    throw EStreamError(SSeekError);
  }
  // Positions past the end are allowed and stored as they are.
  FPosition = static_cast<std::size_t>(base + offset);
  return base + offset;
}

void TByteViewStream::SetSize(std::int64_t) { throw EWriteError(SWriteError); }

std::span<const std::uint8_t> TByteViewStream::Rest() const {
  if (FPosition >= FSize) return {};
  return {FData + FPosition, FSize - FPosition};
}

// ---- TMemoryStream

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (FPosition >= FData.size()) return 0;
  std::size_t n = std::min(count, FData.size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  // A zero count returns before resizing, so a position past the end does not grow the data.
  if (count == 0) return 0;
  // Writing past the end grows the vector, and resize fills any gap before the position with zero
  // bytes.
  if (FPosition + count > FData.size()) FData.resize(FPosition + count);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0
                      : origin == soCurrent ? static_cast<std::int64_t>(FPosition)
                                            : static_cast<std::int64_t>(FData.size());
  if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) {
    throw EStreamError(SSeekError);
  }
  FPosition = static_cast<std::size_t>(base + offset);
  return base + offset;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) throw EStreamError(SSeekError);
  FData.resize(static_cast<std::size_t>(size));
  // Shrinking below the position moves the position to the new end.
  FPosition = std::min(FPosition, FData.size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  // The fresh stream is at position 0, so ReadRest gives the whole file.
  FData = file.ReadRest();
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  file.WriteBuffer(FData.data(), FData.size());
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : FFileName(fileName) {
  // fmCreate is compared as a whole: its low two bits are 0, so the access test below would read
  // it as fmOpenRead.
  if (mode == fmCreate) {
    FHandle = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EFCreateError::ForFile(fileName);
    return;
  }
  // Only the low two bits choose the access; 3 falls through to read-only.
  int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  // Without waiting: opening a FIFO for reading would wait for a writer.
  FHandle = ::open(fileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  // Blocking mode is restored, so later reads wait for data as usual.
  if (FHandle >= 0) ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
  struct stat info {};
  // A directory can be opened read-only, so it is rejected here, as is a handle fstat cannot
  // describe; resetting the handle makes the throw below fire.
  if (FHandle >= 0 && (::fstat(FHandle, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(FHandle);
    FHandle = -1;
  }
  if (FHandle < 0) throw EFOpenError::ForFile(fileName);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  return Transfer(count, [&](std::size_t done) { return ::read(FHandle, out + done, count - done); });
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  return Transfer(count, [&](std::size_t done) { return ::write(FHandle, in + done, count - done); });
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  // lseek fails on a negative resulting offset, among other errors, and that becomes EStreamError.
  if (at < 0) throw EStreamError(SSeekError);
  return at;
}

void TFileStream::SetSize(std::int64_t size) {
  if (size < 0 || ::ftruncate(FHandle, static_cast<off_t>(size)) != 0) throw EWriteError(SWriteError);
  // Like TMemoryStream::SetSize, shrinking below the position moves the position to the new end.
  if (Position() > size) SetPosition(size);
}
