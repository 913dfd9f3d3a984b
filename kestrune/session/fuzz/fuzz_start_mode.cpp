// Any bytes as the start-mode file "kestrune.ini": a mode always comes out, and
// what the program writes for it reads back as the same mode.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kestrune/session/program_mode.h"

using namespace kestrune::session;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ProgramMode mode = ParseStartMode(bytes);
  if (mode == ProgramMode::Terminal) std::abort();  // never restored
  if (ParseStartMode(StartModeText(mode)) != mode) std::abort();
  return 0;
}
