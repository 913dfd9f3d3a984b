/*
 * Carries out the reader's commands on the state and areas that the reader holds. Navigate and
 * JumpTo choose a number and a direction and leave the rest to ShowMessage, which uses the
 * direction to get past missing numbers. Navigate also keeps previousMessage and lastNavigation,
 * on which Back and RepeatNavigation depend. Delete, move and quick tag pass the table, the
 * position and the reader itself to the message base functions. The commands for paths and colours
 * bring the reader into line with a changed configuration.
 */
#include "velmora/reader/reader.h"

#include <algorithm>

#include "platform/dos/clock.h"
#include "platform/dos/file.h"
#include "reader_internal.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_ops.h"
#include "velmora/reader/edited_text.h"
#include "velmora/reader/settings_keys.h"

namespace velmora::reader {

using msgbase::Direction;
using msgbase::MessageArea;

using detail::BusyScope;

// ---- reading commands -----------------------------------------------------

void Reader::Next() {
  const MessageArea& area = currentArea();
  // The next number is only a starting point: from 5 with 9 as the next listed message,
  // ShowMessage is asked for 6 and walks to 9. Testing against highest first also keeps the
  // addition from passing 65535.
  if (state_.position.current < area.highest) {
    state_.position.direction = Direction::Forward;
    ShowMessage(state_.position.area, static_cast<std::uint16_t>(state_.position.current + 1));
  } else {
    msgbase::NoticeBox(ui_, msgbase::kAppCaption, kNoMoreMessages);
  }
}

void Reader::Previous() {
  const MessageArea& area = currentArea();
  if (state_.position.current > area.lowest) {
    state_.position.direction = Direction::Backward;
    ShowMessage(state_.position.area, static_cast<std::uint16_t>(state_.position.current - 1));
  } else {
    msgbase::NoticeBox(ui_, msgbase::kAppCaption, kNoPriorMessages);
  }
}

void Reader::SysopSearch(std::uint16_t flagBit, bool forward) {
  MessageArea& area = currentArea();
  const auto& list = area.messages;
  // Forward is set for a backward search too. The target is a listed number, so the direction
  // matters only if its file can't be opened.
  state_.position.direction = Direction::Forward;
  if (list.empty()) return;
  // The list may have become shorter since the cursor was set, so the cursor is brought back
  // inside it.
  std::size_t cursor = std::min(state_.sysopCursor, list.size() - 1);
  if (forward) {
    do {
      // The cursor moves before the flag is tested, so the message it stands on is passed over. At
      // the last entry it can't move, and that entry itself is tested.
      if (list[cursor].number < area.highest && cursor + 1 < list.size()) ++cursor;
      if (list[cursor].flags & flagBit) break;
    } while (list[cursor].number < area.highest && cursor + 1 < list.size());
  } else {
    do {
      if (cursor > 0) --cursor;
      if (list[cursor].flags & flagBit) break;
    } while (list[cursor].number > area.lowest && cursor > 0);
  }
  // The cursor is kept even without a hit: from index 1 of four unflagged entries a forward search
  // ends at 3 and shows nothing, and a backward search then starts from 3.
  state_.sysopCursor = cursor;
  if (list[cursor].flags & flagBit) ShowMessage(state_.position.area, list[cursor].number);
}

void Reader::Navigate(std::uint16_t command) {
  if (state_.editMode) return;
  // The repeat is replaced by the real command before the switch, so lastNavigation never becomes
  // RepeatNavigation itself.
  if (command == cmd::RepeatNavigation) command = state_.lastNavigation;
  // Back needs the older value, so it has to be read before the next line overwrites it.
  const std::uint16_t before = state_.previousMessage;
  state_.previousMessage = state_.position.current;
  const MessageArea& area = currentArea();
  switch (command) {
    case cmd::Next:
      Next();
      break;
    case cmd::Previous:
      Previous();
      break;
    case cmd::ThreadBack:
      if (state_.header.replyTo != 0) {
        state_.position.direction = Direction::Backward;
        ShowMessage(state_.position.area, state_.header.replyTo);
      }
      break;
    case cmd::ThreadForward:
      if (state_.header.nextReply != 0) {
        state_.position.direction = Direction::Forward;
        ShowMessage(state_.position.area, state_.header.nextReply);
      }
      break;
    case cmd::NextToSysop:
      SysopSearch(msgbase::flag::ToSysop, true);
      break;
    case cmd::PreviousToSysop:
      SysopSearch(msgbase::flag::ToSysop, false);
      break;
    case cmd::NextFromSysop:
      SysopSearch(msgbase::flag::FromSysop, true);
      break;
    case cmd::PreviousFromSysop:
      SysopSearch(msgbase::flag::FromSysop, false);
      break;
    case cmd::DefaultMessage:
      if (area.lastReadAtScan != 0) {
        state_.position.direction = Direction::Forward;
        ShowMessage(state_.position.area, area.lastReadAtScan);
      }
      break;
    case cmd::FirstMessage:
      // Previous steps down by one, so starting one above the lowest number lands on it: lowest 10
      // gives 11 and then 10. The command is recorded as Previous, and a repeat goes on from
      // there.
      state_.position.current = static_cast<std::uint16_t>(area.lowest + 1);
      Previous();
      command = cmd::Previous;
      break;
    case cmd::LastMessage:
      // The mirror of FirstMessage: with highest 50, current becomes 49 and Next asks for 50, and
      // a repeat runs Next.
      state_.position.current = static_cast<std::uint16_t>(area.highest - 1);
      Next();
      command = cmd::Next;
      break;
    case cmd::Back:
      // Reuses Next or Previous so that a missing message is passed in the direction last
      // travelled: for 7, current is set to 6 or 8 first. lastNavigation keeps its value, so a
      // repeat after Back runs the earlier command.
      if (state_.position.direction == Direction::Forward) {
        state_.position.current = static_cast<std::uint16_t>(before - 1);
        Next();
      } else {
        state_.position.current = static_cast<std::uint16_t>(before + 1);
        Previous();
      }
      command = state_.lastNavigation;
      break;
    default:
      return;
  }
  state_.lastNavigation = command;
}

void Reader::JumpTo(std::optional<unsigned> target) {
  if (state_.editMode) return;
  state_.previousMessage = state_.position.current;
  const MessageArea& area = currentArea();
  // Without a target the current message is shown again. The comparison is made in unsigned before
  // the cast, so 70000 goes to the highest message instead of wrapping round to 4464.
  const unsigned wanted = target.value_or(state_.position.current);
  if (wanted <= area.lowest) {
    state_.position.direction = Direction::Forward;
    ShowMessage(state_.position.area, area.lowest);
  } else if (wanted < area.highest) {
    // The direction is left as it was here, so a gap at the wanted number is crossed the way the
    // reader last moved.
    ShowMessage(state_.position.area, static_cast<std::uint16_t>(wanted));
  } else {
    state_.position.direction = Direction::Backward;
    ShowMessage(state_.position.area, area.highest);
  }
}

void Reader::ToggleVideoMode() {
  if (state_.editMode) return;
  system_.config.SystemDefaults ^= config::system_option::OemDisplay;
  // The window gets the new mode before the message is sent again, so the text arrives under the
  // right setting.
  window_.ApplyVideoMode(system_.Option(config::system_option::OemDisplay));
  RedisplayCurrent();
}

void Reader::Rescan() {
  if (state_.editMode) return;
  BusyScope busy(ui_);
  const msgbase::ReaderPosition remembered = state_.position;
  msgbase::RescanAllAreas(system_.table);
  state_.position = remembered;
  // The sysop cursor is an index into the message list, and the rescan may have changed that list,
  // so it is worked out again from the restored position.
  ResetSysopCursor();
  window_.RepaintHeader();
}

void Reader::ScanSysop() {
  if (state_.editMode) return;
  MarkSysop();
  if (currentArea().sysopMarked) window_.RepaintHeader();
}

void Reader::Renumber() {
  // Renumbering is open only to the storage area. The position is passed along so that it can
  // follow the current message to its new number.
  if (state_.editMode || !state_.storageMode) return;
  msgbase::RenumberArea(currentArea(), &state_.position);
  RedisplayCurrent();
}

void Reader::DeleteCurrent() {
  if (state_.editMode || currentArea().count == 0) return;
  msgbase::MessageBaseContext ctx{system_.table, state_.position, ui_, *this};
  msgbase::DeleteCurrentMessage(ctx);
}

void Reader::MoveCurrent() {
  if (state_.editMode || currentArea().count == 0) return;
  msgbase::MessageBaseContext ctx{system_.table, state_.position, ui_, *this};
  msgbase::MoveCurrentMessage(ctx);
}

void Reader::ToggleQuickTag() {
  if (state_.editMode || currentArea().count == 0) return;
  msgbase::MessageBaseContext ctx{system_.table, state_.position, ui_, *this};
  msgbase::ToggleQuickTag(ctx);
  // The tags are part of the header band, so a repaint is enough and the message text is not sent
  // again.
  window_.RepaintHeader();
}

void Reader::PathsChanged() {
  bool currentMoved = false;
  // Only the first two records, netmail and storage, are compared, and no more than both lists
  // hold. An area whose path is unchanged is skipped and keeps its scan and flags.
  const std::size_t records =
      std::min<std::size_t>({2, system_.declarations.size(), system_.table.size()});
  for (std::size_t i = 0; i < records; ++i) {
    MessageArea& area = system_.table[i];
    if (area.path == system_.declarations[i].path) continue;
    area.path = system_.declarations[i].path;
    msgbase::ScanArea(area);
    // The last-read file belongs to the directory, so it is read again from the new path and
    // applied once the new scan is in place.
    msgbase::ApplyLastRead(area, msgbase::ReadLastReadFile(area.path));
    currentMoved = currentMoved || i == state_.position.area;
  }
  const std::string& nodelistPath = system_.config.NodeListPath;
  // The node list is built anew when there is none yet or its directory has changed; the directory
  // is noted so that the next call can skip the load.
  if (!system_.nodelist || system_.nodelistDirectory != nodelistPath) {
    system_.nodelist.emplace(nodelistPath);
    system_.nodelist->LoadNodelistIndex();
    system_.nodelistDirectory = nodelistPath;
  }
  if (currentMoved) {
    // The current number came from the old directory, so it has to be brought into the new range
    // before the cursor and the display use it.
    msgbase::ClampCurrentMessage(currentArea(), state_.position);
    ResetSysopCursor();
    RedisplayCurrent();
  } else {
    window_.RepaintHeader();
  }
}

void Reader::SetColours(std::uint32_t read, std::uint32_t unread) {
  system_.config.ColorRead = read;
  system_.config.ColorUnread = unread;
  // The settings are written from the configuration, so both colours have to be stored there
  // first.
  WriteColourSettings(system_.config);
  RedisplayCurrent();
}

}  // namespace velmora::reader
