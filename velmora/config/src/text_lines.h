#pragma once
// Line helpers shared by the configuration readers.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/ascii.h"
#include "platform/dos/textfile.h"

namespace velmora::config::detail {

// The next line of a text file cut to `limit` characters; the rest of a longer
// line is read and thrown away, so it never shows up as a line of its own.
inline std::optional<std::string> ReadCutLine(plat::dos::TextReader& reader, std::size_t limit) {
  auto piece = reader.readLine(limit);
  if (!piece) return std::nullopt;
  bool complete = piece->complete;
  while (!complete) {
    auto rest = reader.readLine(limit);
    if (!rest) break;
    complete = rest->complete;
  }
  return std::move(piece->text);
}

inline bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The text without white space at either end.
inline std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string_view SkipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

}  // namespace velmora::config::detail
