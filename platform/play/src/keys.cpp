// Key and button names of the play script.
#include <array>
#include <utility>

#include "platform/dos/ascii.h"
#include "platform/play/script.h"
#include "platform/win/messages.h"

namespace plat::play {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 15> NamedKeys{{
    {"Return", vk::Return},
    {"Escape", vk::Escape},
    {"Tab", vk::Tab},
    {"Backspace", vk::Back},
    {"Delete", vk::Delete},
    {"Insert", vk::Insert},
    {"Home", vk::Home},
    {"End", vk::End},
    {"PgUp", vk::PageUp},
    {"PgDn", vk::PageDown},
    {"Up", vk::Up},
    {"Down", vk::Down},
    {"Left", vk::Left},
    {"Right", vk::Right},
    {"Space", vk::Space},
}};

// Needs a name of at least one character, since it reads name[0]; parseKey turns an empty one away
// first. One-character names are settled before the table, so F alone is the letter and not a
// function key.
std::optional<std::uint16_t> keyCode(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
    return std::nullopt;
  }
  for (const auto& [text, code] : NamedKeys)
    if (dos::asciiEqualNoCase(name, text)) return code;
  // F1 to F12: for F12, n goes 0, 1, 12 and the code is vk::F1 + 11. The test on name[1] turns
  // away a leading zero such as F01.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12 && name[1] != '0') return static_cast<std::uint16_t>(vk::F1 + n - 1);
  }
  return std::nullopt;
}

}  // namespace

// Peels modifier prefixes off the front, in whatever order they come, then looks up what is left:
// Ctrl+Shift+F5 sets both flags and leaves F5. A prefix must have something after it, so a bare
// Ctrl+ stays whole and fails as an unknown key.
std::optional<KeyStroke> parseKey(std::string_view name) {
  KeyStroke key;
  for (;;) {
    if (dos::asciiStartsWithNoCase(name, "Ctrl+") && name.size() > 5) {
      key.ctrl = true;
      name.remove_prefix(5);
    } else if (dos::asciiStartsWithNoCase(name, "Shift+") && name.size() > 6) {
      key.shift = true;
      name.remove_prefix(6);
    } else if (dos::asciiStartsWithNoCase(name, "Alt+") && name.size() > 4) {
      key.alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  if (name.empty()) return std::nullopt;
  const auto code = keyCode(name);
  if (!code) return std::nullopt;
  key.vk = *code;
  return key;
}

// Matches the whole name without regard to case and gives the id that boxStep later looks up in
// the box.
std::optional<std::uint16_t> parseButton(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, std::uint16_t>, 7> Buttons{{
      {"OK", id::Ok},
      {"Cancel", id::Cancel},
      {"Yes", id::Yes},
      {"No", id::No},
      {"Abort", id::Abort},
      {"Retry", id::Retry},
      {"Ignore", id::Ignore},
  }};
  for (const auto& [text, code] : Buttons)
    if (dos::asciiEqualNoCase(name, text)) return code;
  return std::nullopt;
}

}  // namespace plat::play
