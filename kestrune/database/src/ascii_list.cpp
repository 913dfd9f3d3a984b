#include "kestrune/database/ascii_list.h"

#include <array>
#include <cctype>

#include "platform/dos/file.h"
#include "platform/dos/path.h"

namespace kestrune::database {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view BaseName(std::string_view path) { return plat::dos::fileNamePart(path); }

}  // namespace

void ForEachListRecord(std::string_view list, const std::function<void(std::string_view)>& each) {
  // Old Macintosh-style files have no LF at all; there CR ends a line.
  const bool crOnly = list.find('\n') == std::string_view::npos;
  std::string record;
  record.reserve(kMaxListRecord);
  bool lineHasText = false;
  auto keep = [&](char c) {
    if (record.size() < kMaxListRecord) record += c;
  };
  for (char c : list) {
    const bool lineEnd = c == '\n' || (crOnly && c == '\r');
    if (!lineEnd) {
      keep(c);
      // A line of blanks separates records just as an empty line does.
      if (static_cast<unsigned char>(c) > 32) lineHasText = true;
      continue;
    }
    keep(c);
    if (!lineHasText && !record.empty()) {
      each(record);
      record.clear();
    }
    lineHasText = false;
  }
  // A last record without an empty line after it is kept.
  if (!record.empty()) each(record);
}

bool IsReservedListPath(const Database& database, std::string_view path) {
  const std::string_view name = BaseName(path);
  if (name.empty()) return true;
  const auto& names = database.names();
  if (EqualsNoCase(name, BaseName(names.indexFile()))) return true;
  for (int k = 0; k < kLetterCount; ++k) {
    if (EqualsNoCase(name, BaseName(names.dataFile(k)))) return true;
  }
  static constexpr std::array<std::string_view, 4> kProgramFiles{"dir.tmp", "kestrune.cfg", "kestrune.ini",
                                                                 "tmp"};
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
  if (!database.isOpen()) {
    const OpenResult opened = database.open();
    if (opened == OpenResult::Damaged || opened == OpenResult::Failed) return result;
  }
  if (database.isDamaged()) return result;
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
  if (!database.isOpen()) {
    const OpenResult opened = database.open();
    if (opened == OpenResult::Damaged || opened == OpenResult::Failed) return false;
  }
  if (database.isDamaged()) return false;
  std::string list;
  for (int k = 0; k < kLetterCount; ++k) {
    auto texts = database.letterTexts(k);
    if (!texts) return false;
    for (const auto& text : *texts) list += text;
  }
  return plat::dos::writeFileAtomic(path, list);
}

}  // namespace kestrune::database
