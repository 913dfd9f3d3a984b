/*
 * Reads numbers out of loosely laid out text, tidies strings, and writes doubles as short decimal
 * text, with no state kept between calls. The number readers find a first digit and leave the rest
 * to accumulateFrom, so they share its rules: blanks inside a number are passed over, and -1
 * stands for a run-away number.
 */
#include "kestrune/session/text_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestrune::session {
namespace {

constexpr std::size_t kHelperLimit = 255;
constexpr int kDecimalDigits = 15;  // what a double holds exactly as decimal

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
    // Passed-over blanks count too, so one digit and eleven blanks give -1. At most eleven digits
    // get through, which keeps the value far from overflow.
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

// The first number must be ended by something other than a blank or control byte: "12/34" gives
// 34, but "12 34" is one number, 1234, and gives -1.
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
  // A digit was found even when the number runs away and the value is -1, so the two are reported
  // apart.
  result.digitFound = true;
  result.value = accumulateFrom(line, i, nullptr);
  return result;
}

bool StripDots(std::string& text) {
  // Cutting comes first, so a dot past byte 255 is not reported.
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

// At most one trailing blank survives: " a  b  " becomes "a b ".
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
  const int digits = std::clamp(significantDigits, 1, kDecimalDigits);
  if (value == 0.0) return "0.";
  // The value as the decimal number it stands for: 15 significant digits hide
  // the binary representation's error (15 x 5.17 is 77.55, not 77.5499...).
  std::array<char, 32> scientific{};
  std::snprintf(scientific.data(), scientific.size(), "%.*e", kDecimalDigits - 1, std::fabs(value));
  std::string mantissa;
  const char* p = scientific.data();
  for (; *p != '\0' && *p != 'e'; ++p) {
    // For 77.55 this leaves "775500000000000" with exponent 1.
    if (isDigit(*p)) mantissa.push_back(*p);
  }
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // Half away from zero on the decimal digits.
  std::string kept = mantissa.substr(0, static_cast<std::size_t>(digits));
  if (mantissa.size() > kept.size() && mantissa[kept.size()] >= '5') {
    int i = digits - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
      kept[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      // All kept digits were 9: at four digits 99.996 turns from "9999" into "1000" and the
      // exponent goes from 1 to 2, giving "100.".
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  // Fixed point: `whole` digits before the point.
  const int whole = exponent + 1;
  std::string text = value < 0.0 ? "-" : "";
  // At four digits 0.05 has whole = -1: "0.", one zero, then "5000", later stripped to "0.05".
  if (whole <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-whole), '0');
    text += kept;
  } else if (whole >= digits) {
    // At four digits 123456 keeps "1235" and is padded to "123500.".
    text += kept;
    text.append(static_cast<std::size_t>(whole - digits), '0');
    text.push_back('.');
  } else {
    text += kept.substr(0, static_cast<std::size_t>(whole));
    text.push_back('.');
    text += kept.substr(static_cast<std::size_t>(whole));
  }
  while (text.back() == '0') text.pop_back();
  // The point is in the text in every case and ends the stripping, so 1200 stays "1200." and loses
  // no zeros before it.
  return text;
}

void JoinWithBlank(std::string& text, std::string_view piece, std::size_t maxBytes) {
  // The blank counts towards maxBytes: "AB" and "CD" with a limit of 4 give "AB C".
  if (!text.empty() && !piece.empty() && text.back() != ' ') text.push_back(' ');
  text.append(piece);
  if (text.size() > maxBytes) text.resize(maxBytes);
}

}  // namespace kestrune::session
