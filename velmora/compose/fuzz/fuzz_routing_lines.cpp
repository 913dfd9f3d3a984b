// The text of a stored message (outside input) through the rewrite of its
// routing lines, and address text through the strict address reader: what
// is dropped are whole routing lines only, and an accepted address prints
// back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/compose/address_entry.h"
#include "velmora/compose/message_writer.h"
#include "velmora/msgbase/address.h"

namespace {

bool isRouting(std::string_view line) {
  for (std::string_view k : {"\x01INTL", "\x01TOPT",
                             "\x01"
                             "FMPT",
                             "\x01"
                             "DOMAIN"})
    if (line.starts_with(k) &&
        (line.size() == k.size() || line[k.size()] == ' ' || line[k.size()] == ':'))
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string kept = velmora::compose::DropRoutingLines(text);
  if (kept.size() > text.size()) __builtin_trap();
  // Every kept line is a line of the input, in order, and none is a routing line.
  std::size_t from = 0, pos = 0;
  while (pos < kept.size()) {
    std::size_t end = kept.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = kept.size();
    const std::string_view line = std::string_view(kept).substr(pos, end - pos);
    if (isRouting(line)) __builtin_trap();
    const std::size_t at = text.find(line, from);
    if (at == std::string_view::npos) __builtin_trap();
    from = at + line.size();
    pos = end;
    while (pos < kept.size() && (kept[pos] == '\r' || kept[pos] == '\n')) ++pos;
  }

  const velmora::msgbase::FidoAddress system{2, 250, 10, 0};
  if (auto entry = velmora::compose::ParseAddressEntry(text.substr(0, 80), system)) {
    const std::string printed = velmora::msgbase::FormatAddress(entry->address);
    auto again = velmora::compose::ParseAddressEntry(printed, system);
    if (!again || !(again->address == entry->address)) __builtin_trap();
  }
  return 0;
}
