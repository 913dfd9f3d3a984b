/*
 * Turns a message text into quoted lines for a reply. The text is wrapped at a limit derived from
 * the window, and each line gets a prefix; lines already quoted get a plain one, so that initials
 * do not pile up. Output starts with the header line and stops before a line that would pass
 * kEditTextLimit.
 */
#include "velmora/compose/quote.h"

#include <algorithm>

namespace velmora::compose {
namespace {

constexpr std::string_view kRequotePrefix = " >";

// Codes 1 to 12 include tab and LF but not CR, so blank lines ended by CR survive the skipping.
bool isSkippedControl(unsigned char c) { return c >= 1 && c <= 12; }
bool isWhite(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int QuoteLineLimit(const QuoteMetrics& m) {
  // A character width of zero or less cannot be divided by and counts as 90 columns.
  int width = m.averageCharWidth > 0 ? m.clientWidth / m.averageCharWidth : 90;
  width = std::min(width, 90);
  const int limit = width - 3 * std::max(m.averageCharWidth, 0);
  return std::max(limit, kMinimumQuoteLine);
}

std::string QuotePrefix(std::string_view fromName, bool initials) {
  if (!initials || fromName.empty()) return std::string(kRequotePrefix);
  const char x = fromName.front();
  // A single word doubles its first letter: Ab gives AA, while Ab Cd gives AC.
  char y = x;
  if (const std::size_t space = fromName.find(' ');
      space != std::string_view::npos && space + 1 < fromName.size())
    y = fromName[space + 1];
  return std::string{' ', x, y, '>'};
}

QuoteOptions QuoteOptionsFor(std::size_t areaIndex, msgbase::AreaKind kind,
                             std::uint16_t netAreaDefaults, std::uint16_t echoAreaDefaults,
                             std::uint16_t localAreaDefaults) {
  // Index 0 takes the net defaults before the kind is looked at.
  if (areaIndex == 0) return {(netAreaDefaults & 0x10) != 0, (netAreaDefaults & 0x20) != 0};
  if (kind == msgbase::AreaKind::Echo)
    return {(echoAreaDefaults & 0x10) != 0, (echoAreaDefaults & 0x20) != 0};
  return {(localAreaDefaults & 0x04) != 0, (localAreaDefaults & 0x08) != 0};
}

QuotedText QuoteText(std::string_view text, std::string_view prefix, int lineLimit,
                     std::string_view headerLine) {
  const std::size_t limit = static_cast<std::size_t>(std::max(lineLimit, kMinimumQuoteLine));
  QuotedText result;
  result.text.reserve(std::min(text.size() + text.size() / 8 + 64, kEditTextLimit + 1));
  result.text = std::string(headerLine.substr(0, kEditTextLimit));
  std::size_t pos = 0;
  std::string line;
  while (pos < text.size()) {
    while (pos < text.size() && isSkippedControl(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    // The line's characters; positions of each kept one, to give characters back.
    line.clear();
    std::size_t scan = pos;
    std::size_t lastWhiteEnd = std::string::npos;  // text position after the last white space
    std::size_t lineAtWhite = 0;
    while (scan < text.size() && text[scan] != '\r' && line.size() < limit) {
      const char c = text[scan++];
      // An LF inside a line is dropped and does not end it; CR does.
      if (c == '\n') continue;
      line += c;
      if (isWhite(c)) {
        lastWhiteEnd = scan;
        lineAtWhite = line.size();
      }
    }
    // A line that exactly fills the limit and then ends is not cut.
    const bool cutAtLimit = line.size() >= limit && scan < text.size() && text[scan] != '\r';
    // Goes back to just after the last white space. With a limit of 10, alpha beta gamma gives
    // alpha, then beta gamma. A stretch without white space is split at the limit itself.
    if (cutAtLimit && lastWhiteEnd != std::string::npos) {
      line.resize(lineAtWhite);
      scan = lastWhiteEnd;
    }
    // The end is one CR and the LFs after it; the quote always ends lines in CR LF.
    if (scan < text.size() && text[scan] == '\r') {
      ++scan;
      while (scan < text.size() && text[scan] == '\n') ++scan;
    }
    constexpr std::string_view end = "\r\n";
    pos = scan;
    // A > among the first five characters marks a line as quoted already, so AC> hi gets the plain
    // prefix in front and not a second set of initials.
    const bool requote = line.substr(0, 5).find('>') != std::string::npos;
    const std::string_view linePrefix = requote ? kRequotePrefix : prefix;
    // Lines go in whole or not at all; cut tells the caller that text was left out.
    if (result.text.size() + linePrefix.size() + line.size() + end.size() > kEditTextLimit) {
      result.cut = true;
      break;
    }
    result.text += linePrefix;
    result.text += line;
    result.text += end;
  }
  return result;
}

}  // namespace velmora::compose
