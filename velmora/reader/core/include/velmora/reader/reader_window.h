#pragma once
// What the reader asks of its window. The program implements it over the main
// window and its dialogs; tests record the calls and script the answers.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::reader {

// The forms of the area dialog "ChangeMove".
enum class AreaForm { ChangeArea = 0, Forward = 1, Move = 2, Copy = 3 };

class ReaderWindow {
 public:
  virtual ~ReaderWindow() = default;
  // The message text (CP437, CR LF line ends) into the edit control.
  virtual void ShowText(std::string_view displayText) = 0;
  virtual void RepaintHeader() = 0;
  virtual void SetTitle(std::string_view title) = 0;
  // Menu items and buttons for the storage area, respectively for edit mode.
  virtual void ApplyStorageMode(bool on) = 0;
  virtual void ApplyEditMode(bool on) = 0;
  virtual void EnableHighWaterItem(bool on) = 0;
  // Fonts for the OEM display (on) or the system font (off).
  virtual void ApplyVideoMode(bool oem) = 0;
  // The text of the edit control in CP437 with CR LF line ends.
  virtual std::string EditedText() = 0;
  // The area dialog; nothing on Cancel.
  virtual std::optional<std::size_t> ChooseArea(AreaForm form) = 0;
};

}  // namespace velmora::reader
