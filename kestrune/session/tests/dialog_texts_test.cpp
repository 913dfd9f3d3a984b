#include "kestrune/session/dialog_texts.h"

#include <gtest/gtest.h>

namespace kestrune::session {
namespace {

TEST(DialogTexts, NamesSelected) {
  EXPECT_EQ(NamesSelectedText(0, 5), "No names selected");
  EXPECT_EQ(NamesSelectedText(1, 5), "1 name selected");
  EXPECT_EQ(NamesSelectedText(3, 5), "3 names selected");
  EXPECT_EQ(NamesSelectedText(5, 5), "All names selected");
  EXPECT_EQ(NamesSelectedText(1, 1), "1 name selected");
}

TEST(DialogTexts, CaptureFilePrintsLineByLineOverPages) {
  // 130 lines at 60 a page: three pages.
  std::string capture;
  for (int i = 0; i < 130; ++i) capture += "line " + std::to_string(i) + "\r\n";
  const auto pages = PaginateCapture(capture, 60);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 60u);
  EXPECT_EQ(pages[2].size(), 10u);
  EXPECT_EQ(pages[0][0], "line 0");  // the line feed is not printed
  EXPECT_EQ(pages[2][9], "line 129");
  // Long lines keep 200 characters; control bytes are dropped; an unended line is not printed.
  const auto odd = PaginateCapture(std::string(300, 'x') + "\r\na\tb\rtail", 0);
  ASSERT_EQ(odd.size(), 2u);  // at least one line a page
  EXPECT_EQ(odd[0][0], std::string(200, 'x'));
  EXPECT_EQ(odd[1][0], "ab");
  EXPECT_TRUE(PaginateCapture("", 60).empty());
}

}  // namespace
}  // namespace kestrune::session
