#include "kestrune/database/letter_file.h"

#include <algorithm>
#include "platform/dos/little_endian.h"

namespace kestrune::database {
namespace {

// Reads `capacity` entries and checks them against the file: records 0..count-1
// lie inside the file after the table, entry `count` is an end marker. With
// `strict`, every entry above the marker must be unused (length 0), which is
// how a table that is really this large is told from text read as a table.
std::optional<std::vector<TableEntry>> ReadTable(std::string_view bytes, std::uint16_t capacity,
                                                 std::uint16_t count, bool strict) {
  if (!IsReachableCapacity(capacity) || count > kMaxRecordsPerLetter || count >= capacity)
    return std::nullopt;
  const std::size_t tableBytes = std::size_t{capacity} * kTableEntrySize;
  if (bytes.size() < tableBytes) return std::nullopt;
  std::vector<TableEntry> table(capacity);
  for (std::size_t i = 0; i < capacity; ++i) {
    table[i] = {plat::dos::loadLe32(bytes, i * kTableEntrySize),
                plat::dos::loadLe16(bytes, i * kTableEntrySize + 4)};
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto& e = table[i];
    if (e.length == 0 || e.offset < tableBytes ||
        std::uint64_t{e.offset} + e.length > bytes.size()) {
      return std::nullopt;
    }
  }
  const auto& marker = table[count];
  if (marker.length != 0 || marker.offset < tableBytes || marker.offset > bytes.size())
    return std::nullopt;
  for (std::size_t i = count + 1; i < capacity; ++i) {
    if (strict && table[i].length != 0) return std::nullopt;
    table[i] = {};  // stale end markers above the live one are cleared
  }
  return table;
}

}  // namespace

LetterImage::LetterImage()
    : table_(kInitialCapacity), data_(std::size_t{kInitialCapacity} * kTableEntrySize, '\0') {
  table_[0] = {static_cast<std::uint32_t>(data_.size()), 0};
}

std::optional<LetterImage::Loaded> LetterImage::load(std::string bytes, LetterCounts expected) {
  auto build = [&](std::vector<TableEntry> table, std::uint16_t count, LetterCheck check) {
    Loaded loaded;
    loaded.image.table_ = std::move(table);
    loaded.image.count_ = count;
    loaded.image.data_ = std::move(bytes);
    loaded.check = check;
    return loaded;
  };
  if (auto table = ReadTable(bytes, expected.capacity, expected.count, false)) {
    return build(std::move(*table), expected.count, LetterCheck::Consistent);
  }
  // The index disagrees with the file: take the count and capacity from the
  // file's own table. The index's capacity is tried first, then every capacity
  // the growth rule produces, largest first.
  std::vector<std::uint16_t> candidates{expected.capacity};
  for (std::uint16_t c = kMaxCapacity; c >= kInitialCapacity; --c) {
    if (IsReachableCapacity(c)) candidates.push_back(c);
  }
  for (std::uint16_t capacity : candidates) {
    if (!IsReachableCapacity(capacity) || bytes.size() < std::size_t{capacity} * kTableEntrySize)
      continue;
    std::uint16_t count = 0;
    while (count < capacity - 1 && count < kMaxRecordsPerLetter &&
           plat::dos::loadLe16(bytes, std::size_t{count} * kTableEntrySize + 4) != 0) {
      ++count;
    }
    if (auto table = ReadTable(bytes, capacity, count, true)) {
      return build(std::move(*table), count, LetterCheck::Recovered);
    }
  }
  return std::nullopt;
}

std::string_view LetterImage::text(std::size_t index) const {
  if (index >= count_) return {};
  const auto& e = table_[index];
  return std::string_view(data_).substr(e.offset, e.length);
}

std::size_t LetterImage::insertPosition(std::string_view text) const {
  std::size_t lo = 0, hi = count_;
  while (lo != hi) {
    const std::size_t mid = (lo + hi) / 2;
    const int order = CompareRecordKeys(this->text(mid), text);
    if (order < 0) {
      lo = mid + 1;
    } else if (order > 0) {
      hi = mid;
    } else {
      lo = hi = mid;
    }
  }
  return lo;
}

std::optional<std::size_t> LetterImage::insert(std::string_view text) {
  if (text.empty() || text.size() > kMaxRecordLength || full()) return std::nullopt;
  // Grow before the new record would take the last table entry, so the end
  // marker never lands on the first stored text.
  if (count_ + 1u >= table_.size()) compact(NextCapacity(count_));
  const std::size_t position = insertPosition(text);
  const std::uint32_t at = table_[count_].offset;
  if (data_.size() < at + text.size()) data_.resize(at + text.size());
  std::copy(text.begin(), text.end(), data_.begin() + at);
  for (std::size_t i = count_; i > position; --i) table_[i] = table_[i - 1];
  table_[position] = {at, static_cast<std::uint16_t>(text.size())};
  ++count_;
  table_[count_] = {static_cast<std::uint32_t>(at + text.size()), 0};
  return position;
}

bool LetterImage::remove(std::size_t index) {
  if (index >= count_) return false;
  for (std::size_t i = index; i < count_; ++i) table_[i] = table_[i + 1];
  table_[count_] = {};
  --count_;
  return true;
}

void LetterImage::compact(std::uint16_t newCapacity) {
  newCapacity = std::max<std::uint16_t>(newCapacity, static_cast<std::uint16_t>(count_ + 1));
  std::size_t live = 0;
  for (std::size_t i = 0; i < count_; ++i) live += table_[i].length;
  std::string data;
  data.reserve(std::size_t{newCapacity} * kTableEntrySize + live + kMaxRecordLength);
  data.assign(std::size_t{newCapacity} * kTableEntrySize, '\0');
  std::vector<TableEntry> table(newCapacity);
  for (std::size_t i = 0; i < count_; ++i) {
    table[i] = {static_cast<std::uint32_t>(data.size()), table_[i].length};
    data += text(i);
  }
  table[count_] = {static_cast<std::uint32_t>(data.size()), 0};
  table_ = std::move(table);
  data_ = std::move(data);
}

std::size_t LetterImage::deadBytes() const {
  std::size_t live = table_.size() * kTableEntrySize;
  for (std::size_t i = 0; i < count_; ++i) live += table_[i].length;
  return data_.size() > live ? data_.size() - live : 0;
}

std::string LetterImage::bytes() const {
  std::string out = data_;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const auto& e = table_[i];
    plat::dos::storeLe32(out, i * kTableEntrySize, e.offset);
    plat::dos::storeLe16(out, i * kTableEntrySize + 4, e.length);
  }
  return out;
}

}  // namespace kestrune::database
