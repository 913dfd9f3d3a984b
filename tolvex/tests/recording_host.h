#pragma once
// A host for tests: one text window (handle 7) with a device context (3) when
// asked for, a log of the drawing and messages the library produces, scripted
// message-box answers, a fixed clock, a profile and a recording printer.
#include <map>
#include <string>
#include <vector>

#include "util/host.h"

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

class RecordingHost : public Host {
 public:
  static constexpr TXHWND kTextWindow = 7;
  static constexpr TXHWND kFrame = 9;
  static constexpr TXHDC kDC = 3;

  RecordingHost() { setHost(this); }
  ~RecordingHost() override { setHost(nullptr); }

  TXHWND captured = 0;        // the window with the mouse capture
  bool windowExists = false;  // isWindow(kTextWindow) and getDC work only when set
  TolvexSession* frameSession = nullptr;
  std::vector<TextDraw> draws;
  std::vector<TolvexRect> fills, inversions;
  std::vector<int> scrolls;  // dy of each scrollWindow
  std::vector<Posted> posted;
  std::vector<std::string> boxes;
  int beeps = 0;
  int answer = kIdCancel;
  int vScrollPos = 0, vScrollMax = -1, hScrollMax = -1, hScrollPos = 0;
  std::vector<std::string> caretLog;
  bool logDrawsWithCaret = false;              // text draws also add "draw" to caretLog
  std::map<std::string, std::string> profile;  // "key" -> value in [intl]
  LocalClockTime now{};
  std::vector<std::string> printed;  // "y:text" per line, "EJECT", "END", ...
  std::vector<std::string> calls;    // directory calls
  int failEscapeWith = 0;            // a negative result for NEWFRAME
  FontMetrics printerFont{10, 2, 5};
  PrinterCaps printerPage{400, 792};

  bool isWindow(TXHWND w) override { return windowExists && w == kTextWindow; }
  TXHWND parentOf(TXHWND w) override { return w == kTextWindow ? kFrame : 0; }
  TolvexSession* sessionOfFrame(TXHWND w) override { return w == kFrame ? frameSession : nullptr; }
  TXHDC getDC(TXHWND w) override { return isWindow(w) ? kDC : 0; }
  TXHDC beginPaint(TXHWND w) override { return isWindow(w) ? kDC : 0; }
  void setTextColor(TXHDC, TXCOLORREF c) override { fg_ = c; }
  void setBkColor(TXHDC, TXCOLORREF c) override { bg_ = c; }
  void textOut(TXHDC dc, int x, int y, std::span<const std::uint8_t> text) override;
  void fillRect(TXHDC, const TolvexRect& r, TXCOLORREF) override { fills.push_back(r); }
  void invertRect(TXHDC, const TolvexRect& r) override { inversions.push_back(r); }
  int charWidth(TXHDC, std::uint8_t) override { return 8; }
  void scrollWindow(TXHWND, int, int dy, const TolvexRect*, const TolvexRect*) override {
    scrolls.push_back(dy);
  }
  void postMessage(TXHWND w, std::uint16_t m, TXWPARAM, TXLPARAM) override {
    posted.push_back({w, m});
  }
  void messageBeep(unsigned) override { ++beeps; }
  int messageBox(TXHWND, std::string_view text, std::string_view) override {
    boxes.emplace_back(text);
    return answer;
  }
  void createCaret(TXHWND, int w, int h) override;
  void destroyCaret() override { caretLog.push_back("destroy"); }
  void showCaret(TXHWND) override { caretLog.push_back("show"); }
  void hideCaret(TXHWND) override { caretLog.push_back("hide"); }
  void setCaretPos(int x, int y) override;
  int verticalBorderWidth() override { return 2; }
  void setCapture(TXHWND w) override { captured = w; }
  void releaseCapture() override { captured = 0; }
  TXHWND capture() override { return captured; }
  void setScrollRange(TXHWND, ScrollBar bar, int, int max, bool) override {
    (bar == ScrollBar::Vertical ? vScrollMax : hScrollMax) = max;
  }
  void setScrollPos(TXHWND, ScrollBar bar, int pos, bool) override {
    (bar == ScrollBar::Vertical ? vScrollPos : hScrollPos) = pos;
  }
  int scrollPos(TXHWND, ScrollBar bar) override {
    return bar == ScrollBar::Vertical ? vScrollPos : hScrollPos;
  }
  std::string profileString(std::string_view, std::string_view key, std::string_view fallback,
                            std::size_t maxBytes) override;
  int profileInt(std::string_view, std::string_view key, int fallback) override;
  LocalClockTime localTime() override { return now; }
  int changeDirectory(std::string_view p) override {
    calls.push_back("cd " + std::string(p));
    return Host::changeDirectory(p);
  }
  int makeDirectory(std::string_view p) override {
    calls.push_back("md " + std::string(p));
    return Host::makeDirectory(p);
  }
  void selectDrive(int d) override { calls.push_back("drive " + std::to_string(d)); }
  TXHDC createPrinterDC(std::string_view driver, std::string_view, std::string_view) override;
  FontMetrics fontMetrics(TXHDC) override { return printerFont; }
  PrinterCaps printerCaps(TXHDC) override { return printerPage; }
  int printerEscape(TXHDC, PrinterEscape e, std::string_view data) override;
  void deleteDC(TXHDC) override { printed.push_back("DELETE"); }

  // Text of the draws made at window row y (pixel top), in order.
  std::string drawnAt(int y) const;
  // Text of the last row drawn from column 1 at pixel top y, with the draws after it on that row.
  std::string rowDrawnLast(int y) const;

  std::string lastDriver;

 private:
  TXCOLORREF fg_ = 0, bg_ = 0;
};

}  // namespace tolvex::testing
