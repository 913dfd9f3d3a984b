// The message queue: sent and posted messages, input, paint and timer messages made only
// when the queue is empty, and the loops that deliver them.
#include <algorithm>
#include <limits>

#include "control_common.h"
#include "platform/dos/clock.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {
namespace detail {

// Turns backend input and posted messages into one queue and hands them to the program one at a
// time. deliverInput and enqueue add at the back, and takeMessage reads the front, working out a
// mouse event's window or a key's focus window only at that moment. With the queue empty it offers
// quit, then paint, then timer messages. The loops reach it through peekMessage and pass the
// result to translateMessage and dispatchMessage, in that order. The shared key table changes as
// messages are removed, so it matches what the program has seen rather than the hardware.
std::uint32_t now() { return plat::dos::tickCount(); }

// Bits of a key message's long parameter beyond Windows' repeat count: the character the
// key makes (bits 16-23, flag 25) and the modifiers held (26 shift, 27 ctrl, 29 alt).
namespace keybits {
constexpr LParam HasChar = LParam{1} << 25;
constexpr LParam Shift = LParam{1} << 26;
constexpr LParam Ctrl = LParam{1} << 27;
constexpr LParam Alt = LParam{1} << 29;
// Bits 30 and 31 together, as Windows sets them on a key release: the key was down before and is
// now going up.
constexpr LParam Up = LParam{3} << 30;
}  // namespace keybits

void enqueue(const Message& m) {
  if (!running()) return;
  // Raw::None makes takeMessage deliver the message to m.to as it stands; Raw::Key and Raw::Mouse
  // entries have their target worked out when they are taken.
  state().queue.push_back({m, QueuedMessage::Raw::None, {}});
  state().backend->wake();
}

// Input meant for the window goes with it, but a key or button it never saw released is
// released (else it would stay down for good: a dialog closed by Escape on its key-down).
void removeWindowMessages(Window w) {
  auto& q = state().queue;
  auto& keys = state().keys;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [&](const QueuedMessage& e) {
                           // A raw mouse entry carries the top-level window here, not the child
                           // under the pointer, because the child is found only when the event is
                           // taken.
                           if (e.m.to != w) return false;
                           const bool keyUp = e.m.id == msg::KeyUp || e.m.id == msg::SysKeyUp;
                           if (e.raw == QueuedMessage::Raw::Key && keyUp && e.m.w < 256)
                             keys[e.m.w] &= 0x7F;
                           if (e.raw == QueuedMessage::Raw::Mouse &&
                               e.event.kind == backend::InputEvent::Kind::ButtonUp)
                             keys[e.event.button == 1 ? vk::RButton : vk::LButton] &= 0x7F;
                           return true;
                         }),
          q.end());
}

