/*
 * Builds the count line for a list of names and cuts captured bytes into printable pages.
 */
#include "kestrune/session/dialog_texts.h"

#include <algorithm>

namespace kestrune::session {

std::string NamesSelectedText(int selected, int total) {
  std::string count;
  if (selected <= 0) {
    count = "No";
  } else if (selected == total && total > 1) {
    // With a single name in the list the text is "1 name selected", not "All".
    count = "All";
  } else {
    count = std::to_string(selected);
  }
  return count + (selected == 1 ? " name" : " names") + " selected";
}

std::vector<PrintPage> PaginateCapture(std::string_view bytes, int linesPerPage) {
  const auto perPage = static_cast<std::size_t>(std::max(linesPerPage, 1));
  std::vector<PrintPage> pages;
  std::string line;
  for (char c : bytes) {
    if (c == '\r') {
      // A page is opened when a line needs it, so lines that exactly fill one leave no empty page
      // behind.
      if (pages.empty() || pages.back().size() >= perPage) pages.emplace_back();
      pages.back().push_back(std::move(line));
      line.clear();
    } else if (static_cast<unsigned char>(c) > 31 && line.size() < kPrintLineLimit) {
      line.push_back(c);
    }
  }
  return pages;
}

}  // namespace kestrune::session
