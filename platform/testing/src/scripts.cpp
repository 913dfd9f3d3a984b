/*
 * Lets a test stand in for the user: message boxes get scripted replies, modal dialogs are worked
 * by handlers, and program starts and beeps are recorded. Each script sets its global hooks in the
 * constructor and clears them in the destructor, so it covers only what runs in its lifetime, and
 * two of one kind can't be active together. For dialogs, the idle hook finds the innermost one,
 * binds it to a handler and calls that with a fresh driver on each round.
 */
#include "platform/testing/scripts.h"

#include <algorithm>

#include "platform/testing/input.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace plat::testing {

// ---------- message boxes

MessageBoxScript::MessageBoxScript() {
  // The hook captures this, so the object must stay where it is and clear the hook before it goes.
  host::hooks().messageBox = [this](Window owner, std::string_view text, std::string_view caption,
                                    std::uint16_t style) -> std::optional<int> {
    // The box starts out as unexpected with the fallback answer, and a match overrides both.
    ShownBox box{owner, std::string(text), std::string(caption), style, fallback_, false};
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
      const bool match =
          it->substring ? box.text.find(it->text) != std::string::npos : box.text == it->text;
      if (match) {
        box.answer = it->answer;
        box.expected = true;
        // An answer is used up by its box, so two boxes with the same text need two answers. The
        // erase invalidates the iterator, hence the break.
        answers_.erase(it);
        break;
      }
    }
    shown_.push_back(box);
    return box.answer;
  };
}
MessageBoxScript::~MessageBoxScript() { host::hooks().messageBox = nullptr; }

void MessageBoxScript::answer(std::string text, int answer, bool substring) {
  answers_.push_back(Answer{std::move(text), answer, substring});
}

std::vector<ShownBox> MessageBoxScript::unexpected() const {
  std::vector<ShownBox> out;
  for (const ShownBox& b : shown_)
    if (!b.expected) out.push_back(b);
  return out;
}

// ---------- dialog driver

Window DialogDriver::item(std::uint16_t id) const { return dialogItem(dialog_, id); }
std::string DialogDriver::text(std::uint16_t id) const {
  return dialogItemText(dialog_, id, 65536);
}
void DialogDriver::setText(std::uint16_t id, std::string_view bytes) {
  setDialogItemText(dialog_, id, bytes);
}
int DialogDriver::checked(std::uint16_t id) const { return isDialogButtonChecked(dialog_, id); }
bool DialogDriver::enabled(std::uint16_t id) const { return isEnabled(item(id)); }
bool DialogDriver::visible(std::uint16_t id) const { return isVisible(item(id)); }
std::uint16_t DialogDriver::focusedId() const {
  const Window f = plat::focus();
  // Only a direct child of the dialog counts; focus elsewhere gives 0.
  return f && parentOf(f) == dialog_ ? idOf(f) : 0;
}
std::string DialogDriver::caption() const { return windowText(dialog_); }
void DialogDriver::click(std::uint16_t id) { plat::testing::click(item(id), centre(item(id))); }
void DialogDriver::doubleClick(std::uint16_t id) {
  plat::testing::doubleClick(item(id), centre(item(id)));
}
namespace {
int rowHeightOf(Window list) {
  const Dc dc = getDc(list);
  const int h = gdi::textMetrics(dc).height;
  releaseDc(list, dc);
  return std::max(1, h);
}
Point rowPoint(Window list, int row) {
  const Result top = sendMessage(list, list::GetTopIndex, 0, 0);
  const int h = rowHeightOf(list);
  // Aims at the middle of the row, counted from the first visible one. With top 3 and height 16,
  // row 5 is clicked at y = 2 * 16 + 8 = 40. Nothing is scrolled here, so the row must already be
  // in view.
  return Point{4, static_cast<int>(row - top) * h + h / 2};
}
}  // namespace
void DialogDriver::clickListRow(std::uint16_t listId, int row) {
  const Window l = item(listId);
  plat::testing::click(l, rowPoint(l, row));
}
void DialogDriver::doubleClickListRow(std::uint16_t listId, int row) {
  const Window l = item(listId);
  plat::testing::doubleClick(l, rowPoint(l, row));
}
void DialogDriver::key(std::uint16_t vk, bool shift, bool ctrl, bool alt) {
  pressKey(vk, Modifiers{shift, ctrl, alt});
}
void DialogDriver::type(std::string_view bytes) { typeText(bytes); }
void DialogDriver::focus(std::uint16_t id) { setFocus(item(id)); }
void DialogDriver::command(std::uint16_t id) {
  // Sent straight to the dialog, so unlike click() it passes by both the queue and the control and
  // is handled before this returns.
  sendMessage(dialog_, msg::Command, id, packWords(item(id).v, button::Clicked));
}
void DialogDriver::end(Result result) { endDialog(dialog_, result); }

