#pragma once
// Menu and button states by mode, and the commands this build does not carry.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::reader {

// Menu bar positions grayed in edit mode: File, View, Message, Change Area,
// List MSGs, Services (the Edit popup stays).
inline constexpr std::array<int, 6> kBarPositionsGrayedInEdit = {0, 2, 3, 4, 5, 6};
// Edit items 400-408, enabled only in edit mode.
inline constexpr std::array<std::uint16_t, 9> kEditModeItems = {400, 401, 402, 403, 404,
                                                                405, 406, 407, 408};
// Message items grayed in the storage area.
inline constexpr std::array<std::uint16_t, 4> kStorageGrayedItems = {105, 107, 106, 102};
inline constexpr std::string_view kRenumberItemText = "&Renum MSGs\tR";

struct ItemState {
  std::uint16_t id;
  bool enabled;
  bool operator==(const ItemState&) const = default;
};
// The Edit popup when it opens in edit mode.
std::array<ItemState, 5> EditPopupStates(bool canUndo, bool clipboardHasText, bool hasSelection);

struct ButtonState {
  std::string_view text;
  bool enabled = true;
  bool operator==(const ButtonState&) const = default;
};
std::array<ButtonState, 10> ButtonStates(bool editMode, bool storageMode, bool oemFont);

inline constexpr std::string_view kNotAvailableText = "Not available in this build yet.";
// Commands whose work (composition, output, lists, search, group operations,
// file requests, the mail scanner, the high-water mark) this build lacks.
bool IsNotAvailable(std::uint16_t command, bool editMode);
std::span<const std::uint16_t> NotAvailableCommands();

}  // namespace velmora::reader
