// The BUTTON control: push, default push, check box, radio button and group box. Check
// marks of plain check boxes and radio buttons change only when the program sets them.
#include <algorithm>

#include "control_common.h"
#include "platform/win/controls.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {

// Implements the BUTTON window class: messages change a small state record kept with the window,
// and painting reads that record back. Mouse and space bar go through setPushed for the pressed
// look, and a completed press ends in click, which updates automatic marks and then tells the
// parent. Painting gathers a ButtonLook once and hands it to the drawing function for the style.
// The record exists only after msg::Create, so the handlers test for it before use.
struct ButtonData : ControlData {
  int check = 0;
  bool pushed = false;    // the pressed look
  bool tracking = false;  // mouse held since a press inside
  bool spaceDown = false;
};

// Reads the type from the style at each call, because button::SetStyle can change it while the
// window lives.
std::uint32_t kindOf(Window w) { return styleOf(w) & bs::TypeMask; }
bool isPush(std::uint32_t k) {
  return k == bs::PushButton || k == bs::DefPushButton || k == bs::UserButton || k == bs::OwnerDraw;
}
bool isCheck(std::uint32_t k) {
  return k == bs::CheckBox || k == bs::AutoCheckBox || k == bs::ThreeState || k == bs::Auto3State;
}
bool isRadio(std::uint32_t k) { return k == bs::RadioButton || k == bs::AutoRadioButton; }

// Redraws only on a real change, so repeated mouse moves cost nothing. No erase is asked for,
// since the drawing functions fill the whole control themselves.
void setPushed(Window w, bool pushed) {
  auto* b = controlData<ButtonData>(w);
  if (!b || b->pushed == pushed) return;
  b->pushed = pushed;
  invalidateRect(w, std::nullopt, false);
}

// What a completed click does: automatic styles change their own mark, then the parent
// hears BN_CLICKED.
void click(Window w) {
  auto* b = controlData<ButtonData>(w);
  if (!b) return;
  const std::uint32_t k = kindOf(w);
  if (k == bs::AutoCheckBox) {
    // The mark is changed by message, so the SetCheck handler does the clamping and the redraw.
    sendMessage(w, button::SetCheck, b->check ? 0 : 1, 0);
  } else if (k == bs::Auto3State) {
    // Steps through the three states in a circle: 0 to 1, 1 to 2, 2 back to 0.
    sendMessage(w, button::SetCheck, static_cast<WParam>((b->check + 1) % 3), 0);
  } else if (k == bs::AutoRadioButton) {
    // Uncheck the other automatic radio buttons of the group.
    const Window parent = parentOf(w);
    const std::vector<Window> sibs = children(parent);
    auto self = std::find(sibs.begin(), sibs.end(), w);
    // Walks back to the nearest sibling with ws::Group, or to the first one. With A(Group) B C
    // D(Group) and a click on C, start stops at A, the loop clears A and B, and D ends it.
    auto start = self;
    while (start != sibs.begin() && !(styleOf(*start) & ws::Group)) --start;
    for (auto it = start; it != sibs.end(); ++it) {
      if (it != start && (styleOf(*it) & ws::Group)) break;
      if (*it != w && (styleOf(*it) & bs::TypeMask) == bs::AutoRadioButton)
        sendMessage(*it, button::SetCheck, 0, 0);
    }
    // Set last, after the others are cleared, so two buttons of the group are not marked at once.
    sendMessage(w, button::SetCheck, 1, 0);
  }
  // Sent after the mark has changed, so a parent that asks for the check state in its handler gets
  // the new one.
  notifyParent(w, button::Clicked);
}

// What every kind draws with: the window's text, its state and metrics.
struct ButtonLook {
  Window w;
  Dc dc;
  Rect r;
  // Text and state are references into the window's own data, so a ButtonLook must not outlive the
  // paint call that built it.
  const std::string& text;
  const ButtonData& b;
  bool enabled, focused;
  Gdi background;
  gdi::TextMetrics tm;
};

