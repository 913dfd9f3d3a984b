#pragma once
// Qt keys as Windows virtual-key numbers, and the character bytes a key press types.
#include <QString>
#include <Qt>
#include <cstdint>
#include <vector>

namespace plat::qt {

namespace vk {
enum : std::uint16_t {
  Back = 0x08,
  Tab = 0x09,
  Clear = 0x0C,
  Return = 0x0D,
  Shift = 0x10,
  Control = 0x11,
  Menu = 0x12,
  Pause = 0x13,
  Capital = 0x14,
  Escape = 0x1B,
  Space = 0x20,
  Prior = 0x21,
  Next = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Snapshot = 0x2C,
  Insert = 0x2D,
  Delete = 0x2E,
  Numpad0 = 0x60,
  Multiply = 0x6A,
  Add = 0x6B,
  Subtract = 0x6D,
  Decimal = 0x6E,
  Divide = 0x6F,
  F1 = 0x70,
  NumLock = 0x90,
  ScrollLock = 0x91,
  Oem1 = 0xBA,
  OemPlus = 0xBB,
  OemComma = 0xBC,
  OemMinus = 0xBD,
  OemPeriod = 0xBE,
  Oem2 = 0xBF,
  Oem3 = 0xC0,
  Oem4 = 0xDB,
  Oem5 = 0xDC,
  Oem6 = 0xDD,
  Oem7 = 0xDE,
};
}

// 0 when the key has no virtual-key number (the event is then dropped).
std::uint16_t virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The bytes (Windows-1252) a key press types: its text, or the control character of
// Ctrl+letter when the platform gives no text.
std::vector<std::uint8_t> typedBytes(int qtKey, const QString& text,
                                     Qt::KeyboardModifiers modifiers);

}  // namespace plat::qt
