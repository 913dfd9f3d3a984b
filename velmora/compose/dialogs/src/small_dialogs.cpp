// "EchoMsg", "Freq", "Origin", "SetHighWater" and "UserList".
#include "dialog_binding.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "user_list_dialog.h"
#include "velmora/compose/compose_dialogs.h"

namespace velmora::compose {
namespace {

using namespace plat;

// State shared by the EchoMsg and Freq dialogs, whose accepted forms both give a Composed.
template <class Form>
struct FormDialog {
  Form& form;
  msgbase::UserInterface& ui;
  std::optional<Composed> result;
};

// Runs one modal dialog over a state on this stack frame. The result is handed over whatever the
// ending, so callers must test for a return value of 1 before they use it.
template <class Form>
Result runForm(Window owner, std::string_view resource, Form& form, msgbase::UserInterface& ui,
               DialogProc proc, std::optional<Composed>& result) {
  // The procedure casts the address of this state back without a check, so proc must ask State for
  // the same FormDialog<Form>.
  FormDialog<Form> state{form, ui, std::nullopt};
  const Result r = dialogBox(ComposeModule(), ResId{std::string(resource)}, owner, proc,
                             reinterpret_cast<LParam>(&state));
  result = std::move(state.result);
  return r;
}

// Common end of an OK click. A refusal shows its warning and leaves the dialog open for another
// try; a composed message is stored first and then the dialog closes with 1.
template <class Form>
void finish(Window dialog, FormDialog<Form>& s, FormResult r) {
  if (auto* refusal = std::get_if<FormRefusal>(&r)) return binding::Refuse(dialog, *refusal, s.ui);
  s.result = std::get<Composed>(std::move(r));
  endDialog(dialog, 1);
}

// ---- EchoMsg

Result echoProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = binding::State<FormDialog<EchoMsgForm>>(dialog, m, l);
  if (!s) return 0;
  EchoMsgForm& form = s->form;
  // Runs only on OK. A click on a check box redraws just the checks, so typed text is not
  // overwritten and need not be read earlier.
  auto read = [&] {
    for (std::uint16_t id : {ids::From, ids::To, ids::Subject})
      form.setText(id, binding::Text(dialog, id));
  };
  // Shows the state held by the form, which decides what a click does to the two boxes.
  auto showChecks = [&] {
    binding::Check(dialog, ids::EchoPrivate, form.checked(ids::EchoPrivate));
    binding::Check(dialog, ids::EchoRead, form.checked(ids::EchoRead));
  };
  switch (m) {
    case msg::InitDialog:
      setWindowText(dialog, form.caption());
      binding::Limit(dialog, ids::From, kNameLimit);
      binding::Limit(dialog, ids::To, kNameLimit);
      binding::Limit(dialog, ids::Subject, kSubjectLimit);
      for (std::uint16_t id : {ids::From, ids::To, ids::Subject})
        binding::SetText(dialog, id, form.text(id));
      showChecks();
      binding::FocusAndSelect(dialog, form.focus());
      // 0 keeps the focus chosen by the form instead of the first control in the dialog.
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      if (c.id == id::Ok) {
        read();
        finish(dialog, *s, form.Ok(plat::dos::localTime()));
      } else if (c.id == id::Cancel) {
        endDialog(dialog, 0);
      } else if ((c.id == ids::EchoPrivate || c.id == ids::EchoRead) && c.note == button::Clicked) {
        form.Click(c.id);
        showChecks();
      }
      // Commands count as handled even when no branch above took them.
      return 1;
    }
    default:
      return 0;
  }
}

// ---- Freq

