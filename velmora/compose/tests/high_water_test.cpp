/*
 * Checks how an echo area keeps its water marks in the header of its message 1.
 * EnsureHighWaterMessage creates that file, ReadWaterMarks and WriteWaterMarks work on the high
 * word at offset 184 and the low word at 188, and SetHighWaterForm puts both into a dialog. Where
 * the tests compare whole files, a change to a byte outside those words would show as well.
 */
#include "velmora/compose/high_water.h"

#include <gtest/gtest.h>

#include "compose_fixture.h"
#include "velmora/msgbase/area_scan.h"

namespace velmora::compose {
namespace {

using msgbase::AreaKind;
using testing::HeaderBytes;

TEST(EnsureHighWaterMessage, CreatesTheMarkMessageAtTheHighestPresent) {
  testing::FixedClock clock;
  plat::testing::TempDirectory dir;
  msgbase::MessageArea echo = testing::Area(dir.sub("echo"), AreaKind::Echo, "Chat");
  for (int n : {2, 9}) dir.write("echo/" + std::to_string(n) + ".msg", "x");
  msgbase::ScanArea(echo);
  ++echo.highest;  // composing raised it already

  // highest is 10 by now, yet the word at 184 below must be 9, the highest message that exists on
  // disk. A mark of 10 would cover a message that has still to be written.
  EXPECT_TRUE(EnsureHighWaterMessage(echo));
  const std::string expected = HeaderBytes()
                                   .from("Nobody in particular")
                                   .to("QMail v1.00")
                                   .subject("RE: Whatsa high water mark?")
                                   .date("05 Mar 91  14:05:09")
                                   .writtenMarchFifth()
                                   .arrivedMarchFifth()
                                   .word(184, 9)
                                   .word(186, 0x0900)
                                   .str() +
                               "\r\n\r\nThis message is used by QMail to store the high water "
                               "mark\r\n\r\n";
  EXPECT_EQ(dir.read("echo/1.msg"), expected);
  // A second call keeps the file.
  EXPECT_FALSE(EnsureHighWaterMessage(echo));
  EXPECT_EQ(dir.read("echo/1.msg"), expected);
}

TEST(EnsureHighWaterMessage, OnlyEchoAreasGetOne) {
  plat::testing::TempDirectory dir;
  for (AreaKind kind :
       {AreaKind::Netmail, AreaKind::Local, AreaKind::Storage, AreaKind::PassThru}) {
    msgbase::MessageArea area = testing::Area(dir.dir(), kind);
    EXPECT_FALSE(EnsureHighWaterMessage(area));
  }
  // The four kinds share one directory, so a single count at the end shows that none of them wrote
  // anything.
  EXPECT_EQ(dir.entryCount(), 0u);
}

TEST(WaterMarks, OnlyTheirWordsChange) {
  plat::testing::TempDirectory dir;
  msgbase::MessageArea echo = testing::Area(dir.dir(), AreaKind::Echo);
  std::string original =
      HeaderBytes().from("QMail").word(184, 508).word(186, 0x0900).str() + "text stays";
  // A byte in the middle of the zero padding, to show that the header is not parsed and written
  // out anew when the marks change.
  original[120] = '\x7F';
  // The name is in capitals here, and both reading and writing have to find it.
  dir.write("1.MSG", original);
  auto marks = ReadWaterMarks(echo);
  ASSERT_TRUE(marks);
  EXPECT_EQ(marks->high, 508);
  EXPECT_EQ(marks->low, 0);
  // The braces give low first, then high, the reverse of their order in the file.
  EXPECT_TRUE(WriteWaterMarks(echo, {3, 120}));
  std::string expected = original;
  // The old mark 508 is 0x01FC, stored as FC 01. 120 fits the low byte, but byte 185 must be
  // cleared too, or the mark would read back as 256 + 120 = 376.
  expected[184] = 120;
  expected[185] = 0;
  expected[188] = 3;
  EXPECT_EQ(dir.read("1.MSG"), expected);
}

TEST(WaterMarks, AShortFileIsNeitherReadNorWritten) {
  plat::testing::TempDirectory dir;
  msgbase::MessageArea echo = testing::Area(dir.dir(), AreaKind::Echo);
  // 187 bytes would hold the high word but not the low one.
  dir.write("1.MSG", std::string(187, 'x'));
  EXPECT_FALSE(ReadWaterMarks(echo));
  EXPECT_FALSE(WriteWaterMarks(echo, {1, 2}));
  EXPECT_EQ(dir.read("1.MSG"), std::string(187, 'x'));
  // Without readable marks there is nothing to show, so no form is opened.
  EXPECT_FALSE(SetHighWaterForm::Open(echo));
}

TEST(SetHighWaterForm, ShowsTheMarksAndRefusesWhatIsNoNumber) {
  plat::testing::TempDirectory dir;
  msgbase::MessageArea echo = testing::Area(dir.dir(), AreaKind::Echo);
  dir.write("1.MSG", HeaderBytes().word(184, 40).word(188, 7).str());
  echo.lowest = 2;
  echo.highest = 44;
  auto form = SetHighWaterForm::Open(echo);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->text(SetHighWaterForm::kLow), "7");
  EXPECT_EQ(form->text(SetHighWaterForm::kHigh), "40");
  EXPECT_EQ(form->text(SetHighWaterForm::kLowest), "2");
  EXPECT_EQ(form->text(SetHighWaterForm::kHighest), "44");
  // The box for the new mark starts with the present one, so an unchanged form would keep it.
  EXPECT_EQ(form->text(SetHighWaterForm::kNewHigh), "40");

  struct Case {
    std::string_view low, high;
    std::optional<std::uint16_t> refusedBox;
  };
  // A mark is a whole number from 0 to 65535, and blanks around it are allowed. An empty box, a
  // trailing letter, 65536 and a minus sign are refused.
  const Case cases[] = {
      {"7", "120", std::nullopt},
      {" 0 ", "65535", std::nullopt},
      {"", "5", SetHighWaterForm::kNewLow},
      {"1", "12x", SetHighWaterForm::kNewHigh},
      {"1", "65536", SetHighWaterForm::kNewHigh},
      {"-1", "5", SetHighWaterForm::kNewLow},
  };
  for (const Case& c : cases) {
    form->setText(SetHighWaterForm::kNewLow, c.low);
    form->setText(SetHighWaterForm::kNewHigh, c.high);
    WaterMarks marks;
    auto refusal = form->Check(marks);
    if (!c.refusedBox) {
      EXPECT_FALSE(refusal) << c.low << "/" << c.high;
      continue;
    }
    ASSERT_TRUE(refusal) << c.low << "/" << c.high;
    // The refusal carries the id of the box with the wrong entry, so the focus can go there.
    EXPECT_EQ(refusal->control, *c.refusedBox);
  }
}

}  // namespace
}  // namespace velmora::compose
