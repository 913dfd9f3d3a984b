/*
 * Carries text, check marks and focus between dialog controls and the forms behind them, each
 * control being named by its id. The dialog procedures load, read and refuse boxes through these
 * calls, which keep no state of their own.
 */
#include "dialog_binding.h"

#include "platform/win/dialog.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose::binding {

using namespace plat;

void FocusAndSelect(Window dialog, std::uint16_t id) {
  setFocus(dialogItem(dialog, id));
  // The range 0 to 0xFFFF reaches past the end, so a shorter text is selected whole: "250-10"
  // gives 0 to 6.
  sendDialogItemMessage(dialog, id, edit::SetSel, 0, packWords(0, 0xFFFF));
}

void Refuse(Window dialog, const FormRefusal& refusal, msgbase::UserInterface& ui) {
  msgbase::WarningBox(ui, "", refusal.text);
  FocusAndSelect(dialog, refusal.control);
}

void SetText(Window dialog, std::uint16_t id, std::string_view text) {
  // An equal text is not written again, which keeps the caret and selection.
  if (dialogItemText(dialog, id, 1024) != text) setDialogItemText(dialog, id, text);
}

std::string Text(Window dialog, std::uint16_t id) { return dialogItemText(dialog, id, 1024); }

void Check(Window dialog, std::uint16_t id, bool on) { checkDialogButton(dialog, id, on ? 1 : 0); }

void Enable(Window dialog, std::uint16_t id, bool on) {
  if (Window item = dialogItem(dialog, id)) enableWindow(item, on);
}

void Remove(Window dialog, std::uint16_t id) {
  if (Window item = dialogItem(dialog, id)) destroyWindow(item);
}

void Limit(Window dialog, std::uint16_t id, std::size_t limit) {
  sendDialogItemMessage(dialog, id, edit::LimitText, static_cast<WParam>(limit));
}

}  // namespace velmora::compose::binding
