// INI parsing, lookup, writing and serializing over any bytes. The first bytes
// choose a section, key and value; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto take = [&input](std::size_t n) {
    std::string_view part = input.substr(0, std::min(n, input.size()));
    input.remove_prefix(part.size());
    return part;
  };
  std::size_t lengths = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  take(1);
  std::string section(take(lengths & 0x7));
  std::string key(take((lengths >> 3) & 0x7));
  std::string value(take((lengths >> 6) + 1));

  auto doc = plat::dos::IniDocument::parse(input);
  // Reading straight from the bytes gives what the parsed document gives.
  if (plat::dos::findIniValue(input, section, key) != doc.get(section, key)) std::abort();
  std::string before = doc.serialize();
  if (doc.set(section, key, value)) {
    // What was written reads back (blank-trimmed), also after a round trip.
    auto reread = plat::dos::IniDocument::parse(doc.serialize());
    auto got = reread.get(section, key);
    if (!got) std::abort();
    std::string_view trimmed = value;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
      trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
      trimmed.remove_suffix(1);
    if (*got != trimmed) std::abort();
    if (!reread.set(section, key, std::nullopt) || reread.get(section, key)) std::abort();
  } else if (doc.serialize() != before) {
    std::abort();  // a refused write changes nothing
  }
  return 0;
}