// A push button: a black outline (two pixels for the default one) with cut corners, a
// raised bevel or the flat pushed look, the centred label and the focus frame around it.
void drawPushFrame(const ButtonLook& k, int border) {
  const Rect& r = k.r;
  gdi::fillRect(k.dc, r, gdi::stockBrush(colour::Face));
  // Each pass draws a one-pixel frame one pixel further in, so a border of 2 gives two nested
  // frames.
  for (int i = 0; i < border; ++i)
    gdi::frameRect(k.dc, Rect{r.left + i, r.top + i, r.right - i, r.bottom - i},
                   gdi::stockBrush(colour::Black));
  // The outline's corners are cut, which rounds the button a little.
  for (const Point corner : {Point{r.left, r.top}, Point{r.right - 1, r.top},
                             Point{r.left, r.bottom - 1}, Point{r.right - 1, r.bottom - 1}})
    gdi::fillRect(k.dc, Rect{corner.x, corner.y, corner.x + 1, corner.y + 1}, k.background);
  const Rect inner{r.left + border, r.top + border, r.right - border, r.bottom - border};
  if (k.b.pushed) {
    gdi::frameRect(k.dc, inner, gdi::stockBrush(colour::Shadow));
  } else {
    drawBevel(k.dc, inner, true);
    // A second bevel one pixel inside the first makes the raised edge two pixels thick.
    drawBevel(k.dc, Rect{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1}, true);
  }
  // The label moves one pixel right and down while pressed, in step with the flat frame.
  const int shift = k.b.pushed ? 1 : 0;
  gdi::drawText(k.dc, k.text,
                Rect{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift},
                gdi::DtCenter | gdi::DtVCenter | gdi::DtSingleLine);
  if (!k.focused) return;
  const int tw = gdi::textWidth(k.dc, withoutPrefix(k.text));
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // The frame hugs the text but stays two pixels inside the bevel area. For a button 100 wide from
  // 0 with border 1 and text 40 wide, it runs from max(3, 28) = 28 to min(97, 73) = 73.
  drawFocusRect(k.dc, Rect{std::max(inner.left + 2, cx - tw / 2 - 2),
                           std::max(inner.top + 2, cy - k.tm.height / 2 - 1),
                           std::min(inner.right - 2, cx + tw / 2 + 3),
                           std::min(inner.bottom - 2, cy + k.tm.height / 2 + 1)});
}

void drawPushButton(const ButtonLook& k) { drawPushFrame(k, 1); }
void drawDefaultPushButton(const ButtonLook& k) { drawPushFrame(k, 2); }

// A group box: a frame from half the text height down, broken by its title.
void drawGroupBox(const ButtonLook& k) {
  const Rect& r = k.r;
  gdi::fillRect(k.dc, r, k.background);
  // The top line runs through the middle of the title: with a text height of 16 it lies 8 pixels
  // down.
  const int y = k.tm.height / 2;
  gdi::frameRect(k.dc, Rect{r.left, r.top + y, r.right, r.bottom},
                 gdi::stockBrush(colour::Black));  // the window-frame colour
  const int tw = gdi::textWidth(k.dc, withoutPrefix(k.text));
  if (tw <= 0) return;
  // Clears a gap in the line two pixels wider than the title on both sides, as the text starts at
  // 8 and ends at 8 + tw.
  gdi::fillRect(k.dc, Rect{r.left + 6, r.top, r.left + 10 + tw, r.top + k.tm.height}, k.background);
  gdi::drawText(k.dc, k.text, Rect{r.left + 8, r.top, r.right, r.top + k.tm.height},
                gdi::DtSingleLine);
}

// The square or round mark of check boxes and radio buttons, left and centred.
Rect markRect(const ButtonLook& k) {
  // The mark follows the control's height between 8 and 13 pixels: height 20 gives 13 with top 3,
  // height 12 gives 10 with top 1.
  const int box = std::min(13, std::max(8, k.r.height() - 2));
  const int top = (k.r.height() - box) / 2;
  return Rect{k.r.left, top, k.r.left + box, top + box};
}

// The label right of the mark, with the focus frame around its text.
void drawMarkLabel(const ButtonLook& k, const Rect& mark) {
  const Rect textRect{k.r.left + mark.width() + 4, k.r.top, k.r.right, k.r.bottom};
  gdi::drawText(k.dc, k.text, textRect, gdi::DtVCenter | gdi::DtSingleLine);
  if (!k.focused) return;
  const int tw = gdi::textWidth(k.dc, withoutPrefix(k.text));
  const int ty = (k.r.height() - k.tm.height) / 2;
  drawFocusRect(k.dc, Rect{textRect.left - 1, ty - 1, std::min(k.r.right, textRect.left + tw + 2),
                           ty + k.tm.height + 1});
}

