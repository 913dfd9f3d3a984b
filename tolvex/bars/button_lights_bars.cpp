// The button bar with its picture buttons, and the lights bar.
//   button bar block: u16 count | u16 buttons[25]
//   button block:     u16 owner | u16 command | s32 param | u16 picture | u16 enabled | u16 pressed
//   | u16 tracking lights block:     u16 width | u16 height | u16 state[9]
#include <chrono>
#include <cstring>
#include <thread>

#include "bars/bar_resources.h"
#include "bars/layout.h"
#include "platform/dos/clock.h"
#include "tolvex/tolvex.h"

namespace tolvex::bars {
namespace {

// The count word and 25 handle words make up the bar block: 2 + 2 * 25 = 52 bytes. Raising the
// limit means enlarging kBarBlock with it.
constexpr int kMaxButtons = 25;
constexpr std::size_t kBarBlock = 52, kButtonBlock = 16, kLightsBlock = 22;

// Laid directly over the button's data block, so field order and sizes are the block's format.
// Window handles and the picture's bitmap handle are kept as 16-bit values. pressed says how the
// button looks now; tracking says that a press began here and the mouse button has not yet come
// up, so tracking can be 1 while pressed is 0.
struct ButtonData {
  std::uint16_t owner, command;
  std::int32_t param;
  std::uint16_t picture, enabled, pressed, tracking;
};
static_assert(sizeof(ButtonData) == kButtonBlock);

// Null until the Create message has attached the block, so callers test the result before using
// it.
ButtonData* buttonOf(plat::Window w) { return reinterpret_cast<ButtonData*>(blockOf(w)); }

// Puts the picture on the frame in a memory DC and copies the finished image to the window in one
// step, so no half-drawn button shows. It takes its own window DC, which lets press, release and
// REPAINTBUTTONS call it outside a paint message.
void drawButton(plat::Window w) {
  const ButtonData* b = buttonOf(w);
  if (!b) return;
  const BarResources& r = resources();
  const plat::Dc dc = plat::getDc(w);
  const plat::Dc frame = plat::gdi::createCompatibleDc(dc);
  const plat::Dc picture = plat::gdi::createCompatibleDc(dc);
  const plat::Gdi oldFrame =
      plat::gdi::selectObject(frame, b->pressed ? r.framePressed : r.frameUp);
  if (b->picture) {
    const plat::Gdi oldPicture = plat::gdi::selectObject(picture, plat::Gdi{b->picture});
    // A pressed button's picture moves 2 pixels right and down. At the default 60 x 40 the picture
    // area is 54 x 34, so it ends at 57, 37 when up and at 59, 39 when pressed, inside the frame
    // both times.
    const int inset = b->pressed ? 5 : 3;
    plat::gdi::bitBlt(frame, {inset, inset, inset + r.buttonWidth - 6, inset + r.buttonHeight - 6},
                      picture, {0, 0});
    plat::gdi::selectObject(picture, oldPicture);
  }
  plat::gdi::bitBlt(dc, {0, 0, r.buttonWidth, r.buttonHeight}, frame, {0, 0});
  // The bitmaps must be out of the memory DCs before those are deleted, since GDI lets a bitmap be
  // selected into only one DC at a time and the frames are shared by the buttons.
  plat::gdi::selectObject(frame, oldFrame);
  plat::gdi::deleteDc(picture);
  plat::gdi::deleteDc(frame);
  plat::releaseDc(w, dc);
}

// Tells the owner what a menu would tell it when an item is highlighted, so the owner can treat a
// held button like a menu choice. The messages are posted, not sent, so the owner handles them
// after this call has returned. The command itself is left to the button-up handler.
void press(plat::Window w, ButtonData& b) {
  b.pressed = 1;
  drawButton(w);
  plat::postMessage(plat::Window{b.owner}, plat::msg::InitMenu, 0, 0);
  plat::postMessage(plat::Window{b.owner}, plat::msg::MenuSelect, b.command, b.param);
}

// Flags of 0xFFFF with a null menu are the standard Windows sign that a menu has closed, which
// ends the selection that press announced.
void release(plat::Window w, ButtonData& b) {
  b.pressed = 0;
  drawButton(w);
  plat::postMessage(plat::Window{b.owner}, plat::msg::MenuSelect, 0, plat::packWords(0xFFFF, 0));
}

// Reads and writes the button bar block in place. Handle i sits at byte 2 + 2 * i, so handle 3 is
// at byte 8. Nothing here checks the index; callers keep it below kMaxButtons.
struct BarView {
  std::uint8_t* block;
  int count() const { return get16(block); }
  plat::Window button(int i) const { return plat::Window{get16(block + 2 + 2 * i)}; }
  void setButton(int i, plat::Window w) const { put16(block + 2 + 2 * i, w.v); }
  void setCount(int n) const { put16(block, static_cast<unsigned>(n)); }
};

// Places the bar and its buttons for a width of W and returns the height it takes up. Starting at
// -1 with a width of W + 2 pushes the side and top borders just outside the area, and that is why
// the result is one less than the window's height.
plat::Result layoutBar(plat::Window bar, int W) {
  std::uint8_t* block = blockOf(bar);
  if (!block) return 0;
  const BarView v{block};
  const BarResources& r = resources();
  const ButtonLayout layout = layoutButtons(W, v.count(), r.buttonWidth, r.buttonHeight);
  plat::moveWindow(bar, -1, -1, W + 2, layout.height, true);
  for (int i = 0; i < v.count(); ++i)
    plat::moveWindow(v.button(i), layout.buttons[i].x, layout.buttons[i].y, r.buttonWidth,
                     r.buttonHeight, true);
  return layout.height - 1;
}

// Accepts positions 0 to count, where count means after the last button. The new window has no
// size until the next BAR_LAYOUT places it.
plat::Result insertButton(plat::Window bar, int position, const ButtonDesc* desc) {
  std::uint8_t* block = blockOf(bar);
  if (!block || !desc) return 0;
  const BarView v{block};
  const int count = v.count();
  if (count >= kMaxButtons || position < 0 || position > count)
    return 0;  // no room, or no such place
  plat::CreateParams request;
  request.cls = TOLVEX_CLASS_BUTTON;
  request.style =
      plat::ws::Child | plat::ws::Visible | plat::ws::ClipSiblings | plat::ws::ClipChildren;
  request.x = request.y = request.width = request.height = 0;
  request.parent = bar;
  request.module = resources().module;
  // Creating the window comes before any change to the block, so a failure leaves the bar as it
  // was.
  const plat::Window button = plat::createWindow(request);
  if (!button) return 0;
  // Runs from the top down so that no handle is overwritten before it is copied. With 3 buttons
  // and position 1, slot 2 goes to 3, then slot 1 to 2, and slot 1 is free for the new one.
  for (int i = count; i > position; --i) v.setButton(i, v.button(i - 1));
  v.setButton(position, button);
  v.setCount(count + 1);
  // The button attached its own block while createWindow ran its Create message, so BB_SET has
  // somewhere to store the description.
  plat::sendMessage(button, BB_SET, 0, reinterpret_cast<plat::LParam>(desc));
  return 0;
}

// Removes one button and closes the gap. The others keep their places on screen until the next
// BAR_LAYOUT.
plat::Result deleteButton(plat::Window bar, int position) {
  std::uint8_t* block = blockOf(bar);
  if (!block) return 0;
  const BarView v{block};
  const int count = v.count();
  if (position < 0 || position >= count) return 0;
  const plat::Window gone = v.button(position);
  v.setCount(count - 1);
  plat::destroyWindow(gone);
  for (int i = position; i < count - 1; ++i) v.setButton(i, v.button(i + 1));
  // Clears the slot that the shift left as a duplicate of the last handle; findCommand reads the
  // slot just past the count.
  v.setButton(count - 1, {});
  return 0;
}

// Asks each button in turn whether it carries the command; the first match wins. The answer packs
// the button's handle with its index, and an index word of 0xFFFF means not found.
plat::Result findCommand(plat::Window bar, plat::WParam command) {
  std::uint8_t* block = blockOf(bar);
  if (!block) return plat::packWords(0, 0xFFFF);
  const BarView v{block};
  for (int i = 0; i < v.count(); ++i)
    if (plat::sendMessage(v.button(i), BB_FIND, command, 0))
      return plat::packWords(v.button(i).v, static_cast<std::uint16_t>(i));
  // With 25 buttons, slot 25 would start at byte 52, just past the block, so a full bar must not
  // read it.
  const std::uint16_t after = v.count() < kMaxButtons ? v.button(v.count()).v : 0;
  return plat::packWords(after, 0xFFFF);
}

// Shows a button being pressed without running its command, by sending it the mouse messages
// itself. A disabled button ignores them, though the wait still happens. The calling thread is
// blocked meanwhile.
void flash(plat::Window bar, int position) {
  std::uint8_t* block = blockOf(bar);
  if (!block || position < 0 || position >= BarView{block}.count()) return;
  const plat::Window b = BarView{block}.button(position);
  plat::sendMessage(b, plat::msg::LButtonDown, plat::mk::LButton, plat::packPoint(1, 1));
  plat::sendMessage(b, plat::msg::MouseMove, plat::mk::LButton, plat::packPoint(1, 1));
  const std::uint32_t start = plat::dos::tickCount();
  // Ends after 200 ticks or 1000 sleeps, whichever comes first, so a clock that stands still
  // cannot hang the caller.
  for (int i = 0; i < 1000 && plat::dos::tickCount() - start < 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Moving outside the button releases it first, so the button up that follows finds it unpressed:
  // it ends the tracking and the capture but posts no Command.
  plat::sendMessage(b, plat::msg::MouseMove, 0, plat::packPoint(-1, -1));
  plat::sendMessage(b, plat::msg::LButtonUp, 0, plat::packPoint(-1, -1));
}

// ---- lights
void drawLight(plat::Window w, plat::Dc dc, int index) {
  // The index is 0 to 8 here, while SETLIGHTS numbers the lights from 1.
  const std::uint8_t* block = blockOf(w);
  if (!block || index < 0 || index > 8) return;
  const BarResources& r = resources();
  const int height = get16(block + 2);
  const bool lit = get16(block + 4 + 2 * index) != 0;
  const plat::Dc memory = plat::gdi::createCompatibleDc(dc);
  const plat::Gdi old = plat::gdi::selectObject(memory, lit ? r.lightOn : r.lightOff);
  const int x = lightLeft(index, r.sysCharWidth, r.lightWidth);
  // Centres the light in the height stored at creation: a bar 23 high and a light 17 high give y =
  // 3.
  const int y = (height - r.lightHeight) / 2;
  plat::gdi::bitBlt(dc, {x, y, x + r.lightWidth, y + r.lightHeight}, memory, {0, 0});
  plat::gdi::selectObject(memory, old);
  plat::gdi::deleteDc(memory);
  plat::gdi::setBackColor(dc, {0, 0, 0});
  plat::gdi::setTextColor(dc, kBarGrey);
  // The labels are string resources 1 to 9, one above the light's index.
  const std::string label =
      plat::loadString(r.module, static_cast<std::uint16_t>(index + 1)).value_or("");
  plat::gdi::textOut(dc, lightLabelLeft(index, r.sysCharWidth, r.lightWidth),
                     (height - r.sysFontHeight) / 2, label);
}

}  // namespace
}  // namespace tolvex::bars

using namespace tolvex::bars;

extern "C" TXHWND CREATEBUTTONBAR(TXHWND parent) {
  return createBarWindow(plat::Window{parent}, TOLVEX_CLASS_BUTTONBAR,
                         plat::ws::Child | plat::ws::Visible | plat::ws::ClipSiblings |
                             plat::ws::ClipChildren | plat::ws::Border)
      .v;
}

extern "C" TXHWND CREATELIGHTSBAR(TXHWND parent) {
  return createBarWindow(
             plat::Window{parent}, TOLVEX_CLASS_LIGHTS,
             plat::ws::Child | plat::ws::Visible | plat::ws::ClipSiblings | plat::ws::Border)
      .v;
}

// The bar does no mouse handling of its own; it keeps the list of buttons and passes descriptions
// on to them.
extern "C" TXLRESULT BUTTONBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  const plat::Window w{window};
  // The mask leaves 0 to 65535, so a position of -1 arrives as 65535 and fails the upper range
  // checks.
  const int index = static_cast<int>(wp & 0xFFFF);
  switch (message) {
    case plat::msg::Create:
      ensureMetrics(w);
      return attachBlock(w, kBarBlock) ? 0 : -1;
    case plat::msg::Destroy:
      // The handles live in the block, so the buttons have to be destroyed before it is freed.
      if (std::uint8_t* block = blockOf(w)) {
        const BarView v{block};
        for (int i = 0; i < v.count(); ++i) plat::destroyWindow(v.button(i));
      }
      freeBlock(w);
      return 0;
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      const plat::Rect c = plat::clientRect(w);
      // White above and shadow below make the bar look raised. The DC's first pen is kept and put
      // back before painting ends.
      const plat::Gdi old = plat::gdi::selectObject(paint.dc, plat::gdi::stockPen(kWhite));
      upperLeft(paint.dc, c.left, c.top, c.right - 1, c.bottom - 1);
      plat::gdi::selectObject(paint.dc, resources().shadowPen);
      lowerRight(paint.dc, c.left, c.top, c.right - 1, c.bottom - 1);
      plat::gdi::selectObject(paint.dc, old);
      plat::endPaint(w, paint);
      return 0;
    }
    case BAR_LAYOUT:
      // A wParam of 1 leaves the bar where it is and reports that it takes up no height.
      return wp == 1 ? 0 : layoutBar(w, plat::loWord(lp));
    case BAR_ADD:
      return insertButton(w, index, reinterpret_cast<const ButtonDesc*>(lp));
    case BB_DELETE:
      return deleteButton(w, index);
    case BB_FIND:
      return findCommand(w, static_cast<plat::WParam>(wp));
    case BB_SET:
      if (std::uint8_t* block = blockOf(w); block && index < BarView{block}.count())
        plat::sendMessage(BarView{block}.button(index), BB_SET, 0, lp);
      return 0;
    case BB_FLASH:
      flash(w, index);
      return 0;
    default:
      return plat::defWindowProc(w, message, static_cast<plat::WParam>(wp), lp);
  }
}

