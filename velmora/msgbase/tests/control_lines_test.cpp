/*
 * Feeds raw message text through the conversion for display and checks both of its results: the
 * text with CR LF line ends, and the addresses picked up from control lines that start with byte
 * 0x01. Which control lines stay visible depends on the area kind and the display defaults, so
 * many tests run one text under several settings. The last test goes the other way and builds
 * netmail control lines from addresses.
 */
#include "velmora/msgbase/control_lines.h"

#include <gtest/gtest.h>

namespace velmora::msgbase {
namespace {

const FidoAddress kSystem{1, 105, 6, 0};

// For tests that look at the text alone; the addresses read on the way are thrown away.
std::string Convert(std::string_view text, AreaKind kind, DisplayDefaults d = {}) {
  MessageAddressing a;
  return ConvertMessageText(text, kind, d, kSystem, a);
}

TEST(ConvertMessageText, NetmailAddressingLinesAreReadAndHidden) {
  MessageAddressing a;
  // INTL names the destination first and the origin second, and FMPT adds the origin's point. The
  // literal is split after 0x01 because F is a hex digit and would be taken into the escape.
  std::string out = ConvertMessageText(
      "\x01INTL 2:250/10 1:105/6\r\x01"
      "FMPT 3\rHello\r",
      AreaKind::Netmail, {}, kSystem, a);
  EXPECT_EQ(out, "Hello\r\n");
  EXPECT_EQ(a.origin, (FidoAddress{1, 105, 6, 3}));
  EXPECT_EQ(a.destination, (FidoAddress{2, 250, 10, 0}));
}

TEST(ConvertMessageText, IntlAfterFmptAndToptKeepsThePoints) {
  MessageAddressing a;
  ConvertMessageText(
      "\x01"
      "FMPT 3\r\x01TOPT 7\r\x01INTL 2:250/10 1:105/6\rHi\r",
      AreaKind::Netmail, {}, kSystem, a);
  // Neither INTL address names a point, so the 3 and 7 read before it must not be reset to 0.
  EXPECT_EQ(a.origin.point, 3);
  EXPECT_EQ(a.destination.point, 7);
}

TEST(ConvertMessageText, IntlTakesAPointOnlyFromAWordThatNamesOne) {
  MessageAddressing a;
  ConvertMessageText("\x01INTL 2:250/10.5 1:105/6.9\rHi\r", AreaKind::Netmail, {}, kSystem, a);
  EXPECT_EQ(a.destination, (FidoAddress{2, 250, 10, 5}));
  EXPECT_EQ(a.origin, (FidoAddress{1, 105, 6, 9}));
  // A point word after the INTL line still counts.
  ConvertMessageText("\x01INTL 2:250/10 1:105/6\r\x01TOPT 4\r", AreaKind::Netmail, {}, kSystem, a);
  EXPECT_EQ(a.destination, (FidoAddress{2, 250, 10, 4}));
  EXPECT_EQ(a.origin, (FidoAddress{1, 105, 6, 0}));
}

TEST(ConvertMessageText, LongIntlLineIsReadWhole) {
  MessageAddressing a;
  ConvertMessageText("\x01INTL  21:12345/23456   22:54321/65432\r", AreaKind::Netmail, {}, kSystem,
                     a);
  EXPECT_EQ(a.destination, (FidoAddress{21, 12345, 23456, 0}));
  // Values above 32767 wrap in the signed fields: 54321 - 65536 = -11215 and 65432 - 65536 = -104.
  EXPECT_EQ(a.origin, (FidoAddress{22, -11215, -104, 0}));  // 16-bit fields
}

TEST(ConvertMessageText, ResetsAddressesButKeepsDomains) {
  MessageAddressing a;
  // Leftovers from an earlier message: the conversion has to clear the addresses and the flag even
  // when the text has no control line.
  a.origin = {9, 9, 9, 9};
  a.originDomain = "kept";
  a.domainLineRead = true;
  ConvertMessageText("plain\r", AreaKind::Netmail, {}, kSystem, a);
  EXPECT_EQ(a.origin, (FidoAddress{1, 0, 0, 0}));
  EXPECT_EQ(a.destination, (FidoAddress{1, 0, 0, 0}));
  EXPECT_EQ(a.originDomain, "kept");
  EXPECT_FALSE(a.domainLineRead);
}

TEST(ConvertMessageText, DomainLineSetsBothSidesAndBoundsTheNames) {
  MessageAddressing a;
  // At 50 characters the name exceeds what is kept; it is cut to 35, and the address after it must
  // still be read.
  std::string longName(50, 'd');
  std::string text =
      "\x01"
      "DOMAIN fidonet 2:250/10 " +
      longName + " 1:105/6\rBody\r";
  EXPECT_EQ(ConvertMessageText(text, AreaKind::Netmail, {}, kSystem, a), "Body\r\n");
  EXPECT_TRUE(a.domainLineRead);
  EXPECT_EQ(a.destinationDomain, "fidonet");
  EXPECT_EQ(a.originDomain, std::string(35, 'd'));
  EXPECT_EQ(a.destination, (FidoAddress{2, 250, 10, 0}));
  EXPECT_EQ(a.origin, (FidoAddress{1, 105, 6, 0}));
}

TEST(ConvertMessageText, LineEndsAndDroppedBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // A CR ends a line and an LF is dropped, which is why LF-only text runs together and CR CR LF
  // gives two line ends. The NUL row passes its length, 5, because the literal would otherwise
  // stop at the NUL.
  const Case cases[] = {
      {"CR only", "a\rb\r", "a\r\nb\r\n"},
      {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"LF only", "a\nb\nc", "abc"},
      {"soft CR",
       "a\x8D"
       "b\r",
       "ab\r\n"},
      {"CR CR LF", "a\r\r\n", "a\r\n\r\n"},
      {"NUL ends text", std::string("a\r\0b\r", 5), "a\r\n"},
      {"no final line end", "abc", "abc"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.in, AreaKind::Local), c.out) << c.name;
}

TEST(ConvertMessageText, DisplayRulesByAreaKind) {
  // One line of each sort: SEEN-BY, which has no 0x01 before it, then PATH, EID and MSGID, which
  // do, and a body line that must show in every case.
  const std::string text =
      "SEEN-BY: 250/1\r\x01PATH 250/1\r\x01"
      "EID:abc\r\x01MSGID: 1:2/3 1234\rbody\r";
  // Echo with every default off: all four hidden.
  EXPECT_EQ(Convert(text, AreaKind::Echo), "body\r\n");
  // Echo with every default on.
  DisplayDefaults echoAll{
      0, display::EidLines | display::PathLines | display::SeenBys | display::EchoOtherLines};
  EXPECT_EQ(Convert(text, AreaKind::Echo, echoAll),
            "SEEN-BY: 250/1\r\nPATH 250/1\r\nEID:abc\r\nMSGID: 1:2/3 1234\r\nbody\r\n");
  // Local: PATH, EID, SEEN-BY shown; MSGID hidden.
  EXPECT_EQ(Convert(text, AreaKind::Local), "SEEN-BY: 250/1\r\nPATH 250/1\r\nEID:abc\r\nbody\r\n");
  // PassThru and Storage are compared with each other, so a change to the rules of one must be
  // made to the other as well.
  EXPECT_EQ(Convert(text, AreaKind::PassThru), Convert(text, AreaKind::Storage));
  // Netmail: SEEN-BY and PATH shown; EID and others only by the net defaults.
  EXPECT_EQ(Convert(text, AreaKind::Netmail), "SEEN-BY: 250/1\r\nPATH 250/1\r\nbody\r\n");
  DisplayDefaults netAll{display::EidLines | display::NetOtherLines, 0};
  EXPECT_EQ(Convert(text, AreaKind::Netmail, netAll),
            "SEEN-BY: 250/1\r\nPATH 250/1\r\nEID:abc\r\nMSGID: 1:2/3 1234\r\nbody\r\n");
}

TEST(ConvertMessageText, SeenByOnlyAtAStepStartAndInCapitals) {
  // The first SEEN-BY stands in mid-line and the second is in small letters, so both pass as
  // ordinary text even in an echo area, where the real line is hidden.
  EXPECT_EQ(Convert("x SEEN-BY: 1\rseen-by: 2\r", AreaKind::Echo),
            "x SEEN-BY: 1\r\nseen-by: 2\r\n");
}

TEST(ConvertMessageText, HiddenLineTakesFollowingBlankLinesAndJoinsMidLineText) {
  // Hiding the line also swallows the empty lines behind it, so no gap is left at the top of the
  // text.
  EXPECT_EQ(Convert("\x01MSGID: x\r\r\r\nHi\r", AreaKind::Echo), "Hi\r\n");
  EXPECT_EQ(Convert("before\x01MSGID: x\rafter\r", AreaKind::Echo), "beforeafter\r\n");
  // A shown control line continues as text after its 0x01.
  EXPECT_EQ(Convert("a\x01PATH 1\r", AreaKind::Local), "aPATH 1\r\n");
}

TEST(ConvertMessageText, KeywordPrefixIsEnough) {
  // With other lines shown, INTLX would show if it were not taken as INTL.
  DisplayDefaults showOthers{display::NetOtherLines, 0};
  EXPECT_EQ(Convert("\x01INTLX 2:3/4 1:5/6\rHi\r", AreaKind::Netmail, showOthers), "Hi\r\n");
  // INTX lacks the full keyword INTL, so it falls under the other control lines and is shown.
  EXPECT_EQ(Convert("\x01INTX 2:3/4\rHi\r", AreaKind::Netmail, showOthers), "INTX 2:3/4\r\nHi\r\n");
}

TEST(ConvertMessageText, ManyCrOnlyLinesConvertCompletely) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\r";
  // Each lone CR grows to CR LF, one extra byte per line, hence 100 more bytes for 100 lines.
  EXPECT_EQ(Convert(text, AreaKind::Local).size(), text.size() + 100);

