#include "kestrune/session/text_helpers.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kestrune::session {
namespace {

constexpr std::size_t kHelperLimit = 255;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSkippable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

// Reads the number whose first digit is at pos. Returns -1 on a run-away number.
std::int64_t accumulateFrom(std::string_view text, std::size_t pos, std::size_t* end) {
  std::int64_t value = text[pos] - '0';
  std::size_t i = pos + 1;
  int followers = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      value = value * 10 + (c - '0');
    } else if (!isSkippable(c)) {
      break;
    }
    if (++followers > 10) return -1;
  }
  if (end) *end = i;
  return value;
}

// Where a number starts after leading blanks and control bytes, or npos when
// the text starts with anything else.
std::size_t leadingNumberStart(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSkippable(text[i])) ++i;
  return i < text.size() && isDigit(text[i]) ? i : std::string_view::npos;
}

}  // namespace

std::int64_t ReadNumber(std::string_view text) {
  const std::size_t start = leadingNumberStart(text);
  if (start == std::string_view::npos) return -1;
  return accumulateFrom(text, start, nullptr);
}

std::int64_t ReadSecondNumber(std::string_view text) {
  std::size_t i = leadingNumberStart(text);
  if (i == std::string_view::npos) return -1;
  std::size_t end = i;
  if (accumulateFrom(text, i, &end) < 0) return -1;
  i = end;
  while (i < text.size() && !isDigit(text[i])) ++i;
  if (i >= text.size()) return -1;
  return accumulateFrom(text, i, nullptr);
}

ColumnNumber ReadColumnNumber(std::string_view line) {
  ColumnNumber result;
  if (line.size() < 40) return result;
  std::size_t i = 39;
  while (i < line.size() && !isDigit(line[i])) ++i;
  if (i >= line.size()) return result;
  result.digitFound = true;
  result.value = accumulateFrom(line, i, nullptr);
  return result;
}

bool StripDots(std::string& text) {
  if (text.size() > kHelperLimit) text.resize(kHelperLimit);
  bool had = false;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '.') {
      had = true;
    } else {
      out.push_back(c);
    }
  }
  text = std::move(out);
  return had;
}

std::string CollapseBlanks(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kHelperLimit));
  std::string out;
  out.reserve(text.size());
  bool lastBlank = true;  // drops leading blanks
  for (char c : text) {
    if (c == ' ') {
      if (!lastBlank) out.push_back(c);
      lastBlank = true;
    } else {
      out.push_back(c);
      lastBlank = false;
    }
  }
  return out;
}

std::string FormatSignificant(double value, int significantDigits) {
  if (!std::isfinite(value)) value = 0.0;
  int decimals = significantDigits - 1;
  if (value != 0.0) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    decimals = significantDigits - 1 - exponent;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 40) decimals = 40;
  const int needed = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (needed <= 0) return "0.";
  std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data(), static_cast<std::size_t>(needed));
  if (text.find('.') == std::string::npos) {
    text.push_back('.');
  } else {
    while (!text.empty() && text.back() == '0') text.pop_back();
  }
  return text;
}

void JoinWithBlank(std::string& text, std::string_view piece, std::size_t maxBytes) {
  if (!text.empty() && !piece.empty() && text.back() != ' ') text.push_back(' ');
  text.append(piece);
  if (text.size() > maxBytes) text.resize(maxBytes);
}

}  // namespace kestrune::session
