/*
 * Carries out tagging, deleting, moving, copying, storing and printing for the selected rows of a
 * message list. GroupList holds two parallel arrays, numbers and selected, which must keep the
 * same length. The file operations first add the tagged messages to the selection with
 * SelectTagged, take the numbers from SelectedNumbers, then handle one message at a time and pump
 * events in between. Their GroupOutcome reports the state of the current area and the numbers that
 * failed. SetTags and ResetTags change only flags in memory, for selected rows and an optional
 * range.
 */
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "message_ops_internal.h"
#include "platform/dos/file.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_ops.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

// Numbers come in row order, and a number selected in two rows appears twice.
std::vector<std::uint16_t> GroupList::SelectedNumbers() const {
  std::vector<std::uint16_t> result;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (selected[i]) result.push_back(numbers[i]);
  return result;
}

namespace {

// Rows by the number they show.
std::unordered_multimap<std::uint16_t, std::size_t> RowsByNumber(const GroupList& list) {
  // A multimap, because the list may show one number in several rows.
  std::unordered_multimap<std::uint16_t, std::size_t> rows;
  rows.reserve(list.numbers.size());
  for (std::size_t i = 0; i < list.numbers.size(); ++i) rows.emplace(list.numbers[i], i);
  return rows;
}

// The range is given in message numbers but selected as a block of rows. With rows 5, 9, 3, 7 and
// the range 3 to 5, the end rows are 2 and 0, so rows 0 to 2 are selected, message 9 included.
void SelectRange(GroupList& list, TagRange range) {
  // The first and the last message of the range that have rows.
  std::optional<std::size_t> fromRow, toRow;
  std::uint16_t fromNumber = 0, toNumber = 0;
  for (std::size_t i = 0; i < list.numbers.size(); ++i) {
    std::uint16_t n = list.numbers[i];
    if (n < range.from || n > range.to) continue;
    // Strict comparisons keep the first row when a number is shown more than once.
    if (!fromRow || n < fromNumber) fromRow = i, fromNumber = n;
    if (!toRow || n > toNumber) toRow = i, toNumber = n;
  }
  if (!fromRow || !toRow) return;
  // In a list that is not sorted by ascending number, the lowest message can stand below the
  // highest.
  auto [first, last] = std::minmax(*fromRow, *toRow);
  for (std::size_t i = first; i <= last; ++i) list.selected[i] = true;
}

void ChangeTags(GroupList& list, MessageArea& area, std::uint16_t tagMask,
                std::optional<TagRange> range, const std::function<void(std::size_t)>& rowChanged,
                bool set) {
  if (range) SelectRange(list, *range);
  // Bits outside AllTags are masked off, so a caller's mask cannot change other message flags.
  const std::uint16_t bits = tagMask & flag::AllTags;
  // Testing before the decrement visits the last row down to row 0 and does nothing for an empty
  // list.
  for (std::size_t row = list.numbers.size(); row-- > 0;) {
    if (!list.selected[row]) continue;
    MessageEntry* entry = FindEntry(area.messages, list.numbers[row]);
    // A row whose message is no longer in the area is passed over without a callback.
    if (!entry) continue;
    entry->flags = set ? (entry->flags | bits) : (entry->flags & ~bits);
    if (rowChanged) rowChanged(row);
  }
}

// Compacts both arrays in place; kept never runs ahead of i, so no row is overwritten before it is
// read. An unselected row stays even when its number is in the set.
void RemoveRows(GroupList& list, const std::unordered_set<std::uint16_t>& numbers) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.numbers.size(); ++i) {
    if (list.selected[i] && numbers.count(list.numbers[i])) continue;
    list.numbers[kept] = list.numbers[i];
    list.selected[kept] = list.selected[i];
    ++kept;
  }
  list.numbers.resize(kept);
  list.selected.resize(kept);
}

// Deletes the files of the given numbers, removes their selected rows and
// brings the current area and message up to date. A file the file system
// keeps keeps its row; the first such file is named in one warning. Returns
// the numbers that could not be deleted.
std::vector<std::uint16_t> DeleteNumbers(MessageBaseContext& ctx, GroupList& list,
                                         const std::vector<std::uint16_t>& numbers) {
  MessageArea& area = ctx.table[ctx.position.area];
  // Must be read before the first file goes, as the rescan below needs the old value.
  const std::uint16_t highestBefore = ListedHighest(area);
  std::unordered_set<std::uint16_t> gone;
  std::vector<std::uint16_t> kept;
  for (std::uint16_t n : numbers) {
    const std::string path = MessageFilePath(area.path, n);
    if (RemoveMessageFile(path)) {
      gone.insert(n);
    } else {
      if (kept.empty()) WarnCannotDelete(ctx.ui, path);
      kept.push_back(n);
    }
    ctx.ui.PumpEvents();
  }
  RemoveRows(list, gone);
  // The rescan comes before the clamp, so that the current message is fitted to the area as it is
  // after the deletions.
  RescanAfterRemoval(area, highestBefore);
  ClampCurrentMessage(area, ctx.position);
  return kept;
}

