// The matcher over any message bytes and pattern: the folded search agrees
// with a plain byte-by-byte comparison, and no input crashes it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "velmora/output/search.h"

namespace {
// Folds ASCII letters only, 'A' (65) to 'a' (97); bytes above 127 stay as they are, whatever the
// locale.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// An empty needle counts as not found, and the matcher has to agree.
bool NaiveFind(std::string_view hay, std::string_view needle) {
  if (needle.empty() || needle.size() > hay.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    std::size_t j = 0;
    while (j < needle.size() && Fold(hay[i + j]) == Fold(needle[j])) ++j;
    if (j == needle.size()) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint16_t options = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  // Keeps the pattern to 0 to 15 bytes, so a byte of 18 gives 2; zero exercises the empty pattern.
  const std::size_t patternLength = data[2] % 16;
  if (size < 3 + patternLength) return 0;
  const std::string_view pattern(reinterpret_cast<const char*>(data + 3), patternLength);
  const std::string_view rest(reinterpret_cast<const char*>(data + 3 + patternLength),
                              size - 3 - patternLength);
  const velmora::output::SearchPattern search(pattern, options);
  // The result is dropped: with arbitrary option bits this call only has to survive.
  velmora::output::MatchMessageBytes(search, rest);
  // Compared with IgnoreCase alone, since that is the one behaviour NaiveFind reproduces.
  const velmora::output::SearchPattern folded(pattern, velmora::output::search_option::IgnoreCase);
  if (folded.FoundIn(rest) != NaiveFind(rest, pattern)) std::abort();
  return 0;
}
