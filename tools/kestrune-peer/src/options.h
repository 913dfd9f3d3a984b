#pragma once
// Command line of kestrune-peer.
#include <optional>
#include <string>
#include <vector>

#include "modem.h"

namespace peer {

struct PeerOptions {
  bool pty = false;
  int tcpPort = 0;  // 0 = any free port
  std::string dataPath;
  std::string transcriptPath;
  ModemOptions modem;
  int slowMs = 0;      // pause before each line sent
  bool noise = false;  // sprinkle bytes the dialler ignores
  int fragmentMin = 0, fragmentMax = 0;
  int rateCps = 0;    // throttle, characters per second
  bool once = false;  // exit when the first connection ends
  unsigned seed = 1;
};

// nullopt and a message on a bad command line.
std::optional<PeerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace peer