  std::string big;
  for (int i = 0; i < 5000; ++i) big += "ab\r";  // 15000 bytes, 5000 CR-only lines
  std::string out = Convert(big, AreaKind::Local);
  // 5000 lines of 3 bytes become 4 bytes each, 20000 in all; checking the tail shows that the last
  // line was converted too.
  EXPECT_EQ(out.size(), 20000u);
  EXPECT_EQ(out.substr(out.size() - 4), "ab\r\n");
}

TEST(ConvertMessageText, OutputIsCutAtTheDisplayLimit) {
  std::string big;
  for (int i = 0; i < 12000; ++i) big += "abc\r";  // would become 60000 bytes
  std::string out = Convert(big, AreaKind::Local);
  // The 12000 lines would take 5 bytes each after conversion, and the result has to stop exactly
  // at the limit.
  EXPECT_EQ(out.size(), kDisplayTextLimit);
  EXPECT_EQ(out.substr(0, 10), "abc\r\nabc\r\n");
}

TEST(NetmailControlLines, WrittenFormsInOrder) {
  MessageAddressing a;
  a.destination = {2, 250, 10, 7};
  a.origin = {1, 105, 6, 3};
  // INTL carries both addresses without their points, which follow on lines of their own, the
  // destination's before the origin's.
  EXPECT_EQ(NetmailControlLines(a, 1),
            "\x01INTL 2:250/10 1:105/6\r\n\x01TOPT 7\r\n\x01"
            "FMPT 3\r\n");
  a.destination = {1, 105, 7, 0};
  a.origin = {1, 105, 6, 0};
  // Both addresses are in zone 1 and have no points, so there is nothing to write.
  EXPECT_EQ(NetmailControlLines(a, 1), "");
  // A destination zone of 0 does not count as a foreign zone: no INTL line appears, just the one
  // for the point.
  a.destination.zone = 0;
  a.destination.point = 2;
  EXPECT_EQ(NetmailControlLines(a, 1), "\x01TOPT 2\r\n");
}

}  // namespace
}  // namespace velmora::msgbase
