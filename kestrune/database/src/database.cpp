/*
 * Keeps records in one file per letter plus an index of counts, and changes them in runs.
 * beginRun() saves the index and position, insert() and removeCurrentInRun() alter letter images
 * and index_ in memory, then commitRun() writes the changed files as one batch or abandonRun()
 * returns to the saved state. open() or reset() has to succeed first; open() brings files and
 * index into agreement, and readLetter() later refuses a letter that differs. Records whose letter
 * is full are gathered for an overflow list that goes into the same batch.
 */
#include "kestrune/database/database.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/dos/ascii.h"
#include "platform/dos/atomic_file.h"
#include "platform/dos/batch_commit.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace kestrune::database {
namespace {

// Upper bound handed to readFile() for one letter's file: 64 * 2^20 bytes, or 64 MiB.
constexpr std::size_t kMaxDataFileBytes = 64u << 20;

std::string UpperAZ(std::string_view text) { return plat::dos::asciiUpperString(text); }

// An empty directory stays empty, so the file names remain relative to the current directory
// instead of becoming rooted at "/".
std::string WithSeparator(std::string directory) {
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
  return directory;
}

}  // namespace

Database::Database(std::string directory, std::string_view name, DatabaseHost* host)
    : names_{WithSeparator(std::move(directory)), DatabaseBaseName(name)}, host_(host) {}

// A letter out of range counts as empty. recordText() leans on this: with a count of 0 no record
// number passes its test.
int Database::letterCount(int letter) const {
  if (letter < 0 || letter >= kLetterCount) return 0;
  return index_.letters[static_cast<std::size_t>(letter)].count;
}

// Forces both numbers into range. An empty letter is handled apart because std::clamp needs its
// upper bound not to lie below the lower one; record 0 then names no record, so callers test
// letterCount() first.
void Database::setCurrent(int letter, int record) {
  currentLetter_ = std::clamp(letter, 0, kLetterCount - 1);
  const int count = letterCount(currentLetter_);
  currentRecord_ = count == 0 ? 0 : std::clamp(record, 0, count - 1);
}

// Stays on the current letter if it has records, otherwise goes to the first letter that has some,
// or to letter 0 in an empty database.
void Database::showCurrentAfterOpen() {
  if (letterCount(currentLetter_) == 0) {
    currentLetter_ = 0;
    for (int k = 0; k < kLetterCount; ++k) {
      if (letterCount(k) > 0) {
        currentLetter_ = k;
        break;
      }
    }
  }
  currentRecord_ = 0;
}

// Every batch uses the same journal name, the one completeInterruptedCommit() looks for at the
// next open.
std::optional<plat::dos::BatchCommit> Database::beginCommit() const {
  return plat::dos::BatchCommit::begin(names_.directory, names_.journalName());
}

// Puts an empty image in place of each flagged letter and writes index_ in the same commit. The
// caller must have index_ ready, with the flagged letters' counts already matching an empty image.
bool Database::writeEmptyLettersAndIndex(const std::array<bool, kLetterCount>& letters) {
  auto batch = beginCommit();
  if (!batch) return false;
  const std::string empty = LetterImage().bytes();
  for (int k = 0; k < kLetterCount; ++k) {
    if (letters[static_cast<std::size_t>(k)] && !batch->replace(names_.dataFile(k), empty)) {
      return false;
    }
  }
  return batch->replace(names_.indexFile(), EncodeIndexFile(index_)) && batch->commit();
}

bool Database::createFiles() {
  index_ = IndexFile{};
  std::array<bool, kLetterCount> all{};
  all.fill(true);
  return writeEmptyLettersAndIndex(all);
}