// A press is tracked with the mouse captured. Down presses the button, moving out and back in
// releases and presses it again, and up posts Command if it is still pressed, which is how a user
// can back out by sliding off.
extern "C" TXLRESULT BUTTONWNDPROC(TXHWND window, uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  const plat::Window w{window};
  ButtonData* b = message == plat::msg::Create ? nullptr : buttonOf(w);
  switch (message) {
    case plat::msg::Create:
      return attachBlock(w, kButtonBlock) ? 0 : -1;
    case plat::msg::Destroy:
      // The button owns its picture from the moment BB_SET stores it, and deletes it here. The
      // caller must not delete it or give the same bitmap to two buttons.
      if (b && b->picture) plat::gdi::deleteObject(plat::Gdi{b->picture});
      freeBlock(w);
      return 0;
    case plat::msg::Paint: {
      // The empty begin and end pair marks the window as painted; without it Windows would keep
      // sending Paint. drawButton then draws the whole button through its own DC.
      const plat::PaintScope paint = plat::beginPaint(w);
      plat::endPaint(w, paint);
      drawButton(w);
      return 0;
    }
    case plat::msg::LButtonDown:
      if (b && b->enabled) {
        press(w, *b);
        b->tracking = 1;
        // Capture keeps mouse messages coming once the pointer has left the button, so the release
        // outside is seen.
        plat::setCapture(w);
      }
      return 0;
    case plat::msg::MouseMove:
      if (b && b->tracking) {
        // The coordinates are read as signed because captured moves can lie left of or above the
        // window. Acting only when the pointer crosses the edge avoids a redraw and fresh messages
        // on every move.
        const bool inside = plat::clientRect(w).contains({plat::loSigned(lp), plat::hiSigned(lp)});
        if (inside && !b->pressed)
          press(w, *b);
        else if (!inside && b->pressed)
          release(w, *b);
      }
      return 0;
    case plat::msg::LButtonUp:
      if (b && b->tracking) {
        if (b->pressed) {
          // The closing MenuSelect is posted ahead of Command, so the owner sees the selection end
          // before it acts on the choice.
          release(w, *b);
          plat::postMessage(plat::Window{b->owner}, plat::msg::Command, b->command, b->param);
        }
        b->tracking = 0;
        plat::releaseCapture();
      }
      return 0;
    case BB_FIND:
      return b && static_cast<std::uint16_t>(wp) == b->command ? 1 : 0;
    // Replaces the whole description and returns the button to the unpressed state. It does not
    // redraw; the change shows at the next paint or REPAINTBUTTONS.
    case BB_SET:
      if (b && lp) {
        const auto* desc = reinterpret_cast<const ButtonDesc*>(lp);
        // A description that names the picture already held (to change the
        // command or the enabled flag) must not delete it from under itself.
        if (b->picture && b->picture != desc->picture)
          plat::gdi::deleteObject(plat::Gdi{b->picture});
        // Tracking ends here, so the capture a press took must end with it:
        // the button up that would have released it is no longer tracked.
        if (b->tracking && plat::capture() == w) plat::releaseCapture();
        *b = ButtonData{desc->owner,
                        desc->command,
                        desc->param,
                        desc->picture,
                        static_cast<std::uint16_t>(desc->enabled),
                        0,
                        0};
      }
      return 0;
    default:
      return plat::defWindowProc(w, message, static_cast<plat::WParam>(wp), lp);
  }
}

