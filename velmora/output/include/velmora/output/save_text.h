#pragma once
// Saving the message on screen as a plain text file.
//
// The file holds, for "Save Message to file", the block
//   "From: <fromName>\r\nTo:   <toName>\r\nSubj: <subject>\r\n" and 50 dashes, CR LF,
// then the display text in lines of at most 79 characters:
//  - bytes 1-12 at the start of a line are skipped;
//  - a line runs to the next CR, the end of the text or 79 characters, and keeps
//    the CRs and LFs that follow it (a CR at its end gets an LF);
//  - a line cut at 79 characters while text follows ends at its last blank or tab
//    (the rest starts the next line); without one it stays cut at 79;
//  - a line without a line end gets CR LF.
// For "Save MSG Text" the text alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_header.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::output {

inline constexpr std::string_view kDefaultSaveName = "Velmora.Txt";
inline constexpr std::size_t kSaveNameLimit = 255;
inline constexpr std::size_t kSaveLineWidth = 79;
inline constexpr std::string_view kSaveCaption = "Save Message";
inline constexpr std::string_view kOverwriteQuestion = "File Exists - Overwrite?";

enum class SaveKind {
  WithHeader,  // command 301, "Save Message to File"
  TextOnly,    // command 300, "Save Message Text to File"
};
std::string_view SaveDialogCaption(SaveKind kind);

// The From/To/Subj block with its line of 50 dashes.
std::string SaveHeaderBlock(const msgbase::MessageHeader& header);
// The display text wrapped as described above (stops at a NUL).
std::string WrapSavedText(std::string_view displayText);
// The bytes of the saved file.
std::string FormatSavedMessage(SaveKind kind, const msgbase::MessageHeader& header,
                               std::string_view displayText);

// What OK in the save dialog leads to.
enum class SaveStep {
  Write,         // write the file, close the dialog
  ReturnToName,  // back to the name box with its text selected
  Close,         // close the dialog without writing
};
// The overwrite rule: a new name is written; for an existing file the answer to
// "File Exists - Overwrite?" decides (Yes writes, No returns, Cancel closes).
SaveStep DecideOverwrite(bool targetExists, msgbase::BoxAnswer answer);

// The message as the display prepared it.
struct SavedMessage {
  msgbase::MessageHeader header;
  std::string displayText;
};

// Message `number` of an area as the display prepares it (control lines hidden
// by the area's kind and the display settings), for saving and for printing a
// message that is not on screen (group print). Nothing when it cannot be read.
std::optional<SavedMessage> ReadMessageForOutput(const msgbase::MessageArea& area,
                                                 std::uint16_t number,
                                                 const msgbase::DisplayDefaults& defaults,
                                                 const msgbase::FidoAddress& system);

// OK in the save dialog: remembers the name (cut to 255 characters), asks the
// overwrite question through `askOverwrite` when the file exists, and writes
// the file so that an old file is replaced only by a complete new one. A file
// that cannot be written is reported ("Can't create %s!") and the dialog stays
// open with the name selected.
SaveStep SaveMessageText(SaveKind kind, const SavedMessage& message, std::string_view boxText,
                         std::string& rememberedName, msgbase::UserInterface& ui,
                         const std::function<msgbase::BoxAnswer()>& askOverwrite);

}  // namespace velmora::output
