#pragma once
// The kind of a message area, stored as its letter.
#include <string_view>

namespace velmora::msgbase {

enum class AreaKind : char {
  Netmail = 'M',
  Echo = 'E',
  Local = 'L',
  PassThru = 'P',
  Storage = 'S',
};

// Any letter from the configuration; letters other than M, E, P and S are
// treated as local areas.
AreaKind AreaKindFromLetter(char letter);
char AreaKindLetter(AreaKind kind);
// "Netmail", "Echo", "Local", "PassThru", "Storage".
std::string_view AreaKindWord(AreaKind kind);

}  // namespace velmora::msgbase
