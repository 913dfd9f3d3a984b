#include "kestrune/database/record_text.h"

#include <algorithm>
#include "platform/dos/ascii.h"

namespace kestrune::database {
namespace {

unsigned char Fold(unsigned char c) {
  return static_cast<unsigned char>(plat::dos::asciiLower(static_cast<char>(c)));
}

// True when the text already has the stored form: it starts with a character
// above the blank, every line is free of control characters, ends in a
// character above the blank and in CR LF, and one empty line ends the text.
// Saved databases, overflow lists and capture files are in this form.
bool IsStoredForm(std::string_view raw) {
  if (raw.empty() || static_cast<unsigned char>(raw.front()) <= 32) return false;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    if (raw[pos] == '\r') return pos + 2 == raw.size() && raw[pos + 1] == '\n';
    std::size_t end = pos;
    while (end < raw.size() && static_cast<unsigned char>(raw[end]) >= 32) ++end;
    if (end == raw.size() || raw[end] != '\r' || end + 1 == raw.size() || raw[end + 1] != '\n')
      return false;
    if (static_cast<unsigned char>(raw[end - 1]) <= 32) return false;
    pos = end + 2;
  }
  return false;
}

}  // namespace

std::string NormaliseRecordText(std::string_view raw) {
  if (IsStoredForm(raw)) return std::string(raw);
  std::size_t start = 0;
  while (start < raw.size() && static_cast<unsigned char>(raw[start]) <= 32) ++start;
  raw.remove_prefix(start);
  std::string out;
  out.reserve(raw.size() + 4);
  while (!raw.empty()) {
    std::size_t end = 0;
    while (end < raw.size() && raw[end] != '\r' && raw[end] != '\n') ++end;
    if (end == raw.size()) end = std::string_view::npos;
    const std::string_view line = raw.substr(0, end);
    const std::size_t lineStart = out.size();
    const bool plain = std::none_of(line.begin(), line.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (plain) {
      out.append(line);
    } else {
      for (char c : line) {
        if (static_cast<unsigned char>(c) >= 32) out += c;
      }
    }
    while (out.size() > lineStart && static_cast<unsigned char>(out.back()) <= 32) out.pop_back();
    if (out.size() > lineStart) out += "\r\n";
    if (end == std::string_view::npos) break;
    // CR LF, a lone CR and a lone LF each end one line.
    if (raw[end] == '\r' && end + 1 < raw.size() && raw[end + 1] == '\n') ++end;
    raw.remove_prefix(end + 1);
  }
  if (!out.empty()) out += "\r\n";
  return out;
}

int RecordLetter(std::string_view text) {
  if (text.empty()) return kOtherLetter;
  const unsigned char c = Fold(static_cast<unsigned char>(text.front()));
  return (c >= 'a' && c <= 'z') ? c - 'a' : kOtherLetter;
}

char LetterSymbol(int letter) {
  return (letter >= 0 && letter < kOtherLetter) ? static_cast<char>('A' + letter) : '#';
}

int CompareRecordKeys(std::string_view a, std::string_view b) {
  const std::size_t na = std::min(a.size(), kSortKeyLength);
  const std::size_t nb = std::min(b.size(), kSortKeyLength);
  const std::size_t n = std::min(na, nb);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

std::string FirstLine(std::string_view recordText, std::size_t maxLength) {
  const std::size_t end = recordText.find_first_of("\r\n");
  std::string_view line = recordText.substr(0, end);
  return std::string(line.substr(0, maxLength));
}

std::string ClipboardText(std::string_view recordText) { return std::string(recordText); }

}  // namespace kestrune::database
