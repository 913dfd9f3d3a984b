#pragma once
// A whole BinkleyTerm system on disk, written from a small description:
//   BINK/       BINKLEY.CFG, AREAS.BBS, the storage area's messages
//   NETMAIL/    the netmail area
//   <area dir>/ one directory per echo, local or pass-through area, with LASTREAD
//   NODELIST/   NODELIST.IDX, NODELIST.DAT, FidoUser.Lst
//   WINDOWS/    WIN.INI and Velmora.Ini (a Windows directory for the programs)
// Every path inside the files starts with `dosRoot` ("D:\" for a drive mapped
// to the system's folder, or the host folder itself ending in "/").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/fidogen/stored_message.h"

namespace fidogen {

struct AreaPlan {
  char kind = 'E';        // 'M' netmail, 'S' storage, 'E', 'L', 'P'
  std::string tag;        // the AREAS.BBS tag
  std::string directory;  // below the root, with '/' between parts ("ECHO/TECH")
  std::vector<std::pair<std::uint16_t, StoredMessage>> messages;  // number, message
  std::optional<std::uint16_t> highWater;                         // 1.MSG's replyTo (echo areas)
  std::optional<std::uint16_t> lastRead;                          // LASTREAD's word
  bool applicationLine = false;    // declared in BINKLEY.CFG instead of AREAS.BBS
  std::vector<std::string> links;  // AREAS.BBS links ("2:250/1"); none makes a local area
};

struct SystemDescription {
  std::string systemName = "Generated System";
  std::string sysop = "Sysop Name";
  std::string address = "2:250/10";
  std::string dosRoot;          // ends in "\" or "/"
  std::string originText;       // the AREAS.BBS header's origin part
  std::vector<AreaPlan> areas;  // the netmail area ('M') and storage ('S') included
  std::string nodelistText;     // plain-text nodelist; empty writes none
  int nodelistZone = 2;
  bool writeWindowsDirectory = true;
  std::vector<std::pair<std::string, std::string>> extraSettings;  // more Velmora.Ini keys
};

struct WriteSummary {
  std::size_t areas = 0;
  std::size_t messageFiles = 0;
  std::uintmax_t bytes = 0;
};

// The text a path inside the system has in the configuration files.
std::string DosPath(const SystemDescription& system, std::string_view relative, bool directory);

// Writes the system below hostRoot (created when missing); nullopt when a file
// could not be written.
std::optional<WriteSummary> WriteSystem(const SystemDescription& system,
                                        const std::filesystem::path& hostRoot);

// The small system shipped in demo/: netmail with inter-zone and point mail,
// three echo areas with a thread of replies, a local area, storage, nodelist
// and user list.
SystemDescription DemoSystem(std::string dosRoot);

struct StressOptions {
  int areas = 200;
  int messagesPerArea = 2000;
  bool sparse = false;  // numbers with gaps up to about 16 times the count
  int longEvery = 0;    // every n-th message carries about 24 KB of text
  std::uint32_t seed = 1;
};
SystemDescription StressSystem(const StressOptions& options, std::string dosRoot);

}  // namespace fidogen
