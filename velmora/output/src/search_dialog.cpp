#include "velmora/output/search_dialog.h"

namespace velmora::output {

std::uint16_t SearchOptionOfControl(int id) {
  using namespace search_control;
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

void SearchDialogModel::Toggle(int controlId) { options_ ^= SearchOptionOfControl(controlId); }

std::optional<std::uint16_t> SearchDialogModel::Search(std::string_view boxText) {
  const std::string_view text = boxText.substr(0, kSearchTextLimit);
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
      if (plainTab) default_ = (default_ + 1) % kButtons.size();
      return std::nullopt;
    case '\r':
      return kButtons[default_];
    default:
      return std::nullopt;
  }
}

}  // namespace velmora::output
