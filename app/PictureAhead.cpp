#include "app/PictureAhead.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <system_error>

#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Picture.h"

namespace {

// How many pictures beyond the one in hand may be read ahead.
constexpr std::size_t kReadAhead = 2;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool TPictureAhead::TFileIdentity::operator==(const TFileIdentity& other) const {
  return Device == other.Device && Inode == other.Inode && Size == other.Size && SameTime(Modified, other.Modified) &&
         SameTime(Changed, other.Changed);
}

std::optional<TPictureAhead::TFileIdentity> TPictureAhead::IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return TFileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

TPictureAhead::TPictureAhead(std::vector<std::string> paths, TPrepare prepare) : FPrepare(std::move(prepare)) {
  FEntries.resize(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    FEntries[i].Path = std::move(paths[i]);
    if (FEntries[i].Path.empty()) FEntries[i].State = TState::Gone;
  }
  // Signals sent to the program go to the main thread, whose handling (and FileReplace's
  // holding them back while a file is written) they are meant for; those a fault raises stay
  // with the thread that faults.
  sigset_t all, previous;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&all, fault);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    FThread = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // Without a thread the main thread reads each picture at its turn, as in a run of one.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TPictureAhead::~TPictureAhead() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  if (FThread.joinable()) FThread.join();
}

TPictureAhead::TEntry* TPictureAhead::NextFree() {
  for (std::size_t i = FTurn + 1; i < FEntries.size() && i <= FTurn + kReadAhead; ++i) {
    if (FEntries[i].State == TState::Free) return &FEntries[i];
  }
  return nullptr;
}

void TPictureAhead::Read(TEntry& entry, std::unique_lock<std::mutex>& lock) {
  entry.State = TState::Reading;
  const std::string path = entry.Path;
  lock.unlock();
  const std::optional<TFileIdentity> identity = IdentityOf(path);
  std::unique_ptr<TGraphic> graphic;
  std::exception_ptr error;
  if (identity) {
    try {
      graphic = TPicture::GraphicFromFile(path);
      try {
        FPrepare(*graphic);
      } catch (...) {
        // Met again by the picture's own draw, at its turn.
      }
    } catch (...) {
      error = std::current_exception();
    }
  }
  lock.lock();
  entry.Identity = identity;
  entry.Graphic = std::move(graphic);
  entry.Error = error;
  entry.State = TState::Read;
  FChanged.notify_all();
}

std::unique_ptr<TGraphic> TPictureAhead::Take(std::size_t index) {
  std::unique_lock lock(FMutex);
  if (index >= FEntries.size()) return nullptr;
  // Dropped here, on the main thread, like every graphic taken or not.
  std::vector<std::unique_ptr<TGraphic>> dropped;
  for (std::size_t i = 0; i < index; ++i) {
    if (FEntries[i].State == TState::Reading) continue;
    dropped.push_back(std::move(FEntries[i].Graphic));
    FEntries[i].State = TState::Gone;
  }
  FTurn = index;
  FChanged.notify_all();
  TEntry& entry = FEntries[index];
  for (;;) {
    if (entry.State == TState::Gone) return nullptr;
    if (entry.State == TState::Read) break;
    if (entry.State == TState::Free) {
      Read(entry, lock);
      break;
    }
    // The worker is still at it: rather than wait, read a later one meanwhile.
    if (TEntry* later = NextFree()) {
      Read(*later, lock);
    } else {
      FChanged.wait(lock, [&entry] { return entry.State == TState::Read; });
    }
  }
  entry.State = TState::Gone;
  const std::optional<TFileIdentity> identity = entry.Identity;
  std::unique_ptr<TGraphic> graphic = std::move(entry.Graphic);
  const std::exception_ptr error = entry.Error;
  entry.Error = nullptr;
  const std::string path = entry.Path;
  lock.unlock();
  if (!identity || IdentityOf(path) != identity) return nullptr;
  if (error) std::rethrow_exception(error);
  return graphic;
}

void TPictureAhead::Work() {
  std::unique_lock lock(FMutex);
  for (;;) {
    TEntry* next = nullptr;
    FChanged.wait(lock, [this, &next] { return FStop || (next = NextFree()) != nullptr; });
    if (FStop) return;
    Read(*next, lock);
  }
}
