/*
 * Keeps two packed colours and edits one of them through three separate components. Scroll changes
 * a component and at once packs all three back into the colour being edited, so switching to the
 * other colour and back loses nothing.
 */
#include "velmora/reader/colour_choice.h"

#include <algorithm>

#include "velmora/config/system_config.h"

namespace velmora::reader {
namespace {

// Scroll codes of the bars (the window system's numbering).
enum : int {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7
};

}  // namespace

ColourChoice::ColourChoice(std::uint32_t read, std::uint32_t unread)
    : read_(read), unread_(unread) {
  Load(unread_);
}

void ColourChoice::Load(std::uint32_t colour) {
  // Red sits in the lowest byte: 0x00FF8000 loads as red 0, green 128, blue 255.
  rgb_ = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>((colour >> 16) & 0xFF)};
}

void ColourChoice::ChooseUnread(bool unread) {
  editingUnread_ = unread;
  Load(unread ? unread_ : read_);
}

int ColourChoice::Scroll(ColourComponent component, int code, int thumb) {
  int& value = rgb_[static_cast<std::size_t>(component)];
  switch (code) {
    case LineUp:
      value -= 1;
      break;
    case LineDown:
      value += 1;
      break;
    case PageUp:
      value -= 16;
      break;
    case PageDown:
      value += 16;
      break;
    case ThumbPosition:
    case ThumbTrack:
      value = thumb;
      break;
    case Top:
      value = 0;
      break;
    case Bottom:
      value = 255;
      break;
    default:
      // An unknown code leaves before the repacking, so the colour stays untouched.
      return value;
  }
  // Steps may overshoot before this: a page down from 250 gives 266 and ends at 255.
  value = std::clamp(value, 0, 255);
  const std::uint32_t colour =
      config::RgbColor(static_cast<unsigned>(rgb_[0]), static_cast<unsigned>(rgb_[1]),
                       static_cast<unsigned>(rgb_[2]));
  (editingUnread_ ? unread_ : read_) = colour;
  return value;
}

}  // namespace velmora::reader
