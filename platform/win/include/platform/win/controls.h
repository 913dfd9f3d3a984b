#pragma once
// The standard control classes, registered by the layer at start: "EDIT", "LISTBOX",
// "BUTTON", "STATIC" and "SCROLLBAR". They are the layer's own window procedures and are
// driven with the messages of messages.h. Helpers here read their model for tests.
//
// What each control tells its parent, as msg::Command (w = id, l = packWords(control,
// code)), and in which order. Nothing is sent for what the program itself sets (a list
// selection, a check mark, a scroll position), except an edit's text (see below).
//
// EDIT (edit::Note)
//   SetFocus / KillFocus   when it gains / loses the focus.
//   Update, then Change    after every change of the text, typed or set by the program
//                          (msg::SetText, edit::ReplaceSel, paste, cut, clear, undo).
//   MaxText                when typed or pasted text did not fit the limit; sent before
//                          Update and Change when part of it went in, alone when none did.
//   VScroll / HScroll      when its own scroll bar is used, before it scrolls.
// LISTBOX (list::Note)
//   SetFocus / KillFocus   when it gains / loses the focus.
//   SelChange              with lbs::Notify, when the user (click, key, typed letter)
//                          moved the selection.
//   DoubleClick            with lbs::Notify, after the SelChange of the click that began it.
//   ErrSpaceNote           when a row was refused because the list is full
//                          (list::MaxItems rows).
// BUTTON (button::Note)
//   Clicked                after a completed click (mouse released inside, Space released,
//                          mnemonic, button::Click); automatic check boxes and radio
//                          buttons change their mark first.
//   DoubleClicked          for radio, user and owner-drawn buttons on a double click.
// SCROLLBAR
//   msg::VScroll / msg::HScroll (not msg::Command): the scroll code, then sb::EndScroll;
//   a drag sends ThumbTrack while the thumb moves, then ThumbPosition and EndScroll.
//   An arrow or page part held down repeats its code while it is held.
// STATIC sends nothing.
#include <cstdint>
#include <span>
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
// Copies row `index` into a caller's buffer: at most buffer.size() - 1 bytes and a NUL.
// Returns the bytes copied; 0 (and an empty buffer) when the row does not exist.
std::size_t listItemText(Window list, int index, std::span<char> buffer);
std::vector<std::string> listItems(Window list);
std::vector<int> listSelection(Window list);
int buttonCheck(Window button);
bool buttonPushed(Window button);
bool isDefaultButton(Window button);

}  // namespace plat::controls

#include "platform/win/detail/wrap_lines.h"
