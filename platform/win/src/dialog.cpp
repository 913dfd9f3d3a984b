// Modal dialogs from templates in dialog units, and the dialog manager's keys: Tab and
// Shift+Tab through tab stops, arrows within a group, Enter for the default button, Esc
// for id 2 (even with no such control), and mnemonics.
#include <algorithm>
#include <charconv>

#include "control_common.h"
#include "platform/dos/ascii.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace plat {
namespace detail {

namespace {

// Runs modal dialogs: a template is turned into a window with child controls, and a nested message
// loop serves it until endDialog marks it finished or the window goes away. Each message of the
// loop is offered to isDialogMessage first, which turns keys into focus moves and commands, and
// otherwise dispatched normally. The dialog's own state hangs on its window as DialogData, so the
// helpers find it from the handle. The remaining functions read and set controls by id.
constexpr std::string_view DialogClass = "#32770";

struct DialogData : ControlData {
  DialogProc proc = nullptr;
  Result result = 0;
  // Set by endDialog and watched by the modal loop, which does the actual closing.
  bool ended = false;
  ResId name;
  // Id of the button that Enter presses, 0 when there is none.
  std::uint16_t defaultId = 0;
  Gdi font;
  bool ownsFont = false;
  int baseX = 8, baseY = 16;
};

DialogData* dialogData(Window w) { return controlData<DialogData>(w); }

Result dialogWindowProc(Window w, MessageId m, WParam wp, LParam lp) {
  // Null until the record is attached after createWindow, so messages sent during creation get the
  // default handling.
  DialogData* dd = dialogData(w);
  if (dd && dd->proc) {
    const Result r = dd->proc(w, m, wp, lp);
    // The dialog procedure may have destroyed the window, and then the defaults must not run on
    // it.
    if (!isWindow(w)) return r;
    // Here a zero reply is an answer too: it keeps the modal loop's setup from moving the focus to
    // the first tab stop. For other messages zero means not handled.
    if (m == msg::InitDialog) return r;
    if (r != 0) return r;
  }
  return defDialogProc(w, m, wp, lp);
}

bool isTabStop(Window c) {
  const std::uint32_t s = styleOf(c);
  return (s & ws::TabStop) && (s & ws::Visible) && !(s & ws::Disabled);
}

void focusControl(Window dlg, Window c) {
  if (!c) return;
  setFocus(c);
  // A control that reports HasSetSel gets all its text selected, so typing replaces it. The window
  // is checked again because the focus change may have destroyed it.
  if (isWindow(c) && (sendMessage(c, msg::GetDialogCode, 0, 0) & dlgc::HasSetSel))
    sendMessage(c, edit::SetSel, 0, packWords(0, 0xFFFF));
  (void)dlg;
}

// Clicks a button as its mnemonic or an arrow key would.
void pressButton(Window dlg, Window b) {
  const std::uint32_t kind = styleOf(b) & bs::TypeMask;
  setFocus(b);
  if (!isWindow(b)) return;
  // For push buttons the command goes straight to the dialog; other kinds get button::Click, so
  // that check boxes and radio buttons change their mark before they notify.
  if (kind == bs::PushButton || kind == bs::DefPushButton) {
    sendMessage(dlg, msg::Command, idOf(b), packWords(b.v, button::Clicked));
  } else {
    sendMessage(b, button::Click, 0, 0);
  }
}

// The letter must be upper case, as mnemonicOf returns it that way. Hidden and disabled controls
// do not match.
Window controlForMnemonic(Window dlg, char letter) {
  const std::vector<Window> kids = children(dlg);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const Window c = kids[i];
    if (!(styleOf(c) & ws::Visible) || (styleOf(c) & ws::Disabled)) continue;
    const std::string cls = upper(className(c));
    if (cls != "BUTTON" && cls != "STATIC") continue;
    // Such a label shows "&" literally and has no mnemonic. The class is tested too, since the
    // same bits mean something else for a button.
    if ((styleOf(c) & ss::NoPrefix) && cls == "STATIC") continue;
    if (mnemonicOf(windowText(c)) != letter) continue;
    if (cls == "STATIC" || (styleOf(c) & bs::TypeMask) == bs::GroupBox) {
      // A label gives the focus to the next control that takes it.
      for (std::size_t k = i + 1; k < kids.size(); ++k)
        if (isTabStop(kids[k]) ||
            ((styleOf(kids[k]) & ws::Visible) && !(styleOf(kids[k]) & ws::Disabled) &&
             upper(className(kids[k])) != "STATIC"))
          return kids[k];
      // A matching label with no usable control after it ends the search; later controls with the
      // same letter are not tried.
      return {};
    }
    return c;
  }
  return {};
}

}  // namespace

