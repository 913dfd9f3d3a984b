// Printing walks the history oldest first and leaves the user's view alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_text.h"

namespace {

void addCells(TolvexSession& s, const std::string& text) {
  std::string cells;
  for (char c : text) cells += std::string{'\x07', '\x00', c};
  BUFMGR(HIST_ADD, &s, static_cast<int16_t>(cells.size()), cells.data());
}

TEST(HistoryText, OldestFirstAndTheViewKept) {
  TolvexSession s{};
  s.historyLines = 4;  // three lines fit
  ASSERT_EQ(BUFMGR(HIST_CREATE, &s, 0, nullptr), 0);
  std::vector<std::string> printed;
  term::forEachHistoryLine(s, [&](const std::string& line) { printed.push_back(line); });
  EXPECT_TRUE(printed.empty());
  for (const char* text : {"one", "two", "three", "four"}) addCells(s, text);  // "one" is dropped
  s.viewLine = 2;  // the user is scrolled back to "three"
  term::forEachHistoryLine(s, [&](const std::string& line) { printed.push_back(line); });
  EXPECT_EQ(printed, (std::vector<std::string>{"two", "three", "four"}));
  EXPECT_EQ(s.viewLine, 2);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
}

}  // namespace
