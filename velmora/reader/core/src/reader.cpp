/*
 * Opens messages, shows them in the window and moves the reader between areas. ShowMessage finds a
 * message that can be read, and Display then copies it into state_, sends the text to the window
 * and records what has been read. Start and ChangeArea pick an area and let AreaEntered set the
 * title, the sysop marks and the storage mode. state_.position says where the reader is, while
 * showing, shownArea and shownNumber say what is on screen; the two can differ until a call has
 * finished. HeaderInput and ShowsAsRead answer from this same state.
 */
#include "velmora/reader/reader.h"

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

namespace {

// The text buffer of a message holds at most this much of the file.
constexpr std::size_t kTextBufferLimit = 32000;

// Cuts a display text that filled the buffer back to its last whole line.
void cutToWholeLines(std::string& text) {
  // A shorter text did not fill the buffer and stays whole. Otherwise "abc\r\nde" is cut to
  // "abc\r\n", and a text without a line end becomes empty.
  if (text.size() < msgbase::kDisplayTextLimit) return;
  const std::size_t end = text.rfind("\r\n");
  text.resize(end == std::string::npos ? 0 : end + 2);
}

}  // namespace

// A message that has been read but not yet shown. Keeping it apart from state_ means a failed
// attempt leaves the data of the message on screen alone.
struct Reader::Opened {
  std::uint16_t number = 0;
  msgbase::StoredMessage message;
  std::optional<std::string> arrived;
};

Reader::Reader(ReaderSystem& system, msgbase::UserInterface& ui, ReaderWindow& window)
    : system_(system), ui_(ui), window_(window) {}

BindingContext Reader::Bindings() const {
  BindingContext c;
  c.editMode = state_.editMode;
  c.storageMode = state_.storageMode;
  // Without a valid current area the two area flags keep the defaults of BindingContext, and
  // currentArea is not called.
  if (state_.position.area < system_.table.size()) {
    c.hasMessages = currentArea().count != 0;
    c.echoArea = currentArea().kind == msgbase::AreaKind::Echo;
  }
  return c;
}

// ---- opening and showing ---------------------------------------------------

std::optional<Reader::Opened> Reader::Open(MessageArea& area, std::uint16_t number) {
  // Number 0 stands for "no message", which is also what position.current holds in an empty area.
  if (number == 0) return std::nullopt;
  const std::string path = msgbase::MessageFilePath(area.path, number);
  // Read-only: a message file without write permission is still shown.
  auto message = msgbase::ReadMessageFile(path, msgbase::kHeaderSize + kTextBufferLimit);
  if (!message) return std::nullopt;
  if (!message->headerComplete) {
    // The set remembers area and number, so each damaged message is reported once and later walks
    // pass it silently. The area comes from state_.position, so ShowMessage has to set that before
    // it calls Open.
    const auto key = std::make_pair(state_.position.area, number);
    if (reportedUnreadable_.insert(key).second)
      msgbase::WarningBox(ui_, msgbase::kAppCaption,
                          msgbase::FormatBoxText("Message #%u can't be read!", number));
    return std::nullopt;
  }
  Opened opened{number, std::move(*message), std::nullopt};
  // Without file information the arrival time stays empty, and the message is still shown.
  if (auto info = plat::dos::fileInfo(path))
    opened.arrived = ArrivedText(plat::dos::unpackDosDateTime(info->dosDate, info->dosTime));
  return opened;
}

// Treats the number as a wish and returns true if some message was displayed. If it can't be
// opened, the next listed one in the walk direction is taken: with 3, 5 and 9 listed, a wish for 4
// gives 5 going forward and 3 going backward.
bool Reader::ShowMessage(std::size_t areaIndex, std::uint16_t number) {
  if (areaIndex >= system_.table.size()) return false;
  BusyScope busy(ui_);
  state_.position.area = areaIndex;
  MessageArea& area = system_.table[areaIndex];
  // Nothing lies before the lowest number, so the walk has to go forward from here; a last-read
  // value of 0 is one case that arrives this way.
  if (number < area.lowest) {
    number = area.lowest;
    state_.position.direction = Direction::Forward;
  }

  // The number itself first (it may have been written since the scan), then
  // the listed messages beyond it in the walk direction: no file is tried for
  // numbers that the scan did not find.
  std::optional<Opened> opened = Open(area, number);
  if (!opened && number != 0 && number == area.highest && number == area.lowest) {
    // The rescan brings area.highest up to date, so the test for an empty area further down can
    // see that nothing is left.
    msgbase::ScanArea(area);  // its only message has gone
  } else if (!opened) {
    const bool forward = state_.position.direction == Direction::Forward;
    const auto& list = area.messages;
    if (forward) {
      // The loop goes on past files that won't open. It takes the first match in list order, so
      // the nearest message is found only while the list is sorted by number.
      for (auto it = list.begin(); it != list.end() && !opened; ++it)
        if (it->number > number && it->number <= area.highest) opened = Open(area, it->number);
    } else {
      for (auto it = list.rbegin(); it != list.rend() && !opened; ++it)
        if (it->number < number && it->number >= area.lowest) opened = Open(area, it->number);
    }
  }

  if (!opened) {
    if (area.highest == 0 || !state_.showing || state_.shownArea != areaIndex) {
      // An empty area, or one of whose messages none can be shown: nothing
      // of another area's message may stay on screen.
      state_.position.current = area.highest == 0 ? 0 : number;
      ClearDisplay();
    } else {
      state_.position.current = state_.shownNumber;  // the screen's message stays current
    }
    return false;
  }
  Display(areaIndex, std::move(*opened));
  return true;
}

