#pragma once
// Keyboard and button state as classic code asks for it: bit 15 of the answer (the sign
// bit) is set while the key is held.
#include <cstdint>

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

std::int16_t GetKeyState(int virtualKey);
