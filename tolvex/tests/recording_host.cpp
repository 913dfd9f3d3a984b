/*
 * Turns drawing, caret and printer calls into plain log entries that a test can compare, and
 * answers profile queries from a map. Context 50 stands for the printer: createPrinterDC hands it
 * out and textOut sorts text by it. Screen draws take the colours set last, so those must be set
 * first.
 */
#include "recording_host.h"

namespace tolvex::testing {

void RecordingHost::textOut(TXHDC dc, int x, int y, std::span<const std::uint8_t> text) {
  std::string s(text.begin(), text.end());
  if (dc == 50)
    printed.push_back(std::to_string(y) + ":" + s);
  else
    draws.push_back({x, y, s, fg_, bg_});
  if (logDrawsWithCaret && dc != 50) caretLog.push_back("draw");
}

void RecordingHost::createCaret(TXHWND, int w, int h) {
  caretLog.push_back("create " + std::to_string(w) + "x" + std::to_string(h));
}

void RecordingHost::setCaretPos(int x, int y) {
  caretLog.push_back("pos " + std::to_string(x) + "," + std::to_string(y));
}

std::string RecordingHost::profileString(std::string_view, std::string_view key,
                                         std::string_view fallback, std::size_t maxBytes) {
  auto it = profile.find(std::string(key));
  std::string value = it == profile.end() ? std::string(fallback) : it->second;
  // The limit includes a terminator: with maxBytes 4, "hello" becomes "hel". Zero means no limit.
  if (maxBytes > 0 && value.size() > maxBytes - 1) value.resize(maxBytes - 1);
  return value;
}

int RecordingHost::profileInt(std::string_view, std::string_view key, int fallback) {
  auto it = profile.find(std::string(key));
  // A stored value must start with a number, because std::stoi throws otherwise.
  return it == profile.end() ? fallback : std::stoi(it->second);
}

TXHDC RecordingHost::createPrinterDC(std::string_view driver, std::string_view, std::string_view) {
  lastDriver = std::string(driver);
  return driver == "NONE" ? 0 : 50;
}

int RecordingHost::printerEscape(TXHDC, PrinterEscape e, std::string_view data) {
  switch (e) {
    case PrinterEscape::NewFrame:
      printed.push_back("EJECT");
      return failEscapeWith ? failEscapeWith : 1;
    case PrinterEscape::StartDoc:
      printed.push_back("START " + std::string(data));
      return 1;
    case PrinterEscape::EndDoc:
      printed.push_back("END");
      return 1;
    case PrinterEscape::SetAbortProc:
      printed.push_back("ABORTPROC");
      return 1;
    default:
      return 1;
  }
}

std::string RecordingHost::drawnAt(int y) const {
  std::string out;
  for (const TextDraw& d : draws)
    if (d.y == y) out += d.text;
  return out;
}

std::string RecordingHost::rowDrawnLast(int y) const {
  std::string out;
  for (const TextDraw& d : draws) {
    if (d.y != y) continue;
    // A draw at x 4 starts the row again, so earlier paints are dropped: "old" at 4, "new" at 4
    // and "er" further right give "newer".
    if (d.x == 4) out.clear();
    out += d.text;
  }
  return out;
}

}  // namespace tolvex::testing
