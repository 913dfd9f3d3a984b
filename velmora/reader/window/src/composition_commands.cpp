/*
 * Connects the menu commands for writing messages to the compose functions and to the reader's
 * edit mode. A compose command builds a draft, puts its header and text into the reader's state
 * and starts edit mode. When the user saves, the reader calls the writer installed here, which
 * takes the header back out of that state and writes the file. The commands do nothing while a
 * message is being edited, because they would overwrite the state the open edit depends on.
 */
#include "composition_commands.h"

#include "platform/win/gdi.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/compose/compose_commands.h"
#include "velmora/compose/message_writer.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/reader/commands.h"

namespace velmora::reader {
namespace {

using namespace plat;

// The edit area's client width and the system font's average character width.
compose::QuoteMetrics editMetrics(Window edit) {
  compose::QuoteMetrics metrics;
  metrics.clientWidth = clientRect(edit).right;
  const Dc dc = getDc(edit);
  // The font in use is remembered and selected again before the context is released, so the
  // borrowed context goes back as it came.
  const Gdi old = gdi::selectObject(dc, gdi::stockFont(gdi::StockFont::System));
  metrics.averageCharWidth = gdi::textMetrics(dc).averageWidth;
  gdi::selectObject(dc, old);
  releaseDc(edit, dc);
  return metrics;
}

// Gives a message only if the one on screen belongs to the current area and has a number.
// Otherwise a reply could quote a header that does not match the current position.
std::optional<compose::ShownMessage> shownMessage(const ReaderState& s) {
  if (!s.showing || s.shownArea != s.position.area || s.shownNumber == 0) return std::nullopt;
  return compose::ShownMessage{s.header, s.addressing, s.shownNumber};
}

// Holds references only, so the main window and the user interface must outlive every handler that
// shares this object.
class Composition {
 public:
  Composition(MainWindow& main, msgbase::UserInterface& ui) : main_(main), ui_(ui) {}

  // Built anew for each command, because area, shown message, text and edit width can all change
  // between two commands.
  compose::ComposeContext Context() {
    Reader& r = main_.reader();
    const ReaderState& s = r.state();
    return compose::ComposeContext{main_.handle(),
                                   ui_,
                                   r.system().config,
                                   r.system().table,
                                   s.position.area,
                                   shownMessage(s),
                                   s.displayText,
                                   editMetrics(main_.editControl()),
                                   {}};
  }

  // Replies need a shown message to answer. Nothing in the state changes until the draft exists,
  // so cancelling leaves the reader as it was. The reply flag and header stored here are read
  // again by Write when the user saves.
  void Compose(compose::ComposeKind kind) {
    Reader& r = main_.reader();
    ReaderState& s = r.state();
    if (s.editMode) return;
    const compose::ComposeContext context = Context();
    if (compose::IsReply(kind) && !context.shown) return;
    auto draft = compose::RunComposeCommand(kind, context);
    if (!draft) return;
    s.replyMode = compose::IsReply(kind);
    s.quotedMode = kind == compose::ComposeKind::QuotedReply;
    s.header = draft->composed.header;
    s.addressing = draft->composed.addressing;
    s.displayText = std::move(draft->text);
    r.BeginEditNew();
    // Number 1 of an echo area is its high-water mark message: the header
    // shows the number the message will get.
    if (r.currentArea().kind == msgbase::AreaKind::Echo && s.position.current < 2) {
      // In an empty echo area the new message would get number 1. highest and current are raised
      // to 2 together so that the table and the position agree.
      r.currentArea().highest = 2;
      s.position.current = 2;
      main_.RepaintHeader();
    }
    main_.ShowText(s.displayText);
    // The caret goes after the quoted text.
    const auto caret = static_cast<std::uint16_t>(s.displayText.size());
    // Start and end of the selection travel as two 16-bit halves of one value. Equal halves set
    // the caret without selecting anything.
    sendMessage(main_.editControl(), edit::SetSel, 0, packWords(caret, caret));
  }