Result freqProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = binding::State<FormDialog<FreqForm>>(dialog, m, l);
  if (!s) return 0;
  FreqForm& form = s->form;
  // Both boxes are redrawn after a click on either, because the form keeps them apart: with Crash
  // on, a click on Hold turns Crash off.
  auto showChecks = [&] {
    binding::Check(dialog, FreqForm::kCrash, form.checked(FreqForm::kCrash));
    binding::Check(dialog, FreqForm::kHold, form.checked(FreqForm::kHold));
  };
  switch (m) {
    case msg::InitDialog:
      // The file names travel in the subject field of the message, so they get the subject's
      // limit.
      binding::Limit(dialog, FreqForm::kFiles, kSubjectLimit);
      binding::Limit(dialog, FreqForm::kAddress, 60);
      showChecks();
      binding::FocusAndSelect(dialog, form.focus());
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      if (c.id == id::Ok) {
        // The form learns the two texts only here, so a Cancel leaves it without them.
        form.setText(FreqForm::kFiles, binding::Text(dialog, FreqForm::kFiles));
        form.setText(FreqForm::kAddress, binding::Text(dialog, FreqForm::kAddress));
        finish(dialog, *s, form.Ok(plat::dos::localTime()));
      } else if (c.id == id::Cancel) {
        endDialog(dialog, 0);
      } else if ((c.id == FreqForm::kCrash || c.id == FreqForm::kHold) &&
                 c.note == button::Clicked) {
        form.Click(c.id);
        showChecks();
      }
      return 1;
    }
    default:
      return 0;
  }
}

// ---- Origin

struct OriginDialog {
  OriginForm& form;
  msgbase::UserInterface& ui;
};

