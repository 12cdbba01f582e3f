/*
 * Keeps window records in FWindows with a separate bottom-to-top id list, FZOrder, for hit
 * testing. Input goes into a mutex-guarded queue that PumpEvents drains, and message boxes and
 * popup menus are settled on the spot from queued answers or the Esc rule. Pointer injections all
 * pass through PointerEvent, which tracks the window under the pointer and the window holding the
 * grab, so enter, leave and button events come out as a display would send them. Now() is the
 * steady clock plus FSkipped, which PumpEvents grows instead of waiting. Every logged string
 * passes through OneLine.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>

namespace pipsnip::detail {

// Splits at the first 'x' only: "1920x1080x2" leaves "1080x2" for the height, which fails because
// from_chars stops before the end. "x768" fails on the empty width, and a leading space or '+'
// fails because from_chars accepts neither.
std::optional<TSize> ParseScreenSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    const auto* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // A '-' sign parses, but the value is then below 1 and rejected; so is anything above 32767 or
    // a number too big for int (ec is set).
    if (digits.empty() || ec != std::errc() || ptr != end || value < 1 || value > 32767)
      return std::nullopt;
    return value;
  };
  const auto w = side(text.substr(0, x));
  const auto h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return TSize{*w, *h};
}

// Bytes 0x80 and up pass unchanged, so UTF-8 text survives; only ASCII controls and the backslash
// are rewritten.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      // The backslash is doubled so a real backslash followed by 'n' cannot be read as an escaped
      // line break.
      out += "\\\\";
    } else if (u < 0x20 || u == 0x7F) {
      // "\x7F" plus its terminator is five bytes, so eight always suffice.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace pipsnip::detail

namespace {

using pipsnip::detail::OneLine;

const char* IconName(TMessageBoxIcon icon) {
  switch (icon) {
    case mbiInformation: return "information";
    case mbiQuestion: return "question";
    case mbiWarning: return "warning";
    case mbiError: return "error";
    case mbiNone: break;
  }
  return "none";
}

// pbNone gives 0, so moves and key-less events never change the held-button mask.
unsigned ButtonBit(TPointerButton button) {
  switch (button) {
    case pbLeft: return ibsLeft;
    case pbRight: return ibsRight;
    case pbMiddle: return ibsMiddle;
    case pbNone: break;
  }
  return 0;
}

}  // namespace

THeadlessBackend::THeadlessBackend() : THeadlessBackend(kDefaultScreen, std::cerr) {}

THeadlessBackend::THeadlessBackend(TSize screen, std::ostream& log, THeadlessClock clock)
    : FScreenSize(screen), FLog(log), FClock(clock) {}

THeadlessWindow* THeadlessBackend::Find(TNativeWindowId id) {
  auto it = FWindows.find(id);
  return it == FWindows.end() ? nullptr : &it->second;
}

const THeadlessWindow* THeadlessBackend::Window(TNativeWindowId id) const {
  auto it = FWindows.find(id);
  return it == FWindows.end() ? nullptr : &it->second;
}

// Ids start at 1 and only grow, so no id is handed out twice; the new window goes on top of the
// z-order but stays hidden until made visible.
TNativeWindowId THeadlessBackend::CreateNativeWindow(const TRect& bounds, const std::string& title) {
  const TNativeWindowId id = FNextWindowId++;
  THeadlessWindow& w = FWindows[id];
  w.Bounds = bounds;
  w.Title = title;
  FZOrder.push_back(id);
  return id;
}

// Unknown ids erase nothing and return early. The pointer and grab trackers are cleared so later
// injected events never target the dead id.
void THeadlessBackend::DestroyNativeWindow(TNativeWindowId id) {
  if (!FWindows.erase(id)) return;
  std::erase(FZOrder, id);
  if (FPointerWindow == id) FPointerWindow = 0;
  if (FPressWindow == id) FPressWindow = 0;
}

// The end of FZOrder is the top, so removing and appending moves the id to the top.
void THeadlessBackend::Raise(TNativeWindowId id) {
  std::erase(FZOrder, id);
  FZOrder.push_back(id);
}

void THeadlessBackend::SetNativeWindowVisible(TNativeWindowId id, bool visible) {
  if (auto* w = Find(id)) {
    // Showing puts a window on top, as a stay-on-top window that is mapped again would be.
    if (visible && !w->Visible) Raise(id);
    w->Visible = visible;
  }
}

void THeadlessBackend::SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) {
  if (auto* w = Find(id)) w->Bounds = bounds;
}

void THeadlessBackend::SetNativeWindowShape(TNativeWindowId id, const TRegion* shape) {
  if (auto* w = Find(id)) {
    if (shape)
      w->Shape = *shape;
    else
      w->Shape.reset();
  }
}

void THeadlessBackend::SetNativeWindowTitle(TNativeWindowId id, const std::string& title) {
  if (auto* w = Find(id)) w->Title = title;
}

void THeadlessBackend::SetNativeWindowIcon(TNativeWindowId id, const TIcon& icon) {
  auto* w = Find(id);
  if (w == nullptr) return;
  if (icon.Empty()) {
    w->Icon.reset();
    return;
  }
  // The icon is copied because the caller's icon is only valid during the call.
  auto copy = std::make_shared<TIcon>();
  copy->Assign(&icon);
  w->Icon = std::move(copy);
}

// The pixels are not kept; only the count and last dirty rectangle are recorded for tests to
// check.
void THeadlessBackend::PresentNativeWindow(TNativeWindowId id, const TBitmap&, const TRect& dirty) {
  if (auto* w = Find(id)) {
    ++w->PresentCount;
    w->LastDirty = dirty;
  }
}

void THeadlessBackend::Queue(TInputEvent event) {
  {
    std::lock_guard lock(FMutex);
    FEvents.push_back(std::move(event));
  }
  // Notified after the lock is released, so the woken PumpEvents can take the mutex at once.
  FCondition.notify_all();
}

void THeadlessBackend::InjectEvent(const TInputEvent& event) { Queue(event); }

void THeadlessBackend::PumpEvents(std::chrono::milliseconds maxWait,
                                  std::vector<TInputEvent>& out) {
  std::unique_lock lock(FMutex);
  auto ready = [this] { return FWoken || !FEvents.empty(); };
  FWaiting = true;
  // Four cases. kWaitForever blocks even on the virtual clock. On the virtual clock, a positive
  // limit with nothing ready adds the limit to FSkipped and returns at once: with 50 ms, Now()
  // jumps 50 ms. On real time the wait is bounded. A zero or negative limit only collects.
  if (maxWait == kWaitForever)
    FCondition.wait(lock, ready);
  else if (maxWait.count() > 0 && FClock == hcVirtual && !ready())
    FSkipped += maxWait;
  else if (maxWait.count() > 0)
    FCondition.wait_for(lock, maxWait, ready);
  FWaiting = false;
  // Clearing the flag here makes one Wake end exactly one wait, whether it came during the wait or
  // before it.
  FWoken = false;
  out.insert(out.end(), std::make_move_iterator(FEvents.begin()),
             std::make_move_iterator(FEvents.end()));
  FEvents.clear();
}

std::chrono::steady_clock::time_point THeadlessBackend::Now() const {
  // FSkipped is written by PumpEvents under this mutex, so reading it needs the lock too.
  std::lock_guard lock(FMutex);
  return std::chrono::steady_clock::now() + FSkipped;
}

bool THeadlessBackend::Waiting() const {
  std::lock_guard lock(FMutex);
  return FWaiting;
}

void THeadlessBackend::Wake() {
  {
    std::lock_guard lock(FMutex);
    FWoken = true;
  }
  FCondition.notify_all();
}

TNativeWindowId THeadlessBackend::WindowAt(TPoint screen) const {
  // Walks from the top down, so the first hit is the topmost. FWindows.at cannot throw because ids
  // enter and leave FZOrder together with FWindows.
  for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
    const THeadlessWindow& w = FWindows.at(*it);
    if (!w.Visible || !w.Bounds.Contains(screen)) continue;
    // The shape is in window coordinates, so the point is shifted by the window's top-left first.
    if (w.Shape && !w.Shape->Contains(screen.X - w.Bounds.Left, screen.Y - w.Bounds.Top)) continue;
    return *it;
  }
  return 0;
}

void THeadlessBackend::CrossWindows(TNativeWindowId to, TPoint screen, unsigned shift) {
  // Leave is queued before enter, so the toolkit sees the old window left before the new one is
  // entered.
  if (FPointerWindow)
    Queue(TInputEvent::Pointer(iekPointerLeave, FPointerWindow, screen, pbNone, shift));
  if (to) Queue(TInputEvent::Pointer(iekPointerEnter, to, screen, pbNone, shift));
  FPointerWindow = to;
}

void THeadlessBackend::PointerEvent(TInputEventKind kind, TPoint screen, TPointerButton button,
                                    unsigned keys) {
  FPointer = screen;
  const TNativeWindowId under = WindowAt(screen);
  // No crossing while a button holds the grab. The shift here still has the buttons as they were
  // before this event.
  if (under != FPointerWindow && !FPressWindow) CrossWindows(under, screen, keys | FButtons);
  const bool press = kind == iekPointerDown || kind == iekPointerDoubleClick;
  if (press) {
    // Only the first button pressed sets the grab window; extra buttons pressed meanwhile keep it.
    if (!FButtons) FPressWindow = under;
    FButtons |= ButtonBit(button);
  } else if (kind == iekPointerUp) {
    FButtons &= ~ButtonBit(button);
  }
  const TNativeWindowId target = FPressWindow ? FPressWindow : under;
  // Shift carries buttons after the update. Example: left down over window 2, move over 3 (goes to
  // 2, no crossing), left up over 3: the up goes to 2 without ibsLeft, then leave 2 and enter 3
  // follow.
  Queue(TInputEvent::Pointer(kind, target, screen, button, keys | FButtons));
  if (kind == iekPointerUp && !FButtons) {
    FPressWindow = 0;
    // The grab is over: the window under the pointer may have changed meanwhile.
    if (under != FPointerWindow) CrossWindows(under, screen, keys);
  }
}

void THeadlessBackend::InjectPointerMove(TPoint screen) {
  PointerEvent(iekPointerMove, screen, pbNone, 0);
}
void THeadlessBackend::InjectPointerDown(TPoint screen, TPointerButton button, unsigned keys) {
  PointerEvent(iekPointerDown, screen, button, keys);
}
void THeadlessBackend::InjectPointerUp(TPoint screen, TPointerButton button, unsigned keys) {
  PointerEvent(iekPointerUp, screen, button, keys);
}
void THeadlessBackend::InjectDoubleClick(TPoint screen, TPointerButton button, unsigned keys) {
  PointerEvent(iekPointerDoubleClick, screen, button, keys);
}

void THeadlessBackend::Beep() {
  ++FBeepCount;
  FLog << "pipsnip: beep" << std::endl;
}

bool THeadlessBackend::OpenAddress(const std::string& url) {
  FOpenedAddresses.push_back(url);
  FLog << "pipsnip: open address " << OneLine(url) << std::endl;
  return true;
}

TMessageBoxId THeadlessBackend::BeginMessageBox(const TMessageBoxRequest& request) {
  const TMessageBoxId id = FNextBoxId++;
  TBox box{request, std::nullopt};
  // An empty button list becomes one "OK" with result 1, and the recorded request is this
  // filled-in one.
  if (box.Request.Buttons.empty()) box.Request.Buttons.push_back({"OK", 1});
  FBoxesShown.push_back(box.Request);

  // By default the Esc button answers. Holding leaves the box open, but a queued answer still
  // settles it.
  int answer = EscapeButtonIndex(box.Request);
  bool answered = !FHoldBoxes;
  if (!FQueuedAnswers.empty()) {
    answer = FQueuedAnswers.front();
    FQueuedAnswers.pop_front();
    answered = true;
  }

  FLog << "pipsnip: message box [" << OneLine(box.Request.Caption) << "] (" << IconName(box.Request.Icon)
       << ") " << OneLine(box.Request.Text) << " |";
  for (const auto& b : box.Request.Buttons) FLog << " [" << OneLine(b.Text) << "]";
  if (answered) {
    // Queued indexes are clamped: with two buttons, 5 answers button 1 and -3 answers button 0.
    answer = std::clamp(answer, 0, static_cast<int>(box.Request.Buttons.size()) - 1);
    box.Result = box.Request.Buttons[answer].Result;
    FLog << " -> " << OneLine(box.Request.Buttons[answer].Text);
  }
  FLog << std::endl;

  FBoxes.emplace(id, std::move(box));
  return id;
}

std::optional<int> THeadlessBackend::MessageBoxResult(TMessageBoxId id) {
  auto it = FBoxes.find(id);
  // An unknown or ended id gives nothing, the same as a box still open.
  return it == FBoxes.end() ? std::nullopt : it->second.Result;
}

void THeadlessBackend::EndMessageBox(TMessageBoxId id) { FBoxes.erase(id); }

void THeadlessBackend::QueueMessageBoxAnswer(int buttonIndex) {
  FQueuedAnswers.push_back(buttonIndex);
}

void THeadlessBackend::AnswerMessageBox(TMessageBoxId id, int buttonIndex) {
  auto it = FBoxes.find(id);
  // Unknown boxes and boxes already answered are ignored, so a queued or earlier answer is never
  // replaced.
  if (it == FBoxes.end() || it->second.Result) return;
  const auto& buttons = it->second.Request.Buttons;
  const int index = std::clamp(buttonIndex, 0, static_cast<int>(buttons.size()) - 1);
  it->second.Result = buttons[index].Result;
  FLog << "pipsnip: message box [" << OneLine(it->second.Request.Caption) << "] answered "
       << OneLine(buttons[index].Text) << std::endl;
  // Ends the toolkit's current or next wait so its modal loop notices the answer.
  Wake();
}

TPopupMenuId THeadlessBackend::BeginPopupMenu(const TPopupMenuRequest& request) {
  const TPopupMenuId id = FNextMenuId++;
  FMenusShown.push_back(request);
  int choice = -1;
  // A queued choice is used up even when it turns out invalid and dismisses the menu.
  if (!FQueuedMenuChoices.empty()) {
    choice = FQueuedMenuChoices.front();
    FQueuedMenuChoices.pop_front();
  }
  const auto count = static_cast<int>(request.Entries.size());
  if (choice < 0 || choice >= count) {
    choice = -1;
  } else {
    const TPopupMenuEntry& e = request.Entries[static_cast<std::size_t>(choice)];
    if (!e.Enabled || e.Caption == "-") choice = -1;
  }
  FLog << "pipsnip: popup menu at " << request.ScreenPos.X << "," << request.ScreenPos.Y << " |";
  for (const auto& e : request.Entries)
    FLog << " [" << OneLine(e.Caption) << (e.Enabled ? "" : " (disabled)") << (e.Checked ? " (checked)" : "") << "]";
  FLog << " -> ";
  if (choice < 0)
    FLog << "dismissed";
  else
    FLog << OneLine(request.Entries[static_cast<std::size_t>(choice)].Caption);
  FLog << std::endl;
  // Every menu has its result the moment it begins, so PopupMenuResult never reports one as still
  // open.
  FMenus.emplace(id, choice);
  return id;
}

std::optional<int> THeadlessBackend::PopupMenuResult(TPopupMenuId id) {
  auto it = FMenus.find(id);
  return it == FMenus.end() ? std::nullopt : std::optional<int>(it->second);
}

void THeadlessBackend::EndPopupMenu(TPopupMenuId id) { FMenus.erase(id); }

std::vector<TMessageBoxId> THeadlessBackend::OpenMessageBoxes() const {
  std::vector<TMessageBoxId> open;
  for (const auto& [id, box] : FBoxes)
    if (!box.Result) open.push_back(id);
  return open;
}
