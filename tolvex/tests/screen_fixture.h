#pragma once
// A session with a screen buffer and a history, and readers of what they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/winapi.h"
#include "test_desk.h"
#include "tolvex/tolvex.h"

namespace tolvex::testing {

inline uint8_t* rowAtForTest(const TolvexSession& s, int r) {
  const uint8_t* record = s.topLine;
  for (int i = 1; i < r && record; ++i) {
    uint32_t link;
    std::memcpy(&link, record, 4);
    record = link ? s.bufferBase + static_cast<std::size_t>(link - 1) * s.lineSize : nullptr;
  }
  return const_cast<uint8_t*>(record);
}

struct ScreenOptions {
  int rows = 25, cols = 80, historyLines = 100, visibleRows = 25;
  bool window = false;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { open({}); }
  void TearDown() override { close(); }

  void open(const ScreenOptions& options);
  void close();

  void push(std::string_view bytes);      // PROCESSDISPLAY in one block
  void pushEach(std::string_view bytes);  // PROCESSDISPLAY byte by byte

  // Characters of buffer row r up to its length.
  std::string row(int r);
  TolvexCell cell(int r, int c);
  int rowLength(int r);
  std::vector<std::string> history();     // every history line, oldest first, as characters
  std::vector<std::string> screenRows();  // rows 1..bufRows with trailing blanks cut

  // The text window's scroll bars as the library set them.
  int scrollPos(plat::sb::Bar bar);
  int scrollMax(plat::sb::Bar bar);

  TestDesk desk;
  TolvexSession s{};
};

}  // namespace tolvex::testing
