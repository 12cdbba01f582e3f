#pragma once
// The queue of posted messages, and the classic functions that post, look into and send.
#include <cstdint>
#include <deque>

#include "platform/ui/Messages.h"

class TMessageQueue {
 public:
  void Post(const TMsg& msg) { FPosted.push_back(msg); }
  bool Empty() const { return FPosted.empty(); }
  TMsg Pop();
  // The first message for hwnd (any window when 0) in the range first..last (all when both
  // are 0); removed from the queue with PM_REMOVE.
  bool Peek(TMsg& msg, HWND hwnd, std::uint32_t first, std::uint32_t last, unsigned remove);
  // Drops what is queued for a window that is going away.
  void RemoveFor(HWND hwnd);

 private:
  std::deque<TMsg> FPosted;
};

// Queues a message for the window (0: for the loop itself, e.g. WM_QUIT). False when there
// is no application or the window does not exist.
bool PostMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
bool PeekMessage(TMsg& msg, HWND hwnd, std::uint32_t first, std::uint32_t last, unsigned remove);
// Dispatches to the window's control at once; 0 when the window is gone.
LRESULT SendMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