void registerDialogClasses() {
  registerClass(WindowClass{.name = std::string(DialogClass), .proc = dialogWindowProc});
}

}  // namespace detail

using namespace detail;

std::pair<int, int> dialogBaseUnits() {
  // Before the platform runs there is no backend to measure a font, so fixed units are returned.
  if (!running()) return {8, 16};
  const auto request =
      gdi::fontDesc(gdi::stockFont(gdi::StockFont::System)).value_or(gdi::FontDesc{});
  const backend::FontMetrics m = state().backend->metrics(request);
  return {std::max(1, m.averageWidth), std::max(1, m.height)};
}

Rect dialogUnitsToPixels(Window dlg, Rect du) {
  int bx = 8, by = 16;
  if (DialogData* dd = dialogData(dlg)) {
    bx = dd->baseX;
    by = dd->baseY;
  } else {
    std::tie(bx, by) = dialogBaseUnits();
  }
  // Horizontal units are quarters and vertical units eighths of the base: with 8 by 16, 40 by 14
  // units become 80 by 28 pixels.
  return Rect{du.left * bx / 4, du.top * by / 8, du.right * bx / 4, du.bottom * by / 8};
}

// Recognised by its attached record, not by the class name.
bool isDialog(Window w) { return dialogData(w) != nullptr; }
ResId dialogName(Window w) {
  DialogData* dd = dialogData(w);
  return dd ? dd->name : ResId{std::string{}};
}

