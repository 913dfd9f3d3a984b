#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "build_lock.h"
#include "directory_names.h"
#include "platform/dos/clock.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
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

// The message files of one area as its directory lists them, so that each is
// opened by its host name without a case-insensitive walk of the whole path.
class AreaFiles {
 public:
  explicit AreaFiles(std::string_view areaPath) {
    auto host = fs::toHostPath(areaPath.empty() ? std::string_view(".") : areaPath);
    if (!host) return;
    directory_ = detail::HostDirectory::Open(*host);
    if (!directory_) return;
    directory_->ForEachFileName([this](std::string_view name) {
      auto number = MessageNumberFromFileName(name);
      if (!number) return;
      // The name is the number and a three-letter extension in some case.
      std::string_view ext = name.substr(name.size() - 3);
      files_.push_back({*number, {ext[0], ext[1], ext[2]}});
    });
    // "5.MSG" before "5.msg": the spelling the editor writes wins when both exist.
    std::sort(files_.begin(), files_.end(), [](const Entry& a, const Entry& b) {
      if (a.number != b.number) return a.number < b.number;
      return std::string_view(a.ext.data(), 3) < std::string_view(b.ext.data(), 3);
    });
  }

  // The first bytes of message `number`, zero-filled when the file is
  // shorter; nullopt when the area has no such file or it cannot be opened.
  std::optional<std::array<std::uint8_t, kPrefixBytes>> ReadPrefix(std::uint16_t number) const {
    if (!directory_) return std::nullopt;
    auto found = std::lower_bound(files_.begin(), files_.end(), number,
                                  [](const Entry& e, std::uint16_t n) { return e.number < n; });
    if (found == files_.end() || found->number != number) return std::nullopt;
    std::string name = std::to_string(number);
    name += '.';
    name.append(found->ext.data(), found->ext.size());
    std::array<std::uint8_t, kPrefixBytes> bytes{};
    if (!directory_->ReadStart(name, bytes)) return std::nullopt;
    return bytes;
  }

 private:
  struct Entry {
    std::uint16_t number;
    std::array<char, 3> ext;
  };
  std::optional<detail::HostDirectory> directory_;
  std::vector<Entry> files_;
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

bool ReplaceFile(std::string_view from, std::string_view to) {
  auto hostFrom = fs::toHostPath(from);
  auto hostTo = fs::toHostPath(to);
  if (!hostFrom || !hostTo) return false;
  std::error_code ec;
  std::filesystem::rename(*hostFrom, *hostTo, ec);
  return !ec;
}

}  // namespace

IndexWriteResult WriteIndexFile(std::span<const IndexAreaSource> areas, std::string_view sysopName,
                                std::string_view indexPath, const std::function<void()>& yield) {
  const std::string directory(fs::directoryPart(indexPath));
  detail::BuildLock::Refusal refusal{};
  auto lock = detail::BuildLock::Acquire(directory + std::string(kIndexLockName), refusal);
  if (!lock)
    return refusal == detail::BuildLock::Refusal::Busy ? IndexWriteResult::Busy
                                                       : IndexWriteResult::Failed;
  // The lock is ours, so a fixed temporary name cannot clash with another builder.
  const std::string temporary = directory + "Velmora.Id~";
  auto file = fs::File::create(temporary);
  if (!file) return IndexWriteResult::Failed;
  bool ok = WriteRecords(areas, sysopName, *file, yield);
  ok = file->close() && ok;
  if (ok) ok = ReplaceFile(temporary, indexPath);
  if (!ok) {
    fs::removeFile(temporary);
    return IndexWriteResult::Failed;
  }
  return IndexWriteResult::Written;
}

std::string IndexFilePath(const IndexSettings& settings) {
  return fs::withTrailingSeparator(settings.nodelistDirectory) + std::string(kIndexFileName);
}

std::optional<FileSignature> SignatureOf(std::string_view path) {
  auto host = fs::toHostPath(path);
  if (!host) return std::nullopt;
  struct stat info {};
  if (::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileSignature{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec),
      static_cast<std::uint64_t>(info.st_size)};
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
