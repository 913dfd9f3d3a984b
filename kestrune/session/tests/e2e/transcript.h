#pragma once
// Reads the peer's transcript (JSON lines of {"t":..,"kind":"rx"|"tx"|"event","data":".."}).
#include <string>
#include <vector>

namespace kestrune::session::testing {

struct Transcript {
  std::string received;             // every byte the peer received, in order
  std::vector<std::string> events;  // modem and service events
};

Transcript ReadTranscript(const std::string& path);

}  // namespace kestrune::session::testing
