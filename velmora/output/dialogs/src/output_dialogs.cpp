/*
 * Builds two dialogs as templates in memory, registers them as a module when first needed and runs
 * them modally. Each Run function keeps a state struct on its stack and passes its address to the
 * dialog, whose procedure fetches it again for every message through State(). SaveMessageText and
 * LaunchMailScanner do the work; the procedures only turn their outcome into closing the dialog or
 * going back to the text box. A dialog ended with 1 means success.
 */
#include "velmora/output/output_dialogs.h"

#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "velmora/output/mail_scanner.h"

namespace velmora::output {

namespace {

using namespace plat;

DialogTemplate Frame(std::string caption, int cx, int cy) {
  DialogTemplate t;
  t.caption = std::move(caption);
  t.style = std::uint32_t{ws::Popup} | ws::Caption | ws::SysMenu | ds::ModalFrame;
  t.x = 20;
  t.y = 20;
  t.cx = cx;
  t.cy = cy;
  return t;
}
// Labels share the id 0xFFFF, as no code needs to address one.
DialogItem Label(std::string text, int x, int y, int cx) {
  return {"STATIC", std::move(text), 0xFFFF, ss::Left, x, y, cx, 8};
}
DialogItem Edit(std::uint16_t id, int x, int y, int cx) {
  return {"EDIT", "", id, std::uint32_t{ws::Border} | ws::TabStop | es::AutoHScroll, x, y, cx, 12};
}
DialogItem Button(std::string text, std::uint16_t id, int x, int y, bool isDefault) {
  return {"BUTTON", std::move(text),
          id,       std::uint32_t{isDefault ? bs::DefPushButton : bs::PushButton} | ws::TabStop,
          x,        y,
          44,       14};
}

DialogTemplate SaveTextTemplate() {
  DialogTemplate t = Frame("Save Message to File", 212, 62);
  // The label stands directly before its box because its mnemonic moves the focus to the next
  // control. The buttons are centred: 58 to 102 and 110 to 154 leave 58 on either side of a width
  // of 212.
  t.items = {Label("File &Name", 6, 6, 100), Edit(kSaveNameBox, 6, 18, 200),
             Button("&OK", id::Ok, 58, 40, true), Button("&Cancel", id::Cancel, 110, 40, false)};
  return t;
}

DialogTemplate LaunchMailerTemplate() {
  DialogTemplate t = Frame(std::string(kMailerDialogCaption), 232, 62);
  // Same layout, 20 wider: the buttons span 68 to 112 and 120 to 164, leaving 68 on either side of
  // 232.
  t.items = {Label("&Command Line", 6, 6, 100), Edit(kCommandLineBox, 6, 18, 220),
             Button("&OK", id::Ok, 68, 40, true), Button("&Cancel", id::Cancel, 120, 40, false)};
  return t;
}

void FocusAndSelect(Window dialog, std::uint16_t box) {
  setFocus(dialogItem(dialog, box));
  // Selects from 0 to 0xFFFF, that is the whole text, so that typing replaces it.
  sendDialogItemMessage(dialog, box, edit::SetSel, 0, packWords(0, 0xFFFF));
}

// Returns the state given to dialogBox. It arrives as the parameter of InitDialog and is kept as a
// window property, since later messages carry other values there. The result is null for messages
// that come before InitDialog. T must be the type whose address was passed, as the cast checks
// nothing.
template <class T>
T* State(Window dialog, MessageId message, LParam param) {
  const PropKey key{std::string("VelmoraOutputState")};
  if (message == msg::InitDialog) setProp(dialog, key, param);
  return reinterpret_cast<T*>(getProp(dialog, key));
}

// The low word is the control's id; the high word carries a notification code.
std::uint16_t CommandId(WParam w) { return static_cast<std::uint16_t>(w & 0xFFFF); }

// ---- SaveText

struct SaveState {
  SaveKind kind;
  // The references point to the caller's objects, which outlive the modal dialog.
  const SavedMessage& message;
  std::string& rememberedName;
  msgbase::UserInterface& ui;
};

msgbase::BoxAnswer AskOverwrite(Window dialog) {
  switch (messageBox(dialog, kOverwriteQuestion, kSaveCaption,
                     mb::YesNoCancel | mb::IconQuestion)) {
    case id::Yes:
      return msgbase::BoxAnswer::Yes;
    case id::No:
      return msgbase::BoxAnswer::No;
    // Whatever is neither Yes nor No counts as Cancel, so nothing is overwritten without a clear
    // Yes.
    default:
      return msgbase::BoxAnswer::Cancel;
  }
}

Result SaveTextProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = State<SaveState>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      setWindowText(dialog, SaveDialogCaption(s->kind));
      sendDialogItemMessage(dialog, kSaveNameBox, edit::LimitText, kSaveNameLimit);
      setDialogItemText(dialog, kSaveNameBox, s->rememberedName);
      FocusAndSelect(dialog, kSaveNameBox);
      // Returning 0 keeps the focus set just above; a nonzero result would let the dialog manager
      // choose the control.
      return 0;
    case msg::Command:
      if (CommandId(w) == id::Ok) {
        const std::string name = dialogItemText(dialog, kSaveNameBox, kSaveNameLimit + 1);
        // The question is passed as a callback, so SaveMessageText decides whether it is asked,
        // while the box is still owned by this dialog.
        switch (SaveMessageText(s->kind, s->message, name, s->rememberedName, s->ui,
                                [&] { return AskOverwrite(dialog); })) {
          case SaveStep::Write:
            endDialog(dialog, 1);
            break;
          case SaveStep::ReturnToName:
            // The dialog stays open with the name selected, ready for another try.
            FocusAndSelect(dialog, kSaveNameBox);
            break;
          case SaveStep::Close:
            endDialog(dialog, 0);
            break;
        }
      } else if (CommandId(w) == id::Cancel) {
        endDialog(dialog, 0);
      }
      return 1;
    default:
      return 0;
  }
}

