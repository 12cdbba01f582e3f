/*
 * Holds posted messages in first-in, first-out order and provides the classic post, peek and send
 * calls on the application's queue. Posted messages wait for the loop, while SendMessage skips the
 * queue and runs the control's handler at once. Without an application, posting and peeking fail
 * and nothing is queued.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/Application.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/WinControl.h"

TMsg TMessageQueue::Pop() {
  // Callers must check Empty first; calling front on an empty deque is undefined.
  TMsg m = FPosted.front();
  FPosted.pop_front();
  return m;
}

bool TMessageQueue::Peek(TMsg& msg, HWND hwnd, std::uint32_t first, std::uint32_t last, unsigned remove) {
  const bool anyKind = first == 0 && last == 0;
  for (auto it = FPosted.begin(); it != FPosted.end(); ++it) {
    if (hwnd != 0 && it->hwnd != hwnd) continue;
    if (!anyKind && (it->message < first || it->message > last)) continue;
    msg = *it;
    // The erase invalidates it, which is why the function returns right after it.
    if (remove & PM_REMOVE) FPosted.erase(it);
    return true;
  }
  return false;
}

void TMessageQueue::RemoveFor(HWND hwnd) {
  FPosted.erase(std::remove_if(FPosted.begin(), FPosted.end(), [hwnd](const TMsg& m) { return m.hwnd == hwnd; }),
                FPosted.end());
}

bool PostMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  // Window 0 skips the existence check, so loop-level messages such as WM_QUIT are accepted
  // whenever an application exists.
  if (Application == nullptr || (hwnd != 0 && !IsWindow(hwnd))) return false;
  TMsg m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          Application->Backend().Now().time_since_epoch())
                                          .count());
  m.pt = Application->Pointer().CursorPos();
  Application->MessageQueue().Post(m);
  return true;
}

bool PeekMessage(TMsg& msg, HWND hwnd, std::uint32_t first, std::uint32_t last, unsigned remove) {
  return Application != nullptr && Application->MessageQueue().Peek(msg, hwnd, first, last, remove);
}

LRESULT SendMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = FindControl(hwnd);
  return control != nullptr ? control->Perform(msg, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) { PostMessage(0, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
