#pragma once
// Reading the service's locality and results pages back from the screen ring.
//
// Both pages stand above the prompt like this (k = lines above the prompt line):
//   [empty] [block of items or entries, ending at k = 4] [k = 3: empty, or
//   "CONTINUED" on a results page with more pages] [k = 2: heading] [k = 1: empty]
// The block is the run of non-empty lines that ends at k = 4; it never reaches
// past the oldest line of the ring.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kestrune/session/screen_lines.h"

namespace kestrune::session {

inline constexpr std::size_t kPageEntryLimit = 30;
inline constexpr std::size_t kPageEntryBytes = 255;
inline constexpr std::size_t kEntryHeaderBytes = 127;
inline constexpr std::size_t kResultsEntryLimit = 26;  // letters a-z
inline constexpr std::size_t kCaptionBytes = 40;

// The heading's first 40 bytes with blanks collapsed.
std::string PageCaption(const ScreenLines& screen);

struct LocalityPage {
  std::vector<std::string> items;  // by position; rows the numbering skips are empty
  std::int64_t firstItemNumber = -1;
  std::string caption;
};
// Items are "%3d name" at column 0 and, on the same line, at column 39. Their
// numbers run 1-99 and wrap; the position is the number's distance from the
// first item's number. At most 30 positions.
LocalityPage ParseLocalityPage(const ScreenLines& screen);

// The number to answer for the item at a position: 1-99, wrapping after 99.
int LocalityAnswerNumber(std::size_t position, std::int64_t firstItemNumber);

struct ResultsPage {
  std::vector<std::string> entries;                       // the rows of the names list
  std::array<std::string, kResultsEntryLimit> headers{};  // heading and sub-headings per entry
  std::string caption;
};
// Heading lines (no lower-case letter, no "."), sub-headings (indented, under a
// heading, no "."), entry lines ("a " + text; a non-blank third byte stands
// alone and drops the heading) and their continuation lines, up to the line
// ending in ". ". At most min(expectedEntries, 26) entries; parsing stops at a
// "CONTINUED" line and at the end of the block.
ResultsPage ParseResultsPage(const ScreenLines& screen, std::int64_t expectedEntries);

}  // namespace kestrune::session
