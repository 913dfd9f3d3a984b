// Directory listings for list boxes and dialogs: files matching a pattern, "[dir]"
// entries for subdirectories and "[-c-]" for mapped drives.
#include <algorithm>

#include "control_common.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace plat::detail {

namespace {
bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }
}  // namespace

// Entries go in as files, then directories, then drives. The result is the last non-negative
// AddString result, list::Err when nothing was added, or ErrSpace at once when the list is full;
// entries added before that stay.
Result fillFromDirectory(Window list, std::string_view pattern, std::uint16_t kinds) {
  std::string pat = pattern.empty() ? std::string("*.*") : std::string(pattern);
  // A pattern that ends in a directory has no file name, so "C:\MAIL\" becomes "C:\MAIL\*.*".
  if (plat::dos::fileNamePart(pat).empty()) pat += "*.*";
  Result last = list::Err;
  auto add = [&](const std::string& text) {
    const Result r = sendMessage(list, list::AddString, 0, reinterpret_cast<LParam>(text.c_str()));
    if (r >= 0) last = r;
    return r != list::ErrSpace;
  };
  // Exclusive leaves the files out only together with Directories or Drives; on its own it still
  // lists them.
  if (!(kinds & list::Exclusive) || !(kinds & (list::Directories | list::Drives))) {
    std::vector<plat::dos::DirEntry> files = plat::dos::findFiles(pat, 0);
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return upper(a.name) < upper(b.name); });
    for (const auto& f : files)
      if (!(f.attributes & plat::dos::attr::Directory) && !add(upper(f.name)))
        return list::ErrSpace;
  }
  if (kinds & list::Directories) {
    // The file filter does not apply to directories: "C:\MAIL\*.TXT" searches "C:\MAIL\*.*" here.
    std::string dirPattern = std::string(plat::dos::directoryPart(pat)) + "*.*";
    std::vector<plat::dos::DirEntry> dirs =
        plat::dos::findFiles(dirPattern, plat::dos::attr::Directory);
    std::sort(dirs.begin(), dirs.end(),
              [](const auto& a, const auto& b) { return upper(a.name) < upper(b.name); });
    // "." is skipped, but ".." stays and shows as "[..]", the way up.
    for (const auto& d : dirs)
      if ((d.attributes & plat::dos::attr::Directory) && d.name != ".") {
        std::string entry(1, '[');
        entry += upper(d.name);
        entry.push_back(']');
        if (!add(entry)) return list::ErrSpace;
      }
  }
  if (kinds & list::Drives) {
    for (char c = 'A'; c <= 'Z'; ++c)
      if (plat::dos::driveMapping(c)) {
        // Adding 32 makes the letter lower case: 'C' is 67, 99 is 'c', and the entry reads
        // "[-c-]".
        const char text[] = {'[', '-', static_cast<char>(c + 32), '-', ']', 0};
        if (!add(text)) return list::ErrSpace;
      }
  }
  return last;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

// `pattern` is read and written: on success it keeps just the file name part. When the directory
// cannot be entered the result is false, and the pattern, list and label stay as they were.
bool dialogDirList(Window dialog, std::string& pattern, std::uint16_t listId, std::uint16_t labelId,
                   std::uint16_t kinds) {
  std::string pat = pattern.empty() ? std::string("*.*") : pattern;
  std::string dir(plat::dos::directoryPart(pat));
  std::string name(plat::dos::fileNamePart(pat));
  // A pattern that names a directory ("C:\MAIL" or "..") changes to it.
  if (!hasWildcard(name) && !name.empty()) {
    const std::string whole = dir + name;
    if (plat::dos::directoryExists(whole)) {
      dir = whole;
      name = "*.*";
    }
  }
  if (name.empty()) name = "*.*";
  // The directory must change before the list and label are filled, because both work from the
  // current directory: `name` no longer carries a path.
  if (!dir.empty() && !plat::dos::setCurrentDirectory(dir)) return false;
  if (Window list = dialogItem(dialog, listId)) {
    sendMessage(list, list::ResetContent, 0, 0);
    fillFromDirectory(list, name, kinds);
  }
  if (labelId) setDialogItemText(dialog, labelId, upper(plat::dos::currentDosDirectory()));
  pattern = name;
  return true;
}

std::optional<std::string> dialogDirSelection(Window dialog, std::uint16_t listId) {
  Window list = dialogItem(dialog, listId);
  const Result cur = sendMessage(list, list::GetCurSel, 0, 0);
  if (cur < 0) return std::nullopt;
  std::string text = plat::controls::listItem(list, static_cast<int>(cur));
  // Drives are tested before directories because "[-c-]" has the brackets of a directory too. It
  // turns into "C:", while "[MAIL]" turns into "MAIL\".
  if (text.size() == 5 && text[0] == '[' && text[1] == '-' && text[3] == '-' && text[4] == ']') {
    return std::string(1, static_cast<char>(text[2] - 32)) + ":";
  }
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
    return text.substr(1, text.size() - 2) + "\\";
  return text;
}

}  // namespace plat
