#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos/atomic_file.h"
#include "platform/dos/clock.h"
#include "platform/dos/directory.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/little_endian.h"
#include "platform/dos/path.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_index.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

namespace {

constexpr std::uint32_t kYieldIntervalMs = 50;
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr std::size_t kPrefixBytes = kIndexHeaderBytes + 2;  // what is read of each message

// Buffers the sequential part of the file and checks every write.
class IndexSink {
 public:
  explicit IndexSink(fs::File& file) : file_(file) { buffer_.reserve(kWriteChunk); }
  void Append(const void* data, std::size_t size) {
    position_ += size;
    buffer_.append(static_cast<const char*>(data), size);
    if (buffer_.size() >= kWriteChunk) Flush();
  }
  bool Flush() {
    if (!buffer_.empty() && ok_) ok_ = file_.writeAll(buffer_);
    buffer_.clear();
    return ok_;
  }
  std::uint64_t position() const { return position_; }
  bool ok() const { return ok_; }

 private:
  fs::File& file_;
  std::string buffer_;
  std::uint64_t position_ = 0;
  bool ok_ = true;
};

// The message files of one area, opened by name relative to the area's
// directory. The scan that chose the numbers has listed the directory, so a
// name in another case ("12.msg" for "12.MSG") is found without listing it
// again; "5.MSG" wins when "5.msg" exists too, as the editor writes it.
class AreaFiles {
 public:
  explicit AreaFiles(std::string_view areaPath) : directory_(fs::Directory::open(areaPath)) {}

  // The first bytes of message `number`, zero-filled when the file is
  // shorter; nullopt when the area has no such file or it cannot be opened.
  std::optional<std::array<std::uint8_t, kPrefixBytes>> ReadPrefix(std::uint16_t number) const {
    if (!directory_) return std::nullopt;
    std::array<std::uint8_t, kPrefixBytes> bytes{};
    if (!directory_->readStart(std::to_string(number) + ".MSG", bytes)) return std::nullopt;
    return bytes;
  }

