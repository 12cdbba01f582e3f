#pragma once
// DrawText: formatted text in a rectangle of a device context, with the context's font,
// text colour and background mode; an opaque background fills the text cells with the
// context's brush colour, which a canvas keeps at its brush's colour.
#include <string_view>

#include "platform/base/Types.h"
#include "platform/graphics/DeviceContext.h"

inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// Lines break at the text's own line breaks (none with DT_SINGLELINE). Without DT_NOPREFIX
// '&' underlines the next character and is not measured; "&&" is one '&'. Each line is
// placed left, centred or right in rect; DT_VCENTER and DT_BOTTOM apply with DT_SINGLELINE
// only. Drawing is clipped to rect (unless DT_NOCLIP), to the context's clip and to its
// target. With DT_CALCRECT nothing is drawn: rect's right becomes left + the widest line and
// its bottom top + lines x line height. Returns the height of the text.
int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags);