// Takes a snapshot of highest and count, so it has to be called after any rescan whose result it
// should show.
GroupOutcome Outcome(const MessageBaseContext& ctx, bool done) {
  const MessageArea& area = ctx.table[ctx.position.area];
  return GroupOutcome{done, area.highest, area.count, {}};
}

GroupOutcome CopyOrMove(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask,
                        bool move) {
  auto target = ctx.view.ChooseMoveTarget();
  // A cancelled or unknown target ends the operation before the selection is touched.
  if (!target || *target >= ctx.table.size()) return Outcome(ctx, false);
  SelectTagged(list, ctx.table[ctx.position.area], tagMask);
  std::vector<std::uint16_t> selected = list.SelectedNumbers();
  if (selected.empty()) return Outcome(ctx, false);
  ctx.view.PrepareTargetArea(*target);

  std::vector<std::uint16_t> copied, failed;
  for (std::uint16_t n : selected) {
    (CopyMessageFile(ctx, *target, ctx.position.area, n) ? copied : failed).push_back(n);
    ctx.ui.PumpEvents();
  }
  // Only what arrived in the target leaves the source; what the file system
  // keeps is in both areas and listed as failed.
  if (move) {
    for (std::uint16_t n : DeleteNumbers(ctx, list, copied)) failed.push_back(n);
    // Deletion failures were added behind the copy failures: 7 from copying and 3 from deleting
    // become 3, 7.
    std::sort(failed.begin(), failed.end());
  }
  // Scanned before the outcome is taken, so a target that is also the current area is reported as
  // the scan left it.
  ScanArea(ctx.table[*target]);
  GroupOutcome outcome = Outcome(ctx, true);
  outcome.failed = std::move(failed);
  return outcome;
}

}  // namespace

void SelectTagged(GroupList& list, const MessageArea& area, std::uint16_t tagMask) {
  // Without a mask only the rows selected by hand count.
  if (tagMask == 0) return;
  auto rows = RowsByNumber(list);
  for (const MessageEntry& entry : area.messages) {
    // Entries above the area's highest number are left out. Rows are only ever added to the
    // selection here, never cleared.
    if (entry.number > area.highest || (entry.flags & tagMask) == 0) continue;
    auto [first, last] = rows.equal_range(entry.number);
    for (auto it = first; it != last; ++it) list.selected[it->second] = true;
  }
}

void SetTags(GroupList& list, MessageArea& area, std::uint16_t tagMask,
             std::optional<TagRange> range, const std::function<void(std::size_t)>& rowChanged) {
  ChangeTags(list, area, tagMask, range, rowChanged, true);
}

void ResetTags(GroupList& list, MessageArea& area, std::uint16_t tagMask,
               std::optional<TagRange> range, const std::function<void(std::size_t)>& rowChanged) {
  ChangeTags(list, area, tagMask, range, rowChanged, false);
}

GroupOutcome DeleteGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask) {
  ctx.ui.SetBusy(true);
  SelectTagged(list, ctx.table[ctx.position.area], tagMask);
  std::vector<std::uint16_t> kept = DeleteNumbers(ctx, list, list.SelectedNumbers());
  ctx.ui.SetBusy(false);
  // Done is true even when nothing was selected, unlike in the other group operations.
  GroupOutcome outcome = Outcome(ctx, true);
  outcome.failed = std::move(kept);
  return outcome;
}

GroupOutcome MoveGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask) {
  return CopyOrMove(ctx, list, tagMask, true);
}

GroupOutcome CopyGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask) {
  return CopyOrMove(ctx, list, tagMask, false);
}

namespace {
// Runs the action on a copy of the selected numbers, from the last row to the first, so failures
// are listed in that order too. A false result does not stop the loop, and done is false only when
// nothing was selected.
template <typename Action>
GroupOutcome EachSelectedFromLast(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask,
                                  Action action) {
  SelectTagged(list, ctx.table[ctx.position.area], tagMask);
  std::vector<std::uint16_t> selected = list.SelectedNumbers();
  std::vector<std::uint16_t> failed;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (!action(*it)) failed.push_back(*it);
    ctx.ui.PumpEvents();
  }
  GroupOutcome outcome = Outcome(ctx, !selected.empty());
  outcome.failed = std::move(failed);
  return outcome;
}
}  // namespace

GroupOutcome StoreGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask) {
  GroupOutcome outcome = EachSelectedFromLast(ctx, list, tagMask, [&](std::uint16_t n) {
    return ctx.view.StoreMessage(ctx.position.area, n);
  });
  // The table may be too short to have an area at this index.
  if (ctx.table.size() > kStorageArea) ScanArea(ctx.table[kStorageArea]);
  return outcome;
}

GroupOutcome PrintGroup(MessageBaseContext& ctx, GroupList& list, std::uint16_t tagMask) {
  return EachSelectedFromLast(ctx, list, tagMask, [&](std::uint16_t n) {
    return ctx.view.PrintMessage(ctx.position.area, n);
  });
}

}  // namespace velmora::msgbase
