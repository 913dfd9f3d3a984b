/*
 * Drives the dialogs for netmail, echo and local messages, header edits and file requests through
 * their control ids, with no screen involved. Each test builds a form from a SystemConfig, sets
 * texts and clicks boxes, then calls the form's Ok, which gives either a FormRefusal naming the
 * control to go back to or a Composed header with its addressing. Existing stands in for the disk,
 * Received for the message on screen and kNow for the clock, so the results do not depend on the
 * machine. The expected refusal texts are compared exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "compose_fixture.h"
#include "velmora/compose/echo_msg_form.h"
#include "velmora/compose/edit_msg_form.h"
#include "velmora/compose/freq_form.h"
#include "velmora/compose/matrix_msg_form.h"

namespace velmora::compose {
namespace {

namespace attr = msgbase::attr;
using msgbase::AreaKind;

// Passed to every Ok call, so the date text and DOS stamps can be compared with constants.
const plat::dos::LocalTime kNow = testing::MarchFifth();

// The set is moved into the lambda, so the returned check owns its names. They match by exact
// spelling, case included, and Existing({}) means that no file exists.
FileCheck Existing(std::set<std::string> names) {
  return [names = std::move(names)](std::string_view n) { return names.contains(std::string(n)); };
}

// The net and node stand only in the header, the zone and point only in the addressing. A form
// that shows 2:250/10.3 for the sender has therefore joined both halves. The subject looks like a
// file name so that the attach tests can tell whether it is taken for one.
ShownMessage Received() {
  ShownMessage s;
  msgbase::SetFieldText(s.header.fromName, "John Smith");
  msgbase::SetFieldText(s.header.toName, "Joe Sysop");
  msgbase::SetFieldText(s.header.subject, "BINKLEY.CFG");
  s.header.origNet = 250;
  s.header.origNode = 10;
  s.header.destNet = 250;
  s.header.destNode = 10;
  s.header.attribute = attr::Private;
  s.addressing.origin = {2, 0, 0, 3};  // zone and point from the control lines
  s.addressing.destination = {2, 0, 0, 0};
  s.number = 12;
  return s;
}

const Composed& Ok(const FormResult& r) {
  // A refusal is recorded as a failure here and the empty Composed is used instead, because
  // std::get on the wrong alternative would throw and hide the checks that follow.
  EXPECT_TRUE(std::holds_alternative<Composed>(r));
  static const Composed kEmpty{};
  return std::holds_alternative<Composed>(r) ? std::get<Composed>(r) : kEmpty;
}

TEST(MatrixMsgForm, OpensWithTheDefaultsAndWritesThem) {
  config::SystemConfig config = testing::TestConfig();
  config.NetMsgDefaults = attr::Private | attr::Kill;
  MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
  EXPECT_EQ(form.caption(), "Enter a Matrix Message");
  // Box ids run in step with the attribute bits, starting at 900: Private is bit 0 and box 900,
  // Kill is bit 7 and box 907.
  EXPECT_TRUE(form.checked(900));
  EXPECT_TRUE(form.checked(907));
  EXPECT_FALSE(form.checked(901));
  EXPECT_EQ(form.text(ids::From), "Joe Sysop");
  EXPECT_EQ(form.text(ids::FromAddress), "2:250/10.0");
  // The file box opens only with an attach or a request, and the defaults here hold neither.
  EXPECT_FALSE(form.enabled(ids::Files));
  EXPECT_FALSE(form.userListShown());
  EXPECT_EQ(form.focus(), ids::To);
  form.setText(ids::To, "Ann Point");
  form.setText(ids::ToAddress, "1:234/5.6");
  form.setText(ids::Subject, "Hello");
  const Composed& c = Ok(form.Ok(kNow, Existing({})));
  // Private 0x0001 and Kill 0x0080 come from the defaults. The form adds Local 0x0100 by itself,
  // which makes 0x0181.
  EXPECT_EQ(c.header.attribute, 0x0181);
  EXPECT_EQ(msgbase::FieldText(c.header.dateText), "05 Mar 91  14:05:09");
  // The date word is (1991 - 1980) << 9 | 3 << 5 | 5, or 5632 + 96 + 5 = 5733 = 0x1665.
  EXPECT_EQ(c.header.writtenStamp, (msgbase::DosStamp{0x1665, 0x70A4}));
  // 1:234/5.6 is split: net 234 and node 5 go into the header, while zone 1 and point 6 are kept
  // only in the addressing, from which the control lines are later written.
  EXPECT_EQ(c.header.destNet, 234);
  EXPECT_EQ(c.header.destNode, 5);
  EXPECT_EQ(c.header.origNet, 250);
  EXPECT_EQ(c.header.replyTo, 0);
  EXPECT_EQ(c.addressing.destination, (msgbase::FidoAddress{1, 234, 5, 6}));
  EXPECT_EQ(c.addressing.origin, (msgbase::FidoAddress{2, 250, 10, 0}));
}

TEST(MatrixMsgForm, AttributeBoxesExcludeEachOther) {
  const config::SystemConfig config = testing::TestConfig();
  MatrixMsgForm form(config, true, ComposeKind::New, nullptr);
  // Crash and Hold cannot both be set; the later click wins and clears the other box.
  form.Click(901);  // Crash
  form.Click(909);  // Hold
  EXPECT_FALSE(form.checked(901));
  EXPECT_TRUE(form.checked(909));

  form.setText(ids::Subject, "typed");
  // An attach stores its file names in the subject field, so the typed subject is dropped and its
  // box closed, and the focus moves to the file box.
  form.Click(904);  // File Attach
  EXPECT_EQ(form.text(ids::Subject), "");
  EXPECT_FALSE(form.enabled(ids::Subject));
  EXPECT_TRUE(form.enabled(ids::Files));
  EXPECT_EQ(form.filesLabel(), "Attach File");
  EXPECT_EQ(form.focus(), ids::Files);
  form.setText(ids::Files, "A.ZIP");
  // Going straight from attach to request must not pass through the "neither" state, because that
  // state empties the file box, as the next click shows.
  form.Click(911);  // File Req replaces File Attach, the box stays
  EXPECT_FALSE(form.checked(904));
  EXPECT_TRUE(form.checked(911));
  EXPECT_TRUE(form.enabled(ids::Files));
  EXPECT_EQ(form.text(ids::Files), "A.ZIP");
  EXPECT_EQ(form.filesLabel(), "Requested File");
  // With neither box checked the subject is typed by hand again, so the file box is emptied and
  // the focus returns to Subject.
  form.Click(911);  // off again
  EXPECT_EQ(form.filesLabel(), "Freq/Att/Updt File");
  EXPECT_EQ(form.text(ids::Files), "");
  EXPECT_TRUE(form.enabled(ids::Subject));
  EXPECT_EQ(form.focus(), ids::Subject);
  // Click returns false for an id it has no box for. Box 902 exists in the header editor, where it
  // is Read.
  EXPECT_FALSE(form.Click(902));  // not a box of this dialog
}

TEST(MatrixMsgForm, OkRefusesInOrder) {
  const config::SystemConfig config = testing::TestConfig();
  struct Case {
    std::string from, to, subject, toAddress, fromAddress;
    FormRefusal refusal;
  };
  // Each row gets past the check that stopped the row above it, so the refusals show the order:
  // From, To, Subject, then the destination and last the sender's address. The single blank in the
  // fourth row counts as no address, while "250-10" counts as a wrong one and is quoted back.
  const Case cases[] = {
      {"", "", "", "", "", {ids::From, "Can't create message - no From entry!"}},
      {"Me", "", "", "", "", {ids::To, "Can't create message - no To entry!"}},
      {"Me", "You", "", "", "", {ids::Subject, "Can't create message - no subject matter!"}},
      {"Me",
       "You",
       "S",
       " ",
       "",
       {ids::ToAddress, "Can't create message - no destination address!"}},
      {"Me", "You", "S", "250-10", "", {ids::ToAddress, "Invalid address 250-10!"}},
      {"Me", "You", "S", "2:250/20", "abc", {ids::FromAddress, "Invalid address abc!"}},
  };
  for (const Case& c : cases) {
    // A new form for each row, so that no text or prefilled value is left over from the row
    // before.
    MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
    form.setText(ids::From, c.from);
    form.setText(ids::To, c.to);
    form.setText(ids::Subject, c.subject);
    form.setText(ids::ToAddress, c.toAddress);
    form.setText(ids::FromAddress, c.fromAddress);
    const FormResult r = form.Ok(kNow, Existing({}));
    // ASSERT, not EXPECT: std::get below would throw if the form had accepted the row.
    ASSERT_TRUE(std::holds_alternative<FormRefusal>(r)) << c.refusal.text;
    EXPECT_EQ(std::get<FormRefusal>(r), c.refusal);
  }
}

TEST(MatrixMsgForm, AttachChecksWhatWillBeStored) {
  const config::SystemConfig config = testing::TestConfig();
  MatrixMsgForm form(config, false, ComposeKind::New, nullptr);
  form.setText(ids::To, "You");
  form.setText(ids::ToAddress, "2:250/20");
  form.Click(904);
  form.setText(ids::Files, "");
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow, Existing({}))).text,
            "Can't create message - no file name!");
  // A name with an l in it is one name; the second one is missing.
  form.setText(ids::Files, "/tmp/listing.txt\r\n/tmp/gone.zip");
  // Names are split at blanks and line ends, and each one is looked up. The refusal names the
  // missing file, not the whole list.
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow, Existing({"/tmp/listing.txt"}))),
            (FormRefusal{ids::Files, "File /tmp/gone.zip not found!"}));
  // The line end and the blank after it together become one space in the stored subject.
  form.setText(ids::Files, "/tmp/listing.txt\r\n /tmp/b.zip");
  const Composed& c = Ok(form.Ok(kNow, Existing({"/tmp/listing.txt", "/tmp/b.zip"})));
  EXPECT_EQ(msgbase::FieldText(c.header.subject), "/tmp/listing.txt /tmp/b.zip");
  EXPECT_EQ(c.header.attribute & attr::File, attr::File);
  // Names that would not fit the subject whole are refused, not cut.
  const std::string longName = "/" + std::string(70, 'n');
  // longName has 71 characters, so with the space and "/x" the list comes to 74, more than the
  // 72-byte subject field. Both names exist according to the check, which leaves the length as the
  // only reason to refuse.
  form.setText(ids::Files, longName + " /x");
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow, Existing({longName, "/x"}))).control, ids::Files);
}

TEST(MatrixMsgForm, AReplyIsPrefilledFromTheMessageOnScreen) {
  config::SystemConfig config = testing::TestConfig();
  const ShownMessage shown = Received();
  MatrixMsgForm form(config, false, ComposeKind::QuotedReply, &shown);
  EXPECT_EQ(form.caption(), "Quoted Reply");
  EXPECT_EQ(form.text(ids::To), "John Smith");
  // 250/10 comes from the header of the shown message, zone 2 and point 3 from its addressing.
  EXPECT_EQ(form.text(ids::ToAddress), "2:250/10.3");
  EXPECT_EQ(form.text(ids::Subject), "BINKLEY.CFG");
  // To and its address are filled in already, so typing starts at the subject. A new message
  // starts at To.
  EXPECT_EQ(form.focus(), ids::Subject);
  // An emptied sender address is no error: the system's own address takes its place, as the origin
  // below shows.
  form.setText(ids::FromAddress, "");
  const Composed& c = Ok(form.Ok(kNow, Existing({})));
  // The link back is the shown message's number. The forward link, nextReply, stays 0 because
  // nobody has answered the new message yet.
  EXPECT_EQ(c.header.replyTo, 12);
  EXPECT_EQ(c.header.nextReply, 0);
  EXPECT_EQ(c.addressing.origin, (msgbase::FidoAddress{2, 250, 10, 0}));
  EXPECT_EQ(c.addressing.destination, (msgbase::FidoAddress{2, 250, 10, 3}));

  // With attaches among the defaults a received subject is never offered as
  // local files to send.
  config.NetMsgDefaults = attr::File;
  MatrixMsgForm attach(config, false, ComposeKind::Reply, &shown);
  EXPECT_EQ(attach.caption(), "Reply to a Message");
  EXPECT_EQ(attach.text(ids::Files), "");
  EXPECT_EQ(attach.text(ids::Subject), "");
}

TEST(MatrixMsgForm, CompletesFromTheUserList) {
  plat::testing::TempDirectory dir;
  dir.write("FidoUser.Lst",
            "Smith, John                2:250/10@fidonet\r\nPoint, Ann   1:234/5\r\n");
  config::SystemConfig config = testing::TestConfig();
  config.UserListPath = dir.file("FidoUser.Lst");
  MatrixMsgForm form(config, true, ComposeKind::New, nullptr);
  form.setText(ids::To, "John Smith");
  // The list has "Smith, John", the form "John Smith", so names are turned round for the
  // comparison. The return value is the control that was filled, and the "@fidonet" part of the
  // entry is left out of the address.
  EXPECT_EQ(form.CompleteFromUserList(ids::To), ids::ToAddress);
  EXPECT_EQ(form.text(ids::ToAddress), "2:250/10");
  // Nothing when both hold text.
  EXPECT_EQ(form.CompleteFromUserList(ids::To), std::nullopt);
  // The same lookup the other way round: the address is typed, and the name is filled in with the
  // first name in front.
  MatrixMsgForm byAddress(config, true, ComposeKind::New, nullptr);
  byAddress.setText(ids::ToAddress, "1:234/5");
  EXPECT_EQ(byAddress.CompleteFromUserList(ids::ToAddress), ids::To);
  EXPECT_EQ(byAddress.text(ids::To), "Ann Point");
  // A list that cannot be read completes nothing.
  config.UserListPath = dir.file("missing.lst");
  MatrixMsgForm none(config, true, ComposeKind::New, nullptr);
  none.setText(ids::To, "John Smith");
  EXPECT_EQ(none.CompleteFromUserList(ids::To), std::nullopt);
}

TEST(EchoMsgForm, DefaultsCaptionsAndChecks) {
  config::SystemConfig config = testing::TestConfig();
  // The area kind picks the defaults: an echo form starts from EchoMsgDefaults, a local one from
  // LocalMsgDefaults. The two differ here, so a mix-up would show in the boxes.
  config.EchoMsgDefaults = attr::Private;
  config.LocalMsgDefaults = attr::Read;
  EchoMsgForm echo(config, AreaKind::Echo, ComposeKind::New, nullptr);
  EXPECT_EQ(echo.caption(), "Enter an Echo Message");
  EXPECT_TRUE(echo.checked(ids::EchoPrivate));
  EXPECT_FALSE(echo.checked(ids::EchoRead));
  echo.setText(ids::To, "All");
  // "Subject" has a capital here, unlike in the netmail form's refusal. From is prefilled and To
  // is set, so the subject is the first thing missing.
  EXPECT_EQ(std::get<FormRefusal>(echo.Ok(kNow)),
            (FormRefusal{ids::Subject, "Can't create message - no Subject matter!"}));
  echo.setText(ids::Subject, "Modems");
  const Composed& c = Ok(echo.Ok(kNow));
  // Private 0x0001 from the defaults and Local 0x0100 added by the form.
  EXPECT_EQ(c.header.attribute, 0x0101);
  EXPECT_EQ(c.header.origNet, 250);
  EXPECT_EQ(c.header.origNode, 10);
  // An echo message is addressed to no single node, so the destination words stay 0 while the
  // origin is the system's own.
  EXPECT_EQ(c.header.destNet, 0);
  EXPECT_EQ(c.addressing.origin, config.SystemAddress);

  EchoMsgForm local(config, AreaKind::Local, ComposeKind::New, nullptr);
  EXPECT_EQ(local.caption(), "Enter a Local Message");
  EXPECT_TRUE(local.checked(ids::EchoRead));
  local.Click(ids::EchoRead);
  // With Read unchecked, Local is all that remains. It is not in LocalMsgDefaults, so it is the
  // form that sets it.
  EXPECT_EQ(local.attributes(), attr::Local);

  const ShownMessage shown = Received();
  EchoMsgForm reply(config, AreaKind::Echo, ComposeKind::Reply, &shown);
  EXPECT_EQ(reply.caption(), "Reply to a Message");
  EXPECT_EQ(reply.text(ids::To), "John Smith");
  EXPECT_EQ(reply.focus(), ids::Subject);
  EXPECT_EQ(Ok(reply.Ok(kNow)).header.replyTo, 12);
}

TEST(EditMsgForm, EchoHeaderTakesTheOwnOriginAndANewDate) {
  const config::SystemConfig config = testing::TestConfig();
  ShownMessage shown = Received();
  // Received comes from net 250, which is also the system's net. With 1 here, the 250 expected
  // after Ok can only come from SystemAddress.
  shown.header.origNet = 1;
  EditMsgForm form(config, 3, true, shown);
  EXPECT_EQ(form.caption(), "Edit Echo Area Message Header");
  EXPECT_FALSE(form.userListShown());
  EXPECT_EQ(form.focus(), ids::From);
  EXPECT_TRUE(form.checked(900));
  // The received attribute holds Private alone, so this bit was set while the form was being
  // built.
  EXPECT_TRUE(form.checked(908));  // LOCAL is added
  form.Click(902);                 // Read toggles its bit like the others
  const Composed& c = Ok(form.Ok(kNow, Existing({})));
  EXPECT_EQ(c.header.attribute, attr::Private | attr::Local | attr::Read);
  EXPECT_EQ(c.header.origNet, 250);
  EXPECT_EQ(c.header.writtenStamp, (msgbase::DosStamp{0x1665, 0x70A4}));
  // Saving the header renews both stamps, the arrived one as well as the written one.
  EXPECT_EQ(c.header.arrivedStamp, c.header.writtenStamp);
  EXPECT_EQ(c.addressing.origin, config.SystemAddress);
  EXPECT_EQ(msgbase::FieldText(c.header.toName), "Joe Sysop");
}

TEST(EditMsgForm, AnAttachOfReceivedNamesAsksFirst) {
  const config::SystemConfig config = testing::TestConfig();
  ShownMessage shown = Received();
  // With the File attribute set, the subject is read as a list of files and shows up in the file
  // box.
  shown.header.attribute = attr::File;
  EditMsgForm form(config, 0, false, shown);
  EXPECT_EQ(form.text(ids::Files), "BINKLEY.CFG");
  // The names came with the received message, but saving would attach this system's own files of
  // those names, so the user is asked first. Other names typed into the box end the question.
  EXPECT_EQ(form.AttachConfirmation(), "Attach these files to the message?\nBINKLEY.CFG");
  form.setText(ids::Files, "/tmp/mine.zip");
  EXPECT_EQ(form.AttachConfirmation(), std::nullopt);
  form.Click(904);  // no attach: nothing to ask
  EXPECT_EQ(form.AttachConfirmation(), std::nullopt);
}

TEST(EditMsgForm, NetmailNeedsBothAddresses) {
  const config::SystemConfig config = testing::TestConfig();
  const ShownMessage shown = Received();
  EditMsgForm form(config, 0, false, shown);
  EXPECT_EQ(form.caption(), "Edit Matrix Message Header");
  EXPECT_EQ(form.text(ids::FromAddress), "2:250/10.3");
  form.setText(ids::ToAddress, "");
  // The wording differs from the one for a new netmail message, since a header is being saved
  // here.
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow, Existing({}))),
            (FormRefusal{ids::ToAddress, "Can't save header - no address information!"}));
  // Net 1 and node 2 go into the header words, while zone 1 and point 3 stay in the addressing.
  form.setText(ids::ToAddress, "1:1/2.3");
  const Composed& c = Ok(form.Ok(kNow, Existing({})));
  EXPECT_EQ(c.addressing.destination, (msgbase::FidoAddress{1, 1, 2, 3}));
  EXPECT_EQ(c.header.destNet, 1);
  EXPECT_EQ(c.header.destNode, 2);
}

TEST(FreqForm, RequestHeader) {
  config::SystemConfig config = testing::TestConfig();
  config.NetMsgDefaults = attr::Private | attr::Crash;
  FreqForm form(config);
  // The request form takes its Crash box from the netmail defaults, and Hold excludes Crash here
  // too.
  EXPECT_TRUE(form.checked(FreqForm::kCrash));
  form.Click(FreqForm::kHold);
  EXPECT_FALSE(form.checked(FreqForm::kCrash));
  EXPECT_TRUE(form.checked(FreqForm::kHold));
  // The file name is checked before the address. Ok takes no FileCheck in this form, because the
  // requested files lie on the other system.
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow)),
            (FormRefusal{FreqForm::kFiles, "Can't create message - no file name!"}));
  form.setText(FreqForm::kFiles, "FILES");
  EXPECT_EQ(std::get<FormRefusal>(form.Ok(kNow)),
            (FormRefusal{FreqForm::kAddress, "Can't create request - no destination address!"}));
  form.setText(FreqForm::kAddress, "2:250/20");
  const Composed& c = Ok(form.Ok(kNow));
  EXPECT_EQ(msgbase::FieldText(c.header.fromName), "Joe Sysop");
  // The form has no step that asks for a recipient here; the request goes to "Sysop" at the
  // address given.
  EXPECT_EQ(msgbase::FieldText(c.header.toName), "Sysop");
  EXPECT_EQ(msgbase::FieldText(c.header.subject), "FILES");
  // Private is kept from the defaults, Crash has given way to Hold, and the form adds Local and
  // FileRequest.
  EXPECT_EQ(c.header.attribute, attr::Private | attr::Hold | attr::Local | attr::FileRequest);
  EXPECT_EQ(c.header.destNode, 20);
  EXPECT_EQ(c.addressing.origin, config.SystemAddress);
}

}  // namespace
}  // namespace velmora::compose

namespace velmora::compose {
namespace {

// The 8000 lines come to 221,780 bytes, more than a 16-bit size or offset can express, and the
// name looked for stands on the last one. Its net equals its index, so a match on a wrong line
// would show in the address.
TEST(MatrixMsgForm, ALongUserListCompletesItsLastName) {
  plat::testing::TempDirectory dir;
  std::string list;
  for (int i = 0; i < 8000; ++i)
    list += "Sysop" + std::to_string(i) + ", Some   1:" + std::to_string(i % 30000) + "/1\r\n";
  dir.write("FidoUser.Lst", list);
  config::SystemConfig config = testing::TestConfig();
  config.UserListPath = dir.file("FidoUser.Lst");
  MatrixMsgForm form(config, true, ComposeKind::New, nullptr);
  form.setText(ids::To, "Some Sysop7999");
  EXPECT_EQ(form.CompleteFromUserList(ids::To), ids::ToAddress);
  EXPECT_EQ(form.text(ids::ToAddress), "1:7999/1");
}

}  // namespace
}  // namespace velmora::compose

namespace velmora::compose {
namespace {

TEST(EchoMsgForm, NamesAndSubjectsAreCutToTheirFields) {
  const config::SystemConfig config = testing::TestConfig();
  // 35 characters fill a 36-byte name field and leave room for its NUL, 36 is the first length
  // that has to be cut, and 80 is far over. The subjects are 40 longer, 75, 76 and 120, and are
  // too long for their 72 bytes in every round.
  for (std::size_t length : {35u, 36u, 80u}) {
    EchoMsgForm form(config, msgbase::AreaKind::Echo, ComposeKind::New, nullptr);
    form.setText(ids::From, std::string(length, 'f'));
    form.setText(ids::To, std::string(length, 't'));
    form.setText(ids::Subject, std::string(length + 40, 's'));
    const Composed& c = Ok(form.Ok(kNow));
    EXPECT_EQ(msgbase::FieldText(c.header.fromName),
              std::string(std::min(length, kNameLimit), 'f'));
    EXPECT_EQ(msgbase::FieldText(c.header.toName), std::string(std::min(length, kNameLimit), 't'));
    // A plain subject is cut without a refusal, unlike an attach list, where a shortened name
    // would point at another file.
    EXPECT_EQ(msgbase::FieldText(c.header.subject),
              std::string(std::min(length + 40, kSubjectLimit), 's'));
    // The byte after the text is the field's NUL.
    EXPECT_EQ(c.header.fromName[std::min(length, kNameLimit)], '\0');
  }
}

}  // namespace
}  // namespace velmora::compose
