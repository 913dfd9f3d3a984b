#pragma once
// The echo processor's area list AREAS.BBS.
//
// A text file of lines "DIRECTORY TAG LINK LINK ...". Every line up to and
// including the header line (the first line that starts with neither ';' nor a
// blank and holds a '!') is skipped; echo processors often write comment lines
// before it. Lines whose first field starts with ';' or '-' are skipped. A
// leading '#' on the directory marks a pass-through area. A line longer than
// 255 characters is one line: only its first 255 characters are looked at.
//
// Kind: 'E'; 'P' for '#' or the tag "passthru" (any case); 'L' when no link
// follows the tag, whatever was chosen before.
#include <string>
#include <string_view>

#include "velmora/config/area_declaration.h"
#include "velmora/config/reporter.h"

namespace velmora::config {

inline constexpr std::size_t kConfigLineLimit = 255;

struct AreaListResult {
  bool headerFound = false;  // the header line was met
  bool overflowed = false;   // lines were dropped because the table was full
};

// Appends the areas of an AREAS.BBS text to `areas` (at most kMaxAreas records in all).
AreaListResult ParseAreaList(std::string bytes, Dialect dialect, AreaDeclarations& areas);

// Reads "<configDirectory>AREAS.BBS". False when it cannot be opened (the editor
// reports "Couldn't open input file %s!" under "Get Areas.Bbs File" first; the
// index builder passes no reporter and stays silent).
bool LoadAreaList(std::string_view configDirectory, Dialect dialect, AreaDeclarations& areas,
                  Reporter* reporter);

// First character upper-cased when it is a lower-case ASCII letter, every other
// A-Z lower-cased: FIDO_TECH becomes Fido_tech.
void CapitaliseTag(std::string& tag);

// A directory value as a configuration file gives it: white space at either end
// is no part of the name ("C:\MAIL  " is C:\MAIL), and the result ends in a
// separator unless it is empty (the current directory).
std::string DirectoryValue(std::string_view text);

// "<directory>", a backslash when the directory is not empty and does not end
// in a separator, then `fileName`.
std::string FileInDirectory(std::string_view directory, std::string_view fileName);

}  // namespace velmora::config
