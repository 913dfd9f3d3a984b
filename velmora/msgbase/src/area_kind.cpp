/*
 * Maps area kinds to and from their one-letter codes and gives the word shown for each; letters
 * are accepted in either case, and an unknown one means a local area.
 */
#include "velmora/msgbase/area_kind.h"

namespace velmora::msgbase {

AreaKind AreaKindFromLetter(char letter) {
  switch (letter) {
    case 'M':
    case 'm':
      return AreaKind::Netmail;
    case 'E':
    case 'e':
      return AreaKind::Echo;
    case 'P':
    case 'p':
      return AreaKind::PassThru;
    case 'S':
    case 's':
      return AreaKind::Storage;
    default:
      return AreaKind::Local;
  }
}

// The enumerator's own value is the letter.
char AreaKindLetter(AreaKind kind) { return static_cast<char>(kind); }

std::string_view AreaKindWord(AreaKind kind) {
  switch (kind) {
    case AreaKind::Netmail:
      return "Netmail";
    case AreaKind::Echo:
      return "Echo";
    case AreaKind::Local:
      return "Local";
    case AreaKind::PassThru:
      return "PassThru";
    case AreaKind::Storage:
      return "Storage";
  }
  return "Local";
}

}  // namespace velmora::msgbase
