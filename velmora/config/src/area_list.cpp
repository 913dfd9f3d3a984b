/*
 * Turns the text of AREAS.BBS into area records appended to the caller's table. LoadAreaList reads
 * the file and hands its bytes to ParseAreaList, which passes over the lines up to and including a
 * header and gives the later ones to ParseAreaLine. Records already in the table stay and count
 * towards kMaxAreas. The mailer configuration has to be parsed first, because its parser resets
 * the same table.
 */
#include "velmora/config/area_list.h"

#include <string>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/textfile.h"
#include "text_lines.h"

namespace velmora::config {
namespace {

// A header needs a '!' somewhere after an acceptable first character: "My Board ! Sysop" ends the
// search, "; old!" does not.
bool IsHeaderLine(std::string_view line) {
  if (line.empty() || line[0] == ';' || line[0] == ' ') return false;
  return line.find('!') != std::string_view::npos;
}

bool IsTagDelimiter(char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\r' || c == '\t'; }

// One area line; nothing happens for comment, option and empty lines.
void ParseAreaLine(std::string_view line, Dialect dialect, AreaDeclarations& areas) {
  std::string_view rest = line;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // The directory runs to the first blank (a tab inside it stays there).
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\r' && rest[end] != '\n') ++end;
  std::string_view directory = rest.substr(0, end);
  if (directory.empty() || directory[0] == ';' || directory[0] == '-') return;
  rest.remove_prefix(end);

  AreaDeclaration area;
  area.kind = 'E';
  // "#C:\ECHO TAG 1/2" gives kind 'P' and a path without the '#'.
  if (directory[0] == '#') {
    directory.remove_prefix(1);
    area.kind = 'P';
  }
  area.path = DirectoryValue(directory);
  if (area.path.empty()) return;  // a lone '#' names no directory

  // Each call consumes its word from rest, so the first call yields the tag and the second the
  // word after it; at the end of the line the result is empty.
  auto nextWord = [&rest]() -> std::string_view {
    std::size_t start = 0;
    while (start < rest.size() && IsTagDelimiter(rest[start])) ++start;
    std::size_t stop = start;
    while (stop < rest.size() && !IsTagDelimiter(rest[stop])) ++stop;
    std::string_view word = rest.substr(start, stop - start);
    rest.remove_prefix(stop);
    return word;
  };
  std::string_view tag = nextWord();
  if (!tag.empty()) {
    area.name = std::string(tag);
    if (dialect == Dialect::Editor) CapitaliseTag(area.name);
    if (plat::dos::asciiEqualNoCase(tag, "passthru")) area.kind = 'P';
  }
  // This test comes last and overrides the kinds set above: "C:\ECHO GENERAL 1/2" stays 'E', but
  // "C:\ECHO GENERAL" becomes 'L', as does a '#' or passthru line with nothing after the tag.
  if (nextWord().empty()) area.kind = 'L';
  areas.push_back(std::move(area));
}

}  // namespace

// The first character goes to upper case and the rest to lower case: "GENERAL.CHAT" becomes
// "General.chat".
void CapitaliseTag(std::string& tag) {
  for (std::size_t i = 0; i < tag.size(); ++i)
    tag[i] = i == 0 ? plat::dos::asciiUpper(tag[i]) : plat::dos::asciiLower(tag[i]);
}

std::string DirectoryValue(std::string_view text) {
  return plat::dos::withTrailingSeparator(detail::TrimWhiteSpace(text));
}

std::string FileInDirectory(std::string_view directory, std::string_view fileName) {
  std::string name = plat::dos::withTrailingSeparator(directory);
  name += fileName;
  return name;
}

AreaListResult ParseAreaList(std::string bytes, Dialect dialect, AreaDeclarations& areas) {
  AreaListResult result;
  auto reader = plat::dos::TextReader::fromBytes(std::move(bytes));
  // Both programs skip up to the same header line, so that they arrive at the
  // same areas (the index of one is valid for the other).
  while (auto line = detail::ReadCutLine(reader, kConfigLineLimit)) {
    if (IsHeaderLine(*line)) {
      result.headerFound = true;
      break;
    }
  }
  // Without a header the table is left untouched; LoadAreaList still returns true, since the file
  // itself was read.
  if (!result.headerFound) return result;
  while (auto line = detail::ReadCutLine(reader, kConfigLineLimit)) {
    std::size_t before = areas.size();
    if (before >= kMaxAreas) {
      // Count only lines that would have become areas.
      AreaDeclarations probe;
      ParseAreaLine(*line, dialect, probe);
      if (!probe.empty()) result.overflowed = true;
      continue;
    }
    ParseAreaLine(*line, dialect, areas);
  }
  return result;
}

bool LoadAreaList(std::string_view configDirectory, Dialect dialect, AreaDeclarations& areas,
                  Reporter* reporter) {
  const std::string fileName = FileInDirectory(configDirectory, "AREAS.BBS");
  auto bytes = plat::dos::readFile(fileName);
  if (!bytes) {
    if (reporter)
      reporter->WarningBox("Get Areas.Bbs File", "Couldn't open input file " + fileName + "!");
    return false;
  }
  AreaListResult result = ParseAreaList(std::move(*bytes), dialect, areas);
  if (result.overflowed && reporter) reporter->TooManyAreas();
  return true;
}

}  // namespace velmora::config
