/*
 * Runs a modal composition dialog for the main window and turns its outcome into a result the
 * caller can act on. Each command first checks that the context's area index or table is usable,
 * then builds a form, hands it to the matching dialog and treats an empty result as a cancel. The
 * file request and water mark commands go on to write to the message base themselves, while the
 * draft and the edited header are only returned.
 */
#include "velmora/compose/compose_commands.h"

#include "platform/dos/file.h"
#include "velmora/compose/compose_dialogs.h"
#include "velmora/compose/message_writer.h"
#include "velmora/compose/reply_quote.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::compose {
namespace {

bool userListExists(const config::SystemConfig& config) {
  return !config.UserListPath.empty() && plat::dos::fileExists(config.UserListPath);
}

}  // namespace

std::optional<Draft> RunComposeCommand(ComposeKind kind, const ComposeContext& c) {
  if (c.area >= c.table.size()) return std::nullopt;
  // The form gets a null message when nothing is shown, so replies must stop here; the quoting
  // below dereferences the same pointer.
  if (IsReply(kind) && !c.shown) return std::nullopt;
  const ShownMessage* shown = c.shown ? &*c.shown : nullptr;
  const msgbase::AreaKind areaKind = c.table[c.area].kind;
  std::optional<Composed> composed;
  if (c.area == msgbase::kNetmailArea) {
    MatrixMsgForm form(c.config, userListExists(c.config), kind, shown);
    composed = RunMatrixMsgDialog(c.owner, form, c.ui, c.selectAttachFile);
  } else {
    EchoMsgForm form(c.config, areaKind, kind, shown);
    composed = RunEchoMsgDialog(c.owner, form, c.ui);
  }
  if (!composed) return std::nullopt;
  Draft draft{std::move(*composed), kind, {}};
  // Only a quoted reply gets its text here, and only after OK, so a cancelled dialog quotes
  // nothing.
  if (kind == ComposeKind::QuotedReply)
    draft.text = QuoteForReply(*shown, c.displayText, c.area, areaKind, c.config, c.metrics, c.ui);
  return draft;
}

std::optional<Composed> RunEditHeaderCommand(const ComposeContext& c) {
  if (!c.shown || c.area >= c.table.size()) return std::nullopt;
  EditMsgForm form(c.config, c.area, userListExists(c.config), *c.shown);
  return RunEditMsgDialog(c.owner, form, c.ui, c.selectAttachFile);
}

std::optional<std::uint16_t> RunFileRequestCommand(const ComposeContext& c) {
  // The request goes to the netmail area whatever area is current, so the table is tested instead
  // of c.area.
  if (c.table.size() == 0) return std::nullopt;
  FreqForm form(c.config);
  auto composed = RunFreqDialog(c.owner, form, c.ui);
  if (!composed) return std::nullopt;
  NewMessage request;
  request.header = composed->header;
  request.addressing = composed->addressing;
  // The request takes the number after the highest one: with 41 as highest it is offered as 42.
  msgbase::MessageArea& netmail = c.table[msgbase::kNetmailArea];
  return WriteNewMessage(c.table, msgbase::kNetmailArea,
                         static_cast<std::uint16_t>(netmail.highest + 1), request, c.config, c.ui);
}

void RunOriginCommand(const ComposeContext& c) {
  if (c.area >= c.table.size()) return;
  OriginForm form(c.table[c.area].path);
  RunOriginDialog(c.owner, form, c.ui);
}

bool RunWaterMarkCommand(const ComposeContext& c) {
  if (c.area >= c.table.size()) return false;
  const msgbase::MessageArea& area = c.table[c.area];
  // This must run before Open, which reads the area's marks and yields no form when it can't.
  EnsureHighWaterMessage(area);
  auto form = SetHighWaterForm::Open(area);
  if (!form) return false;
  auto marks = RunSetHighWaterDialog(c.owner, *form, c.ui);
  if (!marks) return false;
  if (WriteWaterMarks(area, *marks)) return true;
  msgbase::WarningBox(c.ui, msgbase::kAppCaption,
                      msgbase::FormatBoxText("Can't write the water marks of %s!",
                                             msgbase::MessageFilePath(area.path, 1).c_str()));
  return false;
}

}  // namespace velmora::compose
