/*
 * Holds the logic behind the message search windows without drawing anything. Control ids become
 * option bits, which the dialog model collects until a search starts, and the results window has
 * its own key handling and its own layout arithmetic.
 */
#include "velmora/output/search_dialog.h"

namespace velmora::output {

std::uint16_t SearchOptionOfControl(int id) {
  using namespace search_control;
  // The nine tag controls have consecutive ids, so the distance from FirstTag is the bit number:
  // FirstTag + 3 gives 1 << 3 = 8.
  if (id >= FirstTag && id < FirstTag + 9) return static_cast<std::uint16_t>(1u << (id - FirstTag));
  switch (id) {
    case WholeWords:
      return search_option::WholeWords;
    case IgnoreCase:
      return search_option::IgnoreCase;
    case FromBeginning:
      return search_option::FromBeginning;
    case QuickTag:
      return search_option::QuickTag;
    case AllAreas:
      return search_option::AllAreas;
    default:
      return 0;
  }
}

SearchDialogModel::SearchDialogModel(std::string_view keptText)
    : text_(keptText.substr(0, kSearchTextLimit)) {}

// An id without an option maps to 0, and XOR with 0 leaves the options as they were.
void SearchDialogModel::Toggle(int controlId) { options_ ^= SearchOptionOfControl(controlId); }

std::optional<std::uint16_t> SearchDialogModel::Search(std::string_view boxText) {
  const std::string_view text = boxText.substr(0, kSearchTextLimit);
  // Leaves before any member changes, so an empty box keeps the previous text and options.
  if (text.empty()) return std::nullopt;
  text_ = text;
  options_ |= search_option::Search;
  return options_;
}

std::optional<SearchAnswer> SearchResultsKeys::Key(char key, bool plainTab) {
  switch (key) {
    case 'S':
    case 's':
      default_ = 0;
      return SearchAnswer::Search;
    case 'D':
    case 'd':
      default_ = 1;
      return SearchAnswer::Done;
    case 'C':
    case 'c':
      default_ = 2;
      return SearchAnswer::Cancel;
    case '\t':
      // The modulo wraps from the last button back to the first.
      if (plainTab) default_ = (default_ + 1) % kButtons.size();
      return std::nullopt;
    case '\r':
      return kButtons[default_];
    default:
      return std::nullopt;
  }
}

SearchResultsLayout ComputeSearchResultsLayout(int mainRight, int mainTop, int averageWidth,
                                               int textHeight, int externalLeading,
                                               int clientWidth) {
  const int a = averageWidth;
  // Seven quarters of a line, multiplied before dividing to keep the fraction: 16 + 0 gives 112 /
  // 4 = 28.
  const int h = 7 * (textHeight + externalLeading) / 4;
  const int x0 = 5;
  SearchResultsLayout layout;
  layout.window = {mainRight - 40 * a, mainTop + 5, 35 * a, 8 * textHeight};
  layout.pattern = {x0, h, clientWidth - 8 * a, h};
  layout.counter = {clientWidth - 6 * a, h, 6 * a - 5, h};
  // The step is a button width plus a gap of 7; with a = 8 the buttons start at 5, 92 and 179.
  for (int i = 0; i < 3; ++i)
    layout.buttons[static_cast<std::size_t>(i)] = {x0 + i * (10 * a + 7), 2 * h + 5, 10 * a, h};
  return layout;
}

}  // namespace velmora::output
