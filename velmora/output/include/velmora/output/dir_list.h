#pragma once
// The file selection dialog "DirList" as a model: the name box, the current
// directory it lists, its files and its directory list, and what OK does.
//
// Paths are DOS paths ("C:\FILES\", through the drive map) or host paths
// ("/srv/files/"). The directory list holds "[..]" above the root, "[NAME]"
// for each subdirectory and "[-c-]" for each drive the drive map defines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::output {

inline constexpr std::size_t kDirListNameLimit = 72;
inline constexpr std::string_view kAllFilesPattern = "*.*";

enum class DirListPurpose {
  Attach,  // "Attach a File", with the Manual button
  Merge,   // "Merge a File", without it
};

// "C:\A\..\B\.\" -> "C:\B"; "/x/../y" -> "/y"; ".." never climbs above the root.
// A path with a drive letter uses "\", a host path "/". `path` must be absolute.
std::string NormalizePath(std::string_view path);

class DirListModel {
 public:
  // Lists "*.*" in `directory` (an absolute DOS or host path).
  DirListModel(DirListPurpose purpose, std::string_view directory);

  std::string_view caption() const;
  bool showsManualButton() const { return purpose_ == DirListPurpose::Attach; }
  static bool OkEnabled(std::string_view nameText) { return !nameText.empty(); }

  const std::string& nameText() const { return nameText_; }
  // The label 902: the directory listed, ending in its separator.
  const std::string& directory() const { return directory_; }
  const std::vector<std::string>& files() const { return files_; }
  const std::vector<std::string>& directories() const { return directories_; }

  // The name box after a click in the file list, respectively the directory
  // list ("SUB\*.TXT", "..\*.*", "C:*.*": the entry and the box's pattern).
  std::string FileClicked(std::string_view fileName) const;
  std::string DirectoryClicked(std::string_view entry, std::string_view nameText) const;

  enum class Outcome {
    Listed,   // a pattern or a directory: the lists, the label and the box changed
    Chosen,   // an existing file: the dialog ends with `path`
    Missing,  // no such file: `message` says so, the dialog stays
  };
  struct OkResult {
    Outcome outcome = Outcome::Missing;
    std::string path;     // Chosen: the full path
    std::string message;  // Missing: "File %s not found!"
  };
  OkResult Ok(std::string_view nameText);

 private:
  std::string Absolute(std::string_view text) const;
  bool List(const std::string& directory, std::string_view pattern);

  DirListPurpose purpose_;
  std::string nameText_{kAllFilesPattern};
  std::string directory_;
  std::vector<std::string> files_;
  std::vector<std::string> directories_;
};

}  // namespace velmora::output
