/*
 * Switches the reader in and out of edit mode, and does its periodic work and its final saving. A
 * Begin method records the message being left and turns edit mode on; SaveEdit and CancelEdit lead
 * back, and both return false when edit mode is off. A new message holds the area's next number
 * while it is typed. Timer work is put off during editing, and Shutdown then falls back on the
 * recorded message.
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

// ---- edit mode --------------------------------------------------------------

void Reader::BeginEditExisting() {
  // Position 0 means that no message is current, so there is no text to edit.
  if (state_.editMode || currentArea().count == 0 || state_.position.current == 0) return;
  state_.editMode = true;
  state_.editingExisting = true;
  state_.messageBeforeEdit = state_.position.current;
  window_.ApplyEditMode(true);
  window_.RepaintHeader();
}

void Reader::BeginEditNew() {
  if (state_.editMode) return;
  MessageArea& area = currentArea();
  state_.editMode = true;
  state_.editingExisting = false;
  state_.messageBeforeEdit = state_.position.current;
  // With highest at 6 the draft becomes message 7.
  ++area.highest;
  state_.position.current = area.highest;
  window_.ApplyEditMode(true);
  window_.RepaintHeader();
}

bool Reader::SaveEdit() {
  if (!state_.editMode) return false;
  BusyScope busy(ui_);
  bool written = false;
  if (state_.editingExisting) {
    const MessageArea& area = currentArea();
    written = RewriteMessageText(
        area.path, state_.position.current, state_.header, window_.EditedText(), area.kind,
        detail::DisplayDefaultsOf(system_.config), system_.config.SystemAddress);
  } else if (newMessageWriter_) {
    written = newMessageWriter_(window_.EditedText());
  }
  // A new message with no writer set also ends here, since written is then still false.
  if (!written) {
    // Edit mode stays on with the typed text, so nothing is lost.
    msgbase::WarningBox(ui_, msgbase::kAppCaption, kCouldNotWriteMessage);
    return false;
  }
  state_.editMode = false;
  state_.editingExisting = state_.replyMode = state_.quotedMode = false;
  // An edit begun with no current message recorded 0, so the reader goes to message 1 instead.
  state_.position.current = state_.messageBeforeEdit == 0 ? 1 : state_.messageBeforeEdit;
  window_.ApplyEditMode(false);
  RedisplayCurrent();
  return true;
}

bool Reader::CancelEdit() {
  if (!state_.editMode) return false;
  // Only No keeps the edit going; any other answer discards it.
  if (msgbase::ConfirmYesNo(ui_, "", kAbortEditing) == msgbase::BoxAnswer::No) return false;
  MessageArea& area = currentArea();
  // Gives back the number BeginEditNew took; editing an existing message took none.
  if (!state_.editingExisting && area.highest > 0) --area.highest;
  state_.position.current = state_.messageBeforeEdit;
  state_.editMode = false;
  state_.editingExisting = state_.replyMode = state_.quotedMode = false;
  window_.ApplyEditMode(false);
  RedisplayCurrent();
  return true;
}

// ---- timer and exit ---------------------------------------------------------

void Reader::TimerTick(std::uint32_t ticks, bool busy) {
  // lastRescanTicks_ stays as it was, so an overdue rescan runs on the first tick that gets
  // through.
  if (busy || state_.editMode || system_.index.building) {
    timerDeferred_ = true;
    return;
  }
  timerDeferred_ = false;
  const bool namesOn = system_.NodelistNamesOn();
  msgbase::CheckIndexTimes(
      system_.table, system_.IndexSettings(), system_.index, ui_, namesOn,
      [this] { return system_.nodelist && system_.nodelist->LoadNodelistIndex(); });
  // The second test catches the 32-bit counter wrapping: from 4294967000 to 500 the unsigned
  // difference is only 796, yet the rescan runs.
  if (ticks - lastRescanTicks_ > kRescanIntervalMs || ticks < lastRescanTicks_) {
    lastRescanTicks_ = ticks;
    Rescan();
  }
}

void Reader::Shutdown(const ExitWindowState& window) {
  if (shutDown_) return;
  shutDown_ = true;
  // During an edit the current number may belong to an unwritten draft, so the message shown
  // before it is recorded.
  const std::uint16_t number = state_.editMode ? state_.messageBeforeEdit : state_.position.current;
  if (state_.position.area < system_.table.size()) msgbase::WriteLastRead(currentArea(), number);
  if (system_.nodelist) system_.nodelist->ReleaseNodelistIndex();
  // A minimised window leaves the stored place as it was.
  if (!window.minimised) WriteWindowPlace(window.place);
  if (window.maximised)
    system_.config.SystemDefaults |= config::system_option::Maximised;
  else
    system_.config.SystemDefaults &= ~config::system_option::Maximised;
  WriteSystemDefaults(system_.config, system_.declarations);
  if (system_.Option(config::system_option::ReturnToArea))
    WriteDefaultArea(static_cast<int>(state_.position.area));
  for (auto it = system_.table.areas.rbegin(); it != system_.table.areas.rend(); ++it)
    it->messages.clear();
}

}  // namespace velmora::reader
