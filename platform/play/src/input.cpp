/*
 * Turns simulated keys, typed text and mouse actions into input events and injects them into the
 * host. Keyboard calls end in sendKey, which addresses the surface that has the focus; mouse calls
 * end in mouse, which addresses the surface of the given window's top level. Mouse positions come
 * in as client coordinates of that window and are converted to surface coordinates just before
 * injection.
 */
#include "platform/play/input.h"

#include "platform/dos/ascii.h"
#include "platform/win/backend.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::play {

namespace {
using Kind = backend::InputEvent::Kind;

std::uint32_t focusSurface() {
  Window w = focus() ? focus() : activeWindow();
  return w ? host::surfaceOf(topLevelOf(w)) : 0;
}

// The character a key makes, as a US keyboard layout would.
std::uint8_t charOf(std::uint16_t vk, Modifiers m) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl is tested before Shift, so Ctrl+S and Ctrl+Shift+S both give 83 - 65 + 1 = 19.
    if (m.ctrl) return static_cast<std::uint8_t>(vk - 'A' + 1);
    return static_cast<std::uint8_t>(m.shift ? vk : vk + 32);
  }
  // Ctrl with any other key makes no character, so sendKey sends the key event alone.
  if (m.ctrl) return 0;
  if (vk >= '0' && vk <= '9')
    return static_cast<std::uint8_t>(m.shift ? ")!@#$%^&*("[vk - '0'] : vk);
  switch (vk) {
    case vk::Space:
      return ' ';
    case vk::Return:
      return '\r';
    case vk::Back:
      return 8;
    case vk::Tab:
      return '\t';
    case vk::Escape:
      return 27;
    default:
      return 0;
  }
}

void sendKey(Kind kind, std::uint16_t vk, Modifiers m, std::uint8_t byte) {
  backend::InputEvent e;
  e.kind = kind;
  e.surface = focusSurface();
  e.vk = vk;
  e.shift = m.shift;
  e.ctrl = m.ctrl;
  e.alt = m.alt;
  host::injectInput(e);
  // The Char event reuses the same record, so it carries the surface and modifiers of its KeyDown;
  // byte 0 means the key types nothing.
  if (kind == Kind::KeyDown && byte) {
    e.kind = Kind::Char;
    e.byte = byte;
    host::injectInput(e);
  }
}

// A key that is a typed byte: (vk, shift) for ASCII, or none.
std::pair<std::uint16_t, bool> keyFor(unsigned char c) {
  if (plat::dos::asciiIsLower(c))
    return {static_cast<std::uint16_t>(plat::dos::asciiUpper(c)), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c >= '0' && c <= '9') return {c, false};
  if (c == ' ') return {vk::Space, false};
  if (c == '\r' || c == '\n') return {vk::Return, false};
  if (c == '\t') return {vk::Tab, false};
  // A byte with no key here, such as '.', goes out with vk 0, and typeText still delivers it as a
  // Char.
  return {0, false};
}

void mouse(Kind kind, Window w, Point client, int button, Modifiers m) {
  backend::InputEvent e;
  e.kind = kind;
  e.surface = host::surfaceOf(topLevelOf(w));
  e.pos = host::toSurface(w, client);
  e.button = button;
  e.shift = m.shift;
  e.ctrl = m.ctrl;
  e.alt = m.alt;
  // Held buttons are reported only on a press; moves and releases carry both flags as false.
  e.leftDown = kind == Kind::ButtonDown && button == 0;
  e.rightDown = kind == Kind::ButtonDown && button == 1;
  host::injectInput(e);
}
}  // namespace

void keyDown(std::uint16_t vk, Modifiers m) { sendKey(Kind::KeyDown, vk, m, charOf(vk, m)); }
void keyUp(std::uint16_t vk, Modifiers m) { sendKey(Kind::KeyUp, vk, m, 0); }
void pressKey(std::uint16_t vk, Modifiers m) {
  keyDown(vk, m);
  keyUp(vk, m);
}

void typeText(std::string_view bytes) {
  for (unsigned char c : bytes) {
    const auto [vk, shift] = keyFor(c);
    const Modifiers m{shift, false, false};
    sendKey(Kind::KeyDown, vk, m, c == '\n' ? '\r' : c);
    sendKey(Kind::KeyUp, vk, m, 0);
  }
}

void mouseDown(Window w, Point p, int button, Modifiers m) {
  mouse(Kind::ButtonDown, w, p, button, m);
}
void mouseUp(Window w, Point p, int button, Modifiers m) { mouse(Kind::ButtonUp, w, p, button, m); }
void mouseMove(Window w, Point p, Modifiers m) { mouse(Kind::MouseMove, w, p, 0, m); }
void click(Window w, Point p, int button, Modifiers m) {
  mouseDown(w, p, button, m);
  mouseUp(w, p, button, m);
}
void doubleClick(Window w, Point p, int button, Modifiers m) {
  click(w, p, button, m);
  click(w, p, button, m);
}
Point centre(Window w) {
  const Rect r = clientRect(w);
  return Point{r.width() / 2, r.height() / 2};
}

}  // namespace plat::play
