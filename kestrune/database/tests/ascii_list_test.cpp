/*
 * Checks how list text is split into records, and how whole lists are merged into a database and
 * saved from it. The splitting tests work on strings alone. The file tests share one scratch
 * directory that holds both the database "t" and the lists, so overflow lists and list names can
 * be checked next to the data files. Merge results are compared with both the counts in memory and
 * the bytes on disk.
 */
#include "kestrune/database/ascii_list.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune::database {
namespace {

using testing::Record;
using testing::ScratchDirectory;

// Normalising gives the pieces one form whatever line ends they came with, and drops those that
// hold nothing but blanks and control characters.
std::vector<std::string> Records(std::string_view list) {
  std::vector<std::string> out;
  ForEachListRecord(list, [&](std::string_view r) {
    const std::string stored = NormaliseRecordText(r);
    if (!stored.empty()) out.push_back(stored);
  });
  return out;
}

TEST(ForEachListRecord, SplitsAtEmptyLinesWhateverTheLineEnds) {
  const std::vector<std::string> two{Record({"Smith J", "Anytown"}), Record({"Jones P"})};
  struct Case {
    const char* name;
    std::string list;
  };
  const Case cases[] = {
      {"crlf", "Smith J\r\nAnytown\r\n\r\nJones P\r\n\r\n"},
      {"lf only", "Smith J\nAnytown\n\nJones P\n\n"},
      {"cr only", "Smith J\rAnytown\r\rJones P\r\r"},
      {"mixed", "Smith J\r\nAnytown\n\r\nJones P\n\n"},
      {"blank separator lines", "Smith J\nAnytown\n   \t \nJones P\n  \n"},
      {"several empty lines", "\n\nSmith J\nAnytown\n\n\n\nJones P\n\n\n"},
      {"last record without an empty line", "Smith J\nAnytown\n\nJones P"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Records(c.list), two) << c.name;
  }
}

TEST(ForEachListRecord, KeepsTheFirst1024CharactersOfALongRecord) {
  const std::string longLine(1500, 'x');
  std::vector<std::string> raw;
  // The pieces are collected raw here, because the limit applies to the text before it is
  // normalised.
  ForEachListRecord(longLine + "\nNext\n\n", [&](std::string_view r) { raw.emplace_back(r); });
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0], std::string(1024, 'x'));
  // The cut record ends at the empty line; "Next" was part of it and is gone.
  EXPECT_EQ(Records(longLine + "\nNext\n\nAfter\n\n").back(), Record({"After"}));
}

class ListFilesTest : public ::testing::Test {
 protected:
  Database open() {
    Database db(scratch.dir(), "t");
    db.open();
    return db;
  }
  // Letter K holds all 250 records it can, and EXCESS00.LST to EXCESS99.LST
  // all exist, so an overflow can only go to EXCESS.LST.
  void fillLetterKAndTakeEveryNumberedOverflowName(Database& db) {
    // The texts K1000 to K1249 all belong to letter 10 and fill it exactly; one more record has to
    // overflow.
    db.beginRun();
    for (int i = 0; i < 250; ++i) db.insert("K" + std::to_string(1000 + i));
    ASSERT_TRUE(db.commitRun());
    for (int n = 0; n < 100; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "EXCESS%02d.LST", n);
      // An empty file is enough to take a name; its content plays no part.
      scratch.write(name, "");
    }
  }
  ScratchDirectory scratch;
};

TEST_F(ListFilesTest, MergeFilesEveryRecordInOneRun) {
  // The line of two blanks separates records like an empty line, so this list holds four records,
  // not five. "1st Taxis" goes to letter 26, and "adams" to letter 0 in spite of its lower case.
  scratch.write("in.lst", "Smith J\nAnytown\n\n1st Taxis\n\nadams\n\n  \n\nBaker\n");
  Database db = open();
  // Letter 1 is still empty at this point; its first record, Baker, arrives only with the merge.
  db.setCurrent(1, 0);
  const MergeResult r = MergeFile(db, scratch.file("in.lst"));
  EXPECT_TRUE(r.complete());
  EXPECT_EQ(r.records, 4);
  EXPECT_EQ(r.stored, 4);
  EXPECT_EQ(db.total(), 4);
  EXPECT_EQ(db.letterCount(26), 1);
  EXPECT_EQ(db.letterCount(0), 1);
  // The letter that was current before is shown again, from its first record.
  EXPECT_EQ(db.currentLetter(), 1);
  EXPECT_EQ(db.currentRecord(), 0);
}

TEST_F(ListFilesTest, MergeOpensTheDatabaseWhenNeeded) {
  scratch.write("in.lst", "Smith J\n\n");
  // The database is deliberately not opened here, so the merge has to do it.
  Database db(scratch.dir(), "t");
  EXPECT_TRUE(MergeFile(db, scratch.file("in.lst")).complete());
  EXPECT_TRUE(db.isOpen());
  EXPECT_EQ(db.total(), 1);
}

