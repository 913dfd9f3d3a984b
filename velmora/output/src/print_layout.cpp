/*
 * Works out how a message is laid out on printed pages. ComputePrintGeometry turns device
 * measurements into line height, lines per page and characters per line, and PaginateMessage uses
 * these to place the header lines and then the text. PrintPageCount gets the number of pages by
 * arithmetic alone, without building them.
 */
#include "velmora/output/print_layout.h"

#include <algorithm>
#include <limits>

namespace velmora::output {

namespace {
int AtLeastOne(long long value) {
  // The lower bound of 1 is what makes the division by lineHeight below valid even when the
  // metrics are zero or negative.
  return static_cast<int>(std::clamp<long long>(value, 1, 1 << 30));
}
}  // namespace

PrintGeometry ComputePrintGeometry(const PrintMetrics& m) {
  PrintGeometry g;
  g.lineHeight = AtLeastOne(static_cast<long long>(m.charHeight) + m.externalLeading);
  g.linesPerPage = AtLeastOne(m.pageHeight / g.lineHeight);
  const int printerChar = std::max(1, m.averageCharWidth);
  g.charsPerLine = AtLeastOne(m.pageWidth / printerChar);
  const long long screenChar = std::max(0, m.screenAverageCharWidth);
  // Scales the page width to screen units and takes off five screen characters. A page width of
  // 2400 with a printer character of 30 and a screen character of 8 gives 640 - 40 = 600. The
  // product is formed in 64 bits, and a very narrow page gives 0 instead of a negative width.
  g.wrapWidth = static_cast<int>(std::clamp<long long>(
      static_cast<long long>(m.pageWidth) * screenChar / printerChar - 5 * screenChar, 0, 1 << 30));
  return g;
}

std::vector<std::string> PrintHeaderLines(const msgbase::MessageHeader& header) {
  auto line = [](std::string_view label, std::span<const char> field) {
    std::string s(label);
    s += msgbase::FieldText(field);
    return s;
  };
  // The number of lines here has to agree with kPrintHeaderLines, or PrintPageCount and
  // PaginateMessage will differ.
  return {line("From: ", header.fromName), line("To:   ", header.toName),
          line("Subj: ", header.subject), line("Date: ", header.dateText), std::string(51, '-')};
}

std::vector<PrintPage> PaginateMessage(const msgbase::MessageHeader& header,
                                       const std::vector<std::string>& textLines,
                                       const PrintGeometry& geometry) {
  const auto perPage = static_cast<std::size_t>(std::max(1, geometry.linesPerPage));
  const auto width = static_cast<std::size_t>(std::max(1, geometry.charsPerLine));
  std::vector<PrintPage> pages(1);
  auto place = [&](std::string_view bytes) {
    // A page is opened when a line needs it, not when the last one fills up, so an exactly full
    // page is not followed by an empty one.
    if (pages.back().size() == perPage) pages.emplace_back();
    PrintPage& page = pages.back();
    const long long y = static_cast<long long>(page.size()) * std::max(0, geometry.lineHeight);
    // Bytes beyond the width are cut off, not carried to another line; wrapping has to be done
    // before the lines arrive here.
    page.push_back({static_cast<int>(std::min<long long>(y, std::numeric_limits<int>::max())),
                    std::string(bytes.substr(0, width))});
  };
  for (const std::string& line : PrintHeaderLines(header)) place(line);
  for (const std::string& line : textLines) place(line);
  return pages;
}

std::size_t PrintPageCount(std::size_t textLines, const PrintGeometry& geometry) {
  const auto perPage = static_cast<std::size_t>(std::max(1, geometry.linesPerPage));
  const std::size_t all = kPrintHeaderLines + textLines;
  // Rounds up: at 60 lines a page, 120 lines give 179 / 60 = 2 pages and 121 lines give 180 / 60 =
  // 3.
  return (all + perPage - 1) / perPage;
}

}  // namespace velmora::output