// Returns the value given to endDialog, or -1 when the dialog could not be created or was
// destroyed before it ended.
Result dialogBoxFromTemplate(const DialogTemplate& t, Window ownerWindow, DialogProc proc,
                             LParam param, const ResId& name, Module module) {
  if (!running()) return -1;
  // A dialog belongs to the top-level window of the one named, which it disables.
  const Window owner = isWindow(ownerWindow) ? topLevelOf(ownerWindow) : Window{};
  // Dialog units from the template's font.
  Gdi font = gdi::stockFont(gdi::StockFont::System);
  bool ownsFont = false;
  if (!t.font.empty()) {
    // Converts points to pixels at 96 per inch; the negative sign asks for character height. 8
    // points give 8 * 96 / 72 = 10, passed as -10.
    font = gdi::createFont(gdi::FontDesc{t.font, t.points > 0 ? -(t.points * 96 / 72) : 0, 400,
                                         false, false, gdi::Charset::Ansi});
    ownsFont = true;
  }
  const backend::FontMetrics fm =
      state().backend->metrics(gdi::fontDesc(font).value_or(gdi::FontDesc{}));
  const int bx = std::max(1, fm.averageWidth), by = std::max(1, fm.height);
  auto px = [&](int v, int base, int div) { return v * base / div; };

  // Visible is removed so that the dialog appears only after InitDialog has filled it, and Child
  // because it is a window of its own.
  const std::uint32_t style =
      (t.style ? t.style : (ws::Popup | ws::Caption | ws::SysMenu | ds::ModalFrame)) &
      ~ws::Visible & ~ws::Child;
  const int cw = px(t.cx, bx, 4), ch = px(t.cy, by, 8);
  Point origin{0, 0};
  // Template coordinates count from the client area of the window named by the caller, not of its
  // top-level window.
  if (owner) origin = clientToScreen(ownerWindow, {0, 0});
  // Outer size: the client plus the host frame around the inside.
  const backend::FrameMetrics f = state().backend->frame();
  // Caption is made of several bits, so all of them must be set; a border alone is no caption.
  const bool caption = (style & ws::Caption) == ws::Caption;
  const int outerW = cw + 2 * f.borderWidth;
  // With a caption of 20 and a border of 4, a client height of 100 needs 124.
  const int outerH = ch + (caption ? f.captionHeight : f.borderWidth) + f.borderWidth;

  auto data = std::make_unique<DialogData>();
  data->proc = proc;
  data->name = name;
  data->font = font;
  data->ownsFont = ownsFont;
  data->baseX = bx;
  data->baseY = by;
  const Window dlg = createWindow(CreateParams{.cls = DialogClass,
                                               .title = t.caption,
                                               .style = style,
                                               .x = origin.x + px(t.x, bx, 4),
                                               .y = origin.y + px(t.y, by, 8),
                                               .width = outerW,
                                               .height = outerH,
                                               .parent = owner,
                                               .module = module,
                                               .param = param});
  if (!dlg) {
    if (ownsFont) gdi::deleteObject(font);
    return -1;
  }
  WindowData* d = win(dlg);
  d->dialog = true;
  d->font = font;
  // Attached before the controls are created, so the default id can be stored and messages from
  // the new controls reach the dialog procedure.
  d->control = std::move(data);
  for (const DialogItem& item : t.items) {
    std::uint32_t s = item.style | ws::Child | ws::Visible;
    const std::string cls = upper(item.cls);
    // If several items are default buttons, the last one in the template wins.
    if (cls == "BUTTON" && (s & bs::TypeMask) == bs::DefPushButton)
      dialogData(dlg)->defaultId = item.id;
    const Window c = createWindow(CreateParams{.cls = item.cls,
                                               .title = item.text,
                                               .style = s,
                                               .x = px(item.x, bx, 4),
                                               .y = px(item.y, by, 8),
                                               .width = px(item.cx, bx, 4),
                                               .height = px(item.cy, by, 8),
                                               .parent = dlg,
                                               .id = item.id,
                                               .module = win(dlg)->module});
    if (c) sendMessage(c, msg::SetFont, font.v, 0);
  }
  Window first;
  // The first tab stop is offered to InitDialog as the focus to be.
  for (Window c : children(dlg))
    if (isTabStop(c)) {
      first = c;
      break;
    }
  const Window previousFocus = focus();
  // Remembered so that an owner which was already disabled, say by another dialog, stays disabled
  // afterwards.
  const bool ownerWasEnabled = owner && isEnabled(owner);
  if (owner) enableWindow(owner, false);
  const Result init = sendMessage(dlg, msg::InitDialog, first.v, param);
  Result result = -1;
  // The InitDialog handler may have destroyed the dialog; the loop is skipped then and -1 is
  // returned.
  if (isWindow(dlg)) {
    showWindow(dlg, sw::ShowNormal);
    // A nonzero reply takes the offered focus. Otherwise the dialog takes it only if the focus is
    // not already somewhere inside.
    if (init && first && isWindow(first) && !dialogData(dlg)->ended)
      focusControl(dlg, first);
    else if (!focus() || topLevel(focus()) != dlg)
      setFocus(dlg);
    ++state().modalDepth;
    // The window is tested first, because its record goes away with it.
    while (isWindow(dlg) && !dialogData(dlg)->ended) {
      Message m;
      if (peekMessage(m, true)) {
        if (m.id == msg::Quit) {
          // Posted again so that the outer message loop sees it too and the program can end.
          postQuitMessage(static_cast<int>(m.w));
          break;
        }
        if (!isDialogMessage(dlg, m)) {
          translateMessage(m);
          dispatchMessage(m);
        }
        continue;
      }
      // Waits when the queue is empty instead of spinning, then checks the end conditions again.
      waitForInput(50);
    }
    --state().modalDepth;
    if (isWindow(dlg)) {
      result = dialogData(dlg)->result;
      // The owner is enabled before the dialog disappears, so an enabled window is there to take
      // over.
      if (owner && ownerWasEnabled) enableWindow(owner, true);
      destroyWindow(dlg);
    } else if (owner && ownerWasEnabled) {
      enableWindow(owner, true);
    }
  } else if (owner && ownerWasEnabled) {
    enableWindow(owner, true);
  }
  // Deleted only now, when the dialog and the controls that used the font are gone.
  if (ownsFont) gdi::deleteObject(font);
  // Returns the focus to the control that had it, or to the owner if that control no longer
  // exists.
  if (isWindow(previousFocus))
    setFocus(previousFocus);
  else if (owner && isWindow(owner))
    setFocus(owner);
  return result;
}