namespace {

// Both range tests rely on the message numbers of each group being contiguous.
bool isKeyMessage(MessageId id) { return id >= msg::KeyDown && id <= msg::SysChar; }
bool isMouseMessage(MessageId id) { return id >= msg::MouseMove && id <= msg::RButtonDoubleClick; }

// Key state follows the messages as the program takes them from the queue.
void noteRemoved(const Message& m) {
  auto& keys = state().keys;
  auto setDown = [&](std::uint16_t vkey, bool on) {
    keys[vkey] = on ? (keys[vkey] | 0x80) : (keys[vkey] & 0x7F);
  };
  // For Char and SysChar, w holds a character and not a virtual key, so using it as an index would
  // mark the wrong key.
  if (isKeyMessage(m.id) && m.id != msg::Char && m.id != msg::SysChar) {
    const bool down = m.id == msg::KeyDown || m.id == msg::SysKeyDown;
    if (m.w < 256) {
      if (down) {
        // The low bit flips only when the key was up, so auto-repeat leaves it alone. From 0x00 a
        // press gives 0x81, repeats keep 0x81, release gives 0x01; the next press gives 0x80 and
        // its release 0x00.
        if (!(keys[m.w] & 0x80)) keys[m.w] ^= 0x01;  // toggle state
        keys[m.w] |= 0x80;
      } else {
        keys[m.w] &= 0x7F;
      }
    }
    // The modifier bits correct the table even if the modifier's own key message went elsewhere.
    // When the message is about the modifier itself, the state set just above stands.
    if (m.w != vk::Shift) setDown(vk::Shift, (m.l & keybits::Shift) != 0);
    if (m.w != vk::Control) setDown(vk::Control, (m.l & keybits::Ctrl) != 0);
    if (m.w != vk::Alt) setDown(vk::Alt, (m.l & keybits::Alt) != 0);
  } else if (isMouseMessage(m.id)) {
    setDown(vk::Shift, (m.w & mk::Shift) != 0);
    setDown(vk::Control, (m.w & mk::Control) != 0);
    setDown(vk::LButton, (m.w & mk::LButton) != 0);
    setDown(vk::RButton, (m.w & mk::RButton) != 0);
  }
}

// A mouse event that reaches no window still moves the button and modifier state.
void noteDroppedMouse(const backend::InputEvent& e) {
  auto& keys = state().keys;
  auto setDown = [&](std::uint16_t vkey, bool on) {
    keys[vkey] = on ? (keys[vkey] | 0x80) : (keys[vkey] & 0x7F);
  };
  setDown(vk::Shift, e.shift);
  setDown(vk::Control, e.ctrl);
  setDown(vk::LButton, e.leftDown);
  setDown(vk::RButton, e.rightDown);
}

// Depth-first search for the first visible window that needs painting.
Window findInvalid(Window w) {
  WindowData* d = win(w);
  // A hidden window hides its whole subtree from the search. A minimized one is only passed over
  // itself; its children are still looked at.
  if (!d || !(d->style & ws::Visible)) return {};
  if (d->invalid && !d->minimized) return w;
  for (Window c : d->children)
    if (Window f = findInvalid(c)) return f;
  return {};
}

// The invalid flag is not cleared here, so the same window is offered again on each call until
// something else validates it. A parent comes before its children.
bool makePaint(Message& m) {
  for (Window t : topLevelWindows()) {
    if (Window w = findInvalid(t)) {
      m = Message{w, msg::Paint, 0, 0, now(), {}};
      return true;
    }
  }
  return false;
}

// Picks the timer that is most overdue; on a tie the earlier one in the list wins. Removal
// restarts the interval from now, so however many periods were missed, one message stands for them
// all.
bool makeTimer(Message& m, bool remove) {
  const std::uint32_t t = now();
  Timer* due = nullptr;
  std::uint32_t mostLate = 0;
  for (Timer& timer : state().timers) {
    // Unsigned subtraction stays right across the wrap: last 0xFFFFFFF0 and t 0x10 give 0x20, 32
    // ticks.
    const std::uint32_t since = t - timer.last;  // wraps as 32-bit ticks do
    if (since >= timer.interval && (!due || since - timer.interval > mostLate)) {
      due = &timer;
      mostLate = since - timer.interval;
    }
  }
  if (!due) return false;
  m = Message{due->window, msg::Timer, due->id, 0, t, {}};
  if (remove) due->last = t;
  return true;
}

// Capture overrides position. Otherwise the result is kept within the top-level window the backend
// named, falling back to that window itself when the point lies over another one. The local
// position may lie outside the client area, which resolveMouse checks.
Window mouseTarget(Window top, Point clientPos, Point& local) {
  if (Window c = state().capture) {
    local = screenToClient(c, clientToScreen(top, clientPos));
    return c;
  }
  const Point screen = clientToScreen(top, clientPos);
  Window w = windowFromPoint(screen);
  if (!w || topLevel(w) != top) w = top;
  local = screenToClient(w, screen);
  return w;
}

// A window counts as disabled when any of its ancestors is, so disabling a dialog cuts off its
// controls too.
bool enabledChain(Window w) {
  for (WindowData* d = win(w); d; d = win(d->parent))
    if (d->style & ws::Disabled) return false;
  return true;
}

// The mouse over a window shows its class cursor unless the window sets one itself
// (msg::SetCursor returns nonzero) or the program shows the hourglass.
void showClassCursor(Window to, MessageId mouseMessage) {
  if (sendMessage(to, msg::SetCursor, to.v,
                  packWords(static_cast<std::uint16_t>(hit::Client),
                            static_cast<std::uint16_t>(mouseMessage))))
    return;
  // Looked up only after the send, since the window's procedure has just run and may have
  // destroyed the window.
  WindowData* d = win(to);
  if (!d || state().cursor == Cursor::Wait) return;
  state().backend->setCursor(d->cursor == Cursor::IBeam ? backend::CursorShape::IBeam
                                                        : backend::CursorShape::Arrow);
}

// Finds the window of a raw mouse event now; false when it goes to no window (or was a
// press on a menu bar or scroll bar, handled here when `remove`).
bool resolveMouse(const QueuedMessage& q, bool remove, Message& m) {
  using K = backend::InputEvent::Kind;
  const backend::InputEvent& e = q.event;
  const Window top = q.m.to;
  if (!win(top)) return false;
  const std::uint32_t t = q.m.time;
  const Point origin = clientOriginInImage(top);
  const Point clientPos{e.pos.x - origin.x, e.pos.y - origin.y};
  if (state().barTracking) {
    // A window scroll bar held down takes every mouse event until the button is released.
    if (remove && trackWindowBar(e, clientToScreen(top, clientPos))) return false;
    // While a bar is held, the trial call with `remove` false ends here. takeMessage then pops the
    // event and calls again with `remove` set, and only that second call moves the bar.
    if (state().barTracking) return false;
  }
  // A negative y lies above the client area, where the menu bar is. Under capture the event goes
  // on to the capturing window instead.
  if (clientPos.y < 0 && !state().capture) {
    if (remove && e.kind == K::ButtonDown) menuBarClick(top, e.pos.x);
    return false;
  }
  Point local;
  const Window to = mouseTarget(top, clientPos, local);
  if (!to || (!state().capture && !enabledChain(to))) return false;
  const bool right = e.button == 1;
  if (!state().capture && !clientRect(to).contains(local)) {
    // Outside the client area: the window's own scroll bars take the press.
    if (remove && !right && (e.kind == K::ButtonDown || e.kind == K::DoubleClick))
      nonClientMouse(to, msg::LButtonDown, local);
    return false;
  }
  WParam keys = 0;
  if (e.shift) keys |= mk::Shift;
  if (e.ctrl) keys |= mk::Control;
  if (e.leftDown) keys |= mk::LButton;
  if (e.rightDown) keys |= mk::RButton;
  MessageId id = msg::MouseMove;
  if (e.kind == K::ButtonDown || e.kind == K::DoubleClick) {
    // The button of the event itself is forced on for a press and off for a release, so the flags
    // show the state after the event whatever the backend reported.
    keys |= right ? mk::RButton : mk::LButton;
    id = right ? msg::RButtonDown : msg::LButtonDown;
    const Point screen = clientToScreen(top, clientPos);
    // Double clicks are decided here; the backend's own DoubleClick counts as a plain press. Same
    // window and button, at most 500 ms and 4 pixels per axis apart: presses at 1000 and 1400 make
    // a pair if the window class asks for double clicks. The remembered window is then cleared, so
    // a third press at 1600 is a single one.
    const bool quick =
        state().lastClickWindow == to && state().lastClickButton == (right ? 1 : 0) &&
        t - state().lastClickTime <= 500 && std::abs(screen.x - state().lastClickPos.x) <= 4 &&
        std::abs(screen.y - state().lastClickPos.y) <= 4;
    WindowData* d = win(to);
    if (quick && d && (d->classStyle & cs::DoubleClicks)) {
      id = right ? msg::RButtonDoubleClick : msg::LButtonDoubleClick;
      if (remove) state().lastClickWindow = {};
    } else if (remove) {
      state().lastClickWindow = to;
      state().lastClickTime = t;
      state().lastClickPos = screen;
      state().lastClickButton = right ? 1 : 0;
    }
  } else if (e.kind == K::ButtonUp) {
    id = right ? msg::RButtonUp : msg::LButtonUp;
    keys &= right ? ~mk::RButton : ~mk::LButton;
  }
  m = Message{to, id, keys, packPoint(local.x, local.y), t, local};
  if (remove) showClassCursor(to, id);
  return true;
}

bool takeMessage(Message& m, bool remove) {
  State& s = state();
  while (!s.queue.empty()) {
    QueuedMessage& q = s.queue.front();
    if (q.raw == QueuedMessage::Raw::Mouse) {
      // Copied because the entry is popped, and handlers may change the queue, while the event is
      // still needed.
      const QueuedMessage entry = q;
      if (!resolveMouse(entry, false, m)) {
        // Presses on menu bars and scroll bars act now, whether or not the caller removes.
        s.queue.pop_front();
        resolveMouse(entry, true, m);
        noteDroppedMouse(entry.event);
        continue;
      }
      // The entry leaves the queue before the second call, which sends SetCursor to window code
      // that could read the queue itself. The first call changed no click state, so both reach the
      // same verdict.
      if (remove) {
        s.queue.pop_front();
        resolveMouse(entry, true, m);
        noteRemoved(m);
      }
      return true;
    }
    m = q.m;
    if (q.raw == QueuedMessage::Raw::Key) {
      // Keys go to the window that has the focus when the program takes them.
      const Window to = s.focus ? s.focus : s.active;
      if (to) m.to = to;
      if (!win(m.to)) {
        // Nobody takes it, but the key state still follows it.
        s.queue.pop_front();
        noteRemoved(m);
        continue;
      }
    }
    if (remove) {
      s.queue.pop_front();
      noteRemoved(m);
    }
    return true;
  }
  // Quit waits until the queue is drained, so messages posted before or after postQuitMessage are
  // still delivered first. A peek without removal leaves it pending.
  if (s.quitPosted) {
    m = Message{Window{}, msg::Quit, static_cast<WParam>(s.quitCode), 0, now(), {}};
    if (remove) s.quitPosted = false;
    return true;
  }
  if (makePaint(m)) return true;
  blinkCaret();
  repeatWindowBar();
  // If the caret or scroll bar step queued something, it goes ahead of timers.
  if (!s.queue.empty()) return takeMessage(m, remove);
  return makeTimer(m, remove);
}

std::uint32_t timeToNextTimer() {
  // Caps the wait at 50 ms even without timers, so the caret and scroll bar steps in takeMessage
  // are not held up by a distant timer. A 200 ms timer restarted 170 ms ago gives 30; an overdue
  // one gives 0.
  std::uint32_t best = 50;
  const std::uint32_t t = now();
  for (const Timer& timer : state().timers) {
    const std::uint32_t since = t - timer.last;
    const std::uint32_t left = since >= timer.interval ? 0 : timer.interval - since;
    best = std::min(best, left);
  }
  return best;
}

bool keyHasChar(const Message& m) { return (m.l & keybits::HasChar) != 0; }

}  // namespace

