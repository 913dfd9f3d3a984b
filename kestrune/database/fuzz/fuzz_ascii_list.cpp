// Arbitrary bytes as an ASCII list: every record found must normalise to the
// stored form and file into a letter image without damage.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kestrune/database/ascii_list.h"
#include "kestrune/database/letter_file.h"

using namespace kestrune::database;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  LetterImage image;
  ForEachListRecord(list, [&](std::string_view raw) {
    if (raw.size() > kMaxListRecord) std::abort();
    const std::string text = NormaliseRecordText(raw);
    if (text.empty()) return;
    // Stored form: non-empty lines without trailing blanks, CR LF, one more CR LF.
    if (text.size() < 5 || text.compare(text.size() - 4, 4, "\r\n\r\n") != 0) std::abort();
    if (static_cast<unsigned char>(text[0]) <= 32) std::abort();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      if (text[i] != '\r') continue;
      if (text[i + 1] != '\n') std::abort();
      const auto before = static_cast<unsigned char>(text[i - 1]);
      const bool finalEmptyLine = i + 2 == text.size() && before == '\n';
      if (before <= 32 && !finalEmptyLine) std::abort();  // trailing blank or empty line
    }
    // A stored text is already normal: normalising it again changes nothing.
    if (NormaliseRecordText(text) != text) std::abort();
    if (RecordLetter(text) < 0 || RecordLetter(text) >= kLetterCount) std::abort();
    if (!image.full()) {
      const auto at = image.insert(text);
      if (!at || image.text(*at) != text) std::abort();
    }
  });
  auto reloaded = LetterImage::load(image.bytes(), {image.count(), image.capacity(), 0});
  if (!reloaded || reloaded->check != LetterCheck::Consistent) std::abort();
  return 0;
}
