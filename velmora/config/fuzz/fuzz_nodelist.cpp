// NODELIST.IDX entries and NODELIST.DAT records: the first half of the input is
// the index, the rest one data record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "velmora/config/nodelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  auto index = bytes.first(size / 2);
  auto record = bytes.subspan(size / 2);
  auto entries = velmora::config::ParseNodelistIndex(index);
  if (entries.size() != index.size() / 4) __builtin_trap();
  std::string name = velmora::config::NodelistRecordName(record);
  if (name.size() > velmora::config::kNodelistNameSize) __builtin_trap();
  velmora::config::FidoAddress address{};
  if (!entries.empty()) {
    address.net = static_cast<std::int16_t>(entries[0].net);
    address.node = static_cast<std::int16_t>(entries[0].node);
  }
  velmora::config::FormatNodeDescription(address, name);
  return 0;
}