bool Database::completeInterruptedCommit() {
  // A commit cut short by a crash is finished first (or, when it never got as
  // far as its journal, its temporary files go): the files are then all old
  // or all new.
  if (plat::dos::completeBatch(names_.directory, names_.journalName()) ==
      plat::dos::BatchRecovery::Failed) {
    return false;
  }
  const std::string base = plat::dos::asciiUpperString(names_.base);
  const std::string journal = names_.journalName();
  // The names tested are those of the targets, not of the temporaries. Data, index and overflow
  // names are compared without regard to case, so with base "mail" both mail03.dat and MAIL03.DAT
  // match; the journal name must match exactly.
  plat::dos::removeStaleTemporaries(names_.directory, [&](std::string_view target) {
    const std::string name = plat::dos::asciiUpperString(target);
    return (name.starts_with(base) && (name.ends_with(".DAT") || name.ends_with(".DCF"))) ||
           (name.starts_with("EXCESS") && name.ends_with(".LST")) || target == journal;
  });
  return true;
}

OpenResult Database::open() {
  pending_ = {};
  dirty_ = {};
  damaged_ = false;
  open_ = false;
  if (!completeInterruptedCommit()) return OpenResult::Failed;
  const std::string indexName = names_.indexFile();
  auto indexBytes = plat::dos::readFile(indexName, kIndexFileSize + 1);
  std::optional<IndexFile> decoded;
  if (indexBytes) decoded = DecodeIndexFile(*indexBytes);
  if (!decoded) {
    // An index that exists but can't be read ends the open here. Going on would rebuild it, or
    // create a new database, over a file that may still be good.
    if (!indexBytes && plat::dos::fileExists(indexName)) return OpenResult::Failed;
    // An index file of the wrong size is rebuilt from the data files.
    if (indexBytes) return rebuildIndexFromDataFiles();
    // With no index at all, one surviving data file is enough to tell a lost index from a new
    // database. Only when there are none are empty files created.
    bool anyData = false;
    for (int k = 0; k < kLetterCount && !anyData; ++k)
      anyData = plat::dos::fileExists(names_.dataFile(k));
    if (anyData) return rebuildIndexFromDataFiles();
    if (host_) host_->showTitle(kCreatingTitle);
    const bool created = createFiles();
    if (host_) host_->restoreTitle();
    if (!created) return OpenResult::Failed;
    open_ = true;
    showCurrentAfterOpen();
    return OpenResult::Created;
  }
  index_ = *decoded;
  bool repaired = false;
  std::array<bool, kLetterCount> lostFiles{};
  std::uint32_t total = 0;
  for (int k = 0; k < kLetterCount; ++k) {
    auto bytes = plat::dos::readFile(names_.dataFile(k), kMaxDataFileBytes);
    auto& counts = index_.letters[static_cast<std::size_t>(k)];
    // All three tests matter: a file that is present but unreadable, or one that should hold
    // records, must not be replaced by an empty one and falls through to Damaged.
    if (!bytes && counts.count == 0 && !plat::dos::fileExists(names_.dataFile(k))) {
      // A letter without records lost its file: an empty one takes its place.
      lostFiles[static_cast<std::size_t>(k)] = true;
      counts.capacity = kInitialCapacity;
      repaired = true;
      continue;
    }
    auto loaded = bytes ? LetterImage::load(std::move(*bytes), counts) : std::nullopt;
    if (!loaded) {
      // open_ is still false here, and damaged_ makes later reads and changes refuse as well,
      // until a new open() or a successful reset() clears it.
      damaged_ = true;
      return OpenResult::Damaged;
    }
    // The file's own table won over the index, so its numbers are copied into index_ and written
    // back below.
    if (loaded->check == LetterCheck::Recovered) {
      counts.count = loaded->image.count();
      counts.capacity = loaded->image.capacity();
      repaired = true;
    }
    total += counts.count;
  }
  // The stored total is only a sum of the letter counts, so the counts just checked decide. With
  // counts adding up to 120 and a stored total of 118, the index is rewritten with 120.
  if (total != index_.total) {
    index_.total = static_cast<std::uint16_t>(total);
    repaired = true;
  }
  if (repaired && !writeEmptyLettersAndIndex(lostFiles)) return OpenResult::Failed;
  open_ = true;
  showCurrentAfterOpen();
  return repaired ? OpenResult::Repaired : OpenResult::Opened;
}

