#pragma once
// The message index "Velmora.Idx" in the nodelist directory. All integers are
// little-endian.
//
//   offset            size           content
//   0                 7              "Ver1.21", no NUL
//   7                 8 * (N + 1)    area table: per area {i32 offset of its first
//                                    record, i32 area key}, then 8 zero bytes
//   7 + 8 * (N + 1)   152 per record records, area after area, ascending numbers
//
//   record: i32 area key, u16 number, the first 144 header bytes (from, to,
//           subject), u16 sysop flags (0x8000 from the sysop, 0x4000 to him)
//
// An area's run is found by its position in the table (its key is checked) and
// ends where the next area's run starts. The file is written to a temporary
// file and renamed into place, one builder at a time ("Velmora.Lck" beside it).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

inline constexpr std::string_view kIndexVersion = "Ver1.21";
inline constexpr std::string_view kIndexFileName = "Velmora.Idx";
inline constexpr std::string_view kIndexLockName = "Velmora.Lck";
inline constexpr std::size_t kIndexTableEntrySize = 8;
inline constexpr std::size_t kIndexRecordSize = 152;
inline constexpr std::size_t kIndexHeaderBytes = 144;  // from, to, subject
inline constexpr std::uint16_t kIndexFromSysop = 0x8000;
inline constexpr std::uint16_t kIndexToSysop = 0x4000;

// Sum of the upper-cased path bytes (CP437), each as a signed 8-bit value.
std::int32_t AreaKey(std::string_view path);

// A name is the sysop's when it equals the configured name (ignoring case and
// the configured name's trailing blanks; an empty configured name matches
// nothing) or, when `acceptWordSysop`, "sysop".
bool IsSysopName(std::string_view name, std::string_view sysopName, bool acceptWordSysop);
// The record's flag word for a header's names.
std::uint16_t IndexSysopFlags(std::string_view fromName, std::string_view toName,
                              std::string_view sysopName);

struct IndexRecord {
  std::int32_t key = 0;
  std::uint16_t number = 0;
  std::array<std::uint8_t, kIndexHeaderBytes> headerBytes{};
  std::uint16_t sysopFlags = 0;
  std::string_view fromName() const;
  std::string_view toName() const;
  std::string_view subject() const;
};
IndexRecord ParseIndexRecord(std::span<const std::uint8_t, kIndexRecordSize> bytes);
std::array<std::uint8_t, kIndexRecordSize> SerializeIndexRecord(const IndexRecord& record);

// ---- building -------------------------------------------------------------

// What the builder indexes of one area: its directory and the numbers whose
// files exist, ascending (the editor's lowest..highest, the builder's scan).
struct IndexAreaSource {
  std::string path;
  std::vector<std::uint16_t> numbers;
};

enum class IndexWriteResult { Written, Busy, Failed };

// Writes the index for these areas to `indexPath`: a temporary file in the
// same directory, renamed over the old one when complete. `yield` is called
// now and then between message files. Busy when another builder holds the lock.
IndexWriteResult WriteIndexFile(std::span<const IndexAreaSource> areas, std::string_view sysopName,
                                std::string_view indexPath,
                                const std::function<void()>& yield = {});

// ---- the editor's view ------------------------------------------------------

struct IndexSettings {
  std::string nodelistDirectory;  // ends in a separator
  std::string sysopName;
};

// A file's identity for change detection. A builder renames a new file into
// place, which gives another inode even within the same second and size.
struct FileSignature {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  long long mtimeSeconds = 0;
  long mtimeNanoseconds = 0;
  std::uint64_t size = 0;
  bool operator==(const FileSignature&) const = default;
};
std::optional<FileSignature> SignatureOf(std::string_view path);

struct IndexState {
  bool valid = false;                      // set by a successful build
  bool building = false;                   // a build is running (timer skips)
  std::optional<FileSignature> indexTime;  // as last seen
  std::optional<FileSignature> nodelistTime;
};

std::string IndexFilePath(const IndexSettings& settings);

// Builds the index for the whole table, reporting "Couldn't create index file
// %s!" on failure. The caller beeps on success for command 806. A successful
// build makes every area's run trustworthy again (clears `indexStale`), except
// for areas whose numbers changed while it ran.
bool BuildIndex(AreaTable& table, const IndexSettings& settings, IndexState& state,
                UserInterface& ui);

// The records of one area's run, read from the index.
struct IndexRun {
  std::vector<IndexRecord> records;
};

// Locates the area's run in the table bytes (everything from offset 7). The
// result is the run's first offset and its record count.
struct RunLocation {
  std::uint32_t offset = 0;
  std::uint32_t records = 0;
};
std::optional<RunLocation> LocateAreaRun(std::span<const std::uint8_t> tableBytes,
                                         std::size_t areaCount, std::size_t areaIndex,
                                         std::int32_t key, std::uint64_t fileSize);

// Reads the run of an area without asking anything; nullopt when the index is
// missing, of another version, built for another area set, or has no run.
std::optional<IndexRun> ReadIndexRun(std::string_view indexPath, const AreaTable& table,
                                     std::size_t areaIndex);

// For the list dialogs: opens the run, asking "Velmora.Idx missing - Create?"
// or "Incorrect index version - Create?" and building when told to. A run of an
// area whose numbers changed since the build, or whose last record no longer
// matches its file, is not used.
std::optional<IndexRun> OpenIndexForArea(AreaTable& table, std::size_t areaIndex,
                                         const IndexSettings& settings, IndexState& state,
                                         UserInterface& ui);

// Delivers the run's records whose numbers are still in the area's list, with
// the sysop flags combined with the entry's flags. Returns the number of the
// last record delivered.
std::optional<std::uint16_t> ReadIndexRecords(
    const IndexRun& run, const MessageArea& area,
    const std::function<void(const IndexRecord&, std::uint16_t flags)>& deliver);

struct SysopMarkResult {
  bool marked = false;
  std::optional<std::size_t> sysopCursor;  // list position of the current message
};
// Sets ToSysop/FromSysop in the area's list from the index, then from the
// files newer than the index (or from every file when the index has nothing).
SysopMarkResult MarkSysopMessages(MessageArea& area, const std::optional<IndexRun>& run,
                                  std::uint16_t currentMessage, std::string_view sysopName);

// True when the file is an index of this version built for exactly these
// areas: the terminator after N entries, each entry's key, and every run
// inside the file in whole records.
bool IndexFitsTable(std::string_view indexPath, const AreaTable& table);

// The timer's check. Reloads the nodelist (through `reloadNodelist`, which
// returns false when the load failed and names go off) when NODELIST.IDX
// changed. When Velmora.Idx changed it records the new time if the file fits
// the current areas (another builder wrote it) and rebuilds it otherwise.
// Skips while a build is running.
struct IndexWatchResult {
  bool nodelistReloaded = false;
  bool nodelistNamesOff = false;
  bool indexRebuilt = false;
};
IndexWatchResult CheckIndexTimes(AreaTable& table, const IndexSettings& settings, IndexState& state,
                                 UserInterface& ui, bool nodelistNamesOn,
                                 const std::function<bool()>& reloadNodelist);
// Records both files' times as the window does when it is created.
void RecordIndexTimes(const IndexSettings& settings, IndexState& state);

}  // namespace velmora::msgbase
