/*
 * Follows a reply's quote from its parts to the whole. QuoteLineLimit turns the window's width
 * into a line length, QuotePrefix makes the marker from the answered name, and QuoteText applies
 * both to the message, placing a ready heading in front. QuoteOptionsFor reads from the area's
 * option bits whether heading and initials are wanted. QuoteForReply, tested last, joins these
 * steps with the template expansion and reports a bad template in a message box.
 */
#include "velmora/compose/quote.h"

#include <gtest/gtest.h>

namespace velmora::compose {
namespace {

TEST(QuoteLineLimit, WidthLessThreeAverageWidths) {
  // The width is first counted in characters, then three times the average width is taken off: 632
  // / 7 = 90, and 90 - 21 = 69.
  EXPECT_EQ(QuoteLineLimit({632, 7}), 69);
  EXPECT_EQ(QuoteLineLimit({2000, 7}), 69);  // W is at most 90
  // 400 / 8 = 50, and 50 - 24 = 26.
  EXPECT_EQ(QuoteLineLimit({400, 8}), 26);
  // Wide fonts, narrow or missing client areas never stall the quote.
  EXPECT_EQ(QuoteLineLimit({100, 20}), kMinimumQuoteLine);
  // 0 - 21 would be negative, so the minimum takes over.
  EXPECT_EQ(QuoteLineLimit({0, 7}), kMinimumQuoteLine);
  EXPECT_EQ(QuoteLineLimit({632, 0}), 90);  // no metrics: the widest line
}

TEST(QuotePrefix, InitialsFromTheAnsweredName) {
  struct Case {
    std::string_view name;
    bool initials;
    std::string_view prefix;
  };
  // A name without a second word repeats its first initial, even when a blank follows it. An empty
  // name has no initials and falls back to the plain prefix.
  const Case cases[] = {
      {"John Smith", true, " JS>"}, {"Sysop", true, " SS>"},
      {"John ", true, " JJ>"},      {"", true, " >"},
      {"John Smith", false, " >"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotePrefix(c.name, c.initials), c.prefix) << c.name;
}

TEST(QuoteText, PrefixesLinesAndRequotesQuotedOnes) {
  struct Case {
    std::string_view text, quoted;
  };
  const Case cases[] = {
      {"Hello\r\nWorld\r\n", " JS>Hello\r\n JS>World\r\n"},
      // A quoted line (a '>' among the first five characters) gets the plain prefix.
      {" AB> old\r\nnew", " > AB> old\r\n JS>new\r\n"},
      // Empty lines get the bare prefix; a CR alone gets its LF.
      {"a\r\r\nb\r", " JS>a\r\n JS>\r\n JS>b\r\n"},
      // Control characters (here Ctrl-A and a tab) are skipped at line starts.
      {"\x01PID: X\r\n\tTabbed", " JS>PID: X\r\n JS>Tabbed\r\n"},
      {"", ""},
  };
  // A last line without a line end still gains CR LF, but an empty text stays empty instead of
  // becoming one bare prefix.
  for (const Case& c : cases) EXPECT_EQ(QuoteText(c.text, " JS>", 69, "").text, c.quoted) << c.text;
}

TEST(QuoteText, WrapsAtWordsWithinTheLimit) {
  std::string paragraph;
  while (paragraph.size() < 200) paragraph += "word ";
  paragraph.resize(200);
  const QuotedText q = QuoteText(paragraph, " >", 30, "On the 5th:\r\n\r\n");
  ASSERT_TRUE(q.text.starts_with("On the 5th:\r\n\r\n"));
  std::string rejoined;
  // The heading is 11 characters and two line ends, 15 in all; it is neither prefixed nor wrapped.
  std::size_t pos = 15;
  while (pos < q.text.size()) {
    const std::size_t end = q.text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = q.text.substr(pos, end - pos);
    ASSERT_TRUE(line.starts_with(" >"));
    // The limit counts the message's text without the two-character prefix.
    EXPECT_LE(line.size() - 2, 30u) << line;
    if (end + 2 < q.text.size()) {
      EXPECT_EQ(line.back(), ' ') << line;  // cut after white space
    }
    rejoined += line.substr(2);
    pos = end + 2;
  }
  // Joining the pieces restores the paragraph exactly, so wrapping neither drops the blank at a
  // cut nor adds one.
  EXPECT_EQ(rejoined, paragraph);
}

TEST(QuoteText, ALongWordIsCutAtTheLimit) {
  const std::string word(50, 'x');
  EXPECT_EQ(QuoteText(word, " >", 20, "").text, " >" + std::string(20, 'x') + "\r\n >" +
                                                    std::string(20, 'x') + "\r\n >" +
                                                    std::string(10, 'x') + "\r\n");
}

TEST(QuoteText, StaysWithinTheEditLimit) {
  // 10,000 short lines would grow by 30,000 prefix bytes; a 30,000-byte text
  // beyond the edit area's limit.
  std::string many;
  // Each 3-byte line becomes 7 bytes with its prefix, so the full quote would need 70,000.
  for (int i = 0; i < 10000; ++i) many += "a\r\n";
  std::string big(30000, 'y');
  // A blank every 60 characters lets the text wrap at words within the limit of 69.
  for (std::size_t i = 50; i < big.size(); i += 60) big[i] = ' ';
  for (const std::string& text : {many, big}) {
    const QuotedText q = QuoteText(text, " JS>", 69, "");
    EXPECT_LE(q.text.size(), kEditTextLimit);
    EXPECT_TRUE(q.cut);
    // Even a shortened quote must end on a complete line end.
    EXPECT_TRUE(q.text.ends_with("\r\n"));
  }
}

TEST(QuoteOptionsFor, AreaBits) {
  using msgbase::AreaKind;
  const QuoteOptions net = QuoteOptionsFor(0, AreaKind::Netmail, 0x30, 0, 0);
  EXPECT_TRUE(net.header && net.initials);
  // Just the word for the area's own kind counts: 0x10 gives the heading without initials,
  // although the netmail word has both bits set.
  const QuoteOptions echo = QuoteOptionsFor(3, AreaKind::Echo, 0x30, 0x10, 0x0C);
  EXPECT_TRUE(echo.header);
  EXPECT_FALSE(echo.initials);
  // The local word uses other bits: 0x08 asks for initials here, and the 0x30 in the other two
  // words has no effect.
  const QuoteOptions local = QuoteOptionsFor(4, AreaKind::Local, 0x30, 0x30, 0x08);
  EXPECT_FALSE(local.header);
  EXPECT_TRUE(local.initials);
}

}  // namespace
}  // namespace velmora::compose

#include "compose_fixture.h"
#include "velmora/compose/reply_quote.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velmora::compose {
namespace {

TEST(QuoteForReply, HeaderLineFromTheTemplateThenTheQuote) {
  testing::FixedClock clock;
  config::SystemConfig config = testing::TestConfig();
  config.EchoAreaDefaults = 0x30;  // quote line and initials
  ShownMessage shown;
  msgbase::SetFieldText(shown.header.fromName, "John Smith");
  msgbase::SetFieldText(shown.header.toName, "Joe Sysop");
  msgbase::ScriptedUserInterface ui;
  // The heading names the recipient of the answered message, while the prefix takes its initials
  // from the sender.
  EXPECT_EQ(QuoteForReply(shown, "Hi\r\n", 3, msgbase::AreaKind::Echo, config, {632, 7}, ui),
            "On 5 March, 1991 you wrote to Joe Sysop:\r\n\r\n JS>Hi\r\n");
  EXPECT_TRUE(ui.boxes.empty());

  // An unclosed macro makes the expansion fail; the user gets one box and the quote is still
  // returned, without a heading.
  config.QuoteLine = "(*DAY)";
  EXPECT_EQ(QuoteForReply(shown, "Hi\r\n", 3, msgbase::AreaKind::Echo, config, {632, 7}, ui),
            " JS>Hi\r\n");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Origin Line formatting error");
  EXPECT_EQ(ui.boxes[0].caption, "Velmora");
}

}  // namespace
}  // namespace velmora::compose
