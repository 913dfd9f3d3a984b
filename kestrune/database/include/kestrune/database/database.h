#pragma once
// The local directory database: 27 letter files and an index file in one
// directory. Every change runs as a transaction: the letters it touches are
// changed in memory and written back when it commits, each file through a
// temporary file renamed over the old one, data files first and the index file
// last. A crash therefore leaves either the old or the new version of each
// file; on the next open a data file that is ahead of the index is recognised
// from its own table and the index is rewritten. A database that cannot be
// trusted is reported as damaged and is neither read nor written.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrune/database/database_files.h"
#include "kestrune/database/letter_file.h"
#include "platform/dos/batch_commit.h"

namespace kestrune::database {

inline constexpr std::string_view kCreatingTitle = "Please Wait... creating database";
inline constexpr std::string_view kResettingTitle = "Please wait, resetting database";
inline constexpr std::string_view kSearchingTitlePrefix = "Searching for ";
inline constexpr std::string_view kWriteFailureText = " Write To File Failure ";
inline constexpr std::string_view kResetQuestion =
    "This will clear your current database. Are you sure ?";
inline constexpr std::string_view kResetSecondQuestion = "Are you absolutely sure ?";
inline constexpr std::string_view kResetCaption = "Reset database";

// What the database needs from the window that shows it. Every call has a
// harmless default so tests pass only what they check.
class DatabaseHost {
 public:
  virtual ~DatabaseHost() = default;
  virtual void showTitle(std::string_view /*title*/) {}
  virtual void restoreTitle() {}
};

enum class OpenResult {
  Opened,    // read as it was
  Created,   // there was no database: an empty one was made
  Repaired,  // stale counts were taken from the data files and written back
  Damaged,   // a file cannot be trusted; nothing is read or written
  Failed,    // the files could not be read or created
};

// Records that did not fit their letter during one insertion run.
struct OverflowReport {
  bool happened = false;
  std::array<bool, kLetterCount> letters{};
  std::string fileName;  // "EXCESS00.LST" ... ; empty when none could be chosen
  int records = 0;
};

enum class InsertOutcome { Stored, Overflowed, Empty, Failed };

class Database {
 public:
  // directory: "" for the current directory; name: the "Directory File Name"
  // setting (its first six allowed characters form the file names).
  Database(std::string directory, std::string_view name, DatabaseHost* host = nullptr);

  OpenResult open();
  bool isOpen() const { return open_; }
  bool isDamaged() const { return damaged_; }
  const DatabaseFileNames& names() const { return names_; }

  // Writes an empty database under the current names (Reset Database).
  bool reset();
  // Deletes the index file and the 27 data files under the current names.
  bool erase();

  int total() const { return index_.total; }
  int letterCount(int letter) const;
  const IndexFile& index() const { return index_; }

  int currentLetter() const { return currentLetter_; }
  int currentRecord() const { return currentRecord_; }
  void setCurrent(int letter, int record);

  // Texts of one letter in index order (one read of its file).
  std::optional<std::vector<std::string>> letterTexts(int letter) const;
  std::optional<std::string> recordText(int letter, int record) const;
  std::optional<std::string> currentRecordText() const;

  // --- insertion runs -------------------------------------------------------
  // One run is one record from the editor or one whole merged list. Records
  // are collected in memory and written by commitRun().
  void beginRun(std::string_view sourcePath = {});
  InsertOutcome insert(std::string_view rawText);
  // Writes the overflow list, the changed letters and the index. On failure
  // nothing of the run is kept in memory and the files hold their old state
  // (or, after a partial write, a state the next open recovers).
  bool commitRun();
  void abandonRun();
  const OverflowReport& overflow() const { return overflow_; }

  // A single record from the editor: one run.
  InsertOutcome insertRecord(std::string_view rawText);
  // Removes the current record.
  bool deleteCurrentRecord();
  // Replaces the current record with an edited text, storing the new text
  // before the old one is removed so a failure never loses the record.
  InsertOutcome replaceCurrentRecord(std::string_view rawText);

  // Finds the next record that contains the text (A-Z case folded), starting
  // after the current record and wrapping round all letters once. On success
  // the record becomes current.
  bool search(std::string_view text);

 private:
  LetterImage* letterForChange(int letter);
  // Takes the current record out of its letter within the open run.
  bool removeCurrentInRun();
  std::optional<LetterImage> readLetter(int letter) const;
  bool createFiles();
  std::optional<plat::dos::BatchCommit> beginCommit() const;
  // Replaces the letters marked with empty files and writes the index, as one commit.
  bool writeEmptyLettersAndIndex(const std::array<bool, kLetterCount>& letters);
  bool completeInterruptedCommit();
  bool addOverflowList(plat::dos::BatchCommit& batch);
  bool sameFileAsRunSource(std::string_view name) const;
  std::string chooseOverflowFile() const;
  void showCurrentAfterOpen();
  OpenResult rebuildIndexFromDataFiles();

  DatabaseFileNames names_;
  DatabaseHost* host_;
  IndexFile index_{};
  bool open_ = false;
  bool damaged_ = false;
  int currentLetter_ = 0;
  int currentRecord_ = 0;

  // state of the run in progress
  std::array<std::optional<LetterImage>, kLetterCount> pending_{};
  std::array<bool, kLetterCount> dirty_{};
  IndexFile runStartIndex_{};
  int runStartLetter_ = 0;
  int runStartRecord_ = 0;
  std::string overflowText_;
  std::string runSource_;
  OverflowReport overflow_{};
};

// The letter to show after a delete emptied `letter`: the next letter with
// records, else the nearest one before it, else 0.
int LetterAfterDelete(const IndexFile& index, int letter);

}  // namespace kestrune::database