void deliverInput(const backend::InputEvent& e) {
  using K = backend::InputEvent::Kind;
  if (!running()) return;
  Window top;
  // Surface 0 matches no window, which leaves `top` empty; mouse and window events are then
  // dropped.
  for (Window t : state().tops)
    if (WindowData* d = win(t); d && d->surface == e.surface && e.surface != 0) top = t;
  const std::uint32_t t = now();
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      Window to = state().focus ? state().focus : (state().active ? state().active : top);
      if (!to) return;
      const bool sys = e.alt || e.vk == vk::F10;
      const bool down = e.kind == K::KeyDown;
      LParam l = 1;
      // For byte 0x41 without modifiers, l becomes 0x02410001: repeat count 1, the character in
      // bits 16-23 and flag 25. translateMessage takes the byte out again.
      if (down && e.byte) l |= (LParam{e.byte} << 16) | keybits::HasChar;
      if (e.shift) l |= keybits::Shift;
      if (e.ctrl) l |= keybits::Ctrl;
      if (e.alt) l |= keybits::Alt;
      if (!down) l |= keybits::Up;
      const MessageId id =
          down ? (sys ? msg::SysKeyDown : msg::KeyDown) : (sys ? msg::SysKeyUp : msg::KeyUp);
      state().queue.push_back({Message{to, id, e.vk, l, t, {}}, QueuedMessage::Raw::Key, {}});
      state().backend->wake();
      return;
    }
    case K::Char: {
      // The character of a key belongs to its key-down: translateMessage makes it, so a
      // key taken by an accelerator or the dialog manager makes none.
      auto& q = state().queue;
      if (!q.empty()) {
        Message& last = q.back().m;
        // Only the newest entry can receive the character, and only if it is a key-down that has
        // none yet. Otherwise the character is queued as a message of its own.
        if ((last.id == msg::KeyDown || last.id == msg::SysKeyDown) &&
            !(last.l & keybits::HasChar) && (e.vk == 0 || last.w == e.vk)) {
          last.l |= (LParam{e.byte} << 16) | keybits::HasChar;
          return;
        }
      }
      Window to = state().focus ? state().focus : state().active;
      if (to)
        state().queue.push_back({Message{to, e.alt ? msg::SysChar : msg::Char, e.byte, 1, t, {}},
                                 QueuedMessage::Raw::Key,
                                 {}});
      return;
    }
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp:
    case K::DoubleClick: {
      if (!top) return;
      // Consecutive moves collapse into the latest, as the mouse position does.
      auto& q = state().queue;
      // Only the last entry is merged, so moves before and after a click stay separate. The merged
      // entry keeps the time of the first move.
      if (e.kind == K::MouseMove && !q.empty() && q.back().raw == QueuedMessage::Raw::Mouse &&
          q.back().event.kind == K::MouseMove && q.back().event.surface == e.surface) {
        q.back().event = e;
        return;
      }
      QueuedMessage entry{Message{top, msg::MouseMove, 0, 0, t, {}}, QueuedMessage::Raw::Mouse, e};
      q.push_back(entry);
      state().backend->wake();
      return;
    }
    case K::Close:
      if (top) enqueue(Message{top, msg::Close, 0, 0, t, {}});
      return;
    case K::Resize:
      if (WindowData* d = win(top)) {
        // The event gives the client size, so the frame is added back: outer 210 and client 200
        // make a new width of 300 an outer width of 310.
        const Rect c = clientArea(*d);
        const int extraW = d->outer.width() - c.width();
        const int extraH = d->outer.height() - c.height();
        moveWindow(top, d->outer.left, d->outer.top, e.width + extraW, e.height + extraH, true);
      }
      return;
    case K::Move:
      if (WindowData* d = win(top)) {
        const Point o = insideOffset(*d);
        // The event gives the position of the window's inside. With outer left 100, inside offset
        // 4 and reported x 154, the window shifts by 50 to 150.
        d->outer = offset(d->outer, e.pos.x - o.x - d->outer.left, e.pos.y - o.y - d->outer.top);
        sendMessage(top, msg::Move, 0, packPoint(d->outer.left, d->outer.top));
      }
      return;
    case K::WindowState:
      if (WindowData* d = win(top)) {
        // States 1 and 2 are also Windows' own Size codes for minimized and maximized, so the
        // value is passed on unchanged.
        d->minimized = e.windowState == 1;
        d->maximized = e.windowState == 2;
        const Rect c = clientArea(*d);
        sendMessage(top, msg::Size, static_cast<WParam>(e.windowState),
                    packWords(static_cast<std::uint16_t>(c.width()),
                              static_cast<std::uint16_t>(c.height())));
        if (!d->minimized) invalidateRect(top, std::nullopt, true);
      }
      return;
    case K::Activate:
    case K::FocusIn:
      // A disabled window (the owner of a modal dialog) is not activated.
      if (top && state().active != top && isEnabled(top)) {
        state().active = top;
        if (!state().focus || topLevel(state().focus) != top) setFocus(top);
      }
      return;
    case K::Deactivate:
    case K::FocusOut:
      // Active window and focus stay as they were, so keys still have a target.
      return;
    case K::MenuCommand:
      if (top) chooseMenuItem(top, e.command);
      return;
  }
}

}  // namespace detail

