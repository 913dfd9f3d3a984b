#pragma once
// Replaces several files as one commit: every new content goes to a temporary
// file beside its target with one write, all of them reach the disk (write-back
// started for all, then one fdatasync each), and only then are they renamed
// over their targets, in the order they were added, followed by one sync of
// each directory. A crash leaves each target either old or new, never half
// written. (Writing each file through plat::dos::writeFileAtomic would also
// sync the directory once per file.)
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::database {

class BatchWriter {
 public:
  // mustBeNew: the target may not exist yet (it is never replaced).
  void add(std::string_view path, std::string bytes, bool mustBeNew = false);
  bool empty() const { return files_.empty(); }
  // False when any file could not be written; targets renamed before the
  // failure stay renamed, the rest keep their old contents.
  bool commit();

 private:
  struct Pending {
    std::string path;
    std::string bytes;
    bool mustBeNew = false;
  };
  std::vector<Pending> files_;
};

}  // namespace kestrune::database
