#pragma once
// The standard control classes, registered by the layer at start: "EDIT", "LISTBOX",
// "BUTTON", "STATIC" and "SCROLLBAR". They are the layer's own window procedures and are
// driven with the messages of messages.h. Helpers here read their model for tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/handles.h"

namespace plat::controls {

inline constexpr std::string_view Edit = "EDIT";
inline constexpr std::string_view ListBox = "LISTBOX";
inline constexpr std::string_view Button = "BUTTON";
inline constexpr std::string_view Static = "STATIC";
inline constexpr std::string_view ScrollBar = "SCROLLBAR";

// Line breaking shared by the multi-line edit and printing: splits bytes (lines ended by
// CR LF) into display lines no wider than `width` using `widthOf` for each byte. Words
// move whole to the next line; a word longer than a line is cut.
struct WrappedLine {
  std::size_t start = 0;   // byte offset of the line's first byte
  std::size_t length = 0;  // bytes shown (without the line end)
};
template <class WidthOf>
std::vector<WrappedLine> wrapLines(std::string_view text, int width, WidthOf widthOf);

// Read access to control models (also through messages).
std::string listItem(Window list, int index);
std::vector<std::string> listItems(Window list);
std::vector<int> listSelection(Window list);
int buttonCheck(Window button);
bool buttonPushed(Window button);
bool isDefaultButton(Window button);

}  // namespace plat::controls

#include "platform/win/detail/wrap_lines.h"
