#pragma once
// A running window layer for the library's tests: the memory backend with a log
// of everything drawn, scripted message boxes (Cancel unless told otherwise), a
// beep counter, and a frame window (carrying a session in its slot 0) with a
// text window and a second child inside it. Readers turn the log into what the
// text window shows, in its client coordinates and the library's colours.
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/drawing_log.h"
#include "platform/testing/scripts.h"
#include "platform/testing/session.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {

struct TextDraw {
  int x, y;
  std::string text;
  TXCOLORREF fg, bg;
};

struct Posted {
  TXHWND window;
  std::uint16_t message;
};

TXCOLORREF colourOf(plat::Rgb);
TolvexRect tolvexRect(const plat::Rect&);

class TestDesk {
 public:
  // The text window's client area is at least this large.
  explicit TestDesk(int clientWidth = 1000, int clientHeight = 600);
  ~TestDesk();
  TestDesk(const TestDesk&) = delete;
  TestDesk& operator=(const TestDesk&) = delete;

  TXHWND frame() const { return frame_.v; }
  TXHWND textWindow() const { return text_.v; }
  TXHWND otherWindow() const { return other_.v; }
  void attach(TolvexSession* session);  // the frame's slot 0

  // Text runs, fills and inversions drawn in the text window since the last clear.
  std::vector<TextDraw> draws() const;
  std::vector<TolvexRect> fills() const;
  std::vector<TolvexRect> inversions() const;
  void clearDrawing() { drawing->clear(); }

  std::vector<std::string> boxes() const;  // texts of the message boxes shown
  void answerBoxesWith(int answer) { boxScript_.setFallback(answer); }
  int beeps() const { return static_cast<int>(programs_.beeps()) - beepBase_; }
  void resetBeeps() { beepBase_ = static_cast<int>(programs_.beeps()); }
  // Delivers what is queued and returns the library's messages the frame got, in order.
  std::vector<Posted> posted();
  // The library's messages the frame has got so far, without delivering any.
  std::vector<Posted> received() const;

  std::shared_ptr<plat::testing::DrawingLog> drawing;

 private:
  plat::Rect clientInSurface() const;

  plat::testing::Session session_;
  plat::testing::MessageBoxScript boxScript_;
  plat::testing::ProgramRecorder programs_;
  plat::Window frame_, text_, other_;
  int beepBase_ = 0;
};

// Text of the draws made at window row y (pixel top), in order.
std::string drawnAt(const std::vector<TextDraw>& draws, int y);
// Text of the last row drawn from column 1 at pixel top y, with the draws after it on that row.
std::string rowDrawnLast(const std::vector<TextDraw>& draws, int y);

}  // namespace tolvex::testing
