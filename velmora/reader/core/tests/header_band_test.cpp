/*
 * Checks the text pieces of the header band: their wording, their line, their column and when they
 * are left out. Most tests change one thing in the input from Input(), build the pieces and look
 * at them through Line() or Piece(). Pixel positions follow from the metrics in kBand, which has
 * no measuring function. Two rules outside the layout, read colouring and the arrival time text,
 * are tested directly.
 */
#include "velmora/reader/header_band.h"

#include <gtest/gtest.h>

#include "velmora/msgbase/area_table.h"

namespace velmora::reader {
namespace {

using msgbase::SetFieldText;

// The message comes from net 105, node 42, and the system is 250/10, so it counts as written
// elsewhere and its arrival is shown. Tests of own mail overwrite these two fields.
HeaderBandInput Input() {
  HeaderBandInput in;
  in.number = 3;
  in.highest = 6;
  SetFieldText(in.header.fromName, "Bob Carter");
  SetFieldText(in.header.toName, "Alan Marsh");
  SetFieldText(in.header.subject, "Numbers");
  SetFieldText(in.header.dateText, "05 Mar 91  08:40:30");
  in.header.origNet = 105;
  in.header.origNode = 42;
  in.header.attribute = msgbase::attr::Private | msgbase::attr::Local;
  in.header.replyTo = 2;
  in.header.nextReply = 4;
  in.entryFlags =
      msgbase::flag::TagA | msgbase::flag::TagC | msgbase::flag::ReadFlag | msgbase::flag::ToSysop;
  in.areaHasMessages = true;
  in.system = {2, 250, 10, 0};
  in.arrived = "06 Mar 91 10:00:02";
  return in;
}

// Keeps the order in which the pieces were built, so the tests check that order as well as the
// texts.
std::vector<std::string> Line(const std::vector<HeaderPiece>& pieces, int line) {
  std::vector<std::string> texts;
  for (const HeaderPiece& p : pieces)
    if (p.line == line) texts.push_back(p.text);
  return texts;
}

// A band 600 pixels wide with characters of 8 pixels.
const BandMetrics kBand{600, 8, {}};

TEST(HeaderBandTest, FiveLinesOfLabelsAndValues) {
  const auto pieces = BuildHeaderBand(Input(), kBand);
  using V = std::vector<std::string>;
  EXPECT_EQ(Line(pieces, 0),
            (V{"Message # ", "3 ", "of", " 6", "Written:", "05 Mar 91  08:40:30"}));
  EXPECT_EQ(Line(pieces, 1), (V{"From:", "Bob Carter", "Arrived:  ", "06 Mar 91 10:00:02"}));
  // Each tag letter is followed by a blank, and ReadFlag adds none.
  EXPECT_EQ(Line(pieces, 2), (V{"To:", "Alan Marsh", "Tagged: ", "A C "}));
  // "See reply" shows nextReply, 4, and "Reply to" shows replyTo, 2.
  EXPECT_EQ(Line(pieces, 3), (V{"Subj:", "Numbers", "See reply: ", "4    ", "Reply to: ", "2"}));
  EXPECT_EQ(Line(pieces, 4), (V{"Flags:", "PRIVATE LOCAL ", "Msg TO Sysop"}));
}

// Gives the first piece with this text. The reference points into the vector, which must outlive
// it; the static piece gives a failed search something to refer to.
const HeaderPiece& Piece(const std::vector<HeaderPiece>& pieces, std::string_view text) {
  static const HeaderPiece none;
  for (const HeaderPiece& p : pieces)
    if (p.text == text) return p;
  return none;
}

TEST(HeaderBandTest, ColumnsSitAtTheirPositions) {
  const auto pieces = BuildHeaderBand(Input(), kBand);
  EXPECT_EQ(Piece(pieces, "Message # ").x, 5);
  // An empty x means that the piece is placed right after the one before it.
  EXPECT_EQ(Piece(pieces, "3 ").x, std::nullopt);  // the number follows its label
  // Right-hand columns are counted back from the band's edge with a margin of 5: 600 - 224 - 5 =
  // 371 for the label and 600 - 144 - 5 = 451 for the value.
  EXPECT_EQ(Piece(pieces, "Written:").x, 600 - 28 * 8 - 5);
  EXPECT_EQ(Piece(pieces, "05 Mar 91  08:40:30").x, 600 - 18 * 8 - 5);
  EXPECT_EQ(Piece(pieces, "Bob Carter").x, 5 + 7 * 8);
  EXPECT_EQ(Piece(pieces, "Bob Carter").role, PieceRole::Value);
  EXPECT_EQ(Piece(pieces, "From:").role, PieceRole::Label);
  EXPECT_EQ(Piece(pieces, "Reply to: ").x, std::nullopt);  // after "See reply"
}

// At 190 pixels the date would run past the edge from its usual 451, so it starts at 405 instead.
TEST(HeaderBandTest, AWideValueMovesTheRightColumnLeft) {
  BandMetrics band = kBand;
  band.measure = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
  const auto pieces = BuildHeaderBand(Input(), band);
  // 19 characters of 10 pixels end at the band's edge less the margin.
  EXPECT_EQ(Piece(pieces, "05 Mar 91  08:40:30").x, 600 - 5 - 190);
}

TEST(HeaderBandTest, ArrivedIsShownOnlyForMailWrittenElsewhere) {
  HeaderBandInput own = Input();
  own.header.origNet = 250;
  own.header.origNode = 10;
  // Two pieces, the label and the name, mean that the arrival label and time are both absent.
  EXPECT_EQ(Line(BuildHeaderBand(own, kBand), 1).size(), 2u);
  HeaderBandInput otherZone = own;
  otherZone.system.zone = 1;  // zones are not compared
  EXPECT_EQ(Line(BuildHeaderBand(otherZone, kBand), 1).size(), 2u);
}

TEST(HeaderBandTest, EditModeHidesArrivedTaggedAndSysop) {
  HeaderBandInput in = Input();
  in.editMode = true;
  const auto pieces = BuildHeaderBand(in, kBand);
  // The counts of two here and below leave just a label and its value on each line.
  EXPECT_EQ(Line(pieces, 1).size(), 2u);
  EXPECT_EQ(Line(pieces, 2).size(), 2u);
  EXPECT_EQ(Line(pieces, 4), (std::vector<std::string>{"Flags:", "PRIVATE LOCAL "}));
}

TEST(HeaderBandTest, OnlyTheReadFlagShowsNoTags) {
  HeaderBandInput in = Input();
  in.entryFlags = msgbase::flag::ReadFlag | msgbase::flag::FromSysop;
  const auto pieces = BuildHeaderBand(in, kBand);
  EXPECT_EQ(Line(pieces, 2).size(), 2u);
  EXPECT_EQ(Line(pieces, 4).back(), "Msg FROM Sysop");
}

// With a node text set, " of " and the text come between the sender's name and whatever follows on
// that line.
TEST(HeaderBandTest, NodelistTextsFollowTheNamesInTheValueColour) {
  HeaderBandInput in = Input();
  in.originNode = "(1:105/42) Cascade Relay";
  in.destinationNode = "**Unknown Node**";
  const auto pieces = BuildHeaderBand(in, kBand);
  EXPECT_EQ(Line(pieces, 1)[2], " of ");
  EXPECT_EQ(Line(pieces, 1)[3], "(1:105/42) Cascade Relay");
  EXPECT_EQ(Line(pieces, 2)[3], "**Unknown Node**");
}

// A message up to the second number shows as read. Message 6 is beyond 5, so it does so only when
// the last argument is true.
TEST(HeaderBandTest, ReadColourRule) {
  EXPECT_TRUE(ShowsAsRead(5, 5, false));
  EXPECT_FALSE(ShowsAsRead(6, 5, false));
  EXPECT_TRUE(ShowsAsRead(6, 5, true));
}

}  // namespace
}  // namespace velmora::reader

namespace velmora::reader {
namespace {

// The cases cover zero padding, as in 9:07:02 becoming 09:07:02, and the two-digit year, where
// 2000 gives 00. Months count from 1.
TEST(HeaderBandTest, ArrivedTextHasOneBlankBeforeTheTime) {
  struct Case {
    plat::dos::LocalTime time;
    const char* text;
  };
  const Case cases[] = {
      {{1993, 1, 5, 9, 7, 2}, "05 Jan 93 09:07:02"},
      {{1999, 12, 31, 23, 59, 58}, "31 Dec 99 23:59:58"},
      {{2026, 12, 25, 11, 44, 14}, "25 Dec 26 11:44:14"},
      {{2000, 2, 29, 0, 0, 0}, "29 Feb 00 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArrivedText(c.time), c.text);
}

}  // namespace
}  // namespace velmora::reader
