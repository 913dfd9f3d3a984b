/*
 * Searches message files for a text, in one area or in all of them. Walk goes through the numbers
 * of the scope, reads each file and passes every entry to a callback along with whether it
 * matched. SilentSearch runs through the full scope, tags the hits and returns the first one,
 * while InteractiveSearch shows each hit and lets the answer decide whether to go on. A
 * SearchPattern is prepared once and used for all messages.
 */
#include "velmora/output/search.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/dos/clock.h"
#include "platform/dos/directory.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::output {

namespace {

// Folds the ASCII letters only; bytes of accented letters are compared as they are.
constexpr char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

struct FoldedHash {
  // Has to fold just as FoldedEqual does, because characters that compare equal must have the same
  // hash for the searcher to work.
  std::size_t operator()(char c) const { return static_cast<unsigned char>(Fold(c)); }
};
struct FoldedEqual {
  bool operator()(char a, char b) const { return Fold(a) == Fold(b); }
};

// Calls the user interface's pump at most every 50 ms of the program's clock.
class Pacer {
 public:
  explicit Pacer(std::function<void()> pump)
      : pump_(std::move(pump)), last_(plat::dos::tickCount()) {}
  void Tick() {
    const std::uint32_t now = plat::dos::tickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms, which is still too soon. The first pump comes no earlier than 50 ms after
    // construction.
    if (now - last_ < 50) return;
    last_ = now;
    if (pump_) pump_();
  }

 private:
  std::function<void()> pump_;
  std::uint32_t last_;
};

std::optional<std::string> ReadWhole(const plat::dos::Directory& dir, std::uint16_t number) {
  const std::string name = std::to_string(number) + ".MSG";
  auto file = dir.openFile(name, plat::dos::Access::Read);
  if (!file) return std::nullopt;
  const long size = file->size();
  if (size < 0) return std::nullopt;
  // Files above the limit are read only up to it, so text further on is not searched.
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(size), kSearchReadLimit), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const long n = file->read(std::span<char>(bytes.data() + got, bytes.size() - got));
    // An error or an early end keeps the bytes read so far, and the resize below drops the unused
    // rest of the buffer.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// Walks the numbers of the scope, area by area; `visit` returns false to stop.
// Returns false when stopped.
bool Walk(msgbase::AreaTable& table, const SearchPattern& pattern, const SearchScope& scope,
          const std::function<void(std::size_t area)>& enterArea,
          const std::function<bool(std::size_t area, msgbase::MessageEntry&, bool hit)>& visit) {
  const bool allAreas = scope.options & search_option::AllAreas;
  const std::size_t first = allAreas ? 0 : scope.start.area;
  // The minimum keeps a start area beyond the table from being visited: the loop then has nothing
  // to do.
  const std::size_t last = allAreas ? table.size() : std::min(scope.start.area + 1, table.size());
  for (std::size_t a = first; a < last; ++a) {
    msgbase::MessageArea& area = table[a];
    if (enterArea) enterArea(a);
    // Without FromBeginning the start number applies to every area walked, not just to the first
    // one.
    const std::uint16_t from =
        (scope.options & search_option::FromBeginning) ? area.lowest : scope.start.number;
    // The binary search needs the entries in ascending order of number. It lands on the start
    // number or, if that is gone, on the next higher one.
    auto it = std::lower_bound(
        area.messages.begin(), area.messages.end(), from,
        [](const msgbase::MessageEntry& e, std::uint16_t n) { return e.number < n; });
    // The area has already been announced through enterArea by now, so its title can appear even
    // when it has nothing to search.
    if (it == area.messages.end()) continue;
    auto dir = plat::dos::Directory::open(area.path);
    if (!dir) continue;
    for (; it != area.messages.end() && it->number <= area.highest; ++it) {
      const auto bytes = ReadWhole(*dir, it->number);
      // A file that cannot be read is no hit, but it is still visited, so the number display and
      // the event pump keep going.
      const bool hit = bytes && MatchMessageBytes(pattern, *bytes) != 0;
      // The visit may rescan the area; hold the entry by number.
      const std::uint16_t number = it->number;
      const std::size_t index = static_cast<std::size_t>(it - area.messages.begin());
      if (!visit(a, *it, hit)) return false;
      if (index >= area.messages.size() || area.messages[index].number != number) {
        it = std::upper_bound(
            area.messages.begin(), area.messages.end(), number,
            [](std::uint16_t n, const msgbase::MessageEntry& e) { return n < e.number; });
        if (it == area.messages.end()) break;
        --it;
      }
    }
  }
  return true;
}

}  // namespace