// Draws the buttons at once, without waiting for paint messages, and returns how many there are,
// or 0 for a window with no block.
extern "C" int16_t REPAINTBUTTONS(TXHWND bar) {
  std::uint8_t* block = blockOf(plat::Window{bar});
  if (!block) return 0;
  const BarView v{block};
  for (int i = 0; i < v.count(); ++i) drawButton(v.button(i));
  return static_cast<int16_t>(v.count());
}

// Stores the state first, because drawLight reads it from the block. Light 3 is index 2, kept at
// byte 8. Any nonzero state counts as lit, and the result is 1 in each case.
extern "C" int16_t SETLIGHTS(TXHWND bar, int16_t light, int16_t state) {
  const plat::Window w{bar};
  std::uint8_t* block = blockOf(w);
  if (!block || light < 1 || light > 9) return 1;  // no such light
  put16(block + 4 + 2 * (light - 1), state ? 1u : 0u);
  const plat::Dc dc = plat::getDc(w);
  drawLight(w, dc, light - 1);
  plat::releaseDc(w, dc);
  return 1;
}

extern "C" TXLRESULT LIGHTSBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  const plat::Window w{window};
  const BarResources& r = resources();
  switch (message) {
    case plat::msg::Create: {
      ensureMetrics(w);
      if (!attachBlock(w, kLightsBlock)) return -1;
      // Leaves at least 3 pixels above and below the light, or matches the menu bar if that is
      // taller. The height is fixed here; BAR_LAYOUT later changes just the width.
      const int height =
          std::max(r.lightHeight + 6, plat::gdi::systemMetric(plat::gdi::Metric::MenuBarHeight));
      put16(blockOf(w) + 2, static_cast<unsigned>(height));
      return 0;
    }
    case plat::msg::Destroy:
      freeBlock(w);
      return 0;
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      if (const std::uint8_t* block = blockOf(w)) {
        const int width = get16(block), height = get16(block + 2);
        const plat::Gdi old = plat::gdi::selectObject(paint.dc, plat::gdi::stockPen(kWhite));
        upperLeft(paint.dc, 0, 0, width, height - 2);
        plat::gdi::selectObject(paint.dc, r.shadowPen);
        lowerRight(paint.dc, 0, 0, width - 1, height - 3);
        plat::gdi::selectObject(paint.dc, old);
        for (int i = 0; i < 9; ++i) drawLight(w, paint.dc, i);
      }
      plat::endPaint(w, paint);
      return 0;
    }
    // The high word is the bar's top edge, read as signed so that -1 works. Unlike the button bar,
    // this one does not look at wParam.
    case BAR_LAYOUT: {
      std::uint8_t* block = blockOf(w);
      if (!block) return 0;
      const int width = plat::loWord(lp);
      put16(block, static_cast<unsigned>(width));
      const int height = get16(block + 2);
      plat::moveWindow(w, -1, plat::hiSigned(lp), width + 2, height, true);
      return height;
    }
    case LTB_SETLIGHT:
      SETLIGHTS(window, static_cast<int16_t>(wp & 0xFFFF), static_cast<int16_t>(plat::loWord(lp)));
      return 0;
    default:
      return plat::defWindowProc(w, message, static_cast<plat::WParam>(wp), lp);
  }
}
