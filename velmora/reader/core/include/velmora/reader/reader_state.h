#pragma once
// The reader's modes and position: one record, owned by the reader, read and
// changed by every command (and by composition when it arrives).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/reader/commands.h"

namespace velmora::reader {

struct ReaderState {
  // Modes.
  bool editMode = false;
  bool editingExisting = false;  // the message in the edit control is the current one
  bool replyMode = false;
  bool quotedMode = false;
  bool storageMode = false;
  std::uint16_t messageBeforeEdit = 0;

  // Position.
  msgbase::ReaderPosition position;
  std::uint16_t previousMessage = 0;
  std::uint16_t lastNavigation = cmd::Next;
  bool openedAsRead = false;
  std::size_t sysopCursor = 0;

  // The message shown: header, reply addresses, display text (CP437), the
  // file's modification time, and which message it is.
  msgbase::MessageHeader header;
  msgbase::MessageAddressing addressing;
  std::string displayText;
  std::optional<std::string> arrived;
  bool showing = false;
  std::size_t shownArea = 0;
  std::uint16_t shownNumber = 0;

  // The area chosen by the last OK of the area dialog.
  std::size_t lastChosenArea = 0;
};

}  // namespace velmora::reader
