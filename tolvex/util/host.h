#pragma once
// Everything the library needs from the windowing system, the DOS services and
// the printer, as one interface. The library's logic reaches the platform only
// through host(); tests install a recording host, the shipped library installs
// the platform's at load time. The base class does nothing and answers
// "no window", "Cancel" and "no printer", so logic runs with no platform at all.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tolvex/tolvex.h"

namespace tolvex {

struct LocalClockTime {
  int year = 1991, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int weekday = 0;  // 0 = Sunday
};

struct FontMetrics {
  int height = 0;
  int externalLeading = 0;
  int averageWidth = 0;
};

struct PrinterCaps {
  int horizontalResolution = 0;
  int verticalResolution = 0;
};

enum class ScrollBar { Horizontal = 0, Vertical = 1 };
enum class PrinterEscape {
  NewFrame = 1,
  AbortDoc = 2,
  SetAbortProc = 9,
  StartDoc = 10,
  EndDoc = 11
};

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class Host {
 public:
  virtual ~Host() = default;

  // Windows and painting.
  virtual bool isWindow(TXHWND) { return false; }
  virtual TXHWND parentOf(TXHWND) { return 0; }
  virtual TolvexSession* sessionOfFrame(TXHWND) { return nullptr; }  // window word 0 of the frame
  virtual TXHWND createWindow(std::string_view /*className*/, std::uint32_t /*style*/, int /*x*/,
                              int /*y*/, int /*w*/, int /*h*/, TXHWND /*parent*/) {
    return 0;
  }
  virtual TXLRESULT defWindowProc(TXHWND, std::uint16_t, TXWPARAM, TXLPARAM) { return 0; }
  virtual TXHDC beginPaint(TXHWND) { return 0; }
  virtual void endPaint(TXHWND, TXHDC) {}
  virtual TXHDC getDC(TXHWND) { return 0; }
  virtual void releaseDC(TXHWND, TXHDC) {}
  virtual int setBkModeOpaque(TXHDC, bool /*opaque*/) { return 0; }  // returns the old mode
  virtual void restoreBkMode(TXHDC, int /*old*/) {}
  virtual TXHFONT selectFont(TXHDC, TXHFONT) { return 0; }  // returns the old font
  virtual void setTextColor(TXHDC, TXCOLORREF) {}
  virtual void setBkColor(TXHDC, TXCOLORREF) {}
  virtual void textOut(TXHDC, int /*x*/, int /*y*/, std::span<const std::uint8_t>) {}
  virtual void fillRect(TXHDC, const TolvexRect&, TXCOLORREF) {}
  virtual void invertRect(TXHDC, const TolvexRect&) {}
  virtual int charWidth(TXHDC, std::uint8_t) { return 0; }
  // Scroll the pixels of `scroll` by dy within `clip` (either may be null: the whole window).
  virtual void scrollWindow(TXHWND, int /*dx*/, int /*dy*/, const TolvexRect* /*scroll*/,
                            const TolvexRect* /*clip*/) {}
  virtual void validateRect(TXHWND, const TolvexRect* /*null = all*/) {}
  virtual void invalidateRect(TXHWND, const TolvexRect*, bool /*erase*/) {}
  virtual void setCapture(TXHWND) {}
  virtual void releaseCapture() {}
  virtual TXHWND capture() { return 0; }  // the window that has the mouse captured, or 0
  virtual void postMessage(TXHWND, std::uint16_t, TXWPARAM, TXLPARAM) {}
  virtual TXLRESULT sendDlgItemMessage(TXHWND, int /*id*/, std::uint16_t, TXWPARAM, TXLPARAM) {
    return 0;
  }
  virtual void setDlgItemText(TXHWND, int /*id*/, std::string_view) {}
  virtual void centreOnScreen(TXHWND) {}
  virtual void endDialog(TXHWND, int /*result*/) {}
  using WindowProc = TXLRESULT (*)(TXHWND, std::uint16_t, TXWPARAM, TXLPARAM);
  // Registers a class of this library's instance; false when it cannot be registered.
  virtual bool registerClass(std::string_view /*name*/, WindowProc, bool /*hasBackground*/,
                             TXCOLORREF /*background*/) {
    return false;
  }
  virtual void unregisterClass(std::string_view /*name*/) {}

  // Caret and scroll bars.
  virtual void createCaret(TXHWND, int /*w*/, int /*h*/) {}
  virtual void destroyCaret() {}
  virtual void showCaret(TXHWND) {}
  virtual void hideCaret(TXHWND) {}
  virtual void setCaretPos(int /*x*/, int /*y*/) {}
  virtual int verticalBorderWidth() { return 1; }
  virtual void setScrollRange(TXHWND, ScrollBar, int /*min*/, int /*max*/, bool /*redraw*/) {}
  virtual void setScrollPos(TXHWND, ScrollBar, int /*pos*/, bool /*redraw*/) {}
  virtual int scrollPos(TXHWND, ScrollBar) { return 0; }

  // Messages to the user.
  virtual void messageBeep(unsigned /*kind*/) {}
  virtual int messageBox(TXHWND /*owner*/, std::string_view /*text*/,
                         std::string_view /*caption*/) {
    return kIdCancel;
  }
  [[noreturn]] virtual void fatalExit(int code);
  virtual int runErrorDialog(TXHWND /*owner*/, TXLPARAM /*createParam*/) { return 0; }
  virtual std::string loadString(TXHINSTANCE, unsigned /*id*/) { return {}; }
  virtual void pumpMessages() {}

  // WIN.INI and the clock.
  virtual std::string profileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::size_t maxBytes);
  virtual int profileInt(std::string_view /*section*/, std::string_view /*key*/, int fallback) {
    return fallback;
  }
  virtual LocalClockTime localTime();

  // DOS directory services: 0 or the DOS error code.
  virtual int changeDirectory(std::string_view dosPath);
  virtual int makeDirectory(std::string_view dosPath);
  virtual int removeDirectory(std::string_view dosPath);
  virtual void selectDrive(int /*drive: 0 = A*/) {}

  // Printer.
  virtual TXHDC createPrinterDC(std::string_view /*driver*/, std::string_view /*device*/,
                                std::string_view /*output*/) {
    return 0;
  }
  virtual FontMetrics fontMetrics(TXHDC) { return {}; }
  virtual PrinterCaps printerCaps(TXHDC) { return {}; }
  virtual int printerEscape(TXHDC, PrinterEscape, std::string_view /*data*/) { return 1; }
  virtual void deleteDC(TXHDC) {}
};

// The host the library talks to. Never null: with nothing installed it is a
// base Host that does nothing.
Host& host();
// Installs a host (not owned); nullptr restores the do-nothing host.
void setHost(Host* replacement);

}  // namespace tolvex