// A check box: a white square (grey while pressed) with a cross when checked; the third
// state of a three-state box greys the inside over the cross.
void drawCheckBox(const ButtonLook& k) {
  gdi::fillRect(k.dc, k.r, k.background);
  const Rect box = markRect(k);
  const int size = box.width();
  gdi::fillRect(k.dc, box, gdi::stockBrush(k.b.pushed ? colour::Face : colour::Window));
  gdi::frameRect(k.dc, box, gdi::stockBrush(colour::Black));
  const Gdi ink = gdi::stockBrush(k.enabled ? colour::Black : colour::GrayText);
  if (k.b.check) {
    // Draws both diagonals a pixel at a time. In a box of 13, i runs from 2 to 10 while the second
    // stroke runs from column 10 back to 2, and they meet at 6.
    for (int i = 2; i < size - 2; ++i) {
      gdi::fillRect(k.dc, Rect{box.left + i, box.top + i, box.left + i + 1, box.top + i + 1}, ink);
      gdi::fillRect(k.dc, Rect{box.right - 1 - i, box.top + i, box.right - i, box.top + i + 1},
                    ink);
    }
    // This fill covers the same area as the cross, so state 2 shows as a grey square.
    if (k.b.check == 2)
      gdi::fillRect(k.dc, Rect{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2},
                    gdi::stockBrush(colour::Shadow));
  }
  drawMarkLabel(k, box);
}

// A radio button: rows of a circle, outlined in black, with a dot when checked.
void drawRadioButton(const ButtonLook& k) {
  gdi::fillRect(k.dc, k.r, k.background);
  const Rect box = markRect(k);
  const int size = box.width();
  // Doubling keeps the centre a whole number for even sizes too: a box of 10 at 0 has its centre
  // at 4.5, stored as 9.
  const int cx2 = box.left * 2 + size - 1, cy2 = box.top * 2 + size - 1;  // doubled centre
  // Squared diameters, comparable with the doubled distances. Size 13 gives 169, 121 and 49: the
  // corner pixel has 288 and is skipped, the middle of the left edge has 144 and becomes outline.
  const int outer = size * size, inner = (size - 2) * (size - 2), dot = (size - 6) * (size - 6);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const int dx = 2 * x - cx2, dy = 2 * y - cy2, d2 = dx * dx + dy * dy;
      if (d2 > outer) continue;
      const Rgb c = d2 > inner                 ? colour::Black
                    : (k.b.check && d2 <= dot) ? (k.enabled ? colour::Black : colour::GrayText)
                                               : (k.b.pushed ? colour::Face : colour::Window);
      gdi::fillRect(k.dc, Rect{x, y, x + 1, y + 1}, gdi::stockBrush(c));
    }
  drawMarkLabel(k, box);
}

void paintButton(Window w, Dc dc) {
  WindowData* d = win(w);
  auto* b = controlData<ButtonData>(w);
  if (!d || !b) return;
  const bool enabled = isEnabled(w);
  // The font must be selected before the text metrics and widths are measured below.
  gdi::selectObject(dc, defaultFontFor(w));
  gdi::setBackMode(dc, gdi::BkMode::Transparent);
  gdi::setTextColor(dc, enabled ? colour::Black : colour::GrayText);
  const Gdi bg = backgroundBrush(w, dc, ctlcolor::Button);  // may change the text colour
  const ButtonLook look{
      w, dc, clientRect(w), d->text, *b, enabled, focus() == w, bg, gdi::textMetrics(dc)};
  const std::uint32_t k = kindOf(w);
  // Tested before isPush, which accepts the default push button as well and would give it the thin
  // border.
  if (k == bs::DefPushButton)
    drawDefaultPushButton(look);
  else if (isPush(k))
    drawPushButton(look);
  else if (k == bs::GroupBox)
    drawGroupBox(look);
  else if (isRadio(k))
    drawRadioButton(look);
  else
    drawCheckBox(look);
}

