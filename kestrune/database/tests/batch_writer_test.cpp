/*
 * Checks that a batch replaces existing files and creates new ones, and that an entry which must
 * be new stops the commit when its file exists. Counting the directory entries afterwards exposes
 * a leftover temporary file whatever its name.
 */
#include "../src/batch_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/error.h"
#include "test_support.h"

namespace kestrune::database {
namespace {

using testing::ScratchDirectory;

std::size_t FileCount(const ScratchDirectory& scratch) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.dir()))
    ++count;
  return count;
}

TEST(BatchWriter, ReplacesEveryFileAndCreatesNewOnes) {
  ScratchDirectory scratch;
  scratch.write("a.dat", "old");
  BatchWriter batch;
  batch.add(scratch.file("a.dat"), "new a");
  batch.add(scratch.file("b.lst"), "new b", /*mustBeNew=*/true);
  ASSERT_TRUE(batch.commit());
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(scratch.read("a.dat"), "new a");
  EXPECT_EQ(scratch.read("b.lst"), "new b");
  EXPECT_EQ(FileCount(scratch), 2u);  // no temporary file is left
}

TEST(BatchWriter, ANewFileThatAppearedMeanwhileIsKeptAndReportedAsExisting) {
  ScratchDirectory scratch;
  scratch.write("b.lst", "someone else's");
  // Clearing the last error first proves that the FileExists read below comes from this commit.
  plat::dos::setLastError(plat::dos::DosError::None);
  BatchWriter batch;
  batch.add(scratch.file("b.lst"), "ours", /*mustBeNew=*/true);
  batch.add(scratch.file("c.dat"), "after");
  EXPECT_FALSE(batch.commit());
  EXPECT_EQ(plat::dos::lastError(), plat::dos::DosError::FileExists);
  EXPECT_EQ(scratch.read("b.lst"), "someone else's");
  // The files after the failed one keep their old state: c.dat never appears.
  EXPECT_FALSE(scratch.exists("c.dat"));
  // The single entry is b.lst, so the failed commit left no temporary file for either of its
  // entries.
  EXPECT_EQ(FileCount(scratch), 1u);
}

}  // namespace
}  // namespace kestrune::database
