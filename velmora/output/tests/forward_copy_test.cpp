/*
 * Checks the two ways of passing a message on: the forward form, which yields one edited copy, and
 * the copy machine, which writes one copy per listed recipient. Both start from the same sample
 * message, whose attributes, links and cost are set so that a wrongly inherited value shows up.
 * Form tests stay in memory, while the copy machine tests write message files into a scratch
 * message base. A successful forward is remembered in a value the caller owns, and later forms
 * read it.
 */
#include "velmora/output/forward_copy.h"

#include <gtest/gtest.h>

#include "output_fixture.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::output {
namespace {

using namespace msgbase::attr;
using compose::FormRefusal;
using compose::MessageCopy;
namespace ids = compose::ids;
using testing::Header;

// Message 7 from 2:250/10 to 2:250/20.3. Fields are non-zero where a test expects a copy to clear
// them, so a zero afterwards proves the clearing.
compose::ShownMessage Shown() {
  compose::ShownMessage shown;
  shown.header = Header("Ann Smith", "Bob Jones", "Plans");
  // Sent and File must disappear from a copy, Private and Crash must survive.
  shown.header.attribute = Private | Sent | File | Crash;
  shown.header.timesRead = 3;
  shown.header.writtenStamp = {0x1665, 0x7000};
  shown.header.replyTo = 11;
  shown.header.nextReply = 12;
  shown.header.cost = 40;
  shown.addressing.origin = {2, 250, 10, 0};
  shown.addressing.destination = {2, 250, 20, 3};
  shown.addressing.originDomain = "fidonet";
  shown.addressing.domainLineRead = true;
  shown.number = 7;
  return shown;
}

class ForwardTest : public ::testing::Test {
 protected:
  ForwardTest() {
    // The system and boss addresses differ in the node, 1 against 0, so a test can tell which
    // default was used.
    config.SystemAddress = {2, 250, 1, 0};
    config.BossAddress = {2, 250, 0, 0};
  }
  config::SystemConfig config;
  // Shared by the forms of one test: Ok fills it and the next form reads it. It starts empty for
  // each test.
  std::optional<LastForward> last;
  // Stands for a disk on which no file exists.
  compose::FileCheck noFiles = [](std::string_view) { return false; };
};

TEST_F(ForwardTest, OpensOnTheSourceWithoutSentFilesOrThreadLinks) {
  ForwardForm form(config, false, Shown(), 2, last);
  EXPECT_EQ(form.caption(), "Foward Message");
  // Private, Sent, File and Crash come in; Sent and File are dropped and Local is added because
  // the copy originates here.
  EXPECT_EQ(form.attributes(), Private | Crash | Local);
  EXPECT_EQ(form.text(ids::From), "Ann Smith");
  // The sender shows the domain and even a zero point, while the recipient has no domain to show.
  EXPECT_EQ(form.text(ids::FromAddress), "2:250/10.0@fidonet");
  EXPECT_EQ(form.text(ids::To), "Bob Jones");
  EXPECT_EQ(form.text(ids::ToAddress), "2:250/20.3");
  EXPECT_EQ(form.text(ids::Subject), "Plans");
  // The file box is usable just while File Attach is checked, and that bit was dropped on opening.
  EXPECT_FALSE(form.enabled(ids::Files));
  EXPECT_EQ(form.focus(), ids::To);

  const auto result = form.Ok(noFiles, last);
  ASSERT_TRUE(std::holds_alternative<MessageCopy>(result));
  const MessageCopy& copy = std::get<MessageCopy>(result);
  EXPECT_EQ(copy.mode, compose::CopyMode::Forward);
  EXPECT_EQ(copy.header.attribute, Private | Crash | Local);
  // Read count and written stamp describe the original text and are kept, whereas the links and
  // the cost belong to the source message and are zeroed.
  EXPECT_EQ(copy.header.timesRead, 3);
  EXPECT_EQ(copy.header.writtenStamp, (msgbase::DosStamp{0x1665, 0x7000}));
  EXPECT_EQ(copy.header.replyTo, 0);
  EXPECT_EQ(copy.header.nextReply, 0);
  EXPECT_EQ(copy.header.cost, 0);
  EXPECT_EQ(copy.addressing.origin, (msgbase::FidoAddress{2, 250, 10, 0}));
  EXPECT_EQ(copy.addressing.originDomain, "fidonet");
  EXPECT_EQ(copy.header.destNode, 20);
  // The original recipient travels beside the header, since the header's own recipient may be
  // edited in the form.
  EXPECT_EQ(copy.sourceToName, "Bob Jones");
  EXPECT_EQ(copy.sourceDestination, (msgbase::FidoAddress{2, 250, 20, 3}));
}

TEST_F(ForwardTest, ASecondForwardOfTheSameMessageOffersTheFirstRecipient) {
  ForwardForm first(config, false, Shown(), 2, last);
  first.setText(ids::To, "Cid Lee");
  first.setText(ids::ToAddress, "1:100/5");
  // This Ok stores the edited recipient in last, which the next form picks up.
  ASSERT_TRUE(std::holds_alternative<MessageCopy>(first.Ok(noFiles, last)));
  ForwardForm again(config, false, Shown(), 2, last);
  EXPECT_EQ(again.text(ids::To), "Cid Lee");
  EXPECT_EQ(again.text(ids::ToAddress), "1:100/5");
  // The same message number in area 3 is another message, so the remembered recipient does not
  // apply.
  ForwardForm otherArea(config, false, Shown(), 3, last);
  EXPECT_EQ(otherArea.text(ids::To), "Bob Jones");
}

TEST_F(ForwardTest, EmptyAddressesMeanTheOwnAndTheBossAddress) {
  ForwardForm form(config, false, Shown(), 2, last);
  form.setText(ids::FromAddress, "");
  // A blank counts as empty too.
  form.setText(ids::ToAddress, " ");
  const auto copy = std::get<MessageCopy>(form.Ok(noFiles, last));
  EXPECT_EQ(copy.addressing.origin, config.SystemAddress);
  EXPECT_EQ(copy.addressing.destination, config.BossAddress);
  // The header repeats the node of the substituted boss address, 2:250/0, and not the 20 of the
  // source.
  EXPECT_EQ(copy.header.destNode, 0);
}

TEST_F(ForwardTest, RefusalsInOrder) {
  struct Case {
    std::uint16_t emptied;
    FormRefusal refusal;
  };
  const Case cases[] = {
      {ids::From, {ids::From, "Can't forward message - need author!"}},
      {ids::To, {ids::To, "Can't forward message - need recipient!"}},
      {ids::Subject, {ids::Subject, "Can't forward message - need subject!"}},
  };
  // A fresh form per case keeps exactly one field empty; a reused form would still lack the
  // earlier one and refuse for that.
  for (const Case& c : cases) {
    ForwardForm form(config, false, Shown(), 2, last);
    form.setText(c.emptied, "");
    EXPECT_EQ(std::get<FormRefusal>(form.Ok(noFiles, last)), c.refusal) << c.emptied;
  }
  ForwardForm files(config, false, Shown(), 2, last);
  // A click toggles, and the bit was cleared on opening, so this sets it. The file name is still
  // empty, which is the first refusal.
  files.Click(ids::FirstAttribute + 4);  // File Attach checked again
  EXPECT_EQ(std::get<FormRefusal>(files.Ok(noFiles, last)),
            (FormRefusal{ids::Files, "Can't forward message - need filename!"}));
  files.setText(ids::Files, "BINKLEY.CFG");
  // With a name given, the file check decides, and noFiles answers no.
  EXPECT_EQ(std::get<FormRefusal>(files.Ok(noFiles, last)),
            (FormRefusal{ids::Files, "File BINKLEY.CFG not found!"}));
  EXPECT_FALSE(last);  // nothing refused is remembered
  // The same form succeeds once the check says yes. The file name then takes the place of the
  // subject "Plans", which is how an attached file is named in the header.
  const auto sent = files.Ok([](std::string_view) { return true; }, last);
  EXPECT_EQ(msgbase::FieldText(std::get<MessageCopy>(sent).header.subject), "BINKLEY.CFG");
  ForwardForm badAddress(config, false, Shown(), 2, last);
  // The successful Ok above filled last, so the address is overwritten here to make it the one
  // thing wrong.
  badAddress.setText(ids::ToAddress, "250-10");
  EXPECT_EQ(std::get<FormRefusal>(badAddress.Ok(noFiles, last)).control, ids::ToAddress);
}

TEST(CopyHeader, TakesTheSourceButNotItsLinksOrSent) {
  msgbase::MessageHeader source = Shown().header;
  const msgbase::MessageHeader h = CopyHeader(source);
  EXPECT_EQ(msgbase::FieldText(h.fromName), "Ann Smith");
  // The recipient is left empty because each copy gets its own.
  EXPECT_EQ(msgbase::FieldText(h.toName), "");
  EXPECT_EQ(msgbase::FieldText(h.subject), "Plans");
  // Unlike a forward, which resets the cost to 0, this header keeps the 40 of the source.
  EXPECT_EQ(h.cost, 40);
  EXPECT_EQ(h.timesRead, 3);
  EXPECT_EQ(h.attribute, Private | Crash | Local);
  EXPECT_EQ(h.replyTo, 0);
  EXPECT_EQ(h.nextReply, 0);
  EXPECT_EQ(h.arrivedStamp, msgbase::DosStamp{});
}

// Netmail 0 holds message 7 (Shown()); local area 2 "COPIES" takes the copies.
class CopyMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.SystemAddress = {2, 250, 1, 0};
    config.SystemOperator = "Joe Sysop";
    // The order of the calls fixes the area indexes 0, 1 and 2 that the tests pass on.
    base.AddArea("NETMAIL", msgbase::AreaKind::Netmail);
    base.AddArea("STORAGE", msgbase::AreaKind::Storage);
    base.AddArea("COPIES", msgbase::AreaKind::Local);
    base.Write(0, 7, Shown().header, "The text\r");
    base.tmp.write("FidoUser.Lst",
                   "Smith, John        2:250/10\r\n; a comment\r\nLee, Cid   1:100/5@fidonet\r\n");
    config.UserListPath = base.tmp.file("FidoUser.Lst");
    // Run after the message is written, so that the table knows message 7.
    base.Scan();
  }
  testing::MessageBase base;
  config::SystemConfig config;
  msgbase::ScriptedUserInterface ui;
};

