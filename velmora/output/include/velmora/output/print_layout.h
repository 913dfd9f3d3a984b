#pragma once
// The page arithmetic of printing a message.
//
// The text is broken into lines as a multi-line edit control as wide as the
// printer line (in screen pixels) less five average screen characters would
// break it. Page 1 starts with five lines, "From: %s", "To:   %s", "Subj: %s",
// "Date: %s" and 51 dashes, and the text follows from its sixth line; later
// pages take text from their top. Each line is at most the page width divided
// by the printer's average character width long, and a page holds the page
// height divided by the line height (character height plus external leading).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/msgbase/message_header.h"

namespace velmora::output {

inline constexpr std::size_t kPrintHeaderLines = 5;

// What the printer and the screen font tell.
struct PrintMetrics {
  int pageWidth = 0;   // printer pixels
  int pageHeight = 0;  // printer pixels
  int charHeight = 0;  // printer font
  int externalLeading = 0;
  int averageCharWidth = 0;        // printer font
  int screenAverageCharWidth = 0;  // the screen font the lines are broken in
};

struct PrintGeometry {
  int lineHeight = 1;
  int linesPerPage = 1;
  int charsPerLine = 1;
  int wrapWidth = 0;  // screen pixels; 0 or less breaks only at line ends
};
// Every figure at least 1 (a zero or negative metric cannot stall the pages).
PrintGeometry ComputePrintGeometry(const PrintMetrics& metrics);

// Breaks display text (CR LF line ends) into lines no wider than `width`
// screen pixels, as the platform's multi-line edit does.
using LineBreaker = std::function<std::vector<std::string>(std::string_view text, int width)>;

struct PrintLine {
  int y = 0;  // printer pixels from the page top
  std::string bytes;
};
using PrintPage = std::vector<PrintLine>;

// The header lines of page 1.
std::vector<std::string> PrintHeaderLines(const msgbase::MessageHeader& header);
// Places the header and the text lines on pages: at least one page.
std::vector<PrintPage> PaginateMessage(const msgbase::MessageHeader& header,
                                       const std::vector<std::string>& textLines,
                                       const PrintGeometry& geometry);
// How many pages PaginateMessage makes for this many text lines.
std::size_t PrintPageCount(std::size_t textLines, const PrintGeometry& geometry);

}  // namespace velmora::output
