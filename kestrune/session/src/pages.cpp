/*
 * Reads the text of a screen and turns it into lists to choose from. pageBlock collects the
 * unbroken run of non-empty lines above the prompt, top to bottom; ParseLocalityPage sorts
 * numbered items from two columns into slots, and ParseResultsPage joins lettered entries with the
 * headings above them. LocalityAnswerNumber goes the other way and turns a slot back into the
 * number to answer with. The parsers keep nothing between calls, so the screen must still hold the
 * page when they run.
 */
#include "kestrune/session/pages.h"

#include <algorithm>

#include "kestrune/session/text_helpers.h"

namespace kestrune::session {
namespace {

constexpr int kBlockEnd = 4;                   // the block's last line, above the prompt
constexpr int kOldestLine = kScreenSlots - 1;  // the oldest completed line in the ring
// Counted over a whole results page, not per entry.
constexpr int kContinuationLimit = 25;

bool hasLower(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}
bool hasDot(std::string_view text) { return text.find('.') != std::string_view::npos; }
bool isEntryLine(std::string_view text) {
  return text.size() >= 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] == ' ';
}
bool endsEntry(std::string_view text) { return text.size() >= 2 && text.ends_with(". "); }
bool isContinuedLine(std::string_view text) {
  return CollapseBlanks(text).starts_with("CONTINUED");
}
std::string cut(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, std::min(text.size(), limit)));
}

// The lines of the block, top to bottom.
std::vector<std::string> pageBlock(const ScreenLines& screen) {
  std::vector<std::string> lines;
  if (screen.lineAbove(kBlockEnd).empty()) return lines;
  int top = kBlockEnd;
  while (top < kOldestLine && !screen.lineAbove(top + 1).empty()) ++top;
  for (int k = top; k >= kBlockEnd; --k) lines.emplace_back(screen.lineAbove(k));
  return lines;
}

}  // namespace

std::string PageCaption(const ScreenLines& screen) {
  return CollapseBlanks(cut(screen.lineAbove(2), kCaptionBytes));
}

LocalityPage ParseLocalityPage(const ScreenLines& screen) {
  LocalityPage page;
  page.caption = PageCaption(screen);
  const auto lines = pageBlock(screen);
  if (lines.empty()) return page;
  page.firstItemNumber = ReadNumber(lines.front());
  auto place = [&](std::int64_t number, std::string_view text) {
    if (number < 0) return;
    std::int64_t position = number - page.firstItemNumber;
    // Item numbers run up to 99 and start over at 1: on a page that begins with 95, item 3 gives 3
    // - 95 + 99 = slot 7.
    if (number < page.firstItemNumber) position += 99;
    if (position < 0 || position >= static_cast<std::int64_t>(kPageEntryLimit)) return;
    const auto slot = static_cast<std::size_t>(position);
    // Numbers that were skipped leave empty strings, so a slot's index still matches its number.
    if (page.items.size() < slot + 1) page.items.resize(slot + 1);
    page.items[slot] = cut(text, kPageEntryBytes);
  };
  for (const auto& line : lines) {
    const ColumnNumber right = ReadColumnNumber(line);
    const std::string_view left =
        right.digitFound ? std::string_view(line).substr(0, 38) : std::string_view(line);
    place(ReadNumber(left), left);
    if (right.value >= 0) place(right.value, std::string_view(line).substr(39));
  }
  return page;
}

int LocalityAnswerNumber(std::size_t position, std::int64_t firstItemNumber) {
  // Undoes the wrap of ParseLocalityPage: slot 7 on a page from 95 gives (7 + 95 - 1) % 99 + 1 =
  // 3.
  std::int64_t value = (static_cast<std::int64_t>(position) + firstItemNumber - 1) % 99;
  if (value < 0) value += 99;
  return static_cast<int>(value) + 1;
}

ResultsPage ParseResultsPage(const ScreenLines& screen, std::int64_t expectedEntries) {
  ResultsPage page;
  page.caption = PageCaption(screen);
  const auto lines = pageBlock(screen);
  // A count of zero or less gives a limit of zero, so the loop below reads no entry.
  const std::size_t limit =
      expectedEntries <= 0 ? 0
                           : static_cast<std::size_t>(std::min<std::int64_t>(
                                 expectedEntries, static_cast<std::int64_t>(kResultsEntryLimit)));

  std::string heading;
  bool headingActive = false;
  std::array<std::string, 4> levels{};
  int level = -1;
  int continuations = 0;
  auto headerText = [&](std::size_t maxBytes) {
    std::string text = heading;
    for (int l = 0; l <= level; ++l)
      JoinWithBlank(text, levels[static_cast<std::size_t>(l)], maxBytes);
    return cut(text, maxBytes);
  };
  auto dropHeading = [&] {
    heading.clear();
    headingActive = false;
    level = -1;
  };

  std::size_t i = 0;
  while (page.entries.size() < limit && i < lines.size()) {
    const std::string& line = lines[i];
    if (line.empty() || isContinuedLine(line)) break;
    std::string q = line;
    bool entryOpen = false;
    if (!hasLower(q) && !hasDot(q)) {
      heading = cut(CollapseBlanks(q), kEntryHeaderBytes);
      headingActive = true;
      level = -1;
    } else if (isEntryLine(q)) {
      entryOpen = true;
      // Text right after the letter and its blank stands outside the heading, while an indented
      // entry keeps it.
      if (q.size() > 2 && q[2] != ' ') dropHeading();
      q = q.substr(2);
    } else if (headingActive && !hasDot(q)) {
      const auto blanks = static_cast<int>(
          q.find_first_not_of(' ') == std::string::npos ? q.size() : q.find_first_not_of(' '));
      // Two leading blanks give level 0 and four give level 2; a new sub-heading hides deeper
      // ones, because headerText stops at level.
      level = std::clamp(blanks - 2, 0, 3);
      levels[static_cast<std::size_t>(level)] = CollapseBlanks(cut(q, kEntryHeaderBytes));
    }
    if (entryOpen) {
      std::string entry = headerText(kPageEntryBytes);
      JoinWithBlank(entry, CollapseBlanks(q), kPageEntryBytes);
      StripDots(entry);
      std::string_view current = line;
      while (!endsEntry(current) && continuations < kContinuationLimit && i + 1 < lines.size() &&
             !isContinuedLine(lines[i + 1])) {
        ++i;
        ++continuations;
        current = lines[i];
        std::string next = lines[i];
        // A joined line may start with an entry letter of its own; text right behind the letter
        // discards what was gathered so far.
        if (isEntryLine(next)) {
          if (next.size() > 2 && next[2] != ' ') {
            dropHeading();
            entry.clear();
          }
          next = next.substr(2);
        }
        next = CollapseBlanks(next);
        StripDots(next);
        JoinWithBlank(entry, next, kPageEntryBytes);
      }
      // Taken after the joined lines, since one of them may have dropped the heading.
      page.headers[page.entries.size()] = headerText(kEntryHeaderBytes);
      page.entries.push_back(std::move(entry));
    }
    ++i;
  }
  return page;
}

}  // namespace kestrune::session
