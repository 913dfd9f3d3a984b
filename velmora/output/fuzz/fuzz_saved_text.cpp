// The save formatter over any display text: lines of at most 79 bytes, every
// line ended, and the header block unharmed by any header bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "velmora/output/save_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string saved = velmora::output::WrapSavedText(input);
  std::size_t run = 0;
  for (char c : saved) {
    run = (c == '\r' || c == '\n') ? 0 : run + 1;
    if (run > velmora::output::kSaveLineWidth) std::abort();
  }
  if (!saved.empty() && saved.back() != '\n') std::abort();

  velmora::msgbase::MessageHeader header =
      velmora::msgbase::ParseHeader({data, size < 190 ? size : 190});
  const std::string block = velmora::output::SaveHeaderBlock(header);
  if (block.size() < 4 || block.compare(0, 6, "From: ") != 0) std::abort();
  return 0;
}
