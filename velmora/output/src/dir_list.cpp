/*
 * Models a file picker over DOS or Unix style paths. A clicked directory or drive entry is turned
 * into text for the name box, and Ok resolves such text against the current directory, then either
 * lists a directory again or returns a chosen file. Paths are made absolute and normalized before
 * they become the current directory, which is kept with a separator at its end so that names and
 * patterns can be appended directly.
 */
#include "velmora/output/dir_list.h"

#include <algorithm>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "platform/dos/path.h"

namespace velmora::output {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}
bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string::npos; }
char SeparatorOf(std::string_view path) { return HasDrive(path) ? '\\' : '/'; }
std::string WithSeparator(std::string path) {
  if (path.empty() || !IsSeparator(path.back())) path += SeparatorOf(path);
  return path;
}
// Expects the output of NormalizePath, where a root is "/" or three characters such as "C:\".
bool IsRoot(std::string_view normalized) {
  return normalized == "/" || (normalized.size() == 3 && HasDrive(normalized));
}
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return plat::dos::asciiUpperString(a) < plat::dos::asciiUpperString(b);
}

}  // namespace

// Resolves "." and ".." by text alone, without looking at the disk. For example
// "c:/mail/./in/../out" gives "C:\mail\out": "in" is pushed and then popped. The result has no
// separator at its end unless it is a root, so callers that need one add it.
std::string NormalizePath(std::string_view path) {
  std::string root;
  if (HasDrive(path)) {
    root = {static_cast<char>(path[0] & ~0x20), ':', '\\'};
    path.remove_prefix(2);
  } else {
    root = "/";
  }
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    while (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
    std::size_t end = 0;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(0, end);
    path.remove_prefix(end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." above the root is dropped, so the path can't climb past it.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += root.back();
    result += parts[i];
  }
  return result;
}

// When the directory can't be listed, its path is still kept as the base for later relative names.
DirListModel::DirListModel(DirListPurpose purpose, std::string_view directory) : purpose_(purpose) {
  if (!List(WithSeparator(NormalizePath(Absolute(directory))), kAllFilesPattern))
    directory_ = WithSeparator(NormalizePath(Absolute(directory)));
}

std::string_view DirListModel::caption() const {
  return purpose_ == DirListPurpose::Merge ? "Merge a File" : "Attach a File";
}

// Text with a drive keeps that drive, and a leading "/" is taken as absolute. A leading "\" uses
// the current drive: "\MAIL" under "C:\MSG\" gives "C:\MAIL", and without a drive "/MAIL". Other
// text is appended to the current directory.
std::string DirListModel::Absolute(std::string_view text) const {
  if (HasDrive(text)) {
    std::string path(text.substr(0, 2));
    // "C:NAME" is taken from the root of C (no current directory per drive here).
    if (text.size() == 2 || !IsSeparator(text[2])) path += '\\';
    path += text.substr(2);
    return path;
  }
  if (!text.empty() && text[0] == '/') return std::string(text);
  if (!text.empty() && text[0] == '\\') {
    if (HasDrive(directory_)) return directory_.substr(0, 2) + std::string(text);
    return "/" + std::string(text.substr(1));
  }
  return directory_ + std::string(text);
}

std::string DirListModel::FileClicked(std::string_view fileName) const {
  return std::string(fileName.substr(0, kDirListNameLimit));
}

std::string DirListModel::DirectoryClicked(std::string_view entry,
                                           std::string_view nameText) const {
  // The pattern in the name box survives a change of directory; an empty one becomes the pattern
  // for all files.
  std::string pattern(plat::dos::fileNamePart(nameText));
  if (pattern.empty()) pattern = kAllFilesPattern;
  std::string text;
  // The drive form must be tested first, because "[-c-]" also fits the bracket test below. It
  // gives "C:" plus the pattern, while "[..]" gives ".." with a separator and the pattern.
  if (entry.size() == 5 && entry.substr(0, 2) == "[-" && entry.substr(3) == "-]") {
    text = {static_cast<char>(entry[2] & ~0x20), ':'};
  } else if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
    text = std::string(entry.substr(1, entry.size() - 2));
    text += SeparatorOf(directory_);
  }
  text += pattern;
  return text.substr(0, kDirListNameLimit);
}

// Expects `directory` to end in a separator. A missing directory returns false before any member
// changes, so the old listing stays.
bool DirListModel::List(const std::string& directory, std::string_view pattern) {
  if (!plat::dos::directoryExists(directory)) return false;
  std::vector<std::string> files, directories;
  for (const auto& entry : plat::dos::findFiles(directory + std::string(pattern)))
    if (!(entry.attributes & plat::dos::attr::Directory)) files.push_back(entry.name);
  // Directories are searched with "*.*", so a pattern such as "*.TXT" narrows the files but not
  // the directories. A DOS search with the directory attribute returns plain files too, hence the
  // test of each entry.
  for (const auto& entry : plat::dos::findFiles(directory + "*.*", plat::dos::attr::Directory))
    if ((entry.attributes & plat::dos::attr::Directory) && entry.name != "." && entry.name != "..")
      directories.push_back("[" + entry.name + "]");
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  std::sort(directories.begin(), directories.end(), LessIgnoringCase);
  // The parent entry is inserted after sorting so that it stands first, and the drives are
  // appended after that so that they stay last.
  if (!IsRoot(NormalizePath(directory))) directories.insert(directories.begin(), "[..]");
  for (char drive = 'A'; drive <= 'Z'; ++drive)
    if (plat::dos::driveMapping(drive))
      directories.push_back({'[', '-', static_cast<char>(drive | 0x20), '-', ']'});
  directory_ = directory;
  files_ = std::move(files);
  directories_ = std::move(directories);
  nameText_ = pattern;
  return true;
}

// Tries the text as a wildcard pattern, then as a directory, then as a file. A pattern whose
// directory doesn't exist falls through to the message, which shows the text as typed and not the
// resolved path.
DirListModel::OkResult DirListModel::Ok(std::string_view nameText) {
  const std::string text(nameText.substr(0, kDirListNameLimit));
  const std::string path = Absolute(text);
  const std::string_view filePart = plat::dos::fileNamePart(path);
  OkResult result;
  if (HasWildcard(filePart)) {
    const std::string directory = WithSeparator(NormalizePath(plat::dos::directoryPart(path)));
    if (List(directory, filePart)) {
      result.outcome = Outcome::Listed;
      return result;
    }
  } else if (plat::dos::directoryExists(path)) {
    List(WithSeparator(NormalizePath(path)), kAllFilesPattern);
    result.outcome = Outcome::Listed;
    return result;
  } else if (plat::dos::fileExists(path)) {
    result.outcome = Outcome::Chosen;
    result.path = NormalizePath(path);
    return result;
  }
  result.message = "File " + text + " not found!";
  return result;
}

}  // namespace velmora::output