// Works out the index from the data files alone and gives an empty file to each letter that has
// none. The tally of deleted records is kept only in the index, so it can't be recovered. index_
// is replaced only after every file has loaded.
OpenResult Database::rebuildIndexFromDataFiles() {
  IndexFile rebuilt;
  std::array<bool, kLetterCount> missing{};
  for (int k = 0; k < kLetterCount; ++k) {
    auto bytes = plat::dos::readFile(names_.dataFile(k), kMaxDataFileBytes);
    if (!bytes) {
      if (plat::dos::fileExists(names_.dataFile(k))) return OpenResult::Failed;
      missing[static_cast<std::size_t>(k)] = true;
      continue;
    }
    // These counts expect no records. A file whose first table entry has a length fails that test,
    // and load() then takes count and capacity from the file's own table.
    auto loaded = LetterImage::load(std::move(*bytes), LetterCounts{0, kInitialCapacity, 0});
    if (!loaded) {
      damaged_ = true;
      return OpenResult::Damaged;
    }
    auto& counts = rebuilt.letters[static_cast<std::size_t>(k)];
    counts.count = loaded->image.count();
    counts.capacity = loaded->image.capacity();
    rebuilt.total = static_cast<std::uint16_t>(rebuilt.total + counts.count);
  }
  index_ = rebuilt;
  if (!writeEmptyLettersAndIndex(missing)) return OpenResult::Failed;
  open_ = true;
  showCurrentAfterOpen();
  return OpenResult::Repaired;
}

// Throws away all records and any run in progress. If the new files can't be written the database
// counts as damaged, which keeps later calls from reading a state nobody knows.
bool Database::reset() {
  if (host_) host_->showTitle(kResettingTitle);
  pending_ = {};
  dirty_ = {};
  const bool created = createFiles();
  if (host_) host_->restoreTitle();
  open_ = created;
  damaged_ = !created;
  currentLetter_ = currentRecord_ = 0;
  return created;
}

bool Database::erase() {
  // All files go in one commit: a crash never leaves part of a database.
  auto batch = beginCommit();
  bool ok = batch && batch->remove(names_.indexFile());
  for (int k = 0; k < kLetterCount && ok; ++k) ok = batch->remove(names_.dataFile(k));
  ok = ok && batch->commit();
  // The state in memory is cleared whether or not the commit worked, so the object needs open() or
  // reset() before it is used again.
  index_ = IndexFile{};
  open_ = false;
  currentLetter_ = currentRecord_ = 0;
  return ok;
}

// Reads the file afresh on each call and sees only what is on disk; changes waiting in pending_
// are not included.
std::optional<LetterImage> Database::readLetter(int letter) const {
  if (!open_ || damaged_ || letter < 0 || letter >= kLetterCount) return std::nullopt;
  auto bytes = plat::dos::readFile(names_.dataFile(letter), kMaxDataFileBytes);
  if (!bytes) return std::nullopt;
  auto loaded =
      LetterImage::load(std::move(*bytes), index_.letters[static_cast<std::size_t>(letter)]);
  // After open() every letter agrees with the index; anything else means the
  // file changed under us and cannot be trusted.
  if (!loaded || loaded->check != LetterCheck::Consistent) return std::nullopt;
  return std::move(loaded->image);
}

std::optional<std::vector<std::string>> Database::letterTexts(int letter) const {
  if (letter < 0 || letter >= kLetterCount) return std::nullopt;
  // A known empty letter gives an empty list without touching the disk, while nullopt means that
  // the letter could not be read.
  if (letterCount(letter) == 0 && open_ && !damaged_) return std::vector<std::string>{};
  auto image = readLetter(letter);
  if (!image) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(image->count());
  for (std::size_t i = 0; i < image->count(); ++i) texts.emplace_back(image->text(i));
  return texts;
}

