/*
 * Checks how text from the editor is merged back into a stored message. Stored lines end in a bare
 * CR and control lines may start with the byte 1, while the editor gives CR LF and shows no such
 * byte. The merge has to keep the hidden lines in place and give shown control lines their byte
 * back.
 */
#include "velmora/reader/edited_text.h"

#include <gtest/gtest.h>

namespace velmora::reader {
namespace {

constexpr msgbase::FidoAddress kSystem{2, 250, 10, 0};

// The empty display defaults show no control lines, so the editor held only Hello and Bye. SEEN-BY
// counts as hidden too, although it has no leading byte.
TEST(EditedTextTest, HiddenLinesKeepTheirPlacesAroundTheNewText) {
  const std::string stored =
      "\x01INTL 1:105/42 2:250/10\r\x01MSGID: 2:250/10 77\rHello\rBye\r"
      "SEEN-BY: 250/10 20\r\x01PATH: 250/10\r";
  EXPECT_EQ(MergeEditedText(stored, "Changed\r\n", msgbase::AreaKind::Echo, {}, kSystem),
            "\x01INTL 1:105/42 2:250/10\r\x01MSGID: 2:250/10 77\rChanged\r"
            "SEEN-BY: 250/10 20\r\x01PATH: 250/10\r");
}

TEST(EditedTextTest, AShownControlLineThatIsKeptGetsItsMarkBack) {
  msgbase::DisplayDefaults shown;
  shown.netArea = msgbase::display::NetOtherLines;
  const std::string stored = "\x01MSGID: 2:250/10 77\rHello\r";
  EXPECT_EQ(MergeEditedText(stored, "MSGID: 2:250/10 77\r\nHi there\r\n",
                            msgbase::AreaKind::Netmail, shown, kSystem),
            "\x01MSGID: 2:250/10 77\rHi there\r");
}

// Each line end becomes one CR, so the empty line leaves two in a row, and the unfinished last
// line gets one as well.
TEST(EditedTextTest, BlankLinesAndAPastedBareLfSurvive) {
  EXPECT_EQ(MergeEditedText("a\r", "one\r\n\r\ntwo\nthree", msgbase::AreaKind::Local, {}, kSystem),
            "one\r\rtwo\rthree\r");
}

}  // namespace
}  // namespace velmora::reader

namespace velmora::reader {
namespace {

// The stored message has one PID line to match. The first edited PID line uses it up and gets the
// byte back; the second stays plain text.
TEST(EditedTextTest, ATextLineThatLooksLikeAShownControlLineStaysText) {
  msgbase::DisplayDefaults shown;
  shown.netArea = msgbase::display::NetOtherLines;
  EXPECT_EQ(MergeEditedText("\x01PID: X\rHi\r", "PID: X\r\nHi\r\nPID: X\r\n",
                            msgbase::AreaKind::Netmail, shown, kSystem),
            "\x01PID: X\rHi\rPID: X\r");
}

}  // namespace
}  // namespace velmora::reader
