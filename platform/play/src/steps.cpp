// The steps on the live program: input goes through the layer's queue as a user's would,
// checks read the window model.
#include "steps.h"

#include <algorithm>
#include <chrono>

#include "platform/dos/ascii.h"
#include "platform/dos/clock.h"
#include "platform/play/input.h"
#include "platform/play/screenshot.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window_query.h"

namespace plat::play::detail {

namespace {

using Kind = StepOutcome::Kind;

StepOutcome done() { return StepOutcome{}; }
StepOutcome waiting() { return StepOutcome{Kind::Waiting, {}, {}}; }
StepOutcome failed(std::string expected, std::string found) {
  return StepOutcome{Kind::Failed, Failure{std::move(expected), std::move(found)}, {}};
}

std::string classNoun(Window w) { return "a " + className(w) + " control"; }

// A control of the active window that a user could click.
std::optional<Window> usableControl(std::uint16_t id, Failure& why) {
  const Window top = activeOrFirst();
  const Window c = top ? findControl(top, id) : Window{};
  if (!c) {
    why = {"control " + std::to_string(id), "none in " + describeActive()};
    return std::nullopt;
  }
  if (!isVisible(c)) {
    why = {"control " + std::to_string(id) + " visible", "hidden"};
    return std::nullopt;
  }
  if (!isEnabled(c)) {
    why = {"control " + std::to_string(id) + " enabled", "disabled"};
    return std::nullopt;
  }
  return c;
}

// The layer pairs two presses within 500 ms into a double click; a little more is safe.
constexpr std::uint32_t DoubleClickMs = 520;
// A clock that stands still (a test's) never lets that time pass: give up waiting then.
constexpr std::chrono::milliseconds LongestClickPause{2000};

// Whether a click on `target` must wait for the script's previous click to age.
bool clickTooSoon(Window target, const StepContext& context) {
  const LastClick* last = context.lastClick;
  // The pause applies only between clicks on the same window, where the layer could join them. No
  // earlier click, or a wait that has reached the limit, lets the click go.
  if (!last || last->window != target || context.waited >= LongestClickPause) return false;
  // With the last click at tick 1000, tick 1400 still waits (400 < 520) and tick 1520 goes on.
  return dos::tickCount() - last->tick < DoubleClickMs;
}

// Belongs with each click a step makes; without it the next step on the same window would not know
// of the click and could form a double click with it.
void noteClick(Window target, const StepContext& context) {
  if (context.lastClick) *context.lastClick = LastClick{target, dos::tickCount()};
}

Modifiers modifiersOf(const KeyStroke& k) { return Modifiers{k.shift, k.ctrl, k.alt}; }

StepOutcome menuStep(const Step& step) {
  const Window owner = topLevelOf(activeOrFirst());
  const Menu bar = menuOf(owner);
  const std::string item = "menu item " + std::to_string(step.id);
  if (!bar) return failed(item, "no menu bar in " + describeActive());
  // The id may belong to the menu bar or the system menu. Presence, the window's enabled state and
  // the item's own are tested apart so the report can name the reason.
  if (!itemState(bar, step.id, mf::ByCommand) &&
      !itemState(systemMenu(owner), step.id, mf::ByCommand))
    return failed(item, "no such item in " + describeActive());
  if (!isEnabled(owner)) return failed(item + " of an enabled window", "the window is disabled");
  if (!chooseMenuItem(owner, step.id)) return failed(item + " enabled", "grayed");
  return done();
}

StepOutcome clickStep(const Step& step, const StepContext& context) {
  Failure why;
  const auto c = usableControl(step.id, why);
  if (!c) return failed(why.expected, why.found);
  // While a step waits, the Runner calls it again from the top at each idle, so nothing above this
  // line may act. The control is looked up anew each time, and the step fails if it has gone
  // meanwhile.
  if (clickTooSoon(*c, context)) return waiting();
  noteClick(*c, context);
  const Point at = centre(*c);
  if (step.kind == StepKind::Click)
    click(*c, at);
  else
    doubleClick(*c, at, step.kind == StepKind::RightDoubleClick ? 1 : 0);
  return done();
}

StepOutcome setStep(const Step& step) {
  Failure why;
  const auto c = usableControl(step.id, why);
  if (!c) return failed(why.expected, why.found);
  if (!hasClass(*c, "EDIT"))
    return failed("an edit control " + std::to_string(step.id), classNoun(*c));
  if (styleOf(*c) & es::ReadOnly)
    return failed("edit control " + std::to_string(step.id) + " writable", "read-only");
  // Into the field as a user would go (the field left hears its kill-focus), then the
  // text replaced, which sends the edit's change notifications.
  setFocus(*c);
  // Moving the focus can run the program's handlers, which may destroy this control, so the handle
  // is tested again before use.
  if (!isWindow(*c)) return failed("control " + std::to_string(step.id), "gone");
  setWindowText(*c, step.text);
  // Selects from the first character to 0xFFFF, the largest end one word can hold, so text typed
  // next replaces what was set.
  sendMessage(*c, edit::SetSel, 0, packWords(0, 0xFFFF));
  return done();
}

StepOutcome checkStep(const Step& step, const StepContext& context) {
  Failure why;
  const auto c = usableControl(step.id, why);
  if (!c) return failed(why.expected, why.found);
  // The masked style bits give the button's type. Push buttons, group boxes and drawn buttons have
  // no check state to set, so only the remaining types pass.
  const std::uint32_t type = styleOf(*c) & bs::TypeMask;
  const bool checkable = hasClass(*c, "BUTTON") && type != bs::PushButton &&
                         type != bs::DefPushButton && type != bs::GroupBox &&
                         type != bs::UserButton && type != bs::OwnerDraw;
  if (!checkable)
    return failed("a check box or radio button " + std::to_string(step.id), classNoun(*c));
  const int wanted = static_cast<int>(step.number);
  // A button already in the wanted state is left alone, as a click could turn it off again.
  if (sendMessage(*c, button::GetCheck, 0, 0) == wanted) return done();
  if (clickTooSoon(*c, context)) return waiting();
  noteClick(*c, context);
  click(*c, centre(*c));
  StepOutcome out = done();
  const Window button = *c;
  const std::uint16_t id = step.id;
  // The click is only queued at this point, so its effect cannot be read yet. The Runner calls
  // this check at its next idle, before another step, and reports a failure under this step's
  // line. It outlives the call, so it holds copies and no references.
  out.afterwards = [button, id, wanted]() -> std::optional<Failure> {
    if (!isWindow(button)) return std::nullopt;  // the click closed the dialog
    const auto now = sendMessage(button, button::GetCheck, 0, 0);
    if (now == wanted) return std::nullopt;
    return Failure{"button " + std::to_string(id) + (wanted ? " checked" : " unchecked"),
                   now ? "checked" : "unchecked"};
  };
  return out;
}

StepOutcome pickStep(const Step& step, const StepContext& context) {
  Failure why;
  const auto c = usableControl(step.id, why);
  if (!c) return failed(why.expected, why.found);
  if (!hasClass(*c, "LISTBOX"))
    return failed("a list box " + std::to_string(step.id), classNoun(*c));
  const Window list = *c;
  const auto count = static_cast<int>(sendMessage(list, list::GetCount, 0, 0));
  int row = -1;
  if (step.byRow) {
    // Rows count from 0: with 3 lines, #2 is the last and #3 fails.
    if (step.number >= count)
      return failed(
          "line " + std::to_string(step.number) + " in list box " + std::to_string(step.id),
          std::to_string(count) + " lines");
    row = static_cast<int>(step.number);
  } else {
    for (int i = 0; i < count && row < 0; ++i)
      if (dos::asciiStartsWithNoCase(listRow(list, i), step.text)) row = i;
    if (row < 0)
      return failed(
          "a line starting " + quoted(step.text) + " in list box " + std::to_string(step.id),
          count == 0 ? "an empty list" : "first line " + quoted(listRow(list, 0)));
  }
  const bool multiple = (styleOf(list) & (lbs::MultipleSel | lbs::ExtendedSel)) != 0;
  // In a list with multiple selection a click on a selected line can take the selection away, so
  // such a line is left as it is.
  if (multiple && sendMessage(list, list::GetSel, static_cast<WParam>(row), 0) > 0) return done();
  if (clickTooSoon(list, context)) return waiting();
  noteClick(list, context);
  // Bring the line into view as the scroll bar would, then click it.
  Rect r{};
  sendMessage(list, list::GetItemRect, static_cast<WParam>(row), reinterpret_cast<LParam>(&r));
  // The rectangle is in client coordinates. Scrolling moves the line, so it is read again before
  // the click; the old one could hit another row.
  if (r.top < 0 || r.bottom > clientRect(list).height()) {
    sendMessage(list, list::SetTopIndex, static_cast<WParam>(row), 0);
    sendMessage(list, list::GetItemRect, static_cast<WParam>(row), reinterpret_cast<LParam>(&r));
  }
  // Just inside the left edge and halfway down the line: top 32 and bottom 48 give y 40.
  click(list, Point{r.left + 2, (r.top + r.bottom) / 2});
  StepOutcome out = done();
  const std::uint16_t id = step.id;
  out.afterwards = [list, id, row]() -> std::optional<Failure> {
    if (!isWindow(list)) return std::nullopt;
    if (sendMessage(list, list::GetSel, static_cast<WParam>(row), 0) > 0) return std::nullopt;
    return Failure{"line " + std::to_string(row) + " selected in list box " + std::to_string(id),
                   "not selected"};
  };
  return out;
}

StepOutcome dialogStep(const Step& step, const StepContext& context) {
  const Window w = activeWindow();
  // An active dialog with another name is not a failure yet: the step goes on waiting until the
  // timeout, since the right one may still open.
  if (isDialog(w)) {
    const ResId name = dialogName(w);
    if (sameResId(name, ResId{step.text}) || (step.byNumber && sameResId(name, ResId{step.id})))
      return done();
  }
  if (context.waited < context.timeout) return waiting();
  return failed(
      "dialog " + quoted(step.text) + " within " + std::to_string(context.timeout.count()) + " ms",
      describeActive());
}

StepOutcome boxStep(const Step& step, const StepContext& context) {
  const Window w = activeWindow();
  // TEXT need only be the beginning, but in the same case, unlike the search in pickStep.
  const bool shown =
      isMessageBox(w) && dialogItemText(w, msgbox::TextId, 65536).starts_with(step.text);
  if (!shown) {
    if (context.waited < context.timeout) return waiting();
    return failed("message box starting " + quoted(step.text) + " within " +
                      std::to_string(context.timeout.count()) + " ms",
                  describeActive());
  }
  // Once the right box is up, a missing or hidden button fails at once instead of waiting for the
  // timeout, and the report lists the buttons the box has.
  const Window button = dialogItem(w, step.id);
  if (!button || !isVisible(button)) {
    std::string buttons;
    for (Window c : children(w))
      if (hasClass(c, "BUTTON")) buttons += (buttons.empty() ? "" : " ") + windowText(c, 40);
    return failed("a button " + std::to_string(step.id) + " in the box", "buttons " + buttons);
  }
  noteClick(button, context);
  click(button, centre(button));
  return done();
}

StepOutcome expectStep(const Step& step) {
  const Window top = activeOrFirst();
  // Reads the state once and does not wait: the Runner starts a step only when the loop is idle,
  // so what the steps before caused has been handled.
  if (step.kind == StepKind::ExpectTitle) {
    const std::string title = top ? windowText(top, 65536) : std::string{};
    if (top && title.starts_with(step.text)) return done();
    return failed("title starting " + quoted(step.text), top ? quoted(title) : "no window");
  }
  const Window c = top ? findControl(top, step.id) : Window{};
  if (!c) return failed("control " + std::to_string(step.id), "none in " + describeActive());
  const std::string text = shownText(c);
  if (text.starts_with(step.text)) return done();
  return failed("control " + std::to_string(step.id) + " starting " + quoted(step.text),
                quoted(text));
}

StepOutcome shotStep(const Step& step, const StepContext& context) {
  const std::string path = context.directory + "/" + step.text + ".png";
  const Window w = activeOrFirst();
  if (!w) return failed("a window to take " + quoted(step.text + ".png") + " of", "no window");
  if (!writeComposedScreenshot(rootOwner(w), path))
    return failed("screenshot " + quoted(path) + " written", "it could not be written");
  return done();
}

}  // namespace

// Tells the Runner how to keep its place. On a kind listed here it stays until the step is done
// and measures context.waited; for others it moves on before running the step. A kind that can
// return waiting() must be listed, or it would be dropped at its first wait. A listed one must
// only queue its input: a modal loop opened inside it would run the same step again.
bool stepWaits(StepKind kind) {
  switch (kind) {
    case StepKind::Dialog:
    case StepKind::Box:
    case StepKind::Wait:
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::RightDoubleClick:
    case StepKind::Check:
    case StepKind::Pick:
      return true;
    default:
      return false;
  }
}

StepOutcome runStep(const Step& step, const StepContext& context) {
  switch (step.kind) {
    case StepKind::Key:
      // The strokes of a step are sent in one go, without an idle between them; keys meant for a
      // dialog that one of them opens belong in a later step.
      for (const KeyStroke& k : step.keys) pressKey(k.vk, modifiersOf(k));
      return done();
    case StepKind::Type:
      typeText(step.text);
      return done();
    case StepKind::Menu:
      return menuStep(step);
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::RightDoubleClick:
      return clickStep(step, context);
    case StepKind::Set:
      return setStep(step);
    case StepKind::Check:
      return checkStep(step, context);
    case StepKind::Pick:
      return pickStep(step, context);
    case StepKind::Dialog:
      return dialogStep(step, context);
    case StepKind::Box:
      return boxStep(step, context);
    case StepKind::Expect:
    case StepKind::ExpectTitle:
      return expectStep(step);
    case StepKind::Clock:
      if (context.clock) context.clock->set(step.clock);
      return done();
    case StepKind::Wait:
      // Time counts from the first idle that reached this step and is looked at again at each
      // idle: for wait 250, 180 ms goes on waiting and 250 ms is done. wait 0 is done at once.
      return context.waited.count() >= step.number ? done() : waiting();
    case StepKind::Shot:
      return shotStep(step, context);
  }
  return done();
}

}  // namespace plat::play::detail
