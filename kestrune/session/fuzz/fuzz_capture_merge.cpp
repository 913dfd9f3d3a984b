// Any bytes as the capture file "dir.tmp", merged into a real database the way a
// call's end merges it. Every record found is stored or sent to an overflow
// list, the database opens again undamaged with the same counts, and a saved
// copy merged into a second database gives the same letters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrune/database/ascii_list.h"
#include "kestrune/database/database.h"
#include "kestrune/session/session_engine.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"
#include "scratch_directory.h"

using namespace kestrune;

namespace {

void removeEverything() {
  for (const auto& entry : plat::dos::findFiles("*.*")) plat::dos::removeFile(entry.name);
}

bool sameCounts(const database::Database& a, const database::Database& b) {
  if (a.total() != b.total()) return false;
  for (int letter = 0; letter < database::kLetterCount; ++letter) {
    if (a.letterCount(letter) != b.letterCount(letter)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::useScratchDirectory("fuzz-capture-merge");
  removeEverything();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!plat::dos::writeFileAtomic(session::kCaptureFileName, bytes)) std::abort();

  database::Database first("", "t");
  const database::MergeResult merged = database::MergeFile(first, session::kCaptureFileName);
  if (!merged.sourceRead || !merged.committed || !merged.complete()) std::abort();
  if (merged.stored != first.total() || merged.stored > merged.records) std::abort();

  database::Database reopened("", "t");
  if (reopened.open() != database::OpenResult::Opened || !sameCounts(first, reopened)) std::abort();

  if (merged.overflowed == 0) {
    if (!database::SaveDatabase(first, "saved.lst")) std::abort();
    database::Database second("", "u");
    const database::MergeResult again = database::MergeFile(second, "saved.lst");
    if (!again.complete() || again.overflowed != 0 || !sameCounts(first, second)) std::abort();
    for (int letter = 0; letter < database::kLetterCount; ++letter) {
      if (first.letterTexts(letter) != second.letterTexts(letter)) std::abort();
    }
  }
  removeEverything();
  return 0;
}
