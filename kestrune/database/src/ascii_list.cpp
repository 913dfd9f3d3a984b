#include "kestrune/database/ascii_list.h"

#include <array>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace kestrune::database {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return plat::dos::asciiEqualNoCase(a, b);
}

std::string_view BaseName(std::string_view path) { return plat::dos::fileNamePart(path); }

// Opens the database if it is not open yet; false when it cannot be used.
bool OpenForUse(Database& database) {
  if (!database.isOpen()) {
    const OpenResult opened = database.open();
    if (opened == OpenResult::Damaged || opened == OpenResult::Failed) return false;
  }
  return !database.isDamaged();
}

}  // namespace

void ForEachListRecord(std::string_view list, const std::function<void(std::string_view)>& each) {
  // Old Macintosh-style files have no LF at all; there CR ends a line.
  const char lineEnd = list.find('\n') == std::string_view::npos ? '\r' : '\n';
  // A record is the run of text from recordStart up to and including the end
  // of a line that holds nothing above the blank; only its first 1024
  // characters are kept.
  std::size_t recordStart = 0;
  std::size_t pos = 0;
  auto emit = [&](std::size_t end) {
    each(list.substr(recordStart, std::min(end - recordStart, kMaxListRecord)));
  };
  while (pos < list.size()) {
    std::size_t end = list.find(lineEnd, pos);
    const bool last = end == std::string_view::npos;
    if (last) end = list.size();
    bool lineHasText = false;
    for (std::size_t i = pos; i < end && !lineHasText; ++i) {
      // A line of blanks separates records just as an empty line does.
      lineHasText = static_cast<unsigned char>(list[i]) > 32;
    }
    const std::size_t next = last ? end : end + 1;
    if (!lineHasText && !last && next - recordStart > 1) {
      emit(next);
      recordStart = next;
    } else if (!lineHasText && !last) {
      recordStart = next;  // a separator with nothing before it
    }
    pos = next;
  }
  // A last record without an empty line after it is kept.
  if (recordStart < list.size()) emit(list.size());
}

bool IsReservedListPath(const Database& database, std::string_view path) {
  const std::string_view name = BaseName(path);
  if (name.empty()) return true;
  const auto& names = database.names();
  if (EqualsNoCase(name, BaseName(names.indexFile()))) return true;
  for (int k = 0; k < kLetterCount; ++k) {
    if (EqualsNoCase(name, BaseName(names.dataFile(k)))) return true;
  }
  static constexpr std::array<std::string_view, 4> kProgramFiles{"dir.tmp", "kestrune.cfg",
                                                                 "kestrune.ini", "tmp"};
  for (auto reserved : kProgramFiles) {
    if (EqualsNoCase(name, reserved)) return true;
  }
  return false;
}

MergeResult MergeFile(Database& database, std::string_view path) {
  MergeResult result;
  if (IsReservedListPath(database, path) && !EqualsNoCase(BaseName(path), "dir.tmp")) {
    result.refused = true;
    return result;
  }
  if (!OpenForUse(database)) return result;
  auto list = plat::dos::readFile(path);
  if (!list) return result;
  result.sourceRead = true;
  const int notedLetter = database.currentLetter();
  database.beginRun(path);
  ForEachListRecord(*list, [&](std::string_view raw) {
    switch (database.insert(raw)) {
      case InsertOutcome::Stored:
        ++result.records;
        ++result.stored;
        break;
      case InsertOutcome::Overflowed:
        ++result.records;
        ++result.overflowed;
        break;
      case InsertOutcome::Failed:
        ++result.records;
        break;
      case InsertOutcome::Empty:
        break;
    }
  });
  result.committed = database.commitRun();
  database.setCurrent(notedLetter, 0);
  return result;
}

bool SaveDatabase(Database& database, std::string_view path) {
  if (IsReservedListPath(database, path)) return false;
  if (!OpenForUse(database)) return false;
  std::string list;
  for (int k = 0; k < kLetterCount; ++k) {
    auto texts = database.letterTexts(k);
    if (!texts) return false;
    for (const auto& text : *texts) list += text;
  }
  return plat::dos::writeFileAtomic(path, list);
}

}  // namespace kestrune::database
