// The least work an index build can do, for comparison with velindex: list
// each area directory, open each message file in number order, read its first
// 146 bytes and write one 152-byte record per file, then the area table.
//   velindex-baseline OUTPUT DIR...
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first digit must be 1 to 9, which refuses "0.MSG" and "05.MSG", and nothing may follow the
// extension. The output number is set only on success.
bool MessageNumber(const char* name, std::uint32_t& number) {
  std::uint32_t n = 0;
  const char* p = name;
  if (*p < '1' || *p > '9') return false;
  while (std::isdigit(static_cast<unsigned char>(*p))) n = n * 10 + std::uint32_t(*p++ - '0');
  if (n > 65535) return false;
  if (p[0] != '.' || std::toupper(p[1]) != 'M' || std::toupper(p[2]) != 'S' ||
      std::toupper(p[3]) != 'G' || p[4] != 0)
    return false;
  number = n;
  return true;
}

// Writes the low byte first whatever the host's byte order: 152 becomes 98 00 00 00 in hex.
void PutLong(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: velindex-baseline OUTPUT DIR...\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  const int areas = argc - 2;
  // One entry of 8 bytes per area plus a closing one. Zeros hold the place until the offsets are
  // known; with two areas the table takes 24 bytes and the first record starts at 31.
  std::string table(std::size_t(8 * (areas + 1)), '\0');
  std::fwrite("Ver1.21", 1, 7, out);
  std::fwrite(table.data(), 1, table.size(), out);
  table.clear();
  std::uint32_t offset = 7 + 8 * std::uint32_t(areas + 1);
  std::vector<std::uint32_t> numbers;
  std::string record;
  for (int a = 2; a < argc; ++a) {
    const std::string directory = std::string(argv[a]) + "/";
    numbers.clear();
    // A directory that cannot be opened counts as empty but still gets its table entry, so the
    // table keeps its reserved size.
    if (DIR* dir = opendir(directory.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::uint32_t n;
        if (MessageNumber(entry->d_name, n)) numbers.push_back(n);
      }
      closedir(dir);
    }
    // readdir gives no particular order; sorting as numbers puts 9 before 10.
    std::sort(numbers.begin(), numbers.end());
    // Taken before the area's records are written, so it points at the first of them. An empty
    // area gets the same offset as the one after it.
    PutLong(table, std::int32_t(offset));
    PutLong(table, 0);
    for (std::uint32_t n : numbers) {
      const std::string path = directory + std::to_string(n) + ".MSG";
      const int fd = open(path.c_str(), O_RDONLY);
      if (fd < 0) continue;
      // Zeroed first, so a file shorter than the header still gives a full record padded with
      // zeros.
      unsigned char header[146] = {};
      const ssize_t got = read(fd, header, sizeof header);
      close(fd);
      if (got < 0) continue;
      record.clear();
      PutLong(record, 0);
      record.push_back(char(n & 0xFF));
      record.push_back(char(n >> 8));
      record.append(reinterpret_cast<const char*>(header), 144);
      record.append(2, '\0');
      std::fwrite(record.data(), 1, record.size(), out);
      // Must equal the record just built: 4 + 2 + 144 + 2 bytes. Skipped files do not advance it.
      offset += 152;
    }
  }
  table.append(8, '\0');
  // Position 7 is just past "Ver1.21". The table now has the reserved length, so it overwrites the
  // zeros and leaves the records alone.
  std::fseek(out, 7, SEEK_SET);
  std::fwrite(table.data(), 1, table.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
