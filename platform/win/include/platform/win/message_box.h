#pragma once
// Message boxes built by the layer as its own modal dialog.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/win/handles.h"

namespace plat {

namespace mb {
enum : std::uint16_t {
  Ok = 0x0000,
  OkCancel = 0x0001,
  AbortRetryIgnore = 0x0002,
  YesNoCancel = 0x0003,
  YesNo = 0x0004,
  RetryCancel = 0x0005,
  TypeMask = 0x000F,
  IconHand = 0x0010,
  IconStop = 0x0010,
  IconQuestion = 0x0020,
  IconExclamation = 0x0030,
  IconAsterisk = 0x0040,
  IconInformation = 0x0040,
  IconMask = 0x00F0,
  DefButton1 = 0x0000,
  DefButton2 = 0x0100,
  DefButton3 = 0x0200,
  ApplModal = 0x0000,
  SystemModal = 0x1000,
  TaskModal = 0x2000,
  ModalMask = 0x3000,
};
}

inline constexpr std::string_view DefaultMessageBoxCaption = "Error";

// Shows a modal box and returns the pressed button's id (id::Ok, id::Cancel, id::Yes, ...).
// A missing caption shows "Error"; an empty one shows an empty title.
int messageBox(Window owner, std::string_view text, std::optional<std::string_view> caption,
               std::uint16_t style);

// Window classes and ids of the box dialog, for tests and the backend.
namespace msgbox {
inline constexpr std::uint16_t TextId = 0xFFFF;
inline constexpr std::uint16_t IconId = 0xFFFE;
}  // namespace msgbox

}  // namespace plat
