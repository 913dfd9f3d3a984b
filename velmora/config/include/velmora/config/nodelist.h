#pragma once
// Names of systems from a version 6 compiled nodelist.
//
// NODELIST.IDX: 4-byte entries, node then net (16-bit little-endian each), one
// per nodelist entry in nodelist order; the whole file is held in memory.
// NODELIST.DAT: 128-byte records in the same order; the system name is the
// 34 bytes at offset 6, ended by a NUL inside the field.
// Lookups match net and node only; the zone plays no part.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velmora/config/system_config.h"

namespace velmora::config {

inline constexpr std::size_t kNodelistRecordSize = 128;
inline constexpr std::size_t kNodelistNameOffset = 6;
inline constexpr std::size_t kNodelistNameSize = 34;
inline constexpr std::string_view kUnknownNode = "**Unknown Node**";

struct NodelistEntry {
  std::uint16_t node = 0;
  std::uint16_t net = 0;
};

// Entries of an index file's bytes; a trailing partial entry is ignored.
std::vector<NodelistEntry> ParseNodelistIndex(std::span<const std::uint8_t> bytes);
// The system name in one data record; bounded to its field.
std::string NodelistRecordName(std::span<const std::uint8_t> record);
// "(%d:%d/%d.%d) %s" and its shorter forms by which of zone and point are zero.
std::string FormatNodeDescription(const FidoAddress& address, std::string_view name);

class Nodelist {
 public:
  // `nodeListPath` is the directory (ending in a separator, or empty).
  explicit Nodelist(std::string nodeListPath) : directory_(std::move(nodeListPath)) {}

  // Reads NODELIST.IDX; false (and names off) when it cannot be opened or read.
  // A load that succeeds turns names on again.
  bool LoadNodelistIndex();
  void ReleaseNodelistIndex();
  // The main window's state: minimising frees the index, restoring reloads it
  // while names are on.
  void WindowMinimised();
  void WindowRestored();

  bool available() const { return available_; }
  bool inMemory() const { return inMemory_; }
  std::size_t entryCount() const { return entries_.size(); }

  // Nothing while names are off; otherwise the address and the system's name,
  // or "**Unknown Node**" when the index has no such net and node or its data
  // record cannot be read.
  std::optional<std::string> DescribeNode(const FidoAddress& address);

 private:
  std::string directory_;
  std::vector<NodelistEntry> entries_;
  bool available_ = true;
  bool inMemory_ = false;
};

}  // namespace velmora::config