// ---------- dialog script

Window innermostDialog() {
  if (const Window active = activeWindow(); isDialog(active)) return active;
  const std::vector<Window> tops = topLevelWindows();
  // When the active window is not a dialog, the search runs from the end of the list and skips
  // hidden or disabled dialogs, which can't take input.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (isDialog(*it) && isVisible(*it) && isEnabled(*it)) return *it;
  return {};
}

DialogScript::DialogScript() {
  host::hooks().inputIdle = [this] {
    const Window dialog = innermostDialog();
    if (!dialog) return false;
    idle(dialog, dialogName(dialog));
    return true;
  };
}
DialogScript::~DialogScript() { host::hooks().inputIdle = nullptr; }

void DialogScript::on(const ResId& name, Handler handler) {
  handlers_.push_back(Entry{name, std::move(handler)});
}

// Called for each idle wait. A dialog seen for the first time is recorded and bound to the first
// unused handler for its name; later rounds go to that same handler, and a nested dialog gets an
// entry of its own.
void DialogScript::idle(Window dialog, const ResId& name) {
  // Forget dialogs that have gone (their handles may be reused).
  std::erase_if(running_, [](const Running& r) { return !isWindow(r.dialog); });
  auto it = std::find_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return r.dialog == dialog; });
  if (it == running_.end()) {
    opened_.push_back(name);
    std::shared_ptr<Handler> handler;
    for (auto h = handlers_.begin(); h != handlers_.end(); ++h) {
      if (sameResId(h->name, name)) {
        // Shared ownership lets the function live on after its entry is erased and while running_
        // changes.
        handler = std::make_shared<Handler>(std::move(h->handler));
        handlers_.erase(h);
        break;
      }
    }
    if (!handler) {
      unhandled_.push_back(name);
      endDialog(dialog, -1);
      return;
    }
    running_.push_back(Running{dialog, handler, 0});
    it = running_.end() - 1;
  }
  // Rounds 0 to 999 reach the handler, and the next idle wait ends the dialog.
  if (it->round >= MaxRounds) {
    // The handler leaves the dialog open: end it rather than wait for ever.
    leftOpen_.push_back(name);
    running_.erase(it);
    endDialog(dialog, -1);
    return;
  }
  // The handler may open nested dialogs, which add to running_: keep our own copies.
  const std::shared_ptr<Handler> handler = it->handler;
  // The round is advanced before the handler runs, because a nested dialog may grow running_ and
  // leave the iterator dangling.
  DialogDriver driver(dialog, it->round++);
  (*handler)(driver);
}

// ---------- programs and beeps

ProgramRecorder::ProgramRecorder() {
  host::hooks().startProgram = [this](std::string_view line) { started_.emplace_back(line); };
  host::hooks().beep = [this](unsigned) { ++beeps_; };
}
ProgramRecorder::~ProgramRecorder() {
  // Both hooks write into members of this object, so they are removed before those are destroyed.
  host::hooks().startProgram = nullptr;
  host::hooks().beep = nullptr;
}

}  // namespace plat::testing