void Reader::Display(std::size_t areaIndex, Opened&& opened) {
  MessageArea& area = system_.table[areaIndex];
  state_.position.current = opened.number;
  // A message written since the scan can lie above the known highest number. An area scanned as
  // empty keeps its 0.
  if (opened.number > area.highest && area.highest != 0) area.highest = opened.number;

  state_.header = opened.message.header;
  // openedAsRead has to keep the flag as it was before this visit sets it; ShowsAsRead and
  // RedisplayCurrent depend on that. At or below lastRead the number alone makes the message count
  // as read, so nothing is recorded.
  if (area.lastRead < opened.number) {
    if (msgbase::MessageEntry* entry = msgbase::FindEntry(area.messages, opened.number)) {
      state_.openedAsRead = (entry->flags & msgbase::flag::ReadFlag) != 0;
      entry->flags |= msgbase::flag::ReadFlag;
    } else {
      state_.openedAsRead = false;
    }
  }
  // Besides the text, the conversion works on state_.addressing, which the end of this method then
  // completes from the header.
  std::string text = msgbase::ConvertMessageText(opened.message.text, area.kind,
                                                 detail::DisplayDefaultsOf(system_.config),
                                                 system_.config.SystemAddress, state_.addressing);
  cutToWholeLines(text);
  state_.displayText = std::move(text);
  state_.arrived = std::move(opened.arrived);
  state_.showing = true;
  state_.shownArea = areaIndex;
  state_.shownNumber = opened.number;
  window_.ShowText(state_.displayText);

  // Reaching the highest message clears the "new" mark and stores the position whatever the option
  // says. For other messages it is stored here only with UpdateLastRead on; with it off,
  // ChangeArea stores it on leaving.
  if (opened.number == area.highest) {
    area.hasNew = false;
    msgbase::WriteLastRead(area, opened.number);
  } else if (system_.Option(config::system_option::UpdateLastRead)) {
    msgbase::WriteLastRead(area, opened.number);
  }
  // Net and node are taken from the header after the conversion, so they replace what it found in
  // the text, while the other address parts stay. This must come before RepaintHeader because
  // HeaderInput looks up node names from these values.
  state_.addressing.origin.net = static_cast<std::int16_t>(state_.header.origNet);
  state_.addressing.origin.node = static_cast<std::int16_t>(state_.header.origNode);
  state_.addressing.destination.net = static_cast<std::int16_t>(state_.header.destNet);
  state_.addressing.destination.node = static_cast<std::int16_t>(state_.header.destNode);
  window_.RepaintHeader();
}

void Reader::ClearDisplay() {
  // shownArea and shownNumber are not reset; they count only while showing is true.
  state_.header = msgbase::MessageHeader{};
  state_.addressing = msgbase::MessageAddressing{};
  state_.displayText.clear();
  state_.arrived.reset();
  state_.showing = false;
  window_.ShowText("");
  window_.RepaintHeader();
}

void Reader::RepaintHeader() { window_.RepaintHeader(); }

std::optional<std::size_t> Reader::ChooseMoveTarget() {
  auto chosen = window_.ChooseArea(AreaForm::Move);
  if (chosen) state_.lastChosenArea = *chosen;
  return chosen;
}

void Reader::RedisplayCurrent() {
  MessageArea& area = currentArea();
  // Takes back the read mark that the first display set, so that Display again finds the message
  // unread. Without this, a mere redraw, as after a change of colours, would turn a new message
  // into a read one.
  if (!state_.openedAsRead)
    if (msgbase::MessageEntry* entry = msgbase::FindEntry(area.messages, state_.position.current))
      if (area.lastRead < entry->number) entry->flags &= ~msgbase::flag::ReadFlag;
  ShowMessage(state_.position.area, state_.position.current);
  window_.RepaintHeader();
}

HeaderBandInput Reader::HeaderInput() {
  HeaderBandInput in;
  const MessageArea& area = currentArea();
  in.number = state_.position.current;
  in.highest = area.highest;
  in.header = state_.header;
  // A message that is not in the list leaves entryFlags empty, and the header band then shows no
  // tags or sysop text.
  if (const auto* entry = msgbase::FindEntry(area.messages, state_.position.current))
    in.entryFlags = entry->flags;
  in.editMode = state_.editMode;
  in.areaHasMessages = area.count != 0;
  in.system = system_.config.SystemAddress;
  in.arrived = state_.arrived;
  // Node names are looked up for the netmail area only, and only with a message on screen, since
  // ClearDisplay has emptied the addresses otherwise.
  if (state_.position.area == msgbase::kNetmailArea && system_.NodelistNamesOn() &&
      state_.showing) {
    in.originNode = system_.nodelist->DescribeNode(state_.addressing.origin);
    in.destinationNode = system_.nodelist->DescribeNode(state_.addressing.destination);
  }
  return in;
}

