/*
 * Finds one area's records in the index file, checks them and matches them with the messages now
 * in the area. OpenIndexForArea calls ReadRun, which checks the version, lets LocateAreaRun find
 * the run through the table at the start of the file and then reads the records. A missing file or
 * wrong version leads to an offer to build the index, after which the read is tried again.
 * ReadIndexRecords walks a run beside the area's list and delivers the records that still have a
 * message. IndexFitsTable makes the same table checks for every area without reading records.
 */
#include <algorithm>
#include <cstring>

#include "platform/dos/file.h"
#include "platform/dos/little_endian.h"
#include "read_start.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

namespace {

// Missing and BadVersion make OpenIndexForArea offer a build; NoRun makes it give up on the index
// without a question.
enum class RunStatus { Ok, Missing, BadVersion, NoRun };

using detail::ReadExactly;

RunStatus ReadRun(std::string_view indexPath, const AreaTable& table, std::size_t areaIndex,
                  IndexRun& run) {
  auto file = fs::File::open(indexPath, fs::Access::Read);
  if (!file) return RunStatus::Missing;
  std::array<std::uint8_t, 7> version{};
  // A file too short to hold the version counts as a wrong version as well.
  if (!ReadExactly(*file, version) ||
      std::memcmp(version.data(), kIndexVersion.data(), kIndexVersion.size()) != 0)
    return RunStatus::BadVersion;
  if (areaIndex >= table.size()) return RunStatus::NoRun;
  const long fileSize = file->size();
  if (fileSize < 0) return RunStatus::NoRun;
  // One entry more than there are areas: the extra one is the all-zero terminator.
  std::vector<std::uint8_t> tableBytes((table.size() + 1) * kIndexTableEntrySize);
  if (!ReadExactly(*file, tableBytes)) return RunStatus::NoRun;

  const std::int32_t key = AreaKey(table[areaIndex].path);
  auto location =
      LocateAreaRun(tableBytes, table.size(), areaIndex, key, static_cast<std::uint64_t>(fileSize));
  if (!location) return RunStatus::NoRun;
  if (file->seek(static_cast<long>(location->offset), fs::Origin::Begin) !=
      static_cast<long>(location->offset))
    return RunStatus::NoRun;

  run.records.clear();
  // LocateAreaRun has checked the run against the file size, so a damaged table cannot ask for
  // more records than the file could hold.
  run.records.reserve(location->records);
  std::array<std::uint8_t, kIndexRecordSize> bytes{};
  // Starting at 0 makes a record with number 0 fail the ascending check below.
  std::uint16_t previous = 0;
  for (std::uint32_t i = 0; i < location->records; ++i) {
    // If the file ends early, the records read so far are kept and the status is still Ok.
    if (!ReadExactly(*file, bytes)) break;
    IndexRecord record = ParseIndexRecord(bytes);
    if (record.key != key) break;  // a run ends where another area's records begin
    // Builders write each number once, ascending; anything else is damage,
    // and a damaged run would show one message's names on another's row.
    if (record.number <= previous) return RunStatus::NoRun;
    previous = record.number;
    run.records.push_back(record);
  }
  return RunStatus::Ok;
}

// The run is trusted only while its last record that is still listed
// describes the file of that number (same subject sum).
bool RunStillMatchesFiles(const IndexRun& run, const MessageArea& area) {
  // Goes backwards past messages deleted since the build; the first one still listed decides, so
  // at most one message file is opened.
  for (auto it = run.records.rbegin(); it != run.records.rend(); ++it) {
    if (!FindEntry(area.messages, it->number)) continue;
    auto header = ReadMessageHeader(MessageFilePath(area.path, it->number));
    return header && AreaKey(FieldText(header->subject)) == AreaKey(it->subject());
  }
  // An empty run, or one whose messages are all gone, has nothing to contradict it.
  return true;
}

}  // namespace

