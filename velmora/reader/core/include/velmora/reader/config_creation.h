#pragma once
// The configuration creation dialogs of start-up as models: "BinkCfg" fills
// the configuration and the netmail and storage records and writes
// BINKLEY.CFG; "AreasBbs" collects echo areas and writes AREAS.BBS on Done.
// Every file is replaced through a temporary file, so a cancelled dialog
// leaves what was there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velmora/msgbase/user_interface.h"
#include "velmora/reader/reader_system.h"

namespace velmora::reader {

// A directory followed by a subdirectory name and a separator of the
// directory's own kind ("C:\BINK\" + "Node" = "C:\BINK\Node\").
std::string SubDirectory(std::string_view directory, std::string_view name);

struct BinkCfgFields {
  std::string binkleyPath, areasPath, nodelistPath, userList, netmailPath, netFilesPath;
  std::string systemName, sysopName, zone, net, node, point;
  bool netmailEdited = false;  // the user changed the netmail box
};

// What the dialog offers when it opens.
BinkCfgFields BinkCfgDefaults(const ReaderSystem& system);

// The "%s ! %s" header the area list starts with and BINKLEY.CFG's lines.
std::string BinkleyCfgText(const ReaderSystem& system);

// OK: fills the configuration and records 0 and 1, and writes BINKLEY.CFG
// (asking before it replaces one). False keeps the dialog open (the user
// declined an empty netmail area).
bool ApplyBinkCfg(const BinkCfgFields& fields, ReaderSystem& system, msgbase::UserInterface& ui);

class AreasBbsSession {
 public:
  static constexpr std::string_view kChecksCaption = "Create Areas";

  explicit AreasBbsSession(ReaderSystem& system) : system_(system) {}
  // Opening: false (the dialog ends with 0) when the file may not be replaced
  // or its directory cannot be written.
  bool Open(msgbase::UserInterface& ui);
  // Save: checks the three boxes; on a failed check the box to focus.
  enum class Box { Path, Name, Link };
  struct SaveResult {
    bool saved = false;
    Box focus = Box::Path;
  };
  SaveResult Save(std::string_view path, std::string_view name, std::string_view link,
                  msgbase::UserInterface& ui);
  // Done: saves a last entry when a path is typed, then writes the file; false
  // (the dialog stays) when it could not be written.
  bool Done(std::string_view path, std::string_view name, std::string_view link,
            msgbase::UserInterface& ui);
  // Cancel: nothing was written; the areas added here are taken back.
  void Cancel();

  const std::string& fileName() const { return fileName_; }
  const std::string& text() const { return text_; }

 private:
  ReaderSystem& system_;
  std::string fileName_;
  std::string text_;
};

}  // namespace velmora::reader