 private:
  std::optional<fs::Directory> directory_;
};

std::string_view NameAt(const std::array<std::uint8_t, kPrefixBytes>& bytes, std::size_t offset) {
  return FieldText(std::span(reinterpret_cast<const char*>(bytes.data()) + offset, kNameWidth));
}

bool WriteRecords(std::span<const IndexAreaSource> areas, std::string_view sysopName,
                  fs::File& file, const std::function<void()>& yield) {
  IndexSink sink(file);
  sink.Append(kIndexVersion.data(), kIndexVersion.size());
  std::vector<std::uint8_t> table((areas.size() + 1) * kIndexTableEntrySize, 0);
  sink.Append(table.data(), table.size());

  std::uint32_t lastYield = fs::tickCount();
  for (std::size_t a = 0; a < areas.size(); ++a) {
    const IndexAreaSource& area = areas[a];
    const std::int32_t key = AreaKey(area.path);
    const AreaFiles files(area.path);
    plat::dos::storeLe32(table, a * kIndexTableEntrySize,
                         static_cast<std::uint32_t>(sink.position()));
    plat::dos::storeLe32(table, a * kIndexTableEntrySize + 4, static_cast<std::uint32_t>(key));
    for (std::uint16_t number : area.numbers) {
      if (sink.position() + kIndexRecordSize >
          static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return false;  // offsets are 32-bit signed
      if (auto prefix = files.ReadPrefix(number)) {
        IndexRecord record;
        record.key = key;
        record.number = number;
        std::memcpy(record.headerBytes.data(), prefix->data(), kIndexHeaderBytes);
        record.sysopFlags =
            IndexSysopFlags(NameAt(*prefix, 0), NameAt(*prefix, kNameWidth), sysopName);
        auto bytes = SerializeIndexRecord(record);
        sink.Append(bytes.data(), bytes.size());
      }
      if (yield && fs::tickCount() - lastYield >= kYieldIntervalMs) {
        yield();
        lastYield = fs::tickCount();
      }
    }
  }
  if (!sink.Flush()) return false;
  if (file.seek(static_cast<long>(kIndexVersion.size()), fs::Origin::Begin) !=
      static_cast<long>(kIndexVersion.size()))
    return false;
  return file.write(std::span<const std::uint8_t>(table)) == static_cast<long>(table.size());
}

}  // namespace

IndexWriteResult WriteIndexFile(std::span<const IndexAreaSource> areas, std::string_view sysopName,
                                std::string_view indexPath, const std::function<void()>& yield) {
  const std::string directory(fs::directoryPart(indexPath));
  fs::FileLock::Refusal refusal{};
  auto lock = fs::FileLock::acquire(directory + std::string(kIndexLockName), refusal);
  if (!lock)
    return refusal == fs::FileLock::Refusal::Busy ? IndexWriteResult::Busy
                                                  : IndexWriteResult::Failed;
  // Index files of builds that were cut short never became the index.
  fs::removeStaleTemporariesOf(indexPath);
  // The index appears under its name only when it is complete and on disk.
  auto file = fs::AtomicFile::create(indexPath);
  if (!file) return IndexWriteResult::Failed;
  if (!WriteRecords(areas, sysopName, file->file(), yield) || !file->commit())
    return IndexWriteResult::Failed;
  return IndexWriteResult::Written;
}

std::string IndexFilePath(const IndexSettings& settings) {
  return fs::withTrailingSeparator(settings.nodelistDirectory) + std::string(kIndexFileName);
}

std::optional<FileSignature> SignatureOf(std::string_view path) {
  auto info = fs::fileInfo(path);
  if (!info || !info->isRegular) return std::nullopt;
  return FileSignature{info->device, info->inode, info->mtimeSeconds, info->mtimeNanoseconds,
                       info->exactSize};
}

bool BuildIndex(AreaTable& table, const IndexSettings& settings, IndexState& state,
                UserInterface& ui) {
  const std::string path = IndexFilePath(settings);
  if (state.building) return false;  // a build from inside the build's own event pumping
  // The new runs describe the files as they are now. An area renumbered or
  // cut back while the build runs (it lets events through) is marked again.
  std::vector<bool> wasStale;
  wasStale.reserve(table.size());
  for (MessageArea& area : table.areas) {
    wasStale.push_back(area.indexStale);
    area.indexStale = false;
  }
  std::vector<IndexAreaSource> sources;
  sources.reserve(table.size());
  for (const MessageArea& area : table.areas) {
    IndexAreaSource source{area.path, {}};
    if (area.highest != 0) {
      for (std::uint16_t n : ListMessageNumbers(area.path, false))
        if (n >= area.lowest && n <= area.highest) source.numbers.push_back(n);
    }
    sources.push_back(std::move(source));
  }

  state.building = true;
  ui.SetIndexBuilding(true);
  ui.SetBusy(true);
  IndexWriteResult result =
      WriteIndexFile(sources, settings.sysopName, path, [&ui] { ui.PumpEvents(); });
  ui.SetBusy(false);
  ui.SetIndexBuilding(false);
  state.building = false;

  if (result != IndexWriteResult::Written) {
    // The old index, if any, still describes the old numbers.
    for (std::size_t i = 0; i < table.size() && i < wasStale.size(); ++i)
      if (wasStale[i]) table.areas[i].indexStale = true;
    WarningBox(ui, kAppCaption, FormatBoxText("Couldn't create index file %s!", path.c_str()));
    return false;
  }
  state.valid = true;
  state.indexTime = SignatureOf(path);
  return true;
}

void RecordIndexTimes(const IndexSettings& settings, IndexState& state) {
  state.indexTime = SignatureOf(IndexFilePath(settings));
  state.nodelistTime =
      SignatureOf(fs::withTrailingSeparator(settings.nodelistDirectory) + "NODELIST.IDX");
}

IndexWatchResult CheckIndexTimes(AreaTable& table, const IndexSettings& settings, IndexState& state,
                                 UserInterface& ui, bool nodelistNamesOn,
                                 const std::function<bool()>& reloadNodelist) {
  IndexWatchResult result;
  if (state.building) return result;
  if (nodelistNamesOn) {
    auto sig = SignatureOf(fs::withTrailingSeparator(settings.nodelistDirectory) + "NODELIST.IDX");
    if (sig && sig != state.nodelistTime) {
      state.nodelistTime = sig;
      result.nodelistReloaded = true;
      if (!reloadNodelist || !reloadNodelist()) result.nodelistNamesOff = true;
    }
  }
  const std::string path = IndexFilePath(settings);
  auto sig = SignatureOf(path);
  if (sig && sig != state.indexTime) {
    // Another editor or velindex built it: when it fits the areas it is taken
    // as it is, so that two running editors do not rebuild after each other.
    if (IndexFitsTable(path, table)) {
      state.indexTime = sig;
      state.valid = true;
    } else {
      result.indexRebuilt = BuildIndex(table, settings, state, ui);
    }
  }
  return result;
}

}  // namespace velmora::msgbase