bool Reader::ShowsAsRead() const {
  return reader::ShowsAsRead(state_.position.current, currentArea().lastRead, state_.openedAsRead);
}

// ---- start-up and areas ---------------------------------------------------

std::size_t ChooseStartArea(std::uint16_t systemDefaults, int defaultArea, std::size_t areaCount) {
  // Area 0 is the answer when the option is off or the saved index no longer fits, for example 7
  // with only five areas.
  if ((systemDefaults & config::system_option::ReturnToArea) == 0) return 0;
  if (defaultArea < 0 || static_cast<std::size_t>(defaultArea) >= areaCount) return 0;
  return static_cast<std::size_t>(defaultArea);
}

// Shows one box however many directories are missing: it names the first and, from two on, adds a
// total that includes the first. Areas without a path are not counted.
void Reader::ReportMissingDirectories() {
  std::size_t missing = 0;
  const msgbase::MessageArea* first = nullptr;
  for (const msgbase::MessageArea& area : system_.table.areas) {
    if (area.path.empty() || plat::dos::directoryExists(area.path)) continue;
    if (!first) first = &area;
    ++missing;
  }
  if (!first) return;
  std::string text = msgbase::FormatBoxText("The directory %s of area %s does not exist!",
                                            first->path.c_str(), first->name.c_str());
  if (missing > 1) text += msgbase::FormatBoxText("\n(%zu areas have no directory.)", missing);
  msgbase::WarningBox(ui_, msgbase::kAppCaption, text);
}

void Reader::Start() {
  ReportMissingDirectories();
  state_.position.area = ChooseStartArea(system_.config.SystemDefaults, system_.config.DefaultArea,
                                         system_.table.size());
  lastRescanTicks_ = 0;
  AreaEntered();
  ShowMessage(state_.position.area, currentArea().lastRead);
  // AreaEntered already placed the cursor, but with the position before the first message was
  // shown, so it is set again here.
  ResetSysopCursor();
  state_.previousMessage = state_.position.current;
}

void Reader::MarkSysop() {
  const std::size_t index = state_.position.area;
  MessageArea& area = currentArea();
  // The stored index entries for this area are read first and handed to the marking, together with
  // the operator's name.
  const auto run =
      msgbase::ReadIndexRun(msgbase::IndexFilePath(system_.IndexSettings()), system_.table, index);
  const auto result =
      msgbase::MarkSysopMessages(area, run, state_.position.current, system_.config.SystemOperator);
  area.sysopMarked = result.marked;
  ResetSysopCursor();
}

void Reader::ResetSysopCursor() {
  const auto& list = currentArea().messages;
  state_.sysopCursor = 0;
  // Ends on the last entry whose number is not above the current one: with 3, 5 and 9 listed and 6
  // current, the cursor is 1. It stays 0 when there is no such entry.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].number <= state_.position.current) state_.sysopCursor = i;
}

void Reader::AreaEntered() {
  MessageArea& area = currentArea();
  window_.SetTitle(msgbase::MainWindowAreaTitle(area));
  MarkSysop();
  const bool storage = state_.position.area == msgbase::kStorageArea;
  // The window is told about storage mode only when it changes, so moving between two ordinary
  // areas makes no such call.
  if (storage != state_.storageMode) {
    state_.storageMode = storage;
    window_.ApplyStorageMode(storage);
  }
  window_.EnableHighWaterItem(area.kind == msgbase::AreaKind::Echo);
}

// Asks again after each refused area until one is entered or the user cancels; only then does it
// return.
bool Reader::ChangeArea() {
  if (state_.editMode) return false;
  const msgbase::ReaderPosition remembered = state_.position;
  for (;;) {
    if (!system_.Option(config::system_option::UpdateLastRead))
      msgbase::WriteLastRead(currentArea(), state_.position.current);
    const auto chosen = window_.ChooseArea(AreaForm::ChangeArea);
    // The scope starts after the dialog has closed and ends with each round, so the next dialog
    // does not open inside it.
    BusyScope busy(ui_);
    if (!chosen || *chosen >= system_.table.size()) {
      state_.position = remembered;
      RedisplayCurrent();
      return false;
    }
    state_.lastChosenArea = *chosen;
    state_.position.area = *chosen;
    state_.position.direction = Direction::Forward;
    msgbase::ScanArea(system_.table[*chosen]);
    if (msgbase::EnterArea(*chosen, system_.table, ui_, *this)) break;
    state_.position = remembered;
    // EnterArea works through this reader and may have changed the screen before it refused. The
    // old message is drawn again only if it is no longer there.
    if (!state_.showing || state_.shownArea != remembered.area) RedisplayCurrent();
  }
  AreaEntered();
  state_.previousMessage = state_.position.current;
  window_.RepaintHeader();
  return true;
}

}  // namespace velmora::reader
