#pragma once
// The message lists of the dialogs "MsgSelect" (pick a message) and "MsgOps"
// (group operations) as a model: one line per message, from the index run and
// then from the message files above its last number, and the buttons' effects.
//
// A line is "%-d:\t%-.4s\t%-.18s\t%-.18s\t%-.30s": number, flag letters, from,
// to, subject. The letters are 'a' + i for every set bit i of the entry's flags
// except ReadFlag (tags a-i, quick tag k, to the sysop o, from the sysop p).
// Lines read from message files show only p or o.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/msgbase/message_index.h"
#include "velmora/msgbase/message_ops.h"

namespace velmora::output {

inline constexpr std::array<int, 5> kListTabStops{7, 23, 44, 116, 185};  // dialog units
inline constexpr std::string_view kListHeading =
    "Msg#  Flags  From                            To                              Subj";

namespace list_control {
inline constexpr int List = 980, High = 900, Mid = 901, Low = 902;
inline constexpr int HighestField = 903, CountField = 904;
inline constexpr int FirstTag = 950;  // A; I is 958
inline constexpr int From = 990, To = 991;
inline constexpr int Set = 907, Reset = 911, Area = 700, Move = 908, Store = 912, Copy = 910,
                     Print = 913, Delete = 906;
}  // namespace list_control

enum class ListMode { Select, GroupOps };

std::string FlagLetters(std::uint16_t flags);
std::string ListLine(std::uint16_t number, std::string_view letters, std::string_view from,
                     std::string_view to, std::string_view subject);
// The line with its letters column replaced by the letters of `flags`.
std::string WithLetters(std::string_view line, std::uint16_t flags);
// The number a line starts with ("12:\t..."), if any.
std::optional<std::uint16_t> LineNumber(std::string_view line);

// Row positions for Low, Mid and High: 0, n / 2, n - 1 (nothing for no rows).
std::optional<std::size_t> LowRow(std::size_t rows);
std::optional<std::size_t> MidRow(std::size_t rows);
std::optional<std::size_t> HighRow(std::size_t rows);

// The From and To fields: a range only when both hold numbers.
std::optional<msgbase::TagRange> ParseRange(std::string_view from, std::string_view to);

class MessageListModel {
 public:
  // Fills the list of area `areaIndex`: from the index when `index.valid`
  // (which may ask to build it), then from the files above the last indexed
  // number; marks the current message's line.
  MessageListModel(ListMode mode, msgbase::AreaTable& table, std::size_t areaIndex,
                   std::uint16_t currentNumber, const msgbase::IndexSettings& settings,
                   msgbase::IndexState& index, msgbase::UserInterface& ui);

  std::string caption() const;
  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t linesFromIndex() const { return fromIndex_; }
  const msgbase::GroupList& rows() const { return rows_; }
  // The line scrolled to the top: the current message's.
  std::optional<std::size_t> topRow() const { return topRow_; }
  std::string highestText() const;  // field 903
  std::string countText() const;    // field 904

  // The selection (one row in list mode).
  void Select(std::size_t row, bool selected = true);
  std::vector<std::size_t> SelectedRows() const;
  void SelectLow();
  void SelectMid();
  void SelectHigh();
  // List mode OK or double click: the message to make current; nothing
  // without a selected line (OK is then ignored).
  std::optional<std::uint16_t> Chosen() const;

  // Group mode: the tag check boxes (950-958) toggle the dialog's mask.
  std::uint16_t tagMask() const { return tagMask_; }
  void ToggleTag(int controlId);
  void SetTags(std::string_view from, std::string_view to);
  void ResetTags(std::string_view from, std::string_view to);
  // The group operations; afterwards the lines follow the area's list and the
  // fields its highest number and count.
  msgbase::GroupOutcome Delete(msgbase::MessageBaseContext& ctx);
  msgbase::GroupOutcome Move(msgbase::MessageBaseContext& ctx);
  msgbase::GroupOutcome Copy(msgbase::MessageBaseContext& ctx);
  msgbase::GroupOutcome Store(msgbase::MessageBaseContext& ctx);
  msgbase::GroupOutcome Print(msgbase::MessageBaseContext& ctx);

 private:
  void AddLine(std::uint16_t number, std::string line);
  void ChangeTags(std::string_view from, std::string_view to, bool set);
  template <typename Operation>
  msgbase::GroupOutcome Run(msgbase::MessageBaseContext& ctx, Operation operation);
  void FollowArea();

  ListMode mode_;
  msgbase::AreaTable& table_;
  std::size_t area_;
  std::vector<std::string> lines_;
  msgbase::GroupList rows_;
  std::size_t fromIndex_ = 0;
  std::optional<std::size_t> topRow_;
  std::uint16_t tagMask_ = 0;
};

}  // namespace velmora::output