std::optional<std::string> Database::recordText(int letter, int record) const {
  if (record < 0 || record >= letterCount(letter)) return std::nullopt;
  auto image = readLetter(letter);
  if (!image) return std::nullopt;
  return std::string(image->text(static_cast<std::size_t>(record)));
}

std::optional<std::string> Database::currentRecordText() const {
  return recordText(currentLetter_, currentRecord_);
}

// Returns the run's working copy of a letter, loading it on first use so that later changes in the
// run build on earlier ones. The letter must be in range, as it is not tested here. The pointer
// holds only until pending_ is cleared by a commit, an abandoned run or a new one.
LetterImage* Database::letterForChange(int letter) {
  auto& slot = pending_[static_cast<std::size_t>(letter)];
  if (!slot) {
    // An empty letter needs no read: its file is rewritten whole on commit.
    if (letterCount(letter) == 0 && open_ && !damaged_) {
      slot.emplace();
    } else {
      slot = readLetter(letter);
    }
    if (!slot) return nullptr;
  }
  return &*slot;
}

// Takes the snapshot abandonRun() goes back to, and commitRun() compares its counts with the new
// ones. The overflow report of the previous run is readable until this point.
void Database::beginRun(std::string_view sourcePath) {
  pending_ = {};
  dirty_ = {};
  overflowText_.clear();
  overflow_ = {};
  runSource_ = sourcePath;
  runStartIndex_ = index_;
  runStartLetter_ = currentLetter_;
  runStartRecord_ = currentRecord_;
}

// Restoring memory is enough, because a run writes nothing to its files before commitRun().
void Database::abandonRun() {
  pending_ = {};
  dirty_ = {};
  overflowText_.clear();
  index_ = runStartIndex_;
  currentLetter_ = runStartLetter_;
  currentRecord_ = runStartRecord_;
}

bool Database::sameFileAsRunSource(std::string_view name) const {
  if (runSource_.empty()) return false;
  auto a = plat::dos::toHostPath(runSource_);
  auto b = plat::dos::toHostPath(name);
  if (!a || !b) return false;
  std::error_code ec;
  // equivalent() recognises one file under two names but needs it to exist. For a file that is not
  // there yet, the cleaned-up paths are compared instead.
  if (std::filesystem::equivalent(*a, *b, ec)) return true;
  return std::filesystem::weakly_canonical(*a, ec) == std::filesystem::weakly_canonical(*b, ec);
}

// Picks the first free name from EXCESS00.LST to EXCESS99.LST, so if only 00 exists the answer is
// EXCESS01.LST. With all hundred taken it falls back to the shared EXCESS.LST. An empty result
// means there is nowhere to put the overflow.
std::string Database::chooseOverflowFile() const {
  char name[16];
  for (int n = 0; n < 100; ++n) {
    std::snprintf(name, sizeof name, "EXCESS%02d.LST", n);
    const std::string path = names_.inDirectory(name);
    if (!plat::dos::fileExists(path) && !sameFileAsRunSource(path)) return name;
  }
  const std::string last = names_.inDirectory("EXCESS.LST");
  // Never append to the list that is being merged: that would never end.
  return sameFileAsRunSource(last) ? std::string() : std::string("EXCESS.LST");
}

// Works only in memory and expects beginRun() before it and commitRun() or abandonRun() after it.
// A stored record becomes the current one.
InsertOutcome Database::insert(std::string_view rawText) {
  if (!open_ || damaged_) return InsertOutcome::Failed;
  const std::string text = NormaliseRecordText(rawText);
  if (text.empty()) return InsertOutcome::Empty;
  if (text.size() > kMaxRecordLength) return InsertOutcome::Failed;
  const int letter = RecordLetter(text);
  LetterImage* image = letterForChange(letter);
  if (!image) return InsertOutcome::Failed;
  if (image->full()) {
    // The file name is chosen once per run, so all its overflow lands in one list. If no name was
    // found, each further record for a full letter fails too.
    if (!overflow_.happened) {
      overflow_.happened = true;
      overflow_.fileName = chooseOverflowFile();
    }
    if (overflow_.fileName.empty()) return InsertOutcome::Failed;
    overflowText_ += text;
    overflow_.letters[static_cast<std::size_t>(letter)] = true;
    ++overflow_.records;
    return InsertOutcome::Overflowed;
  }
  const auto position = image->insert(text);
  if (!position) return InsertOutcome::Failed;
  dirty_[static_cast<std::size_t>(letter)] = true;
  auto& counts = index_.letters[static_cast<std::size_t>(letter)];
  counts.count = image->count();
  counts.capacity = image->capacity();
  ++index_.total;
  currentLetter_ = letter;
  currentRecord_ = static_cast<int>(*position);
  return InsertOutcome::Stored;
}

