#pragma once
// ASCII lists: records as runs of lines ended by an "empty" line (one with no
// character of code 32 or above). Lines end with CR LF or LF; a file with no LF
// at all is read with CR as the line end. Saved databases, overflow lists and
// capture files all have this form, so each can be merged.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "kestrune/database/database.h"

namespace kestrune::database {

inline constexpr std::size_t kMaxListRecord = 1024;  // characters kept per record
inline constexpr std::string_view kMergeTitlePrefix = "Please wait, merging ";
inline constexpr std::string_view kMergeTitleSuffix = " into the database";
inline constexpr std::string_view kSaveTitlePrefix = "Please wait, saving database to ";
// After a merge from the menu, and only when it was complete: "Do you want to
// erase " + path + " now ?", caption "Merged Ascii File", Yes/No.
inline constexpr std::string_view kEraseQuestionPrefix = "Do you want to erase ";
inline constexpr std::string_view kEraseQuestionSuffix = " now ?";
inline constexpr std::string_view kEraseCaption = "Merged Ascii File";
inline constexpr std::string_view kCopiedText = "Record has been copied to the clipboard";
inline constexpr std::string_view kCopiedCaption = "Kestrune";

// Splits a list into raw records (at most 1024 characters each, the rest of a
// longer record dropped). A last record without an empty line after it is kept.
void ForEachListRecord(std::string_view list, const std::function<void(std::string_view)>& each);

// True for names a list must never be read from or written to: the database's
// own files, the capture file "dir.tmp", the settings "kestrune.cfg".
bool IsReservedListPath(const Database& database, std::string_view path);

struct MergeResult {
  bool sourceRead = false;  // the list could be opened and read
  bool refused = false;     // the path names one of the database's own files
  bool committed = false;   // the run was written
  int records = 0;          // records found in the list
  int stored = 0;           // filed in the database
  int overflowed = 0;       // sent to the overflow list
  // Every record of the list is now in the database or an overflow list.
  bool complete() const { return sourceRead && committed && stored + overflowed == records; }
};

// Inserts every record of the list in one insertion run (opening the database
// first when needed). The overflow report stays on the database.
MergeResult MergeFile(Database& database, std::string_view path);

// Writes every record, letter by letter in index order, to the path (replacing
// it atomically). False when the database is damaged, the path is reserved, or
// a read or write failed.
bool SaveDatabase(Database& database, std::string_view path);

}  // namespace kestrune::database
