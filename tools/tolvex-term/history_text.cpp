/*
 * Turns each history line that BUFMGR copies out into a string and passes it to the callback,
 * until BUFMGR returns a negative count.
 */
#include "history_text.h"

#include <array>
#include <cstdint>

namespace term {

void forEachHistoryLine(TolvexSession& session,
                        const std::function<void(const std::string&)>& line) {
  if (session.lineTable == 0 || session.oldestLine == session.nextLine) return;
  const int16_t view = session.viewLine;
  std::array<std::uint8_t, TOLVEX_MAX_LINE_BYTES> bytes{};
  for (int n = BUFMGR(HIST_FIRST, &session, 0, bytes.data()); n >= 0;
       n = BUFMGR(HIST_NEXT, &session, 0, bytes.data())) {
    std::string text;
    // n counts bytes, three to a cell, so n = 240 gives 80 characters, each the last byte of its
    // cell.
    for (int i = 0; i < n / 3; ++i)
      text += static_cast<char>(bytes[3 * static_cast<std::size_t>(i) + 2]);
    line(text);
  }
  session.viewLine = view;
}

}  // namespace term