TEST_F(ListFilesTest, AnUnreadableListIsNotComplete) {
  Database db = open();
  const MergeResult r = MergeFile(db, scratch.file("missing.lst"));
  // complete() is also false when records find no room, so sourceRead is checked apart from it.
  EXPECT_FALSE(r.sourceRead);
  EXPECT_FALSE(r.complete());
}

TEST_F(ListFilesTest, SaveWritesEveryLetterInIndexOrderAndMergingItAgainDoubles) {
  Database db = open();
  for (const char* text : {"Zeta\nZ Street\n", "alpha\n", "Alpha Two\n", "42 Club\n", "Mills\n"}) {
    db.insertRecord(text);
  }
  ASSERT_TRUE(SaveDatabase(db, scratch.file("all.lst")));
  // Letters follow the index from 0 to 26, which puts "42 Club" last. "alpha" precedes "Alpha Two"
  // because case is ignored and, with the first five characters equal, the shorter key sorts
  // first.
  EXPECT_EQ(scratch.read("all.lst"), Record({"alpha"}) + Record({"Alpha Two"}) + Record({"Mills"}) +
                                         Record({"Zeta", "Z Street"}) + Record({"42 Club"}));
  const MergeResult r = MergeFile(db, scratch.file("all.lst"));
  EXPECT_TRUE(r.complete());
  // A merge does not look for duplicates: 5 records become 10, and the 2 of letter 0 become 4.
  EXPECT_EQ(db.total(), 10);
  EXPECT_EQ(db.letterCount(0), 4);
}

TEST_F(ListFilesTest, TheDatabaseFilesAreNeverListSourcesOrTargets) {
  Database db = open();
  db.insertRecord("Baker\n");
  const std::string before = scratch.read("t02.dat");
  // Names match without regard to case, so T00.DCF counts as the index t00.dcf. The last two names
  // are reserved although they do not start with the base name "t".
  for (const char* name : {"t02.dat", "T00.DCF", "kestrune.cfg", "DIR.TMP"}) {
    EXPECT_TRUE(IsReservedListPath(db, scratch.file(name))) << name;
    EXPECT_FALSE(SaveDatabase(db, scratch.file(name))) << name;
  }
  EXPECT_TRUE(MergeFile(db, scratch.file("T02.DAT")).refused);
  EXPECT_EQ(scratch.read("t02.dat"), before);
  // Overflow lists stay usable as lists, and sharing the base name does not reserve t.lst.
  EXPECT_FALSE(IsReservedListPath(db, scratch.file("EXCESS00.LST")));
  EXPECT_FALSE(IsReservedListPath(db, scratch.file("t.lst")));
}

TEST_F(ListFilesTest, MergingAnOverflowListIntoAFullLetterNeverAppendsToItself) {
  Database db = open();
  // A failed ASSERT in the helper leaves only the helper; this macro ends the test as well.
  ASSERT_NO_FATAL_FAILURE(fillLetterKAndTakeEveryNumberedOverflowName(db));
  // The list being merged is EXCESS.LST.
  scratch.write("EXCESS.LST", Record({"Kelly"}) + Record({"Kemp"}));
  const MergeResult r = MergeFile(db, scratch.file("EXCESS.LST"));
  // Letter 10 is full, the numbered names are taken and the last choice is the source itself, so
  // neither record can be put anywhere.
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(r.overflowed, 0);
  EXPECT_EQ(scratch.read("EXCESS.LST"), Record({"Kelly"}) + Record({"Kemp"}));
  EXPECT_EQ(db.letterCount(10), 250);
}

TEST_F(ListFilesTest, WhenEveryNumberedOverflowNameIsTakenRecordsAreAddedToExcessLst) {
  Database db = open();
  ASSERT_NO_FATAL_FAILURE(fillLetterKAndTakeEveryNumberedOverflowName(db));
  scratch.write("EXCESS.LST", Record({"Old"}));
  // Kemp has no empty line after it here, yet is written with one below, because overflow records
  // are written in the stored form.
  scratch.write("more.lst", "Kelly\nAnytown\n\nKemp\n");
  const MergeResult r = MergeFile(db, scratch.file("more.lst"));
  EXPECT_TRUE(r.complete());
  EXPECT_EQ(r.overflowed, 2);
  EXPECT_EQ(db.overflow().fileName, "EXCESS.LST");
  EXPECT_EQ(scratch.read("EXCESS.LST"), "Old\r\n\r\nKelly\r\nAnytown\r\n\r\nKemp\r\n\r\n");
  EXPECT_EQ(scratch.read("EXCESS00.LST"), "");
}

}  // namespace
}  // namespace kestrune::database