// OK and Erase follow one pattern. The form does the work, using the user interface for its
// questions, and true closes the dialog with 1. On false the dialog stays open with the text
// selected.
Result originProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = binding::State<OriginDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      binding::Limit(dialog, OriginForm::kTextBox, kOriginTextLimit);
      binding::SetText(dialog, OriginForm::kTextBox, s->form.text());
      binding::FocusAndSelect(dialog, OriginForm::kTextBox);
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      if (c.id == id::Ok) {
        // The form has to hold the current text before Ok, which saves what the form has.
        s->form.setText(binding::Text(dialog, OriginForm::kTextBox));
        if (s->form.Ok(s->ui))
          endDialog(dialog, 1);
        else
          binding::FocusAndSelect(dialog, OriginForm::kTextBox);
      } else if (c.id == OriginForm::kEraseButton && c.note == button::Clicked) {
        // Answering No to the question "Erase ORIGIN file?" comes back as false, so the user can
        // go on editing.
        if (s->form.Erase(s->ui))
          endDialog(dialog, 1);
        else
          binding::FocusAndSelect(dialog, OriginForm::kTextBox);
      } else if (c.id == id::Cancel) {
        endDialog(dialog, 0);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// ---- SetHighWater

struct WaterDialog {
  SetHighWaterForm& form;
  msgbase::UserInterface& ui;
  std::optional<WaterMarks> result;
};

Result waterProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = binding::State<WaterDialog>(dialog, m, l);
  if (!s) return 0;
  using F = SetHighWaterForm;
  switch (m) {
    case msg::InitDialog:
      // The two new marks are filled in as well, so a box the user leaves alone is read back on OK
      // with the value it was shown with.
      for (std::uint16_t id : {F::kLow, F::kHigh, F::kLowest, F::kHighest, F::kNewLow, F::kNewHigh})
        binding::SetText(dialog, id, s->form.text(id));
      binding::Limit(dialog, F::kNewLow, 5);
      binding::Limit(dialog, F::kNewHigh, 5);
      binding::FocusAndSelect(dialog, F::kNewHigh);
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      if (c.id == id::Ok) {
        s->form.setText(F::kNewLow, binding::Text(dialog, F::kNewLow));
        s->form.setText(F::kNewHigh, binding::Text(dialog, F::kNewHigh));
        // Filled in by Check and used only when no refusal comes back. With "12x" as the new high
        // mark the refusal branch runs and the result stays empty.
        WaterMarks marks;
        if (auto refusal = s->form.Check(marks)) {
          // Rebuilt as a FormRefusal, the type Refuse takes, from the control and text of the
          // form's own refusal.
          binding::Refuse(dialog, FormRefusal{refusal->control, refusal->text}, s->ui);
        } else {
          s->result = marks;
          endDialog(dialog, 1);
        }
      } else if (c.id == id::Cancel) {
        endDialog(dialog, 0);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// ---- UserList

struct UserListDialog {
  config::UserPickList list;
  std::optional<config::UserPickList::Entry> chosen;
};

// Turns the selected row into an entry and tells whether there was one. The row number goes
// straight to Choose, so the list box must show the entries in the order they were added: row 1 is
// the second entry.
bool takeChoice(Window dialog, UserListDialog& s) {
  const Result row = sendDialogItemMessage(dialog, kUserListBox, list::GetCurSel);
  // The list box answers with a negative number when no row is selected; the cast below would make
  // a huge index of it.
  if (row < 0) return false;
  s.chosen = s.list.Choose(static_cast<std::size_t>(row));
  return s.chosen.has_value();
}

Result userListProc(Window dialog, MessageId m, WParam w, LParam l) {
  auto* s = binding::State<UserListDialog>(dialog, m, l);
  if (!s) return 0;
  switch (m) {
    case msg::InitDialog:
      // Stops at the first row that cannot be added. Skipping it and going on would shift the
      // later rows against their entries.
      for (const config::UserPickList::Entry& e : s->list.entries())
        if (sendDialogItemMessage(dialog, kUserListBox, list::AddString, 0,
                                  reinterpret_cast<LParam>(e.name.c_str())) < 0)
          break;
      // Without a label from the list, the text in the dialog resource stays.
      if (s->list.label()) binding::SetText(dialog, kUserListLabel, *s->list.label());
      // Selects the first row so that OK works at once; an empty list has nothing to select, and
      // OK then does nothing.
      sendDialogItemMessage(dialog, kUserListBox, list::SetCurSel, 0);
      setFocus(dialogItem(dialog, kUserListBox));
      return 0;
    case msg::Command: {
      const binding::CommandFrom c = binding::Command(w, l);
      // The selection is looked up only for OK or a double click. If there is none, neither branch
      // ends the dialog and it stays open.
      if ((c.id == id::Ok || (c.id == kUserListBox && c.note == list::DoubleClick)) &&
          takeChoice(dialog, *s))
        endDialog(dialog, 1);
      else if (c.id == id::Cancel)
        endDialog(dialog, 0);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

// Gives nothing unless the dialog ended with 1, which finish does only after storing a message.
std::optional<Composed> RunEchoMsgDialog(Window owner, EchoMsgForm& form,
                                         msgbase::UserInterface& ui) {
  std::optional<Composed> result;
  if (runForm(owner, EchoMsgForm::kResource, form, ui, echoProc, result) != 1) return std::nullopt;
  return result;
}

std::optional<Composed> RunFreqDialog(Window owner, FreqForm& form, msgbase::UserInterface& ui) {
  std::optional<Composed> result;
  if (runForm(owner, FreqForm::kResource, form, ui, freqProc, result) != 1) return std::nullopt;
  return result;
}

// True after a save as well as after an erase, since both end the dialog with 1.
bool RunOriginDialog(Window owner, OriginForm& form, msgbase::UserInterface& ui) {
  OriginDialog state{form, ui};
  return dialogBox(ComposeModule(), ResId{std::string(OriginForm::kResource)}, owner, originProc,
                   reinterpret_cast<LParam>(&state)) == 1;
}

std::optional<WaterMarks> RunSetHighWaterDialog(Window owner, SetHighWaterForm& form,
                                                msgbase::UserInterface& ui) {
  WaterDialog state{form, ui, std::nullopt};
  if (dialogBox(ComposeModule(), ResId{std::string(SetHighWaterForm::kResource)}, owner, waterProc,
                reinterpret_cast<LParam>(&state)) != 1)
    return std::nullopt;
  return state.result;
}

// Reads the list anew on each call, so changes to the file show up the next time the button is
// used.
std::optional<config::UserPickList::Entry> RunUserListDialog(Window owner,
                                                             const config::SystemConfig& config) {
  UserListDialog state;
  {
    // The inner block ends the wait cursor before the dialog opens; otherwise it would stay for
    // the whole modal loop.
    WaitCursor wait;
    // With no readable list the dialog is not opened, and the caller sees the same empty answer as
    // on Cancel.
    if (!state.list.Load(config.UserListPath, config.SystemAddress)) return std::nullopt;
  }
  if (dialogBox(ComposeModule(), ResId{std::string(config::UserPickList::kResource)}, owner,
                userListProc, reinterpret_cast<LParam>(&state)) != 1)
    return std::nullopt;
  return state.chosen;
}

}  // namespace velmora::compose