bool Database::addOverflowList(plat::dos::BatchCommit& batch) {
  if (overflowText_.empty()) return true;
  const std::string path = names_.inDirectory(overflow_.fileName);
  // A numbered list was picked because no such file existed, so it is created. EXCESS.LST may hold
  // earlier records, which are read and written back in front of the new ones; if they can't be
  // read the commit fails rather than lose them.
  if (overflow_.fileName != "EXCESS.LST") return batch.create(path, overflowText_);
  std::string existing;
  if (plat::dos::fileExists(path)) {
    auto bytes = plat::dos::readFile(path);
    if (!bytes) return false;
    existing = std::move(*bytes);
  }
  return batch.replace(path, existing + overflowText_);
}

bool Database::commitRun() {
  if (!open_ || damaged_) return false;
  // The overflow list first, then letters that gained records, then letters
  // that lost some, the index last: after a crash at any point a record is
  // never missing from every file, and the next open recognises data files
  // that are ahead of the index.
  auto batch = beginCommit();
  bool ok = batch && addOverflowList(*batch);
  // Letters with an unchanged count go with those that grew. Moving a record from letter 3 to
  // letter 5 leaves 5 one larger, written in pass 0, and 3 one smaller, written in pass 1.
  for (int pass = 0; pass < 2 && ok; ++pass) {
    for (int k = 0; k < kLetterCount; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (!dirty_[i]) continue;
      const bool grew = index_.letters[i].count >= runStartIndex_.letters[i].count;
      if (grew != (pass == 0)) continue;
      // The slot is filled: dirty_ is set only after letterForChange() has supplied the image, and
      // the two arrays are cleared together.
      LetterImage& image = *pending_[i];
      // A full table never grows again, so growth never compacts it: edits
      // would leave dead text behind for ever. Compact once it outweighs the
      // live records.
      if (image.capacity() == kMaxCapacity &&
          image.deadBytes() >
              image.byteSize() - image.deadBytes() - std::size_t{kMaxCapacity} * kTableEntrySize) {
        image.compact(kMaxCapacity);
      }
      ok = batch->replace(names_.dataFile(k), image.bytes());
      if (!ok) break;
    }
  }
  // A run that changed nothing leaves the batch empty and does not rewrite the index.
  if (ok && !batch->empty()) {
    ok = batch->replace(names_.indexFile(), EncodeIndexFile(index_)) && batch->commit();
  }
  const int letter = currentLetter_, record = currentRecord_;
  pending_ = {};
  dirty_ = {};
  overflowText_.clear();
  if (!ok) {
    // Part of the run may be on disk; read back whatever state the files hold.
    const OverflowReport report = overflow_;
    // This replaces the run's counts in index_ with those on disk, so callers must not call
    // abandonRun() after a failed commit: it would bring back the older snapshot.
    open();
    overflow_ = report;
    return false;
  }
  setCurrent(letter, record);
  return true;
}

InsertOutcome Database::insertRecord(std::string_view rawText) {
  beginRun();
  const InsertOutcome outcome = insert(rawText);
  if (outcome == InsertOutcome::Stored || outcome == InsertOutcome::Overflowed) {
    return commitRun() ? outcome : InsertOutcome::Failed;
  }
  abandonRun();
  return outcome;
}

