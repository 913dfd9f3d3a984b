#pragma once
// The ORIGIN file of an area: its origin text, at most 63 characters, written
// without a line end; and the model of the "Origin" dialog that edits it.
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/user_interface.h"

namespace velmora::compose {

inline constexpr std::size_t kOriginTextLimit = 63;
inline constexpr std::string_view kOriginFileName = "ORIGIN";

std::string OriginFilePath(std::string_view areaDirectory);

// The first line of the area's ORIGIN file, cut to 63 characters; the system
// name in full when the file cannot be read.
std::string OriginText(std::string_view areaDirectory, std::string_view systemName);

// "Origin" ("Origin Line Editor"): edit box 805 (63 characters), OK, Cancel,
// "Erase" 930.
class OriginForm {
 public:
  static constexpr std::string_view kResource = "Origin";
  static constexpr std::string_view kCaption = "Origin Line Editor";
  static constexpr std::uint16_t kTextBox = 805, kEraseButton = 930;

  // Reads up to 255 characters of the file; the box shows its first line.
  explicit OriginForm(std::string_view areaDirectory);
  const std::string& text() const { return text_; }
  bool fileExisted() const { return existed_; }
  void setText(std::string_view text) { text_ = std::string(text.substr(0, kOriginTextLimit)); }

  // Replaces the file's content with the text, safely. False (the dialog stays
  // open) after "File %s not found!" when it had existed, "Can't create %s!"
  // when it had not (caption "Velmora").
  bool Ok(msgbase::UserInterface& ui) const;
  // Asks "Erase ORIGIN file?"; true when the file was deleted (the dialog closes).
  bool Erase(msgbase::UserInterface& ui) const;

 private:
  std::string path_;
  std::string text_;
  bool existed_ = false;
};

}  // namespace velmora::compose
