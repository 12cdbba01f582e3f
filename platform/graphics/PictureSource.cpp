/*
 * Backs a picture's bytes with one of three stores: an owned vector, a span over lasting bytes, or
 * a reopened regular-file handle with a start offset. ReadAt is the shared read path, copying from
 * memory or looping pread against the handle. OpenFile wraps a heap Cursor in a fopencookie stream
 * whose read and seek callbacks go through ReadAt with a position private to that stream. WriteTo
 * also reads through ReadAt, while View either points at the held bytes or copies a prefix into
 * its own vector.
 */
#include "platform/graphics/PictureSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"

namespace {

// A stdio stream's own position over a source.
struct Cursor {
  const TPictureSource* Source;
  std::size_t Position = 0;
};

ssize_t CursorRead(void* cookie, char* buffer, size_t count) {
  auto* cursor = static_cast<Cursor*>(cookie);
  // ReadAt clamps to the source's size, so a read at or past the end returns 0 and stdio sees end
  // of file; the position moves only by what was copied.
  const std::size_t got = cursor->Source->ReadAt(cursor->Position, buffer, count);
  cursor->Position += got;
  return static_cast<ssize_t>(got);
}

int CursorSeek(void* cookie, off64_t* offset, int whence) {
  auto* cursor = static_cast<Cursor*>(cookie);
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<std::int64_t>(cursor->Position);
  if (whence == SEEK_END) base = static_cast<std::int64_t>(cursor->Source->Size());
  // SEEK_SET keeps base 0; for example, position 10 with SEEK_CUR and -4 gives 6. A position past
  // the end is accepted, and reads there return 0.
  const std::int64_t at = base + *offset;
  // A negative target fails with EINVAL and leaves the position unchanged.
  if (at < 0) {
    errno = EINVAL;
    return -1;
  }
  cursor->Position = static_cast<std::size_t>(at);
  *offset = at;
  return 0;
}

int CursorClose(void* cookie) {
  // The cookie is the Cursor allocated in OpenFile, so closing the stdio stream is what frees it.
  delete static_cast<Cursor*>(cookie);
  return 0;
}

class MemoryView : public TPictureSource::TView {
 public:
  MemoryView(const std::uint8_t* data, std::size_t size) {
    FData = data;
    FSize = size;
  }
};

// A file is read, not mapped: a mapping ends the process with SIGBUS when the file shrinks
// under it.
class ReadView : public TPictureSource::TView {
 public:
  // FBytes is sized first so ReadAt has room, then cut to what was really read, so a file that
  // shrank gives a shorter view.
  ReadView(const TPictureSource& source, std::size_t size) : FBytes(size) {
    FBytes.resize(source.ReadAt(0, FBytes.data(), size));
    FData = FBytes.data();
    FSize = FBytes.size();
  }

 private:
  std::vector<std::uint8_t> FBytes;
};

}  // namespace

TPictureSource::~TPictureSource() {
  // Only a file-backed source holds a handle; sources in memory keep -1.
  if (FHandle >= 0) ::close(FHandle);
}

std::shared_ptr<const TPictureSource> TPictureSource::FromBytes(std::vector<std::uint8_t> bytes) {
  std::shared_ptr<TPictureSource> source(new TPictureSource());
  // The size is taken before the move, which may leave bytes empty.
  source->FSize = bytes.size();
  source->FBytes = std::move(bytes);
  return source;
}

std::shared_ptr<const TPictureSource> TPictureSource::FromStream(TStream& stream) {
  // Bytes the process keeps anyway (its static data) are read where they are rather than copied
  // for each graphic read from them.
  if (auto* view = dynamic_cast<TByteViewStream*>(&stream); view != nullptr && view->Life() == TByteLife::Lasting) {
    std::shared_ptr<TPictureSource> source(new TPictureSource());
    source->FLasting = view->Rest();
    source->FSize = source->FLasting.size();
    view->Seek(0, soEnd);
    return source;
  }
  auto* file = dynamic_cast<TFileStream*>(&stream);
  // Any stream other than a file stream is copied from its position to its end.
  if (file == nullptr) return FromBytes(stream.ReadRest());
  // The file is opened again so that the source keeps a position of its own; a regular file
  // is kept as it is, anything else (a pipe) is read now.
  const int handle = ::open(file->FileName().c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // If the open or the fstat fails, or the file is not a regular file, the rest is copied through
  // the original stream, which is still at its position.
  if (handle < 0 || ::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (handle >= 0) ::close(handle);
    return FromBytes(stream.ReadRest());
  }
  std::shared_ptr<TPictureSource> source(new TPictureSource());
  source->FHandle = handle;
  // For example, position 100 in a 1000-byte file gives offset 100 and size 900; the size is
  // clamped at 0.
  const std::int64_t start = stream.Position();
  const std::int64_t end = stream.Seek(0, soEnd);
  source->FOffset = static_cast<std::uint64_t>(start);
  source->FSize = static_cast<std::size_t>(std::max<std::int64_t>(end - start, 0));
  return source;
}

std::size_t TPictureSource::ReadAt(std::size_t offset, void* buffer, std::size_t count) const {
  if (offset >= FSize || count == 0) return 0;
  // For example, FSize 1000, offset 900 and count 500 give count 100.
  count = std::min(count, FSize - offset);
  if (FHandle < 0) {
    std::memcpy(buffer, Memory().data() + offset, count);
    return count;
  }
  std::size_t done = 0;
  while (done < count) {
    // pread takes an explicit offset, so no file position is shared between readers of the handle.
    const ssize_t got = ::pread(FHandle, static_cast<char*>(buffer) + done, count - done,
                                static_cast<off_t>(FOffset + offset + done));
    // EINTR is retried; an error or a 0 read (the file ended early) stops and returns the short
    // count.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

TPictureSource::TFile TPictureSource::OpenFile() const {
  // With no write callback the stream is read-only.
  cookie_io_functions_t functions{CursorRead, nullptr, CursorSeek, CursorClose};
  auto* cursor = new Cursor{this};
  std::FILE* file = ::fopencookie(cursor, "rb", functions);
  if (file == nullptr) {
    // No stream owns the cursor yet, so it is freed here.
    delete cursor;
    throw EOutOfResources(std::strerror(errno));
  }
  return TFile(file);
}

std::unique_ptr<TPictureSource::TView> TPictureSource::View(std::size_t count) const {
  count = std::min(count, FSize);
  // The view points into FBytes and holds no copy.
  if (FHandle < 0) return std::make_unique<MemoryView>(FBytes.data(), count);
  return std::make_unique<ReadView>(*this, count);
}

void TPictureSource::WriteTo(TStream& stream) const {
  // Blocks are at most 64 KiB and never larger than the source; an empty source gives an empty
  // block, and the loop does not run.
  std::vector<std::uint8_t> block(std::min<std::size_t>(FSize, 1 << 16));
  for (std::size_t at = 0; at < FSize;) {
    const std::size_t got = ReadAt(at, block.data(), block.size());
    // A zero read before FSize is reached throws rather than looping forever.
    if (got == 0) throw EReadError(std::strerror(EIO));
    stream.WriteBuffer(block.data(), got);
    at += got;
  }
}
