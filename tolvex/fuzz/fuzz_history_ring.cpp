// Arbitrary operations on the history ring: adds of any length, the view
// kinds, the ring arithmetic, line reads and SAVEDATA.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolvex/tolvex.h"

// The first two bytes set up the session and each later group of three is one operation. The
// operations run even when the history was refused, so they must cope with a session that has
// none.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  TolvexSession s{};
  s.historyLines = static_cast<int16_t>(data[0] % 40);  // 0 and 1 must be refused
  s.terminalColumns = static_cast<int16_t>(data[1] % 100);
  // Byte 1 sets both values: 200 gives 0 columns and the plain display.
  s.displayMode = data[1] & 0x80 ? DISPLAY_PLAIN : DISPLAY_OFF;
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  std::vector<uint8_t> bytes(5000, 'x');
  uint8_t out[TOLVEX_MAX_LINE_BYTES];
  for (size_t i = 2; i + 2 < size; i += 3) {
    const uint8_t op = data[i];
    // Covers the full signed range: bytes 0, 0 give -32768 and 255, 255 give 32767.
    const int16_t a = static_cast<int16_t>((data[i + 1] << 8 | data[i + 2]) - 0x8000);
    const int16_t small = static_cast<int16_t>(static_cast<int8_t>(data[i + 1]));
    switch (op % 12) {
      case 0:
        // The longest add is 255 * 17 + 255 = 4590 bytes, within the 5000 in the buffer.
        BUFMGR(HIST_ADD, &s, static_cast<int16_t>(data[i + 1] * 17 + data[i + 2]), bytes.data());
        break;
      case 1:
        BUFMGR(HIST_FIRST, &s, 0, out);
        break;
      case 2:
        BUFMGR(HIST_NEXT, &s, 0, out);
        break;
      case 3:
        BUFMGR(HIST_GET, &s, small, out);
        break;
      case 4:
        BUFMGR(HIST_GET_WRITE, &s, 0, out);
        break;
      case 5:
        SETDBFREQ(DBF_SET_VIEW, &s, static_cast<int16_t>(22 + data[i + 2] % 3), a);
        break;
      case 6:
        SETDBFREQ(static_cast<int16_t>(9 + data[i + 2] % 8), &s, small,
                  static_cast<int16_t>(22 + data[i + 2] % 3));
        break;
      case 7:
        // Takes raw input, at most 64 bytes and never beyond its end.
        SAVEDATA(&s, data + i, static_cast<int16_t>(size - i > 64 ? 64 : size - i));
        break;
      case 8:
        // Resets only for ops from 128 up, such as 140, so the ring gets more chance to fill.
        if (op & 0x80) BUFMGR(HIST_RESET, &s, 0, nullptr);
        break;
      case 9:
        CALCBSOFF(&s, static_cast<int16_t>(14 + (op & 1)), small);
        break;
      case 10:
        SAVEDATA(&s, bytes.data(), static_cast<int16_t>(data[i + 1] * 8));
        break;
      default:
        BUFMGR(op, &s, a, out);
        break;
    }
  }
  // Many inputs run in one process, so each must give back its history.
  BUFMGR(HIST_FREE, &s, 0, nullptr);
  return 0;
}
