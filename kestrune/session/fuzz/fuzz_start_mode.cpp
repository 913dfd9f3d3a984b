// Any bytes as the start-mode file "kestrune.ini", read by the program's own
// reader: a mode always comes out (never terminal mode), and the file the
// program writes for that mode reads back as the same mode.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kestrune/session/program_mode.h"
#include "kestrune/session/settings.h"
#include "platform/dos/file.h"
#include "scratch_directory.h"

using namespace kestrune::session;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrune::fuzzing::useScratchDirectory("fuzz-start-mode");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!plat::dos::writeFileAtomic(kStartModeFileName, bytes)) std::abort();
  const ProgramMode mode = ReadStartMode();
  if (mode == ProgramMode::Terminal) std::abort();
  if ((mode == ProgramMode::Database) != (!bytes.empty() && bytes[0] == '1')) std::abort();
  if (!WriteStartMode(mode) || ReadStartMode() != mode) std::abort();
  return 0;
}