TEST_F(CopyMachineTest, AHundredCopiesAndNoMore) {
  CopyMachine machine(config, Shown());
  // The same address a hundred times is accepted; the limit counts entries, and nothing is merged.
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(machine.Select("Name " + std::to_string(i), "1:1/1", {}),
              CopyMachine::AddResult::Added);
  // The 101st is refused and the list stays at 100.
  EXPECT_EQ(machine.Select("One more", "1:1/1", {}), CopyMachine::AddResult::Full);
  EXPECT_EQ(machine.copies().size(), 100u);
  EXPECT_EQ(CopyMachine::RefusalText(CopyMachine::AddResult::Full, ""),
            "Maximum item count exceeded!");
}

TEST_F(CopyMachineTest, ATypedRecipientNeedsAnAddressOrAUserListEntry) {
  CopyMachine machine(config, Shown());
  ASSERT_TRUE(machine.LoadUserList(config.UserListPath));
  // Three lines give two users because the one starting with a semicolon is a comment.
  ASSERT_EQ(machine.users().size(), 2u);
  EXPECT_EQ(machine.users()[1].name, "Lee, Cid");
  EXPECT_EQ(machine.users()[1].address, (msgbase::FidoAddress{1, 100, 5, 0}));
  // No address was typed and the name is not in the list, so there is nowhere to send the copy.
  EXPECT_EQ(machine.Select("Nobody Known", "", {}), CopyMachine::AddResult::NeedAddress);
  // A typed address that does not parse is an error of its own; the user list is not used to
  // replace it.
  EXPECT_EQ(machine.Select("Cid", "abc", {}), CopyMachine::AddResult::BadAddress);
  // "John Smith" finds the entry "Smith, John", so the list's surname-first order does not matter,
  // and the address comes from there.
  EXPECT_EQ(machine.Select("John Smith", "", {}), CopyMachine::AddResult::Added);
  EXPECT_EQ(machine.copies().back().address, (msgbase::FidoAddress{2, 250, 10, 0}));
  // With both boxes empty the selected list row counts, here row 1.
  EXPECT_EQ(machine.Select("", "", 1), CopyMachine::AddResult::Added);
  EXPECT_EQ(machine.copies().back().name, "Lee, Cid");
  machine.Remove(0);
  EXPECT_EQ(machine.copies().size(), 1u);
  EXPECT_FALSE(machine.LoadUserList(base.tmp.file("none.lst")));
}