// Each table entry holds the run's start offset and, four bytes on, the area's key. A run has no
// stored length: it ends where the next area's run starts, so starts of 1000 and 1000 mean an
// empty run.
std::optional<RunLocation> LocateAreaRun(std::span<const std::uint8_t> tableBytes,
                                         std::size_t areaCount, std::size_t areaIndex,
                                         std::int32_t key, std::uint64_t fileSize) {
  const std::size_t tableSize = (areaCount + 1) * kIndexTableEntrySize;
  if (areaIndex >= areaCount || tableBytes.size() < tableSize) return std::nullopt;
  const std::uint8_t* terminator = tableBytes.data() + areaCount * kIndexTableEntrySize;
  // A table built for more areas has a used entry in this place.
  if (std::any_of(terminator, terminator + kIndexTableEntrySize,
                  [](std::uint8_t b) { return b != 0; }))
    return std::nullopt;  // built for another set of areas

  const std::size_t entry = areaIndex * kIndexTableEntrySize;
  if (static_cast<std::int32_t>(plat::dos::loadLe32(tableBytes, entry + 4)) != key)
    return std::nullopt;
  // Offsets are widened to 64 bits, so the sums and comparisons below cannot wrap.
  const std::uint64_t start = plat::dos::loadLe32(tableBytes, entry);
  const std::uint64_t recordsStart = kIndexVersion.size() + tableSize;
  // The last area has only the zero terminator behind it, so its run ends with the file.
  const std::uint64_t end = areaIndex + 1 < areaCount
                                ? plat::dos::loadLe32(tableBytes, entry + kIndexTableEntrySize)
                                : fileSize;
  // A start below recordsStart would point into the version or the table. The upper bound keeps
  // the offset within a 32-bit long, which the seek in ReadRun needs.
  if (start < recordsStart || start > end || end > fileSize || start > 0x7FFFFFFF)
    return std::nullopt;
  if ((start - recordsStart) % kIndexRecordSize != 0 || (end - start) % kIndexRecordSize != 0)
    return std::nullopt;  // not whole records: a damaged or truncated file
  return RunLocation{static_cast<std::uint32_t>(start),
                     static_cast<std::uint32_t>((end - start) / kIndexRecordSize)};
}

// Compares area order, keys and run bounds only; it does not tell whether the records still match
// the message files.
bool IndexFitsTable(std::string_view indexPath, const AreaTable& table) {
  auto file = fs::File::open(indexPath, fs::Access::Read);
  if (!file) return false;
  std::array<std::uint8_t, 7> version{};
  if (!ReadExactly(*file, version) ||
      std::memcmp(version.data(), kIndexVersion.data(), kIndexVersion.size()) != 0)
    return false;
  const long fileSize = file->size();
  if (fileSize < 0) return false;
  std::vector<std::uint8_t> tableBytes((table.size() + 1) * kIndexTableEntrySize);
  if (!ReadExactly(*file, tableBytes)) return false;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!LocateAreaRun(tableBytes, table.size(), i, AreaKey(table[i].path),
                       static_cast<std::uint64_t>(fileSize)))
      return false;
  return true;
}

std::optional<IndexRun> ReadIndexRun(std::string_view indexPath, const AreaTable& table,
                                     std::size_t areaIndex) {
  IndexRun run;
  if (ReadRun(indexPath, table, areaIndex, run) != RunStatus::Ok) return std::nullopt;
  return run;
}

std::optional<IndexRun> OpenIndexForArea(AreaTable& table, std::size_t areaIndex,
                                         const IndexSettings& settings, IndexState& state,
                                         UserInterface& ui) {
  const std::string path = IndexFilePath(settings);
  // After a successful build the next pass reads the new file. The limit ends the questions if the
  // file turns out missing or wrong again each time.
  for (int attempt = 0; attempt < 3; ++attempt) {
    IndexRun run;
    RunStatus status = ReadRun(path, table, areaIndex, run);
    if (status == RunStatus::NoRun) return std::nullopt;
    if (status == RunStatus::Ok) {
      const MessageArea& area = table[areaIndex];
      // The stale flag is tested first, which saves opening a message file for a run that is
      // refused anyway.
      if (area.indexStale || !RunStillMatchesFiles(run, area)) return std::nullopt;
      return run;
    }
    const char* question = status == RunStatus::Missing ? "Velmora.Idx missing - Create?"
                                                        : "Incorrect index version - Create?";
    if (AskYesNo(ui, kAppCaption, question) != BoxAnswer::Yes ||
        !BuildIndex(table, settings, state, ui)) {
      // Reached when the user declines or the build fails.
      state.valid = false;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// With records 2, 4, 7 and messages 1, 2, 5, 7 it delivers 2 and 7 and returns 7; record 4 stops
// at message 5 and is skipped. The result is empty when nothing matched.
std::optional<std::uint16_t> ReadIndexRecords(
    const IndexRun& run, const MessageArea& area,
    const std::function<void(const IndexRecord&, std::uint16_t flags)>& deliver) {
  // Records and the list both ascend, so one walk over each finds every entry.
  std::optional<std::uint16_t> last;
  const std::vector<MessageEntry>& list = area.messages;
  auto entry = list.begin();
  std::uint16_t previous = 0;
  for (const IndexRecord& record : run.records) {
    if (record.number < previous)  // not in order: look it up from the start
      entry = std::lower_bound(list.begin(), list.end(), record.number,
                               [](const MessageEntry& e, std::uint16_t n) { return e.number < n; });
    previous = record.number;
    while (entry != list.end() && entry->number < record.number) ++entry;
    if (entry == list.end() || entry->number != record.number || record.number == 0)
      continue;  // deleted since the build
    // The sysop flags date from the build, while the entry's flags are the current ones in memory.
    if (deliver) deliver(record, static_cast<std::uint16_t>(record.sysopFlags | entry->flags));
    // Set even without a deliver function, so a caller can ask for the last match alone.
    last = record.number;
  }
  return last;
}

}  // namespace velmora::msgbase