  // Saves the message being composed; a netmail reply then offers to delete
  // the message answered (once the reader shows it again).
  bool Write(std::string_view text) {
    Reader& r = main_.reader();
    const ReaderState& s = r.state();
    compose::NewMessage message;
    message.header = s.header;
    message.addressing = s.addressing;
    message.text = std::string(text);
    message.startedFrom = s.messageBeforeEdit;
    message.reply = s.replyMode;
    message.quietCreateFailure = true;  // the reader says it
    const bool written =
        compose::WriteNewMessage(r.system().table, s.position.area, s.position.current, message,
                                 r.system().config, ui_)
            .has_value();
    if (written && s.replyMode && s.position.area == msgbase::kNetmailArea &&
        s.messageBeforeEdit != 0)
      postMessage(main_.handle(), msg::Command, cmd::Delete, 0);
    return written;
  }

  // Changes the header of the current message and saves it through the reader's own edit mode,
  // with the text left as it is. Without messages or a current number there is nothing to edit.
  void EditHeader() {
    Reader& r = main_.reader();
    ReaderState& s = r.state();
    if (s.editMode || r.currentArea().count == 0 || s.position.current == 0) return;
    auto edited = compose::RunEditHeaderCommand(Context());
    if (!edited) return;
    const bool netmail = s.position.area == msgbase::kNetmailArea ||
                         r.currentArea().kind == msgbase::AreaKind::Netmail;
    // This comparison has to come before the state takes over the new addressing below; after that
    // both sides would be equal and a change would go unnoticed.
    const bool routingChanged =
        netmail && (edited->addressing.origin != s.addressing.origin ||
                    edited->addressing.destination != s.addressing.destination);
    s.header = edited->header;
    s.addressing = edited->addressing;
    const std::uint16_t number = s.position.current;
    r.BeginEditExisting();
    if (!r.SaveEdit()) return;  // edit mode stays with the text, the box said why
    // Runs after SaveEdit, which has just rewritten the file, and works on that result. It is
    // called only when an address changed, and the box appears only when it fails.
    if (routingChanged && !compose::RewriteRoutingLines(r.currentArea().path, number, s.addressing,
                                                        r.system().config.SystemAddress.zone))
      msgbase::WarningBox(ui_, msgbase::kAppCaption, compose::kCouldNotCreate);
    r.RedisplayCurrent();
  }

  void FileRequest() {
    Reader& r = main_.reader();
    if (r.state().editMode) return;
    // Redisplays only if the command succeeded while the netmail area is current; in another area
    // the screen stays as it is.
    if (compose::RunFileRequestCommand(Context()) &&
        r.state().position.area == msgbase::kNetmailArea)
      r.RedisplayCurrent();
  }

  void Origin() {
    if (!main_.reader().state().editMode) compose::RunOriginCommand(Context());
  }

  void WaterMarks() {
    Reader& r = main_.reader();
    if (r.state().editMode) return;
    // Only message 1, the high-water mark message of an echo area, can look different after this
    // command, so another message on screen is not redrawn.
    if (compose::RunWaterMarkCommand(Context()) && r.state().position.current == 1)
      r.RedisplayCurrent();
  }

 private:
  MainWindow& main_;
  msgbase::UserInterface& ui_;
};

}  // namespace

void InstallComposition(MainWindow& main, msgbase::UserInterface& ui) {
  // Each handler and the writer hold a share of this one object, so it lives as long as any of
  // them is installed.
  auto composition = std::make_shared<Composition>(main, ui);
  using compose::ComposeKind;
  const std::pair<std::uint16_t, ComposeKind> kinds[] = {
      {cmd::NewMessage, ComposeKind::New},
      {cmd::Another, ComposeKind::Another},
      {cmd::Reply, ComposeKind::Reply},
      {cmd::QuotedReply, ComposeKind::QuotedReply},
  };
  // The capture kind = kind makes a copy of its own, since a name from a structured binding cannot
  // be captured directly before C++20.
  for (const auto& [id, kind] : kinds)
    main.SetCommandHandler(id, [composition, kind = kind] { composition->Compose(kind); });
  main.SetCommandHandler(cmd::EditHeader, [composition] { composition->EditHeader(); });
  main.SetCommandHandler(cmd::FileRequest, [composition] { composition->FileRequest(); });
  main.SetCommandHandler(cmd::EditOrigin, [composition] { composition->Origin(); });
  main.SetCommandHandler(cmd::HighWater, [composition] { composition->WaterMarks(); });
  // Until this is set the reader cannot save a new message: SaveEdit returns false and edit mode
  // stays. The result of Write tells the reader whether the edit is finished.
  main.reader().SetNewMessageWriter(
      [composition](std::string_view text) { return composition->Write(text); });
}

}  // namespace velmora::reader