TEST_F(CopyMachineTest, DoneWritesOneCopyPerRecipientInListOrder) {
  CopyMachine machine(config, Shown());
  machine.Select("Smith, John", "2:250/10", {});
  machine.Select("Cid Lee", "1:100/5", {});
  // Arguments are the source area 0, its message 7 and the target area 2. The result holds the new
  // message numbers in list order, which the loop below relies on.
  const auto written = machine.Done(base.table, 0, 7, 2, ui);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(machine.copies().empty());
  // "Smith, John" is turned round for the header, while "Cid Lee" has no comma and stays.
  const std::pair<const char*, std::pair<int, int>> expected[] = {{"John Smith", {250, 10}},
                                                                  {"Cid Lee", {100, 5}}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto header =
        msgbase::ReadMessageHeader(msgbase::MessageFilePath(base.table[2].path, written[i]));
    ASSERT_TRUE(header);
    EXPECT_EQ(msgbase::FieldText(header->toName), expected[i].first);
    EXPECT_EQ(header->destNet, expected[i].second.first);
    EXPECT_EQ(header->destNode, expected[i].second.second);
    EXPECT_EQ(msgbase::FieldText(header->fromName), "Ann Smith");
    // Masks out the rest: of these three bits, Sent and File must be gone and Local set.
    EXPECT_EQ(header->attribute & (Sent | File | Local), Local);
    EXPECT_EQ(header->replyTo, 0);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace velmora::output
