// "MatrixMsg" and "EditMsg": the netmail fields, the attribute boxes and the
// user list over NetmailFields.
#include <array>
#include <functional>

#include "dialog_binding.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "user_list_dialog.h"
#include "velmora/compose/compose_dialogs.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {
namespace {

using namespace plat;

constexpr std::array<std::uint16_t, 6> kTextBoxes = {ids::From,        ids::To,        ids::Subject,
                                                     ids::FromAddress, ids::ToAddress, ids::Files};

// State of one run, kept on the stack of run() while the dialog is open. The references belong to
// the caller.
struct NetmailDialog {
  NetmailFields& form;
  std::function<FormResult()> ok;
  std::function<std::optional<std::string>()> confirmation;
  // May be empty; turning box 904 on then asks for no file.
  const SelectAttachFile& selectFile;
  msgbase::UserInterface& ui;
  std::string caption;
  // Set only when OK is accepted, so it stays empty on Cancel.
  std::optional<Composed> result;
};

// The form does not follow typing, so this runs before the form calls that depend on the texts.
void readBoxes(Window dialog, NetmailFields& form) {
  for (std::uint16_t id : kTextBoxes) form.setText(id, binding::Text(dialog, id));
}

// Writes the whole form back, because one click can change other boxes too: turning 911 on clears
// the subject and disables its box.
void showForm(Window dialog, const NetmailFields& form) {
  for (std::uint16_t id : kTextBoxes) binding::SetText(dialog, id, form.text(id));
  for (std::uint16_t id : form.attributeBoxes()) binding::Check(dialog, id, form.checked(id));
  binding::Enable(dialog, ids::Subject, form.enabled(ids::Subject));
  binding::Enable(dialog, ids::Files, form.enabled(ids::Files));
  binding::SetText(dialog, ids::FilesLabel, form.filesLabel());
}

bool isFileModeBox(std::uint16_t id) { return id == 904 || id == 911 || id == 915; }

// The order of the tests matters: OK and Cancel come first, then focus loss and the list button,
// and a click on anything else is left for the form to judge.
void onCommand(Window dialog, NetmailDialog& s, std::uint16_t id, std::uint16_t note) {
  NetmailFields& form = s.form;
  if (id == plat::id::Ok) {
    readBoxes(dialog, form);
    FormResult r = s.ok();
    if (auto* refusal = std::get_if<FormRefusal>(&r))
      return binding::Refuse(dialog, *refusal, s.ui);
    // Stored before the dialog ends, since run() reads it as soon as the modal loop returns 1.
    s.result = std::get<Composed>(std::move(r));
    endDialog(dialog, 1);
    return;
  }
  if (id == plat::id::Cancel) {
    endDialog(dialog, 0);
    return;
  }
  if ((id == ids::To || id == ids::ToAddress) && note == edit::KillFocus) {
    // Escape closing the dialog takes the focus away too: no lookup then.
    if (isKeyDown(vk::Escape)) return;
    readBoxes(dialog, form);
    // The form gives the id of the box it filled: leaving To with "John Smith" fills ToAddress
    // with "2:250/10".
    if (auto filled = form.CompleteFromUserList(id)) {
      binding::SetText(dialog, *filled, form.text(*filled));
      // Selects without taking the focus, which is already on its way to the box the user moved
      // to.
      sendDialogItemMessage(dialog, *filled, edit::SetSel, 0, packWords(0, 0xFFFF));
    }
    return;
  }
  if (id == ids::UserListButton && note == button::Clicked) {
    readBoxes(dialog, form);
    if (auto chosen = RunUserListDialog(dialog, form.config())) {
      form.UserListChosen(chosen->name, chosen->address);
      showForm(dialog, form);
      binding::FocusAndSelect(dialog, form.focus());
    }
    return;
  }
  if (note != button::Clicked) return;
  // Without this the redraw below would put older form texts over what was just typed.
  readBoxes(dialog, form);
  // Read before Click, which flips the box: only a change from off to on asks for a file.
  const bool attachOn = id == 904 && !form.checked(904);
  if (!form.Click(id)) return;
  if (attachOn && s.selectFile) {
    if (auto chosen = s.selectFile(dialog)) {
      std::string name = std::move(*chosen);
      // Drops one final dot: "NODES.ZIP." becomes "NODES.ZIP".
      if (!name.empty() && name.back() == '.') name.pop_back();
      form.setText(ids::Files, name);
    } else {
      form.Click(id);  // cancelled: File Attach goes off again
    }
  }
  showForm(dialog, form);
  // The form decides the focus: Files when 911 goes on, Subject when it goes off.
  if (isFileModeBox(id)) binding::FocusAndSelect(dialog, form.focus());
}

Result netmailProc(Window dialog, MessageId m, WParam w, LParam l) {
  NetmailDialog* s = binding::State<NetmailDialog>(dialog, m, l);
  // Messages that come before InitDialog find no stored state and get default handling.
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      setWindowText(dialog, s->caption);
      binding::Limit(dialog, ids::From, kNameLimit);
      binding::Limit(dialog, ids::To, kNameLimit);
      binding::Limit(dialog, ids::Subject, kSubjectLimit);
      binding::Limit(dialog, ids::FromAddress, 60);
      binding::Limit(dialog, ids::ToAddress, 60);
      binding::Limit(dialog, ids::Files, 255);
      showForm(dialog, s->form);
      if (!s->form.userListShown()) {
        binding::Remove(dialog, ids::UserListButton);
        binding::Remove(dialog, ids::UserListLabel);
      }
      binding::FocusAndSelect(dialog, s->form.focus());
      // 0 tells the dialog manager to keep the focus set above.
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      onCommand(dialog, *s, c.id, c.note);
      return 1;
    }
    default:
      return 0;
  }
}

// The address of the local state stays valid because dialogBox returns only after the dialog has
// ended.
std::optional<Composed> run(Window owner, std::string_view resource, NetmailDialog state) {
  const Result r = dialogBox(ComposeModule(), ResId{std::string(resource)}, owner, netmailProc,
                             reinterpret_cast<LParam>(&state));
  if (r != 1) return std::nullopt;
  return std::move(state.result);
}

}  // namespace

// The lambda asks for the time at each OK, so the message is dated when it is accepted, not when
// the dialog opens.
std::optional<Composed> RunMatrixMsgDialog(Window owner, MatrixMsgForm& form,
                                           msgbase::UserInterface& ui,
                                           const SelectAttachFile& selectFile) {
  return run(owner, MatrixMsgForm::kResource,
             NetmailDialog{form,
                           [&form] { return form.Ok(plat::dos::localTime(), RegularFileExists); },
                           {},
                           selectFile,
                           ui,
                           form.caption(),
                           std::nullopt});
}

// Shares netmailProc and its state type with RunMatrixMsgDialog, so a change there affects both
// dialogs.
std::optional<Composed> RunEditMsgDialog(Window owner, EditMsgForm& form,
                                         msgbase::UserInterface& ui,
                                         const SelectAttachFile& selectFile) {
  return run(
      owner, EditMsgForm::kResource,
      NetmailDialog{form, [&form] { return form.Ok(plat::dos::localTime(), RegularFileExists); },
                    [&form] { return form.AttachConfirmation(); }, selectFile, ui, form.caption(),
                    std::nullopt});
}

}  // namespace velmora::compose
