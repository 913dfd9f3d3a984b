#pragma once
// The model behind the file selection dialog of the merge and save commands:
// the list of files that match the pattern, the chosen path, and the rule that
// "Ok" after a pattern change refills the list instead of closing. Pattern and
// path are kept between uses (keep one FileSelection for the program's run).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::database {

inline constexpr std::string_view kMergeDialogCaption = "Select Ascii File to Merge into Database";
inline constexpr std::string_view kSaveDialogCaption = "Select File to Save Database to";
inline constexpr std::string_view kInitialPattern = "*.lst";
inline constexpr std::size_t kFileFieldLimit = 31;

class FileSelection {
 public:
  enum class Form { Merge, Save };
  enum class OkResult { Refilled, Accepted };

  explicit FileSelection(std::string pattern = std::string(kInitialPattern));

  // Opens the dialog in one form: fills the list from the kept pattern.
  void begin(Form form);
  // Plain files matching the pattern (letters compared without case), sorted
  // without regard to case; the first is selected and becomes the path.
  void fill();

  const std::vector<std::string>& names() const { return names_; }
  std::optional<std::size_t> selectedRow() const { return selected_; }
  // A row chosen in the list: its name becomes the path.
  void selectRow(std::size_t row);

  // The "Name" field (save form only): at most 31 characters; it becomes the
  // path when it loses the focus and when Ok is pressed.
  const std::string& nameField() const { return nameField_; }
  void setNameField(std::string_view text);
  void nameFieldLostFocus();

  // The "Path" field holding the pattern; any change marks it changed.
  const std::string& patternField() const { return patternField_; }
  void setPatternField(std::string_view text);

  // Ok: a changed pattern (at most 31 characters) is taken and the list
  // refilled, the dialog staying open; otherwise the dialog ends.
  OkResult pressOk();

  const std::string& pattern() const { return pattern_; }
  // The chosen file: the pattern's directory part followed by the name.
  const std::string& path() const { return path_; }
  Form form() const { return form_; }

 private:
  std::string withPatternDirectory(std::string_view name) const;

  std::string pattern_;
  std::string path_;
  std::string nameField_;
  std::string patternField_;
  bool patternChanged_ = false;
  Form form_ = Form::Merge;
  std::vector<std::string> names_;
  std::optional<std::size_t> selected_;
};

}  // namespace kestrune::database
