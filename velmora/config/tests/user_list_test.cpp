/*
 * Checks the user list, whose lines hold a name as "Last, First" followed by an address.
 * UserPickList loads the usable lines for choosing, while FindUserName and FindUserAddress search
 * the file directly in either direction. The last two tests cover the steps beneath them:
 * splitting a line and converting between list and display names.
 */
#include "velmora/config/user_list.h"

#include <gtest/gtest.h>

#include "platform/dos/path.h"
#include "temp_dir.h"

namespace velmora::config {
namespace {

using velmora::config::testing::TempDir;

const FidoAddress kSystem{2, 250, 10, 0};

class UserListTest : public ::testing::Test {
 protected:
  // Johnny stands before John, and 250/100 before 250/10, so a search that accepted a mere prefix
  // would stop at the wrong line.
  void SetUp() override {
    dir.write("FidoUser.Lst",
              "; FidoUser.Lst made by the nodelist compiler\r\n"
              "1 Numbers First                    2:250/1\r\n"
              "Smith, Johnny                      2:250/100\r\n"
              "Smith, John                        2:250/10@fidonet\r\n"
              "Brown, Anne                        1:105/42.7\r\n"
              "NoAddressLine\r\n");
    path = dir.file("FidoUser.Lst");
  }
  TempDir dir;
  std::string path;
};

// The comment, the line starting with a digit and the one without an address are skipped, leaving
// three. Choose hands over the entry and empties the list, so a second choice needs another Load.
TEST_F(UserListTest, PickListShowsUsableLinesInFileOrder) {
  UserPickList list;
  ASSERT_TRUE(list.Load(path, kSystem));
  ASSERT_EQ(list.entries().size(), 3u);
  EXPECT_EQ(list.entries()[0].name, "Smith, Johnny");
  EXPECT_EQ(list.entries()[1].name, "Smith, John");
  EXPECT_EQ(list.entries()[2].address, (FidoAddress{1, 105, 42, 7}));
  auto chosen = list.Choose(1);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(ListNameToDisplay(chosen->name), "John Smith");
  EXPECT_EQ(chosen->address, (FidoAddress{2, 250, 10, 0}));
  EXPECT_TRUE(list.entries().empty());
}

// The label includes the separator itself, a slash or a backslash as the path has it. A bare file
// name contains none and gets no label.
TEST_F(UserListTest, LabelShowsTheNameFromItsLastBackslash) {
  UserPickList list;
  list.Load(path, kSystem);
  EXPECT_EQ(list.label(), "Names in /FidoUser.Lst");
  plat::dos::setDriveMapping('U', dir.path());
  UserPickList dos;
  ASSERT_TRUE(dos.Load("U:\\FidoUser.Lst", kSystem));
  EXPECT_EQ(dos.label(), "Names in \\FidoUser.Lst");
  plat::dos::resetDriveMappings();
  ASSERT_TRUE(plat::dos::setCurrentDirectory(dir.dir()));
  UserPickList bare;
  ASSERT_TRUE(bare.Load("FidoUser.Lst", kSystem));
  EXPECT_EQ(bare.label(), std::nullopt);
}

TEST_F(UserListTest, PickListStopsAt5000) {
  std::string big;
  for (int i = 0; i < 6000; ++i)
    big += "User" + std::to_string(i) + ", A 1:1/" + std::to_string(i) + "\r\n";
  dir.write("Big.Lst", big);
  UserPickList list;
  ASSERT_TRUE(list.Load(dir.file("Big.Lst"), kSystem));
  ASSERT_EQ(list.entries().size(), 5000u);
  EXPECT_EQ(list.entries().back().name, "User4999, A");
}

// An address without a zone takes it from kSystem, and the point is ignored: 250/100.4 finds
// 2:250/100. Names are compared in full but without regard to case, so "Jo Smith" doesn't find
// Johnny. The address returned has no domain.
TEST_F(UserListTest, Completion) {
  EXPECT_EQ(FindUserName(path, "2:250/10", kSystem), "John Smith");
  EXPECT_EQ(FindUserName(path, "250/100.4", kSystem), "Johnny Smith");
  EXPECT_EQ(FindUserName(path, "3:250/10", kSystem), std::nullopt);
  EXPECT_EQ(FindUserAddress(path, "John Smith"), "2:250/10");
  EXPECT_EQ(FindUserAddress(path, "john SMITH"), "2:250/10");
  EXPECT_EQ(FindUserAddress(path, "Anne Brown"), "1:105/42.7");
  EXPECT_EQ(FindUserAddress(path, "Jo Smith"), std::nullopt);
  EXPECT_EQ(FindUserAddress(dir.file("missing.lst"), "John Smith"), std::nullopt);
}

// The last word is the address, cut at "@". A line is refused if it is empty, has a single word,
// or starts with a semicolon, digit or blank.
TEST(UserListLines, Parsing) {
  struct Case {
    std::string_view line;
    bool usable;
    std::string_view name, address;
  } cases[] = {
      {"Smith, John      2:250/10@fidonet", true, "Smith, John", "2:250/10"},
      {"Smith, John 2:250/10   ", true, "Smith, John", "2:250/10"},
      {"; comment 1:1/1", false, "", ""},
      {"9lives 1:1/1", false, "", ""},
      {" Indented 1:1/1", false, "", ""},
      {"Single", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto entry = ParseUserLine(c.line);
    ASSERT_EQ(entry.has_value(), c.usable);
    if (!entry) continue;
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->addressText, c.address);
  }
}

// The display form is split at its last blank, so "John  Q." keeps its inner blanks. Blanks after
// the comma collapse, so "Smith,   John" converted there and back becomes "Smith, John".
TEST(UserListNames, Forms) {
  EXPECT_EQ(ListNameToDisplay("Smith, John"), "John Smith");
  EXPECT_EQ(ListNameToDisplay("Smith,   John"), "John Smith");
  EXPECT_EQ(ListNameToDisplay("Sysop"), "Sysop");
  EXPECT_EQ(DisplayNameToList("John Smith"), "Smith, John");
  EXPECT_EQ(DisplayNameToList("John  Q. Public"), "Public, John  Q.");
  EXPECT_EQ(DisplayNameToList("Sysop"), "Sysop");
}

}  // namespace
}  // namespace velmora::config
