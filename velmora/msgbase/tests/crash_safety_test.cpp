// What a crash or a hostile file in an area or the nodelist directory can do
// to new messages and to the index: nothing but leave the old state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/error.h"
#include "platform/testing/crash_points.h"
#include "temp_area.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteMessage;

// Gives each test its own temporary directory and disarms the file fault afterwards, so that a
// fault still armed when a test ends cannot strike the file calls of the next one.
class CrashSafety : public ::testing::Test {
 protected:
  void TearDown() override { plat::dos::disarmFileFault(); }
  TempDir tmp;
};

TEST_F(CrashSafety, ANewMessageIsCompleteOrAbsentAfterACrash) {
  const std::string area = tmp.sub("net");
  const std::string path = MessageFilePath(area, 3);
  const MessageHeader header = testing::Header("Joe", "Ann", "Crash");
  // The exact bytes of a finished message, so that a file listed under number 3 but cut short
  // fails the comparison.
  const std::string complete = SerializeMessage(header, "Body of the message\r");
  plat::testing::forEachCrashPoint(
      [&] {
        // Runs before each simulated crash: the area is rebuilt with message 2 alone, so nothing
        // left by one crash point can affect the next.
        std::filesystem::remove_all(area);
        tmp.sub("net");
        WriteMessage(area, 2);
      },
      [&] { WriteNewMessageFile(path, header, "Body of the message\r"); },
      [&](std::uint64_t) {
        // Either message 3 is listed and whole, or the list still ends at 2. Listing comes before
        // the entry count below because it also does the clearing up.
        const auto numbers = ListMessageNumbers(area, false);
        if (numbers == std::vector<std::uint16_t>{2, 3}) {
          EXPECT_EQ(ReadBytes(path), complete);
        } else {
          EXPECT_EQ(numbers, std::vector<std::uint16_t>{2});
        }
        // The scan removed what the cut-short write left behind.
        EXPECT_EQ(tmp.entryCount("net"), numbers.size());
      });
}

TEST_F(CrashSafety, ANewMessageNeverTakesANumberThatAppearedMeanwhile) {
  const std::string area = tmp.sub("net");
  // The number is taken by a file whose extension is in lower case, which must block the new
  // message just as well.
  testing::WriteBytes(area + "4.msg", "another program's");
  EXPECT_FALSE(WriteNewMessageFile(MessageFilePath(area, 4), testing::Header("a", "b", "c"), "x"));
  EXPECT_EQ(plat::dos::lastError(), plat::dos::DosError::FileExists);
  EXPECT_EQ(ReadBytes(area + "4.msg"), "another program's");
  // One entry means that the refused write left no temporary file behind either.
  EXPECT_EQ(tmp.entryCount("net"), 1u);
}

TEST_F(CrashSafety, AnIndexBuildLeavesTheOldOrTheNewIndex) {
  const std::string area = tmp.sub("net");
  const std::string nodelist = tmp.sub("nodelist");
  const std::string index = nodelist + std::string(kIndexFileName);
  WriteMessage(area, 1, "Joe", "All", "One");
  WriteMessage(area, 2, "Ann", "All", "Two");
  std::vector<IndexAreaSource> sources{{area, {1, 2}}};
  ASSERT_EQ(WriteIndexFile(sources, "Joe", index), IndexWriteResult::Written);
  // Bytes of an undisturbed build, used as the reference. This relies on the same sources and name
  // giving the same bytes every time.
  const std::string built = ReadBytes(index);
  plat::testing::forEachCrashPoint([&] { testing::WriteBytes(index, "old index"); },
                                   [&] { WriteIndexFile(sources, "Joe", index); },
                                   [&](std::uint64_t) {
                                     // Reading the index before the next build matters, since that
                                     // build would hide a damaged file by replacing it.
                                     const std::string now = ReadBytes(index);
                                     EXPECT_TRUE(now == "old index" || now == built);
                                     // The next build clears what the cut-short one left behind.
                                     ASSERT_EQ(WriteIndexFile(sources, "Joe", index),
                                               IndexWriteResult::Written);
                                     EXPECT_EQ(ReadBytes(index), built);
                                     // A count of 1 shows that the index stands alone in the
                                     // directory, with no temporary from the crashed build or the
                                     // repeated one.
                                     EXPECT_EQ(tmp.entryCount("nodelist"), 1u);
                                   });
}

TEST_F(CrashSafety, APlantedIndexTemporaryIsNeverFollowed) {
  const std::string area = tmp.sub("net");
  const std::string nodelist = tmp.sub("nodelist");
  WriteMessage(area, 1);
  // All the planted links lead to this file, so writing through any of them would change its text.
  testing::WriteBytes(tmp.dir() + "victim", "the sysop's file");
  // Names a temporary index file might have, in two spellings of case and a dotted form.
  for (const char* planted : {"Velmora.Id~", "VELMORA.ID~", ".Velmora.Idx.tmp"}) {
    // Asserted so that the test cannot pass merely because the links were never made.
    ASSERT_EQ(::symlink((tmp.dir() + "victim").c_str(), (nodelist + planted).c_str()), 0);
  }
  std::vector<IndexAreaSource> sources{{area, {1}}};
  // The links must not stop the build: it has to succeed and leave a real index that begins with
  // its version text.
  ASSERT_EQ(WriteIndexFile(sources, "Joe", nodelist + "Velmora.Idx"), IndexWriteResult::Written);
  EXPECT_EQ(ReadBytes(tmp.dir() + "victim"), "the sysop's file");
  EXPECT_EQ(ReadBytes(nodelist + "Velmora.Idx").substr(0, 7), "Ver1.21");
}

}  // namespace
}  // namespace velmora::msgbase
