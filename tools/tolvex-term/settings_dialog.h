#pragma once
// The terminal's settings dialog; every field is checked with the library's validators.
#include <cstdint>
#include <string>

#include "platform/win/handles.h"

namespace term {

struct Settings {
  std::string title = "Local shell";
  std::string phone = "555-0100";
  std::string initString = "&F&C1";
  std::string downloads;  // "X:\DIR" through the drive map; empty = not set
  std::string captureFile = "SESSION";
  int baudIndex = 3;  // 0..5 = 1200 .. 38400
  int rows = 25, cols = 80;
  unsigned history = 500;
  int parity = 0;  // 0 none, 1 even, 2 odd
};

// Runs the dialog; true when the user chose OK and every field was valid.
bool editSettings(plat::Window owner, Settings& settings);

}  // namespace term
