#pragma once
// Which command a key or a double click of the main window stands for, given
// what the window is doing. Accelerators ("MyAccel") are handled before these.
#include <cstdint>
#include <optional>

namespace velmora::reader {

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};

struct BindingContext {
  bool editMode = false;
  bool storageMode = false;
  bool hasMessages = false;  // the current area holds messages
  bool echoArea = false;
};

// A key-down of the main window (virtual-key code); nothing for keys that get
// the default handling.
std::optional<std::uint16_t> KeyCommand(std::uint16_t vk, KeyModifiers modifiers,
                                        const BindingContext& context);

enum class ClickPlace { HeaderBand, MainWindow, EditControl };
enum class MouseButton { Left, Right };
// A double click; message commands need a message (an empty area has none to edit).
std::optional<std::uint16_t> DoubleClickCommand(ClickPlace place, MouseButton button, bool shift,
                                                const BindingContext& context);

}  // namespace velmora::reader