using namespace detail;

// Calls the procedure directly on the caller's stack, bypassing the queue. A handle without a
// window gives 0, which looks the same as a procedure returning 0.
Result sendMessage(Window w, MessageId id, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d || !d->proc) return 0;
  return d->proc(w, id, wp, lp);
}

bool postMessage(Window w, MessageId id, WParam wp, LParam lp) {
  if (!running()) return false;
  // An empty handle is accepted: such a message reaches the loop, but dispatchMessage drops it, so
  // the loop has to act on it itself.
  if (w && !win(w)) return false;
  enqueue(Message{w, id, wp, lp, now(), {}});
  return true;
}

void postQuitMessage(int exitCode) {
  if (!running()) return;
  state().quitPosted = true;
  state().quitCode = exitCode;
  state().backend->wake();
}

bool peekMessage(Message& m, bool remove) {
  if (!running()) return false;
  state().backend->processEvents(0);
  return takeMessage(m, remove);
}

bool getMessage(Message& m) {
  if (!running()) {
    // Without a running layer a quit message is made up, so that a program's loop ends instead of
    // spinning.
    m = Message{Window{}, msg::Quit, 0, 0, 0, {}};
    return false;
  }
  for (;;) {
    if (peekMessage(m, true)) return m.id != msg::Quit;
    waitForInput(timeToNextTimer());
  }
}

