#pragma once
// The "Search" dialog and the keys of the "MsgSearch" results window as models.
//
// The tag boxes A-I have control ids of their own (940-948), so that neither
// Enter nor Escape (ids 1 and 2) can toggle a tag; their bits stay 1, 2, 4 ... 256.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/output/search.h"

namespace velmora::output {

namespace search_control {
inline constexpr int Text = 923, WholeWords = 925, IgnoreCase = 926, FromBeginning = 930;
inline constexpr int SearchButton = 914, Cancel = 931, Options = 924;
inline constexpr int QuickTag = 927, AllAreas = 929, Marker = 928;
inline constexpr int FirstTag = 940;  // A; I is 948
}  // namespace search_control

// The option bit of a check box id, or 0 for any other control.
std::uint16_t SearchOptionOfControl(int id);

class SearchDialogModel {
 public:
  // The dialog shows the text kept from the last search, all options clear.
  explicit SearchDialogModel(std::string_view keptText);

  const std::string& text() const { return text_; }
  std::uint16_t options() const { return options_; }
  bool optionsShown() const { return optionsShown_; }

  // A check box click toggles its bit (ids other than check boxes do nothing).
  void Toggle(int controlId);
  // "&Options >>": the hidden part is shown and the button disabled.
  void ShowOptions() { optionsShown_ = true; }
  // "&Search": with text, the options word (bit 11 set); without, the dialog
  // stays (nullopt). The text is cut to 127 characters and kept.
  std::optional<std::uint16_t> Search(std::string_view boxText);
  // "&Cancel" and Escape end the dialog with 0 and change nothing.
  static constexpr std::uint16_t Cancel() { return 0; }

 private:
  std::string text_;
  std::uint16_t options_ = 0;
  bool optionsShown_ = false;
};

// The results window's buttons and keys: S, D and C press Search, Done and
// Cancel; Tab moves the default mark to the next button; Enter sends the
// marked one.
class SearchResultsKeys {
 public:
  static constexpr std::array<SearchAnswer, 3> kButtons{SearchAnswer::Search, SearchAnswer::Done,
                                                        SearchAnswer::Cancel};
  std::size_t defaultButton() const { return default_; }
  // A key (the character or '\t', '\r'); the answer it gives, if any.
  // `plainTab`: Tab without Shift, Ctrl or Alt.
  std::optional<SearchAnswer> Key(char key, bool plainTab = true);

 private:
  std::size_t default_ = 0;
};

// The results window "MsgSearch" ("Velmora Search"): its place beside the main
// window and its children. The pattern box has an id of its own (935), apart
// from the Search button (914).
namespace results_control {
inline constexpr int Pattern = 935, Counter = 932, Search = 914, Done = 933, Cancel = 931;
}
inline constexpr std::string_view kResultsClass = "MsgSearch";
inline constexpr std::string_view kResultsTitle = "Velmora Search";
inline constexpr std::string_view kResultsLabel = "Search Pattern";  // painted at (5, 5)

struct LayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const LayoutRect&) const = default;
};
struct SearchResultsLayout {
  LayoutRect window;  // screen coordinates
  LayoutRect pattern, counter;
  std::array<LayoutRect, 3> buttons;  // Search, Done, Cancel
};
// `mainRight` and `mainTop`: the main window's right edge and top; the font's
// average width, height and external leading; the results window's client width.
SearchResultsLayout ComputeSearchResultsLayout(int mainRight, int mainTop, int averageWidth,
                                               int textHeight, int externalLeading,
                                               int clientWidth);

}  // namespace velmora::output
