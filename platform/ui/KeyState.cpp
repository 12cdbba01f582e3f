/*
 * Answers GetKeyState from the pointer router's held-key bits, mapping six virtual keys to their
 * bits; any other key, or a missing application, reads as not held.
 */
#include "platform/ui/KeyState.h"

#include "platform/ui/Application.h"
#include "platform/ui/Mouse.h"

std::int16_t GetKeyState(int virtualKey) {
  if (Application == nullptr) return 0;
  unsigned bit = 0;
  switch (virtualKey) {
    case VK_LBUTTON: bit = ibsLeft; break;
    case VK_RBUTTON: bit = ibsRight; break;
    case VK_MBUTTON: bit = ibsMiddle; break;
    case VK_SHIFT: bit = ibsShift; break;
    case VK_CONTROL: bit = ibsCtrl; break;
    case VK_MENU: bit = ibsAlt; break;
    default: return 0;
  }
  return (Application->Pointer().KeyBits() & bit) != 0 ? static_cast<std::int16_t>(0x8000) : 0;
}