bool translateMessage(const Message& m) {
  if (!running() || (m.id != msg::KeyDown && m.id != msg::SysKeyDown) || !keyHasChar(m))
    return false;
  const auto byte = static_cast<WParam>((m.l >> 16) & 0xFF);
  // Put at the front so the character comes before input already waiting, and typed order holds.
  // Raw::None keeps it with the key-down's window even if handling that key moves the focus.
  state().queue.push_front(
      {Message{m.to, m.id == msg::SysKeyDown ? msg::SysChar : msg::Char, byte, 1, m.time, m.cursor},
       QueuedMessage::Raw::None,
       {}});
  return true;
}

Result dispatchMessage(const Message& m) {
  if (!m.to) return 0;
  return sendMessage(m.to, m.id, m.w, m.l);
}

bool pumpPending() {
  if (!running()) return false;
  Message m;
  // The bound ends the pump even if messages never run out, as with a window that stays invalid;
  // the result is still true then.
  for (int guard = 0; guard < 100000 && peekMessage(m, true); ++guard) {
    if (m.id == msg::Quit) {
      postQuitMessage(static_cast<int>(m.w));
      return false;
    }
    translateMessage(m);
    dispatchMessage(m);
  }
  return true;
}

void runNestedUntil(const std::function<bool()>& done) {
  if (!running()) return;
  while (!done()) {
    Message m;
    if (peekMessage(m, true)) {
      if (m.id == msg::Quit) {
        // Quit was consumed by this loop, so it is posted again for the outer one. The caller gets
        // control back although done() may still be false.
        postQuitMessage(static_cast<int>(m.w));
        return;
      }
      translateMessage(m);
      dispatchMessage(m);
      continue;
    }
    waitForInput(timeToNextTimer());
  }
}

