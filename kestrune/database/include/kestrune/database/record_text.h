#pragma once
// The text of one directory record and the rules that file it.
//
// A stored record is a few lines, each ended by CR LF, with no trailing blanks
// and no empty line, followed by one more CR LF:
//     "Smith J\r\n12 High Street\r\nAnytown\r\n\r\n"
// Records are filed by their first character: "A"-"Z" (either case) are letters
// 0-25, anything else is letter 26, shown as "#".
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::database {

inline constexpr int kLetterCount = 27;
inline constexpr int kOtherLetter = 26;
// Records longer than this are refused (the on-disk length is 16 bits; the
// largest merged record is 1024 characters before CR LF expansion).
inline constexpr std::size_t kMaxRecordLength = 4096;
// Only this many leading characters decide the order of records.
inline constexpr std::size_t kSortKeyLength = 80;

// Normalises raw text into the stored form. Everything up to the first
// character above the blank is dropped; CR, LF and CR LF all end a line; other
// control characters are dropped; trailing blanks are cut; empty lines vanish.
// Returns "" when nothing is left (such a text is not stored).
std::string NormaliseRecordText(std::string_view raw);

// 0-25 for A-Z (either case), 26 for anything else (also for "").
int RecordLetter(std::string_view text);
// "A".."Z", or "#" for letter 26.
char LetterSymbol(int letter);

// Orders two record texts as the letter indexes do: A-Z folded to a-z, unsigned
// bytes, over at most the first 80 characters of each; a shorter text that is a
// prefix of the other sorts first. Negative, zero or positive.
int CompareRecordKeys(std::string_view a, std::string_view b);

// The first line of a record (without its CR LF), at most maxLength characters.
std::string FirstLine(std::string_view recordText, std::size_t maxLength = 80);

// The text put on the clipboard for a record: the record text itself.
std::string ClipboardText(std::string_view recordText);

}  // namespace kestrune::database
