// Feeds arbitrary bytes to the database as its index and data files: the files
// are either read and operated on, or reported damaged. Nothing may crash, and
// whatever the database writes must read back as consistent.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kestrune/database/database.h"
#include "kestrune/database/letter_file.h"

using namespace kestrune::database;

namespace {

// One scratch directory for the whole run, removed when the process exits.
struct Scratch {
  Scratch() {
    // mkdtemp overwrites the six X characters in place, so it needs this writable string. The
    // slash is added because DatabaseFileNames expects a directory that ends in a separator.
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzzkdbXXXXXX").string();
    dir = std::string(::mkdtemp(pattern.data())) + "/";
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

const std::string& ScratchDir() {
  static const Scratch scratch;
  return scratch.dir;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckImage(std::string_view input) {
  if (input.size() < 4) return;
  // Each number takes nine bits, 0 to 511, so counts above the limits of 250 and 251 are tried
  // too: bytes 0x2C 0x01 give 44 + 256 = 300.
  const LetterCounts counts{
      static_cast<std::uint16_t>(static_cast<unsigned char>(input[0]) | (input[1] & 1) << 8),
      static_cast<std::uint16_t>(static_cast<unsigned char>(input[2]) | (input[3] & 1) << 8), 0};
  auto loaded = LetterImage::load(std::string(input.substr(4)), counts);
  if (!loaded) return;
  LetterImage& image = loaded->image;
  for (std::size_t i = 0; i < image.count(); ++i) (void)image.text(i);
  // The result is ignored because a full letter rightly returns nullopt.
  image.insert(NormaliseRecordText("Fuzz\r\nRecord\r\n"));
  if (image.count() > 0) image.remove(image.count() / 2);
  // Loading with the image's own counts means Recovered is as much a failure here as Damaged.
  auto again = LetterImage::load(image.bytes(), {image.count(), image.capacity(), 0});
  if (!again || again->check != LetterCheck::Consistent) std::abort();
}

void CheckDatabase(std::string_view input) {
  const std::string& dir = ScratchDir();
  // index file first (up to 165 bytes), then data files of letters 0, 1 and 26.
  const std::size_t indexSize = std::min<std::size_t>(input.size(), kIndexFileSize);
  DatabaseFileNames names{dir, "f"};
  // Emptying the directory keeps files left by one input from affecting the next.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteFile(names.indexFile(), input.substr(0, indexSize));
  input.remove_prefix(indexSize);
  const std::string empty = LetterImage().bytes();
  const int fuzzed[] = {0, 1, 26};
  // Division drops up to two trailing bytes: 100 bytes give three files of 33, and fewer than
  // three bytes give empty files.
  const std::size_t share = input.size() / 3;
  for (int k = 0; k < kLetterCount; ++k) WriteFile(names.dataFile(k), empty);
  for (int i = 0; i < 3; ++i) {
    WriteFile(names.dataFile(fuzzed[i]), input.substr(share * static_cast<std::size_t>(i), share));
  }
  Database db(dir, "f");
  const OpenResult result = db.open();
  if (result == OpenResult::Damaged || result == OpenResult::Failed) {
    // A database that did not open must refuse the insertion.
    if (db.insertRecord("Abc\r\n") != InsertOutcome::Failed) std::abort();
    return;
  }
  for (int k = 0; k < kLetterCount; ++k) (void)db.letterTexts(k);
  db.search("ZZ");
  db.insertRecord("Apple\r\n");
  // Letter 1 has fuzzed contents and may hold no records, so the result of the deletion is not
  // checked.
  db.setCurrent(1, 0);
  db.deleteCurrentRecord();
  Database reopened(dir, "f");
  // Repaired is not accepted: the first open must already have written back any corrected counts.
  if (reopened.open() != OpenResult::Opened) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no selector, and size - 1 would wrap round.
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    CheckDatabase(input);
  } else {
    CheckImage(input);
  }
  return 0;
}
