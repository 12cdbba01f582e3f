#pragma once
// A desktop without a display, for tests and for machines with no screen. Windows exist only as
// records (the toolkit's backing stores are the truth). Input is whatever tests inject. Each
// message box is printed as one line on the log (standard error by default) and answered at once
// as the Esc key would answer it, unless a test holds boxes open or queues answers. The beep and
// opened addresses are printed too; nothing is opened.
//
// Nobody watches the windows, so the clock is virtual unless asked otherwise: when the loop
// would wait for its next timer and nothing is pending, the clock moves on by the wait at once
// (see TBackend). Tests that feed input from another thread while the loop waits keep real
// time.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Region.h"

// What the headless desktop knows about a native window.
struct THeadlessWindow {
  TRect Bounds;
  std::string Title;
  bool Visible = false;
  std::optional<TRegion> Shape;  // in window coordinates; none: rectangular
  std::shared_ptr<const TIcon> Icon;  // a copy of the last icon set; null: none
  int PresentCount = 0;
  TRect LastDirty;
};

enum THeadlessClock { hcVirtual, hcRealTime };

class THeadlessBackend : public TBackend {
 public:
  static constexpr TSize kDefaultScreen{1024, 768};

  // A 1024x768 screen, printing on standard error, on the virtual clock.
  THeadlessBackend();
  THeadlessBackend(TSize screen, std::ostream& log, THeadlessClock clock = hcVirtual);

  std::string Name() const override { return "headless"; }
  bool ScreenIsTheDesktop() const override { return true; }

  TNativeWindowId CreateNativeWindow(const TRect& bounds, const std::string& title) override;
  void DestroyNativeWindow(TNativeWindowId id) override;
  void SetNativeWindowVisible(TNativeWindowId id, bool visible) override;
  void SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) override;
  void SetNativeWindowShape(TNativeWindowId id, const TRegion* shape) override;
  void SetNativeWindowTitle(TNativeWindowId id, const std::string& title) override;
  void SetNativeWindowIcon(TNativeWindowId id, const TIcon& icon) override;
  void PresentNativeWindow(TNativeWindowId id, const TBitmap& store, const TRect& dirty) override;

  std::chrono::steady_clock::time_point Now() const override;
  void PumpEvents(std::chrono::milliseconds maxWait, std::vector<TInputEvent>& out) override;
  void Wake() override;
  THeadlessClock ClockKind() const { return FClock; }
  // Whether a PumpEvents is blocked waiting, for tests that wake it from another thread.
  bool Waiting() const;

  TSize ScreenSize() const override { return FScreenSize; }
  TPoint PointerPosition() const override { return FPointer; }
  void Beep() override;
  bool OpenAddress(const std::string& url) override;

  TMessageBoxId BeginMessageBox(const TMessageBoxRequest& request) override;
  std::optional<int> MessageBoxResult(TMessageBoxId id) override;
  void EndMessageBox(TMessageBoxId id) override;

  // A popup menu is printed as one line and answered at once: by the next queued choice (an
  // entry index; a separator, a disabled entry or -1 dismisses it), else dismissed as Esc would.
  TPopupMenuId BeginPopupMenu(const TPopupMenuRequest& request) override;
  std::optional<int> PopupMenuResult(TPopupMenuId id) override;
  void EndPopupMenu(TPopupMenuId id) override;
  void QueuePopupMenuChoice(int entryIndex) { FQueuedMenuChoices.push_back(entryIndex); }
  const std::vector<TPopupMenuRequest>& PopupMenusShown() const { return FMenusShown; }

  // Inspection for tests.
  const THeadlessWindow* Window(TNativeWindowId id) const;
  std::size_t WindowCount() const { return FWindows.size(); }
  // The topmost visible window whose bounds and shape hold the screen point; 0 if none.
  TNativeWindowId WindowAt(TPoint screen) const;
  int BeepCount() const { return FBeepCount; }
  const std::vector<std::string>& OpenedAddresses() const { return FOpenedAddresses; }
  const std::vector<TMessageBoxRequest>& MessageBoxesShown() const { return FBoxesShown; }

  // Pointer input as a display would report it: moves between windows bring leave and enter
  // events, and while a button is held the events go to the window it was pressed in.
  void InjectPointerMove(TPoint screen);
  void InjectPointerDown(TPoint screen, TPointerButton button, unsigned keys = 0);
  void InjectPointerUp(TPoint screen, TPointerButton button, unsigned keys = 0);
  void InjectDoubleClick(TPoint screen, TPointerButton button, unsigned keys = 0);
  // Any event as given (keys, close requests...).
  void InjectEvent(const TInputEvent& event);

  // Message box answers: queued button indexes answer the next boxes in turn; while boxes are
  // held, a box without a queued answer stays open until AnswerMessageBox.
  void QueueMessageBoxAnswer(int buttonIndex);
  void HoldMessageBoxes(bool hold) { FHoldBoxes = hold; }
  void AnswerMessageBox(TMessageBoxId id, int buttonIndex);
  // The boxes still open, oldest first.
  std::vector<TMessageBoxId> OpenMessageBoxes() const;

 private:
  struct TBox {
    TMessageBoxRequest Request;
    std::optional<int> Result;
  };

  void PointerEvent(TInputEventKind kind, TPoint screen, TPointerButton button, unsigned keys);
  // Leave for the window the pointer was in, enter for the one it is in now.
  void CrossWindows(TNativeWindowId to, TPoint screen, unsigned shift);
  void Queue(TInputEvent event);
  void Raise(TNativeWindowId id);
  THeadlessWindow* Find(TNativeWindowId id);

  TSize FScreenSize;
  std::ostream& FLog;
  THeadlessClock FClock;
  std::chrono::steady_clock::duration FSkipped{};  // the waits the virtual clock did not wait
  std::map<TNativeWindowId, THeadlessWindow> FWindows;
  std::vector<TNativeWindowId> FZOrder;  // bottom to top
  TNativeWindowId FNextWindowId = 1;

  TPoint FPointer;
  unsigned FButtons = 0;                // ibsLeft/ibsRight/ibsMiddle held
  TNativeWindowId FPointerWindow = 0;   // the window the pointer is in (for enter and leave)
  TNativeWindowId FPressWindow = 0;     // the window holding the implicit grab

  std::map<TMessageBoxId, TBox> FBoxes;
  TMessageBoxId FNextBoxId = 1;
  std::deque<int> FQueuedAnswers;
  bool FHoldBoxes = false;
  std::vector<TMessageBoxRequest> FBoxesShown;

  std::map<TPopupMenuId, int> FMenus;
  TPopupMenuId FNextMenuId = 1;
  std::deque<int> FQueuedMenuChoices;
  std::vector<TPopupMenuRequest> FMenusShown;

  int FBeepCount = 0;
  std::vector<std::string> FOpenedAddresses;

  mutable std::mutex FMutex;  // guards FEvents, FWoken and FWaiting
  std::condition_variable FCondition;
  std::deque<TInputEvent> FEvents;
  bool FWoken = false;
  bool FWaiting = false;
};

namespace pipsnip::detail {
// "1920x1080" -> {1920, 1080}; nothing for anything else (each side 1..32767).
std::optional<TSize> ParseScreenSize(std::string_view text);
// Control characters (line breaks included) as escapes, so that a report stays on one line.
std::string OneLine(std::string_view text);
}  // namespace pipsnip::detail