// Needs a run already begun and leaves currentRecord_ as it was, possibly one past the new end.
// The deleted tally only goes up here; insert() does not lower it.
bool Database::removeCurrentInRun() {
  const int letter = currentLetter_;
  LetterImage* image = letterForChange(letter);
  if (!image || !image->remove(static_cast<std::size_t>(currentRecord_))) return false;
  dirty_[static_cast<std::size_t>(letter)] = true;
  auto& counts = index_.letters[static_cast<std::size_t>(letter)];
  counts.count = image->count();
  ++counts.deleted;
  --index_.total;
  return true;
}

bool Database::deleteCurrentRecord() {
  if (!open_ || damaged_ || letterCount(currentLetter_) == 0) return false;
  beginRun();
  if (!removeCurrentInRun()) {
    abandonRun();
    return false;
  }
  const int count = letterCount(currentLetter_);
  // After deleting record 4 of 5, four are left and the position moves back to 3. Elsewhere the
  // same number now names the following record. An emptied letter stays current, at 0.
  if (currentRecord_ >= count) currentRecord_ = std::max(0, count - 1);
  return commitRun();
}

InsertOutcome Database::replaceCurrentRecord(std::string_view rawText) {
  if (!open_ || damaged_ || letterCount(currentLetter_) == 0) return InsertOutcome::Failed;
  // Tested before the run starts, so that blank text does not end up deleting the old record.
  if (NormaliseRecordText(rawText).empty()) return InsertOutcome::Empty;
  beginRun();
  if (!removeCurrentInRun()) {
    abandonRun();
    return InsertOutcome::Failed;
  }
  // Both changes are written in one commit, the new text's letter first.
  const InsertOutcome outcome = insert(rawText);
  if (outcome != InsertOutcome::Stored && outcome != InsertOutcome::Overflowed) {
    // The removal has only happened in memory, so abandoning the run brings the old record back,
    // for instance when the new text is too long.
    abandonRun();
    return InsertOutcome::Failed;
  }
  return commitRun() ? outcome : InsertOutcome::Failed;
}

// Starts after the current record and goes once round the letters, without regard to ASCII case.
// From letter 2, record 4, it tries letter 2 from record 5, then letter 3 and on past the end to
// letter 1, and last letter 2 from record 0. That final step includes the current record, so a
// single match is found again. A letter that can't be read is passed over.
bool Database::search(std::string_view text) {
  if (text.empty() || !open_ || damaged_) return false;
  const std::string wanted = UpperAZ(text);
  if (host_) host_->showTitle(std::string(kSearchingTitlePrefix) + wanted);
  const int startLetter = currentLetter_;
  auto findIn = [&](int letter, int from) -> bool {
    if (letterCount(letter) <= from) return false;
    auto texts = letterTexts(letter);
    if (!texts) return false;
    for (int i = from; i < static_cast<int>(texts->size()); ++i) {
      if (UpperAZ((*texts)[static_cast<std::size_t>(i)]).find(wanted) != std::string::npos) {
        currentLetter_ = letter;
        currentRecord_ = i;
        return true;
      }
    }
    return false;
  };
  bool found = findIn(startLetter, currentRecord_ + 1);
  for (int step = 1; !found && step <= kLetterCount; ++step) {
    found = findIn((startLetter + step) % kLetterCount, 0);
  }
  if (host_) host_->restoreTitle();
  return found;
}

// Later letters win over earlier ones, however near. With records only in letters 3 and 9, an
// emptied letter 4 leads to 9; with records only in 3, it leads to 3.
int LetterAfterDelete(const IndexFile& index, int letter) {
  auto count = [&](int k) { return index.letters[static_cast<std::size_t>(k)].count; };
  if (letter < 0 || letter >= kLetterCount) return 0;
  if (count(letter) > 0) return letter;
  for (int k = letter + 1; k < kLetterCount; ++k) {
    if (count(k) > 0) return k;
  }
  for (int k = letter - 1; k >= 0; --k) {
    if (count(k) > 0) return k;
  }
  return 0;
}

}  // namespace kestrune::database