// ---- LaunchMailer

struct LaunchState {
  // Only a view: the caller's text has to last until the dialog closes.
  std::string_view scannerPath;
  msgbase::UserInterface& ui;
};

Result LaunchMailerProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = State<LaunchState>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      setDialogItemText(dialog, kCommandLineBox, s->scannerPath);
      FocusAndSelect(dialog, kCommandLineBox);
      return 0;
    case msg::Command:
      if (CommandId(w) == id::Ok) {
        const std::string line = dialogItemText(dialog, kCommandLineBox, 1024);
        switch (LaunchMailScanner(line, s->ui)) {
          case LaunchOutcome::Started:
            endDialog(dialog, 1);
            break;
          case LaunchOutcome::NeedText:
            // The dialog stays open for a command line, whereas a failed start below closes it
            // with 0.
            FocusAndSelect(dialog, kCommandLineBox);
            break;
          case LaunchOutcome::StartFailed:
            endDialog(dialog, 0);
            break;
        }
      } else if (CommandId(w) == id::Cancel) {
        endDialog(dialog, 0);
      }
      // Every command counts as handled, including notifications from the text box that need no
      // action.
      return 1;
    default:
      return 0;
  }
}

}  // namespace

plat::ResourceSet OutputResources() {
  plat::ResourceSet set;
  set.dialogs.push_back({plat::ResId{std::string(kSaveTextResource)}, SaveTextTemplate()});
  set.dialogs.push_back({plat::ResId{std::string(kLaunchMailerResource)}, LaunchMailerTemplate()});
  return set;
}

plat::Module OutputModule() {
  // Looked up each time: a window layer started again has forgotten it.
  constexpr std::string_view kName = "VelmoraOutput";
  if (plat::Module found = plat::findModule(kName)) return found;
  return plat::registerModule(kName, OutputResources());
}

bool RunSaveTextDialog(plat::Window owner, SaveKind kind, const SavedMessage& message,
                       std::string& rememberedName, msgbase::UserInterface& ui) {
  // The state may live on the stack because dialogBox returns only once the dialog has ended.
  SaveState state{kind, message, rememberedName, ui};
  return dialogBox(OutputModule(), ResId{std::string(kSaveTextResource)}, owner, SaveTextProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

bool RunLaunchMailerDialog(plat::Window owner, std::string_view scannerPath,
                           msgbase::UserInterface& ui) {
  LaunchState state{scannerPath, ui};
  // Comparing with 1 makes both a cancelled dialog and one that could not be opened come out as
  // false.
  return dialogBox(OutputModule(), ResId{std::string(kLaunchMailerResource)}, owner,
                   LaunchMailerProc, reinterpret_cast<LParam>(&state)) == 1;
}

}  // namespace velmora::output
