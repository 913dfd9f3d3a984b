/*
 * Checks how a message is kept as a numbered file: the name made from its number, the bytes made
 * from a header and a text, and the calls that create, read and patch such a file. Naming and
 * parsing are checked in memory, the file calls in a temporary directory. The layout relied on is
 * a 190-byte header, the text, and one closing NUL.
 */
#include "velmora/msgbase/message_file.h"

#include <gtest/gtest.h>

#include "temp_area.h"

namespace velmora::msgbase {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(MessageFilePath, DecimalNumberWithoutLeadingZeros) {
  // The directory has to bring its own trailing separator, since number and extension are appended
  // directly. 65535 is the largest number that fits the 16-bit type.
  EXPECT_EQ(MessageFilePath("C:\\FIDO\\NETMAIL\\", 12), "C:\\FIDO\\NETMAIL\\12.MSG");
  EXPECT_EQ(MessageFilePath("/srv/echo/", 65535), "/srv/echo/65535.MSG");
}

TEST(MessageNumberFromFileName, OnlyNamesThatRoundTrip) {
  struct Case {
    const char* name;
    std::optional<std::uint16_t> number;
  };
  // A name counts when its number would produce the same name again, apart from the case of the
  // extension. "007.MSG" would read as 7, whose file is "7.MSG", so it is refused; 70000 does not
  // fit 16 bits, and 0 is no message number.
  const Case cases[] = {
      {"12.MSG", 12},
      {"12.msg", 12},
      {"1.Msg", 1},
      {"65535.MSG", 65535},
      {"0.MSG", std::nullopt},
      {"007.MSG", std::nullopt},
      {"70000.MSG", std::nullopt},
      {"ABC.MSG", std::nullopt},
      {"12A.MSG", std::nullopt},
      {".MSG", std::nullopt},
      {"12.TXT", std::nullopt},
      {"12", std::nullopt},
      {"12.MSGX", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageNumberFromFileName(c.name), c.number) << c.name;
}

TEST(ParseMessageBytes, ShortFilesGiveZeroHeaderAndNoText) {
  // 189 is the edge case, one byte short of a whole header.
  for (std::size_t size : {0u, 1u, 189u}) {
    std::vector<std::uint8_t> bytes(size, 'Z');
    StoredMessage m = ParseMessageBytes(bytes);
    EXPECT_FALSE(m.headerComplete) << size;
    EXPECT_TRUE(m.text.empty()) << size;
    // What was there is kept; the rest is zero.
    if (size > 0) {
      EXPECT_EQ(m.header.fromName[0], 'Z');
    }
    // nextReply takes bytes 188 and 189, low byte first. A file of 189 bytes still holds the low
    // one, 'Z' or 0x5A, and the lacking high byte counts as zero.
    EXPECT_EQ(m.header.nextReply, size == 189 ? 0x005A : 0) << size;
  }
}

TEST(ParseMessageBytes, TextFollowsTheHeader) {
  std::string file = SerializeMessage(testing::Header("A", "B", "C"), "Hi\r");
  ASSERT_EQ(file.size(), 190u + 3u + 1u);
  EXPECT_EQ(file.back(), '\0');
  StoredMessage m =
      ParseMessageBytes(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  EXPECT_TRUE(m.headerComplete);
  EXPECT_EQ(TextBeforeNul(m.text), "Hi\r");
  EXPECT_EQ(FieldText(m.header.subject), "C");
}

TEST(MessageFiles, WriteNewNeverReplacesAndPatchKeepsOtherBytes) {
  TempDir tmp;
  std::string path = MessageFilePath(tmp.dir(), 5);
  MessageHeader h = testing::Header("Joe", "Ann", "Re: x");
  ASSERT_TRUE(WriteNewMessageFile(path, h, "Body\r\n"));
  // The number is already taken, so this write must fail and leave the first message's bytes
  // alone, which the comparison below confirms.
  EXPECT_FALSE(WriteNewMessageFile(path, testing::Header("X", "Y", "Z"), "other"));
  std::string before = ReadBytes(path);
  EXPECT_EQ(before, SerializeMessage(h, "Body\r\n"));

  // The two bytes of 0x0302 differ, so a swapped order would show: 0x02 belongs at 184 and 0x03 at
  // 185.
  ASSERT_TRUE(PatchHeaderWord(path, kReplyToOffset, 0x0302));
  std::string after = ReadBytes(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 184), before.substr(0, 184));
  EXPECT_EQ(after[184], '\x02');
  EXPECT_EQ(after[185], '\x03');
  EXPECT_EQ(after.substr(186), before.substr(186));
  EXPECT_EQ(ReadMessageHeader(path)->replyTo, 0x0302);
}

TEST(MessageFiles, PatchRefusesAFileTooShortForTheField) {
  TempDir tmp;
  std::string path = tmp.dir() + "1.MSG";
  // The file ends at byte 100, well before the field at 184. Patching it would mean making it
  // longer, so the call refuses and the content stays as it was.
  WriteBytes(path, std::string(100, 'x'));
  EXPECT_FALSE(PatchHeaderWord(path, kReplyToOffset, 9));
  EXPECT_EQ(ReadBytes(path), std::string(100, 'x'));
}

TEST(MessageFiles, ReadingShortAndMissingFiles) {
  TempDir tmp;
  EXPECT_FALSE(ReadMessageFile(tmp.dir() + "9.MSG"));
  EXPECT_FALSE(ReadMessageHeader(tmp.dir() + "9.MSG"));
  // Three bytes are enough for a readable message with a mostly zero header; a file that does not
  // exist gives no message at all.
  WriteBytes(tmp.dir() + "3.MSG", "Ann");
  auto m = ReadMessageFile(tmp.dir() + "3.MSG");
  ASSERT_TRUE(m);
  EXPECT_EQ(FieldText(m->header.fromName), "Ann");
  EXPECT_TRUE(m->text.empty());
}

}  // namespace
}  // namespace velmora::msgbase
