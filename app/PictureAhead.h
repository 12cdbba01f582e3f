#pragma once
// The pictures of a run of several, read and decoded ahead on a second thread while the one in
// hand is shown and saved, so that the run keeps two cores busy. The toolkit stays on the main
// thread: a picture read ahead is a graphic that nothing else holds yet
// (TPicture::GraphicFromFile and the decode its first draw needs), which the main thread takes
// when that picture's turn comes.
//
// A camera photo takes longer to decode than the main thread takes to show and save one, so
// the main thread, rather than wait for the picture the worker is still decoding, reads the
// next free one itself meanwhile. So at most two pictures are decoded at once (one on each
// thread), and no more than two pictures beyond the one in hand are read ahead; a decoded
// picture keeps only the square it shows.
//
// A picture is taken only while its file is the one that was read: one replaced, changed or
// removed since is read again as its turn finds it, and its errors come when its turn comes.
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TGraphic;

class TPictureAhead {
 public:
  // What is done with a graphic once made, before it is taken: on either thread, so it touches
  // nothing but the graphic. Its errors are dropped: the picture's own draw meets them again,
  // at its turn.
  using TPrepare = std::function<void(TGraphic& graphic)>;

  // paths: the run's pictures in order, empty for one not to be read (refused at its turn by
  // its name). The first is the caller's to read; the thread starts on the next at once.
  TPictureAhead(std::vector<std::string> paths, TPrepare prepare);
  // Waits for a picture being read, then ends the thread.
  ~TPictureAhead();
  TPictureAhead(const TPictureAhead&) = delete;
  TPictureAhead& operator=(const TPictureAhead&) = delete;

  // At the turn of picture `index`: the graphic TPicture::GraphicFromFile makes of it now, read
  // ahead from the same file or else now (raising what reading it raised); null for a picture
  // not to be read, or read from a file changed since, which the caller reads itself.
  // Pictures before it are dropped.
  std::unique_ptr<TGraphic> Take(std::size_t index);

 private:
  // What tells one state of a file from another.
  struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    bool operator==(const TFileIdentity& other) const;
  };
  // None for a path that names no regular file.
  static std::optional<TFileIdentity> IdentityOf(const std::string& path);

  enum class TState { Free, Reading, Read, Gone };
  struct TEntry {
    std::string Path;
    TState State = TState::Free;
    // Once read: the file as it was when the reading began (none when it was no regular
    // file), and what reading it gave. A change after that shows when it is taken.
    std::optional<TFileIdentity> Identity;
    std::unique_ptr<TGraphic> Graphic;
    std::exception_ptr Error;
  };

  // With FMutex held: the first free picture that may be read ahead of the one in hand.
  TEntry* NextFree();
  // Reads entry (claimed by this thread) with FMutex released, and stores what it gave.
  void Read(TEntry& entry, std::unique_lock<std::mutex>& lock);
  void Work();

  const TPrepare FPrepare;
  std::mutex FMutex;
  std::condition_variable FChanged;
  // Guarded by FMutex.
  std::vector<TEntry> FEntries;
  std::size_t FTurn = 0;
  bool FStop = false;

  std::thread FThread;
};
