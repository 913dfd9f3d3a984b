/*
 * Draws what the port receives straight onto the terminal window and sends keys typed there to the
 * port. TerminalLine decides what a character does to the line; the pixel position lives in
 * Program, so drawing, caret and reset all work from the same point.
 */
#include "terminal_view.h"

#include "erase_white.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

void placeCaret(Program& program, plat::Window w) {
  // Only the window that owns the caret may move it; without focus the position is just kept for
  // the next SetFocus.
  if (plat::caret().owner == w) plat::setCaretPos(program.terminalPosition());
}

}  // namespace

void resetTerminalView(Program& program) {
  program.terminalPosition() = {};
  program.terminal().reset();
}

void showTerminalCharacter(Program& program, char c) {
  const plat::Window w = program.child(ChildWindow::Terminal);
  const int lh = program.layout().lineHeight;
  TerminalLine& line = program.terminal();
  plat::Point& position = program.terminalPosition();
  const TerminalLine::Effect effect = line.feed(c);
  plat::hideCaret(w);
  const plat::Dc dc = plat::getDc(w);
  plat::gdi::setTextColor(dc, {0, 0, 0});
  plat::gdi::setBackColor(dc, {255, 255, 255});
  plat::gdi::setBackMode(dc, plat::gdi::BkMode::Opaque);
  // The new line comes before drawing because one character can set both flags: at column 127 the
  // line breaks first, then the character lands at the left edge.
  if (effect.newLine) {
    // Scrolls when the next line would not fit above the bottom.
    if (position.y + 2 * lh >= program.layout().height) {
      plat::scrollWindow(w, 0, -lh, std::nullopt, std::nullopt);
      plat::updateWindow(w);
    } else {
      position.y += lh;
    }
    position.x = 0;
  }
  if (effect.drawChar) {
    const char text[1] = {c};
    const std::string_view glyph(text, 1);
    plat::gdi::textOut(dc, position.x, position.y, glyph);
    position.x += plat::gdi::textWidth(dc, glyph);
  }
  if (effect.redrawLine) {
    plat::gdi::textOut(dc, 0, position.y, line.text());
    // Measured only up to the column, so the wiping blanks do not push the caret right.
    position.x = plat::gdi::textWidth(dc, line.text().substr(0, line.column()));
  }
  plat::releaseDc(w, dc);
  placeCaret(program, w);
  plat::showCaret(w);
}

plat::Result terminalWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp,
                                plat::LParam lp) {
  Program* p = Program::current();
  if (!p) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    case plat::msg::SetFocus: {
      const plat::Dc dc = plat::getDc(w);
      const int width = plat::gdi::textMetrics(dc).averageWidth;
      plat::releaseDc(w, dc);
      plat::createCaret(w, std::max(1, width), p->layout().lineHeight);
      placeCaret(*p, w);
      plat::showCaret(w);
      return 0;
    }
    case plat::msg::KillFocus:
      plat::hideCaret(w);
      plat::destroyCaret();
      return 0;
    case plat::msg::KeyDown:
      // Return and Backspace go out here; the Char branch drops codes below 32, so neither is sent
      // twice.
      if (wp == plat::vk::Back) p->port().write("\b");
      if (wp == plat::vk::Return) p->port().write("\r");
      if (wp == plat::vk::Delete) p->port().write("\x7f");
      return 0;
    case plat::msg::Char:
      if (wp >= 32 && wp != 127 && wp < 256) {
        const char c = static_cast<char>(wp);
        p->port().write(std::string_view(&c, 1));
      }
      return 0;
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

}  // namespace kestrune::windows
