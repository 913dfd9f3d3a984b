#pragma once
// Texts and page arithmetic the windows show, kept here so they are tested
// without windows: LISTDLG's count of selected names and the printout of a
// call's capture file.
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::session {

// "No names selected", "1 name selected", "3 names selected", "All names selected"
// (every row selected; "All name selected" never: a single row reads "1 name").
std::string NamesSelectedText(int selected, int total);

// The capture file cut into printed pages: characters above 31 are collected
// into a line (at most 200, the rest of a longer line dropped) and a carriage
// return prints it; a last line without one is not printed. Pages hold
// linesPerPage lines (at least one).
inline constexpr std::size_t kPrintLineLimit = 200;
using PrintPage = std::vector<std::string>;
std::vector<PrintPage> PaginateCapture(std::string_view bytes, int linesPerPage);

}  // namespace kestrune::session
