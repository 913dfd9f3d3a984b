#include "key_mapping.h"

#include <array>
#include <utility>

#include "charset.h"

namespace plat::qt {
namespace {

// Keys whose number does not follow from a range.
constexpr auto kFixedKeys = std::to_array<std::pair<int, std::uint16_t>>({
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::ScrollLock},
    {Qt::Key_Semicolon, vk::Oem1},
    {Qt::Key_Colon, vk::Oem1},
    {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},
    {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},
    {Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, vk::OemPeriod},
    {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::Oem2},
    {Qt::Key_Question, vk::Oem2},
    {Qt::Key_QuoteLeft, vk::Oem3},
    {Qt::Key_AsciiTilde, vk::Oem3},
    {Qt::Key_BracketLeft, vk::Oem4},
    {Qt::Key_BraceLeft, vk::Oem4},
    {Qt::Key_Backslash, vk::Oem5},
    {Qt::Key_Bar, vk::Oem5},
    {Qt::Key_BracketRight, vk::Oem6},
    {Qt::Key_BraceRight, vk::Oem6},
    {Qt::Key_Apostrophe, vk::Oem7},
    {Qt::Key_QuoteDbl, vk::Oem7},
    // Shifted digits on a US keyboard.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
});

std::uint16_t keypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<std::uint16_t>(vk::Numpad0 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return vk::Multiply;
    case Qt::Key_Plus:
      return vk::Add;
    case Qt::Key_Minus:
      return vk::Subtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return vk::Decimal;
    case Qt::Key_Slash:
      return vk::Divide;
    default:
      return 0;
  }
}

}  // namespace

std::uint16_t virtualKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (const auto code = keypadKey(key)) return code;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<std::uint16_t>(vk::F1 + (key - Qt::Key_F1));
  if (key == Qt::Key_Asterisk) return '8';
  for (const auto& [qtKey, code] : kFixedKeys) {
    if (qtKey == key) return code;
  }
  return 0;
}

std::vector<std::uint8_t> typedBytes(int key, const QString& text,
                                     Qt::KeyboardModifiers modifiers) {
  std::vector<std::uint8_t> bytes;
  if (!text.isEmpty()) {
    for (char c : encodeAnsi(text)) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
  }
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) {
    bytes.push_back(static_cast<std::uint8_t>(1 + (key - Qt::Key_A)));
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    bytes.push_back('\r');
  } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    bytes.push_back('\t');
  } else if (key == Qt::Key_Backspace) {
    bytes.push_back('\b');
  } else if (key == Qt::Key_Escape) {
    bytes.push_back(0x1B);
  }
  return bytes;
}

}  // namespace plat::qt
