#pragma once
// The colour dialog "TextColor": working copies of the read and unread header
// colours and the three components of the one being edited.
#include <array>
#include <cstdint>

namespace velmora::reader {

enum class ColourComponent { Red = 0, Green = 1, Blue = 2 };

class ColourChoice {
 public:
  ColourChoice(std::uint32_t read, std::uint32_t unread);

  // "New Msg" (the unread colour, chosen at start) or "Old Msg" (read).
  void ChooseUnread(bool unread);
  bool editingUnread() const { return editingUnread_; }
  // A scroll code (line, page, top, bottom, thumb) on a component's bar;
  // returns the new value, kept within 0-255.
  int Scroll(ColourComponent component, int code, int thumb);
  int component(ColourComponent c) const { return rgb_[static_cast<std::size_t>(c)]; }
  std::uint32_t editedColour() const { return editingUnread_ ? unread_ : read_; }
  std::uint32_t read() const { return read_; }
  std::uint32_t unread() const { return unread_; }

 private:
  void Load(std::uint32_t colour);
  std::uint32_t read_, unread_;
  bool editingUnread_ = true;
  std::array<int, 3> rgb_{};
};

}  // namespace velmora::reader