Result dialogBox(Module module, const ResId& name, Window owner, DialogProc proc, LParam param) {
  const DialogTemplate* t = findDialog(module, name);
  if (!t) return DialogTemplateMissing;
  const DialogTemplate copy = *t;  // the registry may change while the dialog runs
  return dialogBoxFromTemplate(copy, owner, proc, param, name, module);
}

// Only records the result and the flag, so a handler can call it and still use the window
// afterwards. The wake call gets the modal loop out of its wait.
bool endDialog(Window dlg, Result result) {
  DialogData* dd = dialogData(dlg);
  if (!dd) return false;
  dd->result = result;
  dd->ended = true;
  state().backend->wake();
  return true;
}

Result defDialogProc(Window w, MessageId m, WParam wp, LParam lp) {
  switch (m) {
    case msg::Close:
      // Closing becomes a Cancel command, so the dialog procedure decides whether the dialog ends;
      // the default procedure would destroy the window.
      postMessage(w, msg::Command, id::Cancel, packWords(dialogItem(w, id::Cancel).v, 0));
      return 0;
    case msg::EraseBackground:
      gdi::fillRect(Dc{static_cast<std::uint16_t>(wp)}, clientRect(w),
                    gdi::stockBrush(colour::Face));
      return 1;
    case msg::CtlColor: {
      const std::uint16_t kind = hiWord(lp);
      // Edit fields and list boxes stay white; the rest blends into the grey dialog.
      if (kind == ctlcolor::Edit || kind == ctlcolor::ListBox)
        return gdi::stockBrush(colour::Window).v;
      return gdi::stockBrush(colour::Face).v;
    }
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

// True means the message is used up and must not be dispatched; false leaves it to the caller.
bool isDialogMessage(Window dlg, Message& m) {
  if (!isWindow(dlg) || !m.to || (m.to != dlg && !isChild(dlg, m.to))) return false;
  if (m.id != msg::KeyDown && m.id != msg::Char && m.id != msg::SysChar && m.id != msg::SysKeyDown)
    return false;
  const Window ctl = m.to;
  // Asks the focused control which keys it wants for itself. The dialog itself wants none, so its
  // code is 0.
  const Result code =
      ctl == dlg ? 0 : sendMessage(ctl, msg::GetDialogCode, m.w, reinterpret_cast<LParam>(&m));
  if (code & dlgc::WantAllKeys) return false;
  if (m.id == msg::KeyDown) {
    switch (m.w) {
      case vk::Tab: {
        if (code & dlgc::WantTab) return false;
        // With the focus on the dialog itself there is no starting control, and the search begins
        // at the first or last one.
        focusControl(dlg, nextTabItem(dlg, ctl == dlg ? Window{} : ctl, isKeyDown(vk::Shift)));
        return true;
      }
      case vk::Left:
      case vk::Up:
      case vk::Right:
      case vk::Down: {
        if (code & dlgc::WantArrows) return false;
        const Window next = nextGroupItem(dlg, ctl, m.w == vk::Left || m.w == vk::Up);
        if (next && next != ctl) {
          // Arrows onto a radio button select it as well as move the focus; other controls only
          // get the focus.
          if (sendMessage(next, msg::GetDialogCode, 0, 0) & dlgc::RadioButton)
            pressButton(dlg, next);
          else
            focusControl(dlg, next);
        }
        return true;
      }
      case vk::Return: {
        std::uint16_t idToSend = id::Ok;
        Window target;
        // A focused push button takes Enter before the default button, and Ok is the fallback when
        // neither exists.
        if (ctl != dlg && (code & (dlgc::DefPushButton | dlgc::UndefPushButton))) {
          target = ctl;
          idToSend = idOf(ctl);
        } else if (const std::uint16_t def = defaultButtonId(dlg)) {
          idToSend = def;
          target = dialogItem(dlg, def);
        } else {
          target = dialogItem(dlg, id::Ok);
        }
        // A disabled button must not act through the keyboard; the key is used up with a beep.
        if (target && !isEnabled(target)) {
          messageBeep(0);
          return true;
        }
        // Sent even when no control has this id, so a dialog without an Ok button still hears
        // Enter.
        sendMessage(dlg, msg::Command, idToSend, packWords(target.v, button::Clicked));
        return true;
      }
      case vk::Escape:
        sendMessage(dlg, msg::Command, id::Cancel, packWords(dialogItem(dlg, id::Cancel).v, 0));
        return true;
      default:
        return false;
    }
  }
  if (m.id == msg::SysKeyDown) {
    // Alt+letter: the mnemonic of a control, whether or not the key makes a character.
    const auto key = static_cast<char>(m.w);
    if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
    const Window target = controlForMnemonic(dlg, key);
    // Not taking the key lets it go on to the default procedure, which can open a menu with it.
    if (!target) return false;
    if (upper(className(target)) == "BUTTON")
      pressButton(dlg, target);
    else
      focusControl(dlg, target);
    return true;
  }
  // Characters: the control takes them when it wants them; otherwise mnemonics.
  if (m.id == msg::Char && (code & dlgc::WantChars)) return false;
  // Control characters are no mnemonics. They are swallowed for controls that do not want
  // characters, but pass for the dialog itself.
  if (m.w < 32) return m.id == msg::Char && ctl != dlg && !(code & dlgc::WantChars);
  const char letter = plat::dos::asciiUpper(static_cast<char>(m.w));
  if (const Window target = controlForMnemonic(dlg, letter)) {
    if (upper(className(target)) == "BUTTON")
      pressButton(dlg, target);
    else
      focusControl(dlg, target);
    return true;
  }
  return m.id == msg::Char;  // unknown letters are swallowed on the dialog itself and buttons
}

Window dialogItem(Window dlg, std::uint16_t id) { return childById(dlg, id); }
Result sendDialogItemMessage(Window dlg, std::uint16_t id, MessageId m, WParam wp, LParam lp) {
  const Window c = dialogItem(dlg, id);
  return c ? sendMessage(c, m, wp, lp) : 0;
}
std::string dialogItemText(Window dlg, std::uint16_t id, std::size_t maxBytes) {
  const Window c = dialogItem(dlg, id);
  return c ? windowText(c, maxBytes) : std::string{};
}
std::size_t getDialogItemText(Window dlg, std::uint16_t id, std::span<char> buffer) {
  const Window c = dialogItem(dlg, id);
  if (!c) {
    // Leaves an empty string behind when the control does not exist, so the caller does not read
    // old contents.
    if (!buffer.empty()) buffer[0] = '\0';
    return 0;
  }
  return getWindowText(c, buffer);
}
bool setDialogItemText(Window dlg, std::uint16_t id, std::string_view text) {
  const Window c = dialogItem(dlg, id);
  return c && setWindowText(c, text);
}
// Skips leading spaces and stops at the first other character: " 42 px" gives 42. No digits, as in
// "-5", or a value above 4294967295 gives nullopt.
std::optional<unsigned> dialogItemUnsigned(Window dlg, std::uint16_t id) {
  const std::string t = dialogItemText(dlg, id, 64);
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  unsigned long long v = 0;
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + static_cast<unsigned>(t[i] - '0');
    // Checked after each digit, so the wider v cannot overflow however many digits follow.
    if (v > 0xFFFFFFFFull) return std::nullopt;
    ++i;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<unsigned>(v);
}
std::optional<int> dialogItemInt(Window dlg, std::uint16_t id) {
  const std::string t = dialogItemText(dlg, id, 64);
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  int v = 0;
  // Accepts a minus sign but no plus, and ignores what follows the digits: " -12 px" gives -12.
  // Values outside int give nullopt.
  auto [p, ec] = std::from_chars(t.data() + i, t.data() + t.size(), v);
  if (ec != std::errc{}) return std::nullopt;
  return v;
}
bool setDialogItemInt(Window dlg, std::uint16_t id, int value, bool isSigned) {
  const std::string t =
      isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
  return setDialogItemText(dlg, id, t);
}
bool checkDialogButton(Window dlg, std::uint16_t id, int state) {
  const Window c = dialogItem(dlg, id);
  if (!c) return false;
  sendMessage(c, button::SetCheck, static_cast<WParam>(state), 0);
  return true;
}
int isDialogButtonChecked(Window dlg, std::uint16_t id) {
  return static_cast<int>(sendDialogItemMessage(dlg, id, button::GetCheck, 0, 0));
}
bool checkRadioButton(Window dlg, std::uint16_t first, std::uint16_t last, std::uint16_t on) {
  for (Window c : children(dlg)) {
    const std::uint16_t cid = idOf(c);
    // If the id to check lies outside first to last, the whole range ends up unchecked.
    if (cid >= first && cid <= last) sendMessage(c, button::SetCheck, cid == on ? 1 : 0, 0);
  }
  return true;
}

Window nextTabItem(Window dlg, Window from, bool previous) {
  const std::vector<Window> kids = children(dlg);
  if (kids.empty()) return {};
  const auto n = static_cast<int>(kids.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<std::size_t>(i)] == from) start = i;
  for (int k = 1; k <= n; ++k) {
    // Steps around the list in a circle. With 5 controls and no start, forward begins at (-1 + 1 +
    // 5) % 5 = 0 and backward at (5 - 1 + 10) % 5 = 4; the last step returns to the start itself.
    const int i = previous ? ((start < 0 ? n : start) - k + 2 * n) % n : (start + k + n) % n;
    const Window c = kids[static_cast<std::size_t>(i)];
    if (isTabStop(c)) {
      // Entering a radio group lands on its checked button.
      if (sendMessage(c, msg::GetDialogCode, 0, 0) & dlgc::RadioButton) {
        // Looks from this button on to the next ws::Group for a checked one; if there is none, the
        // button found first gets the focus.
        for (int j = i; j < n; ++j) {
          const Window r = kids[static_cast<std::size_t>(j)];
          if (j != i && (styleOf(r) & ws::Group)) break;
          if ((sendMessage(r, msg::GetDialogCode, 0, 0) & dlgc::RadioButton) &&
              sendMessage(r, button::GetCheck, 0, 0))
            return r;
        }
      }
      return c;
    }
  }
  // No control is a tab stop, so the focus stays where it is.
  return from;
}

Window nextGroupItem(Window dlg, Window from, bool previous) {
  const std::vector<Window> kids = children(dlg);
  auto it = std::find(kids.begin(), kids.end(), from);
  if (it == kids.end()) return from;
  auto first = it;
  while (first != kids.begin() && !(styleOf(*first) & ws::Group)) --first;
  // The group runs from the nearest ws::Group at or before the control up to the next one after
  // it, or to the end of the list.
  auto last = it + 1;
  while (last != kids.end() && !(styleOf(*last) & ws::Group)) ++last;
  const auto n = static_cast<int>(last - first);
  const auto at = static_cast<int>(it - first);
  for (int k = 1; k < n; ++k) {
    // Wraps inside the group: among three controls, going back from index 0 gives (0 - 1 + 3) % 3
    // = 2.
    const int i = previous ? (at - k + n) % n : (at + k) % n;
    const Window c = *(first + i);
    // ws::TabStop is not required here, so arrows also reach controls that Tab passes over.
    if ((styleOf(c) & ws::Visible) && !(styleOf(c) & ws::Disabled) &&
        upper(className(c)) != "STATIC")
      return c;
  }
  return from;
}

std::uint16_t defaultButtonId(Window dlg) {
  DialogData* dd = dialogData(dlg);
  return dd ? dd->defaultId : 0;
}

void setDefaultButton(Window dlg, std::uint16_t id) {
  DialogData* dd = dialogData(dlg);
  if (!dd) return;
  // The old default is demoted before the new one is promoted, so two buttons do not wear the
  // thick border together. Passing the current id again works too: the button is demoted and then
  // promoted back.
  if (const Window old = dialogItem(dlg, dd->defaultId);
      old && (styleOf(old) & bs::TypeMask) == bs::DefPushButton)
    sendMessage(old, button::SetStyle, bs::PushButton, 1);
  // Stored even if no control has this id; Enter then sends it with an empty control handle.
  dd->defaultId = id;
  // Only a plain push button takes the default look; other kinds keep their style.
  if (const Window now = dialogItem(dlg, id);
      now && (styleOf(now) & bs::TypeMask) == bs::PushButton)
    sendMessage(now, button::SetStyle, bs::DefPushButton, 1);
}

}  // namespace plat