Result buttonProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  auto* b = controlData<ButtonData>(w);
  const std::uint32_t k = kindOf(w);
  switch (m) {
    case msg::Create:
      // The window data owns the record through its control pointer.
      d->control = std::make_unique<ButtonData>();
      return 0;
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      paintButton(w, ps.dc);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground:
      // Reports the background as done, because painting fills the whole client area; erasing
      // first would only flicker.
      return 1;
    case msg::SetText:
      defWindowProc(w, m, wp, lp);
      invalidateRect(w, std::nullopt, true);
      return 1;
    case msg::Enable:
      invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::HitTest:
      // A group box lets the mouse through, so it does not block the controls it surrounds.
      return k == bs::GroupBox ? hit::Transparent : hit::Client;
    case msg::SetFocus:
    case msg::KillFocus:
      // Losing the focus cancels a press without a click. The flags are cleared before the capture
      // is released, so a later button or key release finds nothing to complete.
      if (m == msg::KillFocus && b && b->pushed) {
        b->tracking = false;
        b->spaceDown = false;
        setPushed(w, false);
        if (capture() == w) releaseCapture();
      }
      invalidateRect(w, std::nullopt, false);
      return 0;
    case msg::LButtonDoubleClick:
      // These kinds report a double click to the parent. For the others the second press counts as
      // an ordinary one, so fast clicking on a check box toggles it each time.
      if (isRadio(k) || k == bs::UserButton || k == bs::OwnerDraw) {
        notifyParent(w, button::DoubleClicked);
        return 0;
      }
      [[fallthrough]];
    case msg::LButtonDown:
      if (!b || k == bs::GroupBox) return 0;
      setFocus(w);
      // Moving the focus runs other windows' handlers, which may destroy this button; its record
      // must not be touched then.
      if (!isWindow(w)) return 0;
      // With the capture, moves and the release arrive here even when the mouse has left the
      // button.
      setCapture(w);
      b->tracking = true;
      setPushed(w, true);
      return 0;
    case msg::MouseMove:
      // Dragging out raises the button and dragging back presses it again. The coordinates are
      // signed because a captured mouse can be left of or above the client area.
      if (b && b->tracking) setPushed(w, clientRect(w).contains(Point{loSigned(lp), hiSigned(lp)}));
      return 0;
    case msg::LButtonUp:
      if (b && b->tracking) {
        b->tracking = false;
        releaseCapture();
        const bool inside = clientRect(w).contains(Point{loSigned(lp), hiSigned(lp)});
        setPushed(w, false);
        // The click comes last, after all state is reset, because the parent's handler may destroy
        // the window.
        if (inside) click(w);
      }
      return 0;
    case msg::KeyDown:
      // The flag ignores the key repeats of a held space bar, and KeyUp clicks only if the press
      // began here.
      if (wp == vk::Space && b && !b->spaceDown) {
        b->spaceDown = true;
        setPushed(w, true);
      }
      return 0;
    case msg::KeyUp:
      if (wp == vk::Space && b && b->spaceDown) {
        b->spaceDown = false;
        setPushed(w, false);
        click(w);
      }
      return 0;
    case msg::Char:
      return 0;
    case msg::GetDialogCode:
      if (k == bs::DefPushButton) return dlgc::DefPushButton | dlgc::Button;
      if (isPush(k)) return dlgc::UndefPushButton | dlgc::Button;
      if (isRadio(k)) return dlgc::RadioButton | dlgc::Button;
      if (k == bs::GroupBox) return dlgc::Static;
      return dlgc::Button;
    case button::GetCheck:
      return b ? b->check : 0;
    case button::SetCheck:
      if (b && (isCheck(k) || isRadio(k))) {
        // Only three-state kinds accept 2; a value of 5 sent to a plain check box becomes 1.
        const int next = std::clamp(static_cast<int>(wp), 0,
                                    (k == bs::ThreeState || k == bs::Auto3State) ? 2 : 1);
        if (next != b->check) {
          b->check = next;
          invalidateRect(w, std::nullopt, false);
        }
      }
      return 0;
    case button::GetState:
      // The mark sits in the low two bits, 4 means pressed and 8 focused: a checked, pressed
      // button with the focus returns 1 + 4 + 8 = 13.
      return b ? (b->check | (b->pushed ? 4 : 0) | (focus() == w ? 8 : 0)) : 0;
    case button::SetState:
      // Changes the look only; no tracking starts and no click follows.
      setPushed(w, wp != 0);
      return 0;
    case button::SetStyle:
      // Replaces only the type bits, so flags such as visibility and grouping stay as they are.
      d->style = (d->style & ~bs::TypeMask) | (static_cast<std::uint32_t>(wp) & bs::TypeMask);
      if (lp) invalidateRect(w, std::nullopt, true);
      return 0;
    case button::Click:
      click(w);
      return 0;
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void registerButton() {
  // The class needs cs::DoubleClicks for the double-click message handled in buttonProc to arrive.
  registerClass(WindowClass{.name = "BUTTON", .style = cs::DoubleClicks, .proc = buttonProc});
}

}  // namespace plat::detail

namespace plat::controls {
int buttonCheck(Window button) {
  return static_cast<int>(sendMessage(button, plat::button::GetCheck, 0, 0));
}
bool buttonPushed(Window button) {
  // Bit 4 is the pressed flag that the GetState handler puts in.
  return (sendMessage(button, plat::button::GetState, 0, 0) & 4) != 0;
}
bool isDefaultButton(Window button) {
  // The class is checked first, because the same style bits mean other things in other classes.
  return className(button) == "BUTTON" && (styleOf(button) & bs::TypeMask) == bs::DefPushButton;
}
}  // namespace plat::controls