void waitForInput(std::uint32_t timeoutMs) {
  if (!running()) return;
  if (!state().queue.empty()) return;
  if (const auto& idle = host::hooks().inputIdle; idle && idle()) return;
  // The idle hook may have queued messages or shut the layer down, so both are checked again
  // before blocking.
  if (!running() || !state().queue.empty()) return;
  state().backend->processEvents(timeoutMs);
}

// Pending paint, timer and quit messages are not in the queue and do not count here.
bool queueEmpty() { return !running() || state().queue.empty(); }

bool setTimer(Window w, std::uint16_t timerId, std::uint32_t intervalMs) {
  if (!running() || (w && !win(w)) || timerId == 0) return false;
  for (Timer& t : state().timers)
    if (t.window == w && t.id == timerId) {
      // At least 1, because an interval of 0 would be due at every check. Setting an existing
      // timer again also restarts its period.
      t.interval = std::max<std::uint32_t>(1, intervalMs);
      t.last = now();
      return true;
    }
  state().timers.push_back(Timer{w, timerId, std::max<std::uint32_t>(1, intervalMs), now(), false});
  return true;
}

bool killTimer(Window w, std::uint16_t timerId) {
  if (!running()) return false;
  auto& ts = state().timers;
  const auto before = ts.size();
  // Timer messages are made on demand and not queued by the timer itself, so none is left behind
  // once the entry is gone.
  ts.erase(std::remove_if(ts.begin(), ts.end(),
                          [&](const Timer& t) { return t.window == w && t.id == timerId; }),
           ts.end());
  return ts.size() != before;
}

int modalDepth() { return running() ? state().modalDepth : 0; }

}  // namespace plat
