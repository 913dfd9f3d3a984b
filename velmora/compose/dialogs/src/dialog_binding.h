#pragma once
// What every composition dialog procedure needs: its state from the creation
// parameter, and the focus-and-select of a refused box.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/compose/compose_forms.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::compose::binding {

template <class T>
T* State(plat::Window dialog, plat::MessageId message, plat::LParam param) {
  const plat::PropKey key{std::string("VelmoraComposeState")};
  if (message == plat::msg::InitDialog) plat::setProp(dialog, key, param);
  return reinterpret_cast<T*>(plat::getProp(dialog, key));
}

// Focus on the box with all its text selected.
void FocusAndSelect(plat::Window dialog, std::uint16_t id);
// The warning (no caption), then the focus on the box with its text selected.
void Refuse(plat::Window dialog, const FormRefusal& refusal, msgbase::UserInterface& ui);
void SetText(plat::Window dialog, std::uint16_t id, std::string_view text);
std::string Text(plat::Window dialog, std::uint16_t id);
void Check(plat::Window dialog, std::uint16_t id, bool on);
void Enable(plat::Window dialog, std::uint16_t id, bool on);
void Remove(plat::Window dialog, std::uint16_t id);
// Limits an edit box to `limit` bytes.
void Limit(plat::Window dialog, std::uint16_t id, std::size_t limit);

// The id and notification of a command message.
struct CommandFrom {
  std::uint16_t id;
  std::uint16_t note;
};
inline CommandFrom Command(plat::WParam w, plat::LParam l) {
  return {static_cast<std::uint16_t>(w & 0xFFFF), plat::hiWord(l)};
}

}  // namespace velmora::compose::binding
