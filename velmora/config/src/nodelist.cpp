/*
 * Turns a network address into a line of text with the node's name, using an index held in memory
 * and a data file read on demand. LoadNodelistIndex must succeed once before DescribeNode gives
 * anything. After that, minimising the window drops the index, and restoring it or the next lookup
 * loads it again. The flag available_ says that names are on, inMemory_ that entries_ holds the
 * index, and a failed load clears both.
 */
#include "velmora/config/nodelist.h"

#include <array>
#include <cstdio>

#include "platform/dos/file.h"
#include "platform/dos/little_endian.h"
#include "velmora/config/area_list.h"

namespace velmora::config {

// Each entry takes four bytes, two little-endian words. A tail of one to three bytes is ignored,
// so 10 bytes give two entries.
std::vector<NodelistEntry> ParseNodelistIndex(std::span<const std::uint8_t> bytes) {
  std::vector<NodelistEntry> entries;
  entries.reserve(bytes.size() / 4);
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
    entries.push_back({plat::dos::loadLe16(bytes, at), plat::dos::loadLe16(bytes, at + 2)});
  return entries;
}

// The name ends at the first zero byte or at the end of its field. A record too short to reach the
// field gives an empty name.
std::string NodelistRecordName(std::span<const std::uint8_t> record) {
  if (record.size() <= kNodelistNameOffset) return {};
  auto field = record.subspan(kNodelistNameOffset,
                              std::min(kNodelistNameSize, record.size() - kNodelistNameOffset));
  std::string name;
  for (std::uint8_t byte : field) {
    if (byte == 0) break;
    name.push_back(static_cast<char>(byte));
  }
  return name;
}

// Zone and point are left out when zero: 2:250/10 with point 0 gives "(2:250/10) " and then the
// name, and with zone 0 as well "(250/10) ".
std::string FormatNodeDescription(const FidoAddress& a, std::string_view name) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + string.
  std::string text = "(";
  if (a.zone != 0) {
    text += std::to_string(a.zone);
    text += ':';
  }
  text += std::to_string(a.net);
  text += '/';
  text += std::to_string(a.node);
  if (a.point != 0) {
    text += '.';
    text += std::to_string(a.point);
  }
  text += ") ";
  text += name;
  return text;
}

bool Nodelist::LoadNodelistIndex() {
  auto bytes = plat::dos::readFile(FileInDirectory(directory_, "NODELIST.IDX"));
  if (!bytes) {
    // Names stay off until a later load succeeds.
    entries_.clear();
    inMemory_ = false;
    available_ = false;
    return false;
  }
  entries_ = ParseNodelistIndex(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  inMemory_ = true;
  available_ = true;
  return true;
}

void Nodelist::ReleaseNodelistIndex() {
  entries_ = {};
  inMemory_ = false;
}

// available_ stays set here, which is what lets WindowRestored or DescribeNode load the index
// again.
void Nodelist::WindowMinimised() {
  if (available_) ReleaseNodelistIndex();
}

void Nodelist::WindowRestored() {
  if (available_ && !inMemory_ && !LoadNodelistIndex()) available_ = false;
}

// Gives nullopt when names are off or the index can't be reloaded. A node that isn't listed, or
// whose record can't be read, still gets a description, with kUnknownNode as its name.
std::optional<std::string> Nodelist::DescribeNode(const FidoAddress& address) {
  if (!available_) return std::nullopt;
  if (!inMemory_ && !LoadNodelistIndex()) {
    available_ = false;
    return std::nullopt;
  }
  // The index holds 16-bit numbers, so the address is narrowed before comparing. Zone and point
  // play no part in the match.
  const auto node = static_cast<std::uint16_t>(address.node);
  const auto net = static_cast<std::uint16_t>(address.net);
  std::string name(kUnknownNode);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].node != node || entries_[i].net != net) continue;
    auto file =
        plat::dos::File::open(FileInDirectory(directory_, "NODELIST.DAT"), plat::dos::Access::Read);
    std::array<std::uint8_t, kNodelistRecordSize> record{};
    // An entry's position in the index is also its record number in the data file: entry 3 starts
    // at 3 * kNodelistRecordSize.
    const long offset = static_cast<long>(i * kNodelistRecordSize);
    if (file && file->seek(offset, plat::dos::Origin::Begin) == offset) {
      const long got = file->read(std::span<std::uint8_t>(record));
      // A short read will do as long as it covers the whole name field.
      if (got >= static_cast<long>(kNodelistNameOffset + kNodelistNameSize))
        name = NodelistRecordName(record);
    }
    // The first match decides, even if its record could not be read.
    break;
  }
  return FormatNodeDescription(address, name);
}

}  // namespace velmora::config
