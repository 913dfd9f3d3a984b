/*
 * Checks storing a message: a copy goes to the storage area with a note of its origin, and the
 * user is then asked whether to delete the source. The fixture writes raw header bytes, so the
 * stored file can be compared byte for byte. Each test scripts the answer, calls StoreMessage with
 * an area and a number, and then looks at the files, the table, the boxes and the reader position.
 * These must agree, because a store changes the storage area's table entry as well as its folder,
 * and a delete may move the current message.
 */
#include "velmora/output/store_message.h"

#include <gtest/gtest.h>

#include "output_fixture.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

using msgbase::BoxAnswer;

// A header as another program writes it: bytes after the names' NULs, the
// thread words set. from "Ann", to "All", subject "Test", attribute LOCAL,
// replyTo 3, nextReply 7.
std::string SourceHeader() {
  // The header is 190 bytes, filled with zeros so that the fields set below need no NUL of their
  // own.
  std::string h(190, '\0');
  h.replace(0, 4, "Ann\0", 4);
  h.replace(4, 3, "xyz");  // left over after the NUL
  h.replace(36, 3, "All");
  h.replace(72, 4, "Test");
  h.replace(144, 19, "05 Mar 91  14:00:00");
  h[184] = 3;
  // The attribute word is stored low byte first, so 0x00 and 0x01 make 0x0100.
  h[186] = 0x00, h[187] = 0x01;
  h[188] = 7;
  return h;
}

std::string StoredHeader() {
  std::string h = SourceHeader();
  // Replies refer to numbers in the source area, which mean nothing in storage, so both thread
  // words are expected to be cleared. Their high bytes are already 0. The leftover "xyz" stays,
  // because the rest of the header is copied as it is.
  h[184] = 0;
  h[188] = 0;
  return h;
}

class RecordingView : public msgbase::ReaderView {
 public:
  bool ShowMessage(std::size_t area, std::uint16_t number) override {
    shown.push_back({area, number});
    return true;
  }
  std::vector<std::pair<std::size_t, std::uint16_t>> shown;
};

// Netmail 0, storage 1, echo 2 "Fido_tech" with messages 4 and 5.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of these calls fixes the area indexes 0, 1 and 2 that the tests use.
    base.AddArea("NETMAIL", msgbase::AreaKind::Netmail);
    base.AddArea("STORAGE", msgbase::AreaKind::Storage);
    base.AddArea("Fido_tech", msgbase::AreaKind::Echo);
    // Written as raw bytes, since building the header from fields would not give the bytes after
    // the NUL. The length of 6 keeps the closing NUL of the text in the file.
    base.tmp.write("Fido_tech/4.MSG", SourceHeader() + std::string("four\r\0", 6));
    base.tmp.write("Fido_tech/5.MSG", SourceHeader() + std::string("Hello\r\0", 7));
    base.tmp.write("NETMAIL/2.MSG", SourceHeader() + std::string("net\r\0", 5));
    base.Scan();
  }
  testing::MessageBase base;
  msgbase::ScriptedUserInterface ui;
  msgbase::ReaderPosition position{2, 5, msgbase::Direction::Forward};
  RecordingView view;
  // Declared last because it is built from the members above it, which must exist first. A test
  // changes or reads the reader position through the position member.
  msgbase::MessageBaseContext ctx{base.table, position, ui, view};
};

TEST_F(StoreFixture, AnEchoMessageGoesToStorageWithItsAreaNoteThenTheDeleteQuestion) {
  ui.answers = {BoxAnswer::Yes};
  const StoreOutcome outcome = StoreMessage(ctx, 2, 5);
  // The storage area is empty, so the first number given is 1.
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_TRUE(outcome.deleted);
  // The note goes between header and text, and the text keeps its bare CR and closing NUL.
  EXPECT_EQ(
      base.tmp.read("STORAGE/1.MSG"),
      StoredHeader() + " * Original Area : (ECHO) Fido_tech\r\n" + std::string("Hello\r\0", 7));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Delete Message");
  EXPECT_EQ(ui.boxes[0].text, "Delete Message #5?");
  EXPECT_FALSE(base.tmp.exists("Fido_tech/5.MSG"));
  // The table entry is up to date without a scan by the test.
  EXPECT_EQ(base.table[1].count, 1);
  EXPECT_EQ(base.table[1].highest, 1);
  EXPECT_TRUE(base.table[1].hasNew);
  EXPECT_EQ(position.current, 4);  // the current message was the one stored
}

