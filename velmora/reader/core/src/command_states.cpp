/*
 * Works out which edit popup items, toolbar buttons and menu commands can be used, from a few mode
 * flags passed in by the caller. It keeps no state and touches no window; the functions hand back
 * plain tables and answers. The button table and the command test each have their own rule for
 * edit mode, so a change to one usually needs a look at the other.
 */
#include "velmora/reader/command_states.h"

#include <algorithm>

#include "velmora/reader/commands.h"

namespace velmora::reader {
namespace {

constexpr std::array<std::uint16_t, 6> kNotAvailable = {cmd::Merge,           cmd::Forward,
                                                        cmd::Search,          cmd::CopyMachine,
                                                        cmd::GroupOperations, cmd::ListMessages};

}  // namespace

std::array<ItemState, 5> EditPopupStates(bool canUndo, bool clipboardHasText, bool hasSelection) {
  return {ItemState{cmd::Undo, canUndo}, ItemState{cmd::Cut, hasSelection},
          ItemState{cmd::Copy, hasSelection}, ItemState{cmd::Paste, clipboardHasText},
          ItemState{cmd::Clear, hasSelection}};
}

std::array<ButtonState, 10> ButtonStates(bool editMode, bool storageMode, bool oemFont) {
  // The position in this list is the button's identity: the code below relabels and disables by
  // index, so a new or moved entry means changing those index lists too.
  std::array<ButtonState, 10> b = {ButtonState{oemFont ? "Ansi" : "Oem"},
                                   ButtonState{"&Delete"},
                                   ButtonState{"&Store"},
                                   ButtonState{"T&Back"},
                                   ButtonState{"T&Fwd"},
                                   ButtonState{"&New"},
                                   ButtonState{"&Reply"},
                                   ButtonState{"&Quote"},
                                   ButtonState{"Prev"},
                                   ButtonState{"Next"}};
  // Edit mode returns before the storage rule is reached, so it wins when both flags are set. Only
  // buttons 1 to 3 keep their enabled state, under new labels.
  if (editMode) {
    b[1].text = "&Cancel";
    b[2].text = "&Save";
    b[3].text = "&Merge";
    for (std::size_t i : {0u, 4u, 5u, 6u, 7u, 8u, 9u}) b[i].enabled = false;
    return b;
  }
  if (storageMode)
    for (std::size_t i : {2u, 5u, 6u, 7u}) b[i].enabled = false;
  return b;
}

bool IsNotAvailable(std::uint16_t command, bool editMode) {
  // In edit mode 102 is Save and 101 Cancel; Merge (103 / 407) is not built.
  if (editMode) return command == cmd::ThreadBack || command == cmd::Merge;
  // The table is consulted outside edit mode only; while editing, cmd::Search, for instance, gives
  // false here.
  return std::find(kNotAvailable.begin(), kNotAvailable.end(), command) != kNotAvailable.end();
}

std::span<const std::uint16_t> NotAvailableCommands() { return kNotAvailable; }

}  // namespace velmora::reader
