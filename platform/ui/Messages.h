#pragma once
// Window messages: numbers with two parameters and a result. Window and control notification
// numbers keep their classic values, so code and form data written against them still match.
#include <cstdint>

#include "platform/base/Types.h"

// A window: an id handed out by the window manager, never reused while the program runs; 0 is
// no window. Messages for an id whose window is gone are dropped.
using HWND = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

class TControl;
class TDeviceContext;
class TSpeedButton;

struct TMessage {
  std::uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// A queued message as PeekMessage returns it.
struct TMsg {
  HWND hwnd = 0;
  std::uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::uint32_t time = 0;  // milliseconds of the monotonic clock when it was posted
  TPoint pt;               // pointer position when it was posted
};

// Mouse messages carry the key bits in WParam and the client point in LParam.
inline constexpr LPARAM MakeLParam(int x, int y) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                             static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}
inline constexpr int LParamX(LPARAM lp) { return static_cast<std::int16_t>(lp & 0xFFFF); }
inline constexpr int LParamY(LPARAM lp) { return static_cast<std::int16_t>((lp >> 16) & 0xFFFF); }

// Key bits of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
// Not a classic bit: Alt held, so that the shift state survives the trip through a message.
inline constexpr WPARAM MK_ALT = 0x0100;

// PeekMessage options.
inline constexpr unsigned PM_NOREMOVE = 0;
inline constexpr unsigned PM_REMOVE = 1;

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_ENABLE = 0x000A;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_CANCELMODE = 0x001F;
inline constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr std::uint32_t WM_NCPAINT = 0x0085;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEFIRST = WM_MOUSEMOVE;
inline constexpr std::uint32_t WM_MOUSELAST = WM_MBUTTONDBLCLK;
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;

// Component notifications.
inline constexpr std::uint32_t CM_BASE = 0xB000;
inline constexpr std::uint32_t CM_ACTIVATE = CM_BASE + 0x00;
inline constexpr std::uint32_t CM_DEACTIVATE = CM_BASE + 0x01;
inline constexpr std::uint32_t CM_GOTFOCUS = CM_BASE + 0x02;
inline constexpr std::uint32_t CM_LOSTFOCUS = CM_BASE + 0x03;
inline constexpr std::uint32_t CM_CANCELMODE = CM_BASE + 0x04;
inline constexpr std::uint32_t CM_DIALOGKEY = CM_BASE + 0x05;
inline constexpr std::uint32_t CM_DIALOGCHAR = CM_BASE + 0x06;
inline constexpr std::uint32_t CM_FOCUSCHANGED = CM_BASE + 0x07;
inline constexpr std::uint32_t CM_PARENTFONTCHANGED = CM_BASE + 0x08;
inline constexpr std::uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
inline constexpr std::uint32_t CM_HITTEST = CM_BASE + 0x0A;
inline constexpr std::uint32_t CM_VISIBLECHANGED = CM_BASE + 0x0B;
inline constexpr std::uint32_t CM_ENABLEDCHANGED = CM_BASE + 0x0C;
inline constexpr std::uint32_t CM_COLORCHANGED = CM_BASE + 0x0D;
inline constexpr std::uint32_t CM_FONTCHANGED = CM_BASE + 0x0E;
inline constexpr std::uint32_t CM_CURSORCHANGED = CM_BASE + 0x0F;
inline constexpr std::uint32_t CM_TEXTCHANGED = CM_BASE + 0x12;
inline constexpr std::uint32_t CM_MOUSEENTER = CM_BASE + 0x13;
inline constexpr std::uint32_t CM_MOUSELEAVE = CM_BASE + 0x14;
inline constexpr std::uint32_t CM_BUTTONPRESSED = CM_BASE + 0x18;
inline constexpr std::uint32_t CM_SHOWINGCHANGED = CM_BASE + 0x19;
inline constexpr std::uint32_t CM_RELEASE = CM_BASE + 0x21;
inline constexpr std::uint32_t CM_SHOWHINTCHANGED = CM_BASE + 0x22;
inline constexpr std::uint32_t CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x23;
inline constexpr std::uint32_t CM_SYSCOLORCHANGE = CM_BASE + 0x24;
inline constexpr std::uint32_t CM_CONTROLLISTCHANGE = CM_BASE + 0x2C;
inline constexpr std::uint32_t CM_INVALIDATE = CM_BASE + 0x34;
inline constexpr std::uint32_t CM_CONTROLCHANGE = CM_BASE + 0x36;
inline constexpr std::uint32_t CM_BIDIMODECHANGED = CM_BASE + 0x3C;
inline constexpr std::uint32_t CM_PARENTBIDIMODECHANGED = CM_BASE + 0x3D;

// Messages that carry objects. Each is made and read only through these helpers, so that the
// pointer in a parameter always has the type its reader expects.

// CM_CONTROLCHANGE: WParam is the control, LParam non-zero while it is being inserted.
TMessage ControlChangeMessage(TControl* control, bool inserting);
TControl* ControlChangeControl(const TMessage& m);
inline bool ControlChangeInserting(const TMessage& m) { return m.LParam != 0; }

// WM_PAINT, WM_ERASEBKGND and WM_NCPAINT: WParam is the device context to paint on (0: the
// window manager's, for WM_PAINT from the loop).
inline WPARAM DCParam(TDeviceContext* dc) { return reinterpret_cast<WPARAM>(dc); }
inline TDeviceContext* MessageDC(const TMessage& m) { return reinterpret_cast<TDeviceContext*>(m.WParam); }

// CM_BUTTONPRESSED: WParam is the group index, LParam the speed button that went down or up
// (its Down and AllowAllUp carry the state). The reader gets null for anything else.
TMessage ButtonPressedMessage(int groupIndex, TSpeedButton* sender);
TSpeedButton* ButtonPressedSender(const TMessage& m);