TEST_F(StoreFixture, ANetmailMessageNamesMatrixAndNoArea) {
  position = {0, 2, msgbase::Direction::Forward};
  ui.answers = {BoxAnswer::No};
  const StoreOutcome outcome = StoreMessage(ctx, 0, 2);
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_FALSE(outcome.deleted);
  // The area name is left out, but the blank before it remains.
  EXPECT_EQ(base.tmp.read("STORAGE/1.MSG"),
            StoredHeader() + " * Original Area : (MATRIX) \r\n" + std::string("net\r\0", 5));
  EXPECT_TRUE(base.tmp.exists("NETMAIL/2.MSG"));  // No keeps it in both areas
}

TEST_F(StoreFixture, AGroupStoreAsksAboutEachStoredMessageNotTheCurrentOne) {
  position = {2, 5, msgbase::Direction::Forward};
  ui.answers = {BoxAnswer::Yes};
  // Stores message 4 while 5 is the current one, as happens when a group is worked through.
  StoreMessage(ctx, 2, 4);
  EXPECT_EQ(ui.boxes.at(0).text, "Delete Message #4?");
  EXPECT_FALSE(base.tmp.exists("Fido_tech/4.MSG"));
  EXPECT_TRUE(base.tmp.exists("Fido_tech/5.MSG"));
  // Deleting a message other than the current one leaves the position alone and shows nothing
  // anew.
  EXPECT_EQ(position.current, 5);
  EXPECT_TRUE(view.shown.empty());
}

TEST_F(StoreFixture, ANumberTakenSinceTheScanMovesTheStoreToTheNext) {
  base.tmp.write("STORAGE/1.MSG", SourceHeader());
  base.Scan();
  base.tmp.write("STORAGE/2.MSG", SourceHeader());  // not scanned yet
  ui.answers = {BoxAnswer::No};
  // The table knows only number 1, so 2 is tried first, found taken on disk and left untouched,
  // and 3 is used.
  EXPECT_EQ(StoreMessage(ctx, 2, 5).stored, 3);
  EXPECT_EQ(base.tmp.read("STORAGE/2.MSG"), SourceHeader());
  // The count matches the three files on disk, including number 2, which the test's scan had not
  // seen.
  EXPECT_EQ(base.table[1].count, 3);
}

TEST_F(StoreFixture, FailuresAreReportedAndNothingIsDeleted) {
  const StoreOutcome missing = StoreMessage(ctx, 2, 9);
  EXPECT_FALSE(missing.stored);
  // Just one box means that the delete question was not asked after the failure.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(ui.boxes[0].text, "Couldn't open Message File from " + base.table[2].path + "9.MSG!");

  // Points storage at a folder that does not exist, so the source can be read but the copy cannot
  // be created.
  base.table[1].path = base.tmp.dir() + "gone/";
  const StoreOutcome uncreatable = StoreMessage(ctx, 2, 5);
  EXPECT_FALSE(uncreatable.stored);
  // The second failure adds one box to the first and again no question, so the source survives
  // when no copy was made.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].caption, "Store Message");
  EXPECT_EQ(ui.boxes[1].text, "Couldn't create file " + base.tmp.dir() + "gone/1.MSG!");
  EXPECT_TRUE(base.tmp.exists("Fido_tech/5.MSG"));
}

}  // namespace
}  // namespace velmora::output
