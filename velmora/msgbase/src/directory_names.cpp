#include "directory_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

namespace velmora::msgbase::detail {

bool ForEachFileName(const std::filesystem::path& directory,
                     const std::function<void(std::string_view)>& visit) {
  DIR* stream = ::opendir(directory.c_str());
  if (!stream) return false;
  const int dirFd = ::dirfd(stream);
  while (const dirent* entry = ::readdir(stream)) {
    std::string_view name(entry->d_name);
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      regular = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) visit(name);
  }
  ::closedir(stream);
  return true;
}

}  // namespace velmora::msgbase::detail
