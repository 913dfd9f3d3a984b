/*
 * Runs a session on the test desk: it sets up the session, feeds bytes to the display and reads
 * back what the screen buffer and the history hold. open fills in the session fields, attaches the
 * session to the frame, then creates the history, the screen buffer and the geometry in that
 * order. The push helpers write through PROCESSDISPLAY, and the readers fetch rows and history
 * lines through the two managers or straight from the row records.
 */
#include "screen_fixture.h"

#include <array>
#include <cstring>

namespace tolvex::testing {

void ScreenTest::open(const ScreenOptions& options) {
  // SetUp has already opened a default session, so a test that calls open again must have the
  // earlier buffers freed before the fields are reset.
  close();
  s = TolvexSession{};
  s.charWidth = 8;
  s.charHeight = 16;
  s.historyLines = static_cast<int16_t>(options.historyLines);
  s.terminalColumns = static_cast<int16_t>(options.cols);
  s.ansiColors = 1;
  s.historyEnabled = 1;
  s.soundOn = 1;
  s.frameWindow = desk.frame();
  if (options.window) s.textWindow = desk.textWindow();
  desk.attach(&s);
  ASSERT_EQ(BUFMGR(HIST_CREATE, &s, 0, nullptr), 0);
  ASSERT_EQ(BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(options.rows, options.cols)), 0);
  // The 4 extra pixels are the margin left of the text: 80 columns need 80 * 8 + 4 = 644 pixels.
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(options.cols * 8 + 4, options.visibleRows * 16));
}

void ScreenTest::close() {
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
  CLEANUPRECTQ(&s);
}

void ScreenTest::push(std::string_view bytes) {
  PROCESSDISPLAY(&s, reinterpret_cast<const uint8_t*>(bytes.data()),
                 static_cast<int16_t>(bytes.size()));
}

void ScreenTest::pushEach(std::string_view bytes) {
  for (char c : bytes) push(std::string_view(&c, 1));
}

int ScreenTest::scrollPos(plat::sb::Bar bar) {
  return plat::scrollPos(plat::Window{desk.textWindow()}, bar);
}

int ScreenTest::scrollMax(plat::sb::Bar bar) {
  return plat::scrollRange(plat::Window{desk.textWindow()}, bar).second;
}

std::string ScreenTest::row(int r) {
  std::array<uint8_t, 765> cells{};
  const int n = BLKSCRMGR(SCR_COPY_ROW, &s, static_cast<int16_t>(r), cells.data());
  std::string out;
  // A cell takes three bytes with the character in the third, so 765 bytes have room for 255
  // cells.
  for (int i = 0; i < n; ++i) out += static_cast<char>(cells[3 * i + 2]);
  return out;
}

// Column c of row r straight from the row record, whatever the row's length.
TolvexCell ScreenTest::cell(int r, int c) {
  const uint8_t* record = rowAtForTest(s, r);
  // The cells start after a 6-byte row header and c counts from 1: column 1 is at byte 6, column 3
  // at byte 12.
  const uint8_t* cells = record + 6 + 3 * (c - 1);
  return {cells[0], cells[1], cells[2]};
}

int ScreenTest::rowLength(int r) {
  std::array<uint8_t, 765> cells{};
  return BLKSCRMGR(SCR_COPY_ROW, &s, static_cast<int16_t>(r), cells.data());
}

std::vector<std::string> ScreenTest::history() {
  std::vector<std::string> lines;
  std::array<uint8_t, TOLVEX_MAX_LINE_BYTES> bytes{};
  // Equal indices mean an empty ring, so there is no first line to ask for.
  if (s.oldestLine == s.nextLine) return lines;
  int n = BUFMGR(HIST_FIRST, &s, 0, bytes.data());
  // Only a negative count ends the walk; a count of 0 is an empty line and is kept as an empty
  // string.
  while (n >= 0) {
    std::string text;
    for (int i = 0; i + 2 < n; i += 3) text += static_cast<char>(bytes[i + 2]);
    lines.push_back(text);
    n = BUFMGR(HIST_NEXT, &s, 0, bytes.data());
  }
  return lines;
}

std::vector<std::string> ScreenTest::screenRows() {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.bufRows; ++r) {
    std::string text = row(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

}  // namespace tolvex::testing
