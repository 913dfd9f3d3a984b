/*
 * Maps key-downs and double clicks to command numbers without carrying anything out; the results
 * depend only on the arguments. KeyCommand settles Escape and the scrolling keys first, stops
 * there in edit mode, and then passes function keys and plain letters to their own helpers. An
 * empty result means that the input stands for no command in the given context.
 */
#include "velmora/reader/bindings.h"

#include "velmora/reader/commands.h"

namespace velmora::reader {
namespace {

// Virtual-key codes of the keys the window handles.
namespace key {
inline constexpr std::uint16_t Return = 0x0D, Escape = 0x1B, PageUp = 0x21, PageDown = 0x22,
                               End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                               Down = 0x28, F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74,
                               F9 = 0x78;
}

using Result = std::optional<std::uint16_t>;

// The command is passed by value and simply dropped when the condition fails, so a refused key
// looks the same to the caller as an unbound one.
Result when(bool condition, std::uint16_t command) {
  return condition ? Result(command) : std::nullopt;
}

Result letterCommand(char letter, const BindingContext& c) {
  const bool messages = c.hasMessages;
  switch (letter) {
    case 'A':
      return cmd::Another;
    case 'B':
      return when(messages, cmd::ThreadBack);
    case 'F':
      return when(messages, cmd::ThreadForward);
    case 'G':
      return when(messages, cmd::DefaultMessage);
    case 'J':
      return when(messages, cmd::Jump);
    case 'M':
      return when(messages, cmd::Move);
    case 'P':
      return when(messages, cmd::Print);
    case 'C':
      return cmd::CopyMachine;
    case 'D':
      return when(messages, cmd::Delete);
    case 'E':
      return when(messages, cmd::EditText);
    case 'H':
      return when(messages, cmd::EditHeader);
    case 'L':
      return cmd::ListMessages;
    case 'N':
      return when(!c.storageMode, cmd::NewMessage);
    case 'O':
      return cmd::GroupOperations;
    case 'T':
      return cmd::QuickTag;
    case 'V':
      return cmd::ToggleVideo;
    case 'Q':
      return when(messages && !c.storageMode, cmd::QuotedReply);
    case 'R':
      // The same letter changes meaning with the mode: R gives 807 in storage mode and 106
      // elsewhere, and neither in an area without messages.
      return when(messages, c.storageMode ? cmd::Renumber : cmd::Reply);
    case 'S':
      return when(messages && !c.storageMode, cmd::Store);
    case 'W':
      return when(c.echoArea, cmd::HighWater);
    case 'Z':
      return cmd::Back;
    default:
      return std::nullopt;
  }
}

Result functionKeyCommand(std::uint16_t vk, KeyModifiers m) {
  switch (vk) {
    case key::F1:
      return m.ctrl ? Result(cmd::Paths) : m.shift ? Result(cmd::Defaults) : std::nullopt;
    case key::F2:
      if (m.alt) return std::nullopt;
      // Ctrl is tested before Shift, so Ctrl+Shift+F2 gives ScanSysop, not Rescan. F9 below ranks
      // its modifiers the same way.
      return m.ctrl ? cmd::ScanSysop : m.shift ? cmd::Rescan : cmd::Search;
    case key::F3:
      return when(m.ctrl, cmd::Colours);
    case key::F4:
      if (m.ctrl) return std::nullopt;
      return m.shift ? cmd::SaveText : cmd::SaveMessage;
    case key::F5:
      return when(!m.alt && !m.ctrl && !m.shift, cmd::FileRequest);
    case key::F9:
      if (m.alt) return std::nullopt;
      return m.ctrl ? cmd::BuildIndex : m.shift ? cmd::EditOrigin : cmd::MailScanner;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint16_t> KeyCommand(std::uint16_t vk, KeyModifiers m, const BindingContext& c) {
  // These keys are decided ahead of the edit mode test below, so scrolling commands come back in
  // both modes. Moving one of them into the second switch would make it return nothing while
  // editing.
  switch (vk) {
    case key::Escape:
      return when(c.editMode, cmd::Delete);  // the Cancel button's command in edit mode
    case key::PageUp:
      return cmd::ScrollPageUp;
    case key::PageDown:
      return cmd::ScrollPageDown;
    case key::Up:
      return cmd::ScrollLineUp;
    case key::Down:
      return cmd::ScrollLineDown;
    default:
      break;
  }
  // Everything else is a reading command: in edit mode the keys type text.
  if (c.editMode) return std::nullopt;
  switch (vk) {
    case key::Return:
      return cmd::RepeatNavigation;
    case key::Home:
      return when(c.hasMessages, cmd::FirstMessage);
    case key::End:
      return when(c.hasMessages, cmd::LastMessage);
    case key::Left:
      // The sysop searches are returned even when the area holds no messages; only the unmodified
      // arrow depends on hasMessages. With both modifiers down, Ctrl wins.
      if (m.ctrl) return cmd::PreviousFromSysop;
      if (m.shift) return cmd::PreviousToSysop;
      return when(c.hasMessages, cmd::Previous);
    case key::Right:
      if (m.ctrl) return cmd::NextFromSysop;
      if (m.shift) return cmd::NextToSysop;
      return when(c.hasMessages, cmd::Next);
    default:
      break;
  }
  // The range also takes in F6 to F8, which have no case in the helper and so yield nothing.
  if (vk >= key::F1 && vk <= key::F9) return functionKeyCommand(vk, m);
  // Virtual-key codes of letters equal their uppercase ASCII values, which makes the cast valid.
  // Shift is not tested, so "r" and "R" act alike, while Ctrl or Alt combinations are left without
  // a command.
  if (vk >= 'A' && vk <= 'Z' && !m.ctrl && !m.alt) return letterCommand(static_cast<char>(vk), c);
  return std::nullopt;
}

std::optional<std::uint16_t> DoubleClickCommand(ClickPlace place, MouseButton button, bool shift,
                                                const BindingContext& c) {
  // This guard covers every result below, including GroupOperations and QuickTag, whose letter
  // keys work without messages.
  if (c.editMode || !c.hasMessages) return std::nullopt;
  if (button == MouseButton::Left) {
    if (place == ClickPlace::HeaderBand) return shift ? cmd::QuickTag : cmd::EditHeader;
    if (place == ClickPlace::EditControl) return cmd::EditText;
    return std::nullopt;
  }
  // From here the button is the right one, and the header band and the main window give the same
  // answer.
  if (place == ClickPlace::EditControl) return std::nullopt;
  return shift ? cmd::GroupOperations : cmd::EditText;
}

}  // namespace velmora::reader
