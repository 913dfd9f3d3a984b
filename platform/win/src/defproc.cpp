// The default window procedure: what a window does with a message it leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "state.h"

namespace plat {

using namespace detail;

Result defWindowProc(Window w, MessageId m, WParam wp, LParam lp) {
  WindowData* d = win(w);
  if (!d) return 0;
  switch (m) {
    case msg::SetText: {
      const char* text = reinterpret_cast<const char*>(lp);
      d->text = text ? std::string(text) : std::string{};
      if (d->surface) state().backend->setTitle(d->surface, d->text);
      if (d->parent) invalidateRect(w, std::nullopt, true);
      return 1;
    }
    case msg::GetText: {
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp == 0) return 0;
      const std::size_t n = std::min<std::size_t>(d->text.size(), wp - 1);
      std::memcpy(buf, d->text.data(), n);
      buf[n] = '\0';
      return static_cast<Result>(n);
    }
    case msg::GetTextLength:
      return static_cast<Result>(d->text.size());
    case msg::Paint: {
      PaintScope ps = beginPaint(w);
      endPaint(w, ps);
      return 0;
    }
    case msg::EraseBackground: {
      if (!d->background) return 0;
      const Dc dc{static_cast<std::uint16_t>(wp)};
      gdi::fillRect(dc, clientRect(w), d->background);
      return 1;
    }
    case msg::Close:
      destroyWindow(w);
      return 0;
    case msg::QueryEndSession:
      return 1;
    case msg::SetFont:
      d->font = Gdi{static_cast<std::uint16_t>(wp)};
      if (lp) invalidateRect(w, std::nullopt, true);
      return 0;
    case msg::GetFont:
      return d->font.v;
    case msg::HitTest:
      return hit::Client;
    case msg::CtlColor:
      // Dialogs are grey; other windows put controls on white.
      return (d->dialog ? gdi::stockBrush(Rgb{192, 192, 192}) : gdi::stockBrush(Rgb{255, 255, 255}))
          .v;
    case msg::SetRedraw:
      d->redraw = wp != 0;
      return 0;
    case msg::SysKeyDown:
      // Alt+F4 closes a top-level window as the system menu would; Alt+letter and F10
      // open the menu bar of the window's top-level window, Alt+Space its system menu.
      if (wp == vk::F4 && !d->parent) {
        postMessage(w, msg::SysCommand, 0xF060, 0);
        return 0;
      }
      if (wp == vk::Space) {
        openSystemMenu(w);
        return 0;
      }
      if (wp == vk::F10 || (wp >= '0' && wp <= '9') || (wp >= 'A' && wp <= 'Z')) {
        const Window top = topLevel(w);
        if (isEnabled(top)) menuKey(top, static_cast<std::uint16_t>(wp));
      }
      return 0;
    case msg::SysCommand:
      // Moving and sizing belong to the host's window manager.
      switch (wp & 0xFFF0) {
        case 0xF060:
          sendMessage(w, msg::Close, 0, 0);
          break;
        case 0xF020:
          showWindow(w, sw::Minimize);
          break;
        case 0xF030:
          showWindow(w, sw::ShowMaximized);
          break;
        case 0xF120:
          showWindow(w, sw::Restore);
          break;
        default:
          break;
      }
      return 0;
    case msg::Activate:
      if (wp && !d->parent && (!state().focus || topLevel(state().focus) != w)) setFocus(w);
      return 0;
    default:
      return 0;
  }
}

}  // namespace plat
