/*
 * Copies a message into the storage area under a new number and then offers the source to the
 * delete routine. The source is read whole, its bytes are rebuilt with a line naming the original
 * area, and the result is written as a new file. The storage area is rescanned before the delete,
 * so a failed read or write leaves the source in place.
 */
#include "velmora/output/store_message.h"

#include <algorithm>

#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::output {

namespace {

constexpr std::size_t kStoreReadLimit = 16u << 20;

// A view that shows nothing: the delete of a stored message that is not the
// one on screen must not move the reader.
class QuietView : public msgbase::ReaderView {
 public:
  bool ShowMessage(std::size_t, std::uint16_t) override { return true; }
};

std::optional<std::string> ReadSource(const std::string& path) {
  const auto info = plat::dos::fileInfo(path);
  // Size and kind are checked before the read, so a directory or a file above 16 MiB is not
  // loaded.
  if (!info || !info->isRegular || info->exactSize > kStoreReadLimit) return std::nullopt;
  auto bytes = plat::dos::readFile(path, kStoreReadLimit);
  // A length that differs from the one just asked for means the file changed in between; a partial
  // message must not be stored and its source then deleted.
  if (!bytes || bytes->size() != info->exactSize) return std::nullopt;
  return bytes;
}

bool DeleteStoredSource(msgbase::MessageBaseContext& ctx, std::size_t area, std::uint16_t number) {
  if (area == ctx.position.area && number == ctx.position.current)
    return msgbase::DeleteCurrentMessage(ctx);
  // The delete works on this local position, so whatever it moves there leaves the reader's own
  // position alone.
  msgbase::ReaderPosition position{area, number, ctx.position.direction};
  QuietView quiet;
  msgbase::MessageBaseContext other{ctx.table, position, ctx.ui, quiet};
  return msgbase::DeleteCurrentMessage(other);
}

}  // namespace

std::string StorageFileBytes(std::string_view sourceBytes, std::size_t sourceArea,
                             std::string_view sourceAreaName) {
  std::string bytes(sourceBytes.substr(0, msgbase::kHeaderSize));
  // A source shorter than a header is filled up with zeros, which keeps the writes below in range
  // and the text at its fixed offset.
  bytes.resize(msgbase::kHeaderSize, '\0');
  // Reply links are message numbers of the source area and would point at unrelated messages in
  // storage. Both bytes of each are cleared.
  for (long offset : {msgbase::kReplyToOffset, msgbase::kNextReplyOffset}) {
    bytes[static_cast<std::size_t>(offset)] = '\0';
    bytes[static_cast<std::size_t>(offset) + 1] = '\0';
  }
  bytes += " * Original Area : (";
  if (sourceArea == msgbase::kNetmailArea) {
    bytes += "MATRIX) ";
  } else {
    bytes += "ECHO) ";
    bytes += sourceAreaName;
  }
  bytes += "\r\n";
  if (sourceBytes.size() > msgbase::kHeaderSize) bytes += sourceBytes.substr(msgbase::kHeaderSize);
  return bytes;
}

StoreOutcome StoreMessage(msgbase::MessageBaseContext& ctx, std::size_t area,
                          std::uint16_t number) {
  StoreOutcome outcome;
  // Refuses an unknown area, a table without a storage area, and storing from storage into itself.
  // No box is shown for these.
  if (area >= ctx.table.size() || ctx.table.size() <= msgbase::kStorageArea ||
      area == msgbase::kStorageArea)
    return outcome;
  const msgbase::MessageArea& source = ctx.table[area];
  const std::string sourcePath = msgbase::MessageFilePath(source.path, number);
  const auto sourceBytes = ReadSource(sourcePath);
  if (!sourceBytes) {
    msgbase::WarningBox(
        ctx.ui, "",
        msgbase::FormatBoxText("Couldn't open Message File from %s!", sourcePath.c_str()));
    return outcome;
  }
  const std::string bytes = StorageFileBytes(*sourceBytes, area, source.name);

  msgbase::MessageArea& storage = ctx.table[msgbase::kStorageArea];
  // Counted in 32 bits so that 65535 + 1 becomes 65536 and ends in the warning below instead of
  // wrapping to message 0.
  std::uint32_t n = static_cast<std::uint32_t>(storage.highest) + 1;
  for (;; ++n) {
    const std::string path = msgbase::MessageFilePath(storage.path, n);
    if (n <= 0xFFFF) {
      // The write fails on an existing file rather than replacing it, so a number taken by another
      // program costs one more round. Other errors fall through to the warning.
      if (plat::dos::writeNewFileAtomic(path, bytes)) break;
      // Taken since the last scan: the next number.
      if (plat::dos::lastError() == plat::dos::DosError::FileExists) continue;
    }
    msgbase::WarningBox(ctx.ui, "Store Message",
                        msgbase::FormatBoxText("Couldn't create file %s!", path.c_str()));
    return outcome;
  }
  // Set before the delete, so the caller learns of the copy even when the source stays.
  outcome.stored = static_cast<std::uint16_t>(n);
  msgbase::ScanArea(storage);
  storage.hasNew = true;

  outcome.deleted = DeleteStoredSource(ctx, area, number);
  return outcome;
}

}  // namespace velmora::output
