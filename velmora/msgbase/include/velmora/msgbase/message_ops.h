#pragma once
// Deleting, moving, copying and tagging messages, and the group operations of
// the group-operations dialog, as models: the dialog shows the list and the
// outcomes, these functions change the files and the bookkeeping.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/reader_view.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

// What the operations work on.
struct MessageBaseContext {
  AreaTable& table;
  ReaderPosition& position;
  UserInterface& ui;
  ReaderView& view;
};

// Command 101: asks "Delete Message #%u?", deletes the file, keeps the area's
// bookkeeping, rescans and shows the current message. When the file system
// refuses the delete it warns "Can't delete %s!" and changes nothing.
bool DeleteCurrentMessage(MessageBaseContext& ctx);

// Copies a message file byte for byte to the next free number of the target
// area (never 1 in an echo area). Returns the new number, or nullopt after
// reporting "File %s not found!" or "Can't create %s!".
std::optional<std::uint16_t> CopyMessageFile(MessageBaseContext& ctx, std::size_t targetArea,
                                             std::size_t sourceArea, std::uint16_t number);

// Command 551: chooses a target, copies, asks "OK to Delete current message?".
// A refused delete warns "Can't delete %s!" and leaves the message in both areas.
bool MoveCurrentMessage(MessageBaseContext& ctx);

// Command 553.
void ToggleQuickTag(MessageBaseContext& ctx);

// The rows of the group-operations list in list order: the message number each
// row starts with, and whether it is selected.
struct GroupList {
  std::vector<std::uint16_t> numbers;
  std::vector<bool> selected;
  void Add(std::uint16_t number, bool isSelected = false) {
    numbers.push_back(number);
    selected.push_back(isSelected);
  }
  std::vector<std::uint16_t> SelectedNumbers() const;
};

// Selects every row whose message carries at least one tag of the mask
// (numbers up to the area's highest). Rows already selected stay selected.
void SelectTagged(GroupList& list, const MessageArea& area, std::uint16_t tagMask);

struct TagRange {
  std::uint16_t from = 0;
  std::uint16_t to = 0;
};
// Sets, respectively clears, the mask's tags of the selected rows' messages
// (after selecting the rows of the range's existing messages). `rowChanged`
// is told each row whose text the dialog must rebuild, last row first.
void SetTags(GroupList& list, MessageArea& area, std::uint16_t tagMask,
             std::optional<TagRange> range, const std::function<void(std::size_t row)>& rowChanged);
void ResetTags(GroupList& list, MessageArea& area, std::uint16_t tagMask,
               std::optional<TagRange> range,
               const std::function<void(std::size_t row)>& rowChanged);

// What the dialog shows after a group operation.
struct GroupOutcome {
  bool done = false;          // false: cancelled or nothing selected
  std::uint16_t highest = 0;  // the current area's new highest number
  std::uint16_t count = 0;
  // Messages that could not be copied, or whose files the file system kept
  // when they were to be deleted (they keep their rows).
  std::vector<std::uint16_t> failed;
};

GroupOutcome DeleteGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask);
GroupOutcome MoveGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask);
GroupOutcome CopyGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask);
GroupOutcome StoreGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask);
GroupOutcome PrintGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask);

}  // namespace velmora::msgbase
