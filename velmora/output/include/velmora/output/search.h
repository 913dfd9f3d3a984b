#pragma once
// Searching messages for a text: the matching rule, the options word of the
// "Search" dialog, the silent loop (tags and quick tag on every hit) and the
// interactive loop (each hit shown, the results window asked).
//
// The loops walk each area's message list from the start number to the area's
// highest, opening every file once in its area directory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::output {

namespace search_option {
inline constexpr std::uint16_t Tags = 0x01FF;  // bits 0-8: tags A-I
inline constexpr std::uint16_t QuickTag = 0x0400;
inline constexpr std::uint16_t Search = 0x0800;
inline constexpr std::uint16_t FromBeginning = 0x1000;
inline constexpr std::uint16_t AllAreas = 0x2000;
inline constexpr std::uint16_t IgnoreCase = 0x4000;
inline constexpr std::uint16_t WholeWords = 0x8000;
}  // namespace search_option

// Where a text was found.
namespace found_in {
inline constexpr std::uint16_t From = 0x8000, To = 0x4000, Subject = 0x2000, Text = 0x1000;
}

inline constexpr std::size_t kSearchTextLimit = 127;
// A message file is read up to this many bytes.
inline constexpr std::size_t kSearchReadLimit = 1u << 20;

class SearchPattern {
 public:
  // "Whole words" pads the text with one blank on each side; "Ignore case"
  // folds only A-Z and a-z.
  SearchPattern(std::string_view text, std::uint16_t options);
  bool FoundIn(std::string_view haystack) const;
  // found_in bits for the names, the subject and the stored text (up to its NUL).
  std::uint16_t Match(const msgbase::MessageHeader& header, std::string_view storedText) const;
  // The text as typed (at most 127 characters), for the results window.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string needle_;  // folded when ignoring case
  bool ignoreCase_ = false;
};

// The match of one stored message file's bytes; 0 for a file without a header.
std::uint16_t MatchMessageBytes(const SearchPattern& pattern, std::string_view fileBytes);

struct MessagePosition {
  std::size_t area = 0;
  std::uint16_t number = 0;
  bool operator==(const MessagePosition&) const = default;
};

// The areas and numbers a search covers, in order.
struct SearchScope {
  std::uint16_t options = 0;
  MessagePosition start;  // the current area and message when the search began
};

// Silent search: every hit gets the chosen tags and QuickTag in its list
// entry. The first hit, with its area (the caller enters that area when it is
// not the current one).
std::optional<MessagePosition> SilentSearch(msgbase::AreaTable& table, const SearchPattern& pattern,
                                            const SearchScope& scope, msgbase::UserInterface& ui);

enum class SearchAnswer { Search, Done, Cancel };

// The main window and the results window during an interactive search.
class SearchSession {
 public:
  virtual ~SearchSession() = default;
  virtual void ShowPattern(std::string_view /*text*/) {}
  // The counter box ("%-4u").
  virtual void ShowNumber(std::uint16_t /*number*/) {}
  // All areas: the main window's title follows the area searched.
  virtual void ShowAreaTitle(std::size_t /*area*/) {}
  // Makes the hit current, shows it with its header and waits for the answer.
  virtual SearchAnswer ShowHit(const MessagePosition& hit) = 0;
  // Lets pending window messages through.
  virtual void Pump() {}
};

struct InteractiveOutcome {
  bool done = false;         // Done at a hit: the reader stays there (result -1)
  MessagePosition position;  // the final position: the Done hit, else the start
};
InteractiveOutcome InteractiveSearch(msgbase::AreaTable& table, const SearchPattern& pattern,
                                     const SearchScope& scope, SearchSession& session);

// The counter box text.
std::string SearchCounterText(std::uint16_t number);

}  // namespace velmora::output