SearchPattern::SearchPattern(std::string_view text, std::uint16_t options)
    : text_(text.substr(0, kSearchTextLimit)), ignoreCase_(options & search_option::IgnoreCase) {
  const std::string_view bounded = text_;
  // Whole words are found by a blank on each side of the text: cat matches in "a cat sat" but not
  // in "cat sat" or "a cat.". The blanks are part of needle_ alone; text_ stays without them.
  if (options & search_option::WholeWords) {
    needle_ = " ";
    needle_ += bounded;
    needle_ += " ";
  } else {
    needle_ = bounded;
  }
  // Only needle_ is folded, so text_ keeps the case it was given in.
  if (ignoreCase_) std::transform(needle_.begin(), needle_.end(), needle_.begin(), Fold);
}

bool SearchPattern::FoundIn(std::string_view haystack) const {
  // An empty needle would be found everywhere, so it is made to match nothing.
  if (needle_.empty()) return false;
  if (!ignoreCase_) return haystack.find(needle_) != std::string_view::npos;
  // The haystack is folded character by character during the comparison, which saves making a
  // lower-case copy of each message.
  const std::boyer_moore_horspool_searcher searcher(needle_.begin(), needle_.end(), FoldedHash{},
                                                    FoldedEqual{});
  return std::search(haystack.begin(), haystack.end(), searcher) != haystack.end();
}

std::uint16_t SearchPattern::Match(const msgbase::MessageHeader& header,
                                   std::string_view storedText) const {
  // All four places are tested even after a match, so the result tells every place the text was
  // found in; 0 means no hit.
  std::uint16_t result = 0;
  if (FoundIn(msgbase::FieldText(header.fromName))) result |= found_in::From;
  if (FoundIn(msgbase::FieldText(header.toName))) result |= found_in::To;
  if (FoundIn(msgbase::FieldText(header.subject))) result |= found_in::Subject;
  if (FoundIn(msgbase::TextBeforeNul(storedText))) result |= found_in::Text;
  return result;
}

std::uint16_t MatchMessageBytes(const SearchPattern& pattern, std::string_view fileBytes) {
  // A file too short for a full header cannot be parsed and counts as not matching.
  if (fileBytes.size() < msgbase::kHeaderSize) return 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
  const msgbase::MessageHeader header = msgbase::ParseHeader({data, msgbase::kHeaderSize});
  return pattern.Match(header, fileBytes.substr(msgbase::kHeaderSize));
}

std::optional<MessagePosition> SilentSearch(msgbase::AreaTable& table, const SearchPattern& pattern,
                                            const SearchScope& scope, msgbase::UserInterface& ui) {
  // QuickTag is added whatever tags were asked for, so the hits of a silent search are marked even
  // when the options name none.
  const std::uint16_t bits = (scope.options & search_option::Tags) | msgbase::flag::QuickTag;
  std::optional<MessagePosition> first;
  Pacer pacer([&] { ui.PumpEvents(); });
  Walk(table, pattern, scope, {}, [&](std::size_t area, msgbase::MessageEntry& entry, bool hit) {
    if (hit) {
      entry.flags |= bits;
      // Later hits are tagged too, but the position returned stays that of the first.
      if (!first) first = MessagePosition{area, entry.number};
    }
    pacer.Tick();
    return true;
  });
  return first;
}

InteractiveOutcome InteractiveSearch(msgbase::AreaTable& table, const SearchPattern& pattern,
                                     const SearchScope& scope, SearchSession& session) {
  // The start position is the result unless the user accepts a hit, so a cancelled or exhausted
  // search leads back to where it began.
  InteractiveOutcome outcome{false, scope.start};
  const std::uint16_t tags = scope.options & search_option::Tags;
  const bool allAreas = scope.options & search_option::AllAreas;
  session.ShowPattern(pattern.text());
  Pacer pacer([&] { session.Pump(); });
  Walk(
      table, pattern, scope,
      [&](std::size_t area) {
        if (allAreas) session.ShowAreaTitle(area);
      },
      [&](std::size_t area, msgbase::MessageEntry& entry, bool hit) {
        session.ShowNumber(entry.number);
        if (hit) {
          // Tagging comes before ShowHit, so a hit keeps its tags even if the user cancels there.
          // The position is copied first as well, and the entry is not touched after the session
          // has run.
          if (tags) entry.flags |= tags;
          const MessagePosition position{area, entry.number};
          switch (session.ShowHit(position)) {
            case SearchAnswer::Search:
              // Leaves only the switch; the walk then goes on with the next message.
              break;
            case SearchAnswer::Done:
              outcome = {true, position};
              return false;
            case SearchAnswer::Cancel:
              return false;
          }
        }
        pacer.Tick();
        return true;
      });
  // The walk has changed the displayed title along the way, so it is set again to the area of the
  // resulting position.
  if (allAreas) session.ShowAreaTitle(outcome.position.area);
  return outcome;
}

std::string SearchCounterText(std::uint16_t number) {
  std::string text = std::to_string(number);
  // Pads on the right to at least four characters: 7 becomes a 7 with three blanks, and 12345
  // stays whole.
  if (text.size() < 4) text.append(4 - text.size(), ' ');
  return text;
}

}  // namespace velmora::output
