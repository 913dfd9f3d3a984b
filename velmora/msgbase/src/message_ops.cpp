#include "velmora/msgbase/message_ops.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "message_ops_internal.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_box.h"
#include "velmora/msgbase/message_file.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

namespace {
constexpr std::size_t kCopyLimit = 64u << 20;

// The listed number below, respectively above, `number`; `fallback` when none.
std::uint16_t ListedBelow(const MessageArea& area, std::uint16_t number, std::uint16_t fallback) {
  for (auto it = area.messages.rbegin(); it != area.messages.rend(); ++it)
    if (it->number < number) return it->number;
  return fallback;
}
std::uint16_t ListedAbove(const MessageArea& area, std::uint16_t number, std::uint16_t fallback) {
  for (const MessageEntry& e : area.messages)
    if (e.number > number) return e.number;
  return fallback;
}
}  // namespace

bool RemoveMessageFile(const std::string& path) {
  if (fs::removeFile(path)) return true;
  const fs::DosError error = fs::lastError();
  const bool notFound = error == fs::DosError::FileNotFound || error == fs::DosError::PathNotFound;
  return notFound && !fs::fileInfo(path);
}

void WarnCannotDelete(UserInterface& ui, const std::string& path) {
  WarningBox(ui, kAppCaption, FormatBoxText("Can't delete %s!", path.c_str()));
}

std::uint16_t ListedHighest(const MessageArea& area) {
  return area.messages.empty() ? 0 : area.messages.back().number;
}

void RescanAfterRemoval(MessageArea& area, std::uint16_t highestBefore) {
  ScanArea(area);
  if (area.highest < highestBefore) {
    // The freed numbers will be used again, so the index no longer fits, and
    // the echo processor must not think the new messages were already sent.
    area.indexStale = true;
    LowerHighWaterMark(area, area.highest);
  }
}

bool DeleteCurrentMessage(MessageBaseContext& ctx) {
  MessageArea& area = ctx.table[ctx.position.area];
  if (area.highest == 0) return false;
  std::uint16_t& current = ctx.position.current;

  BoxRequest question;
  question.caption = "Delete Message";
  question.text = FormatBoxText("Delete Message #%u?", static_cast<unsigned>(current));
  question.icon = BoxIcon::Question;
  question.buttons = BoxButtons::YesNo;
  question.ownedByMainWindow = true;
  if (ctx.ui.ShowBox(question) != BoxAnswer::Yes) return false;

  const std::uint16_t highestBefore = ListedHighest(area);
  // A file already gone is no error; one the file system keeps stays listed,
  // and the current message stays where it is.
  if (const std::string path = MessageFilePath(area.path, current); !RemoveMessageFile(path)) {
    WarnCannotDelete(ctx.ui, path);
    return false;
  }

  if (area.highest == area.lowest) {
    area.lastRead = area.count = area.highest = area.lowest = 0;
    area.hasNew = false;
  } else if (current == area.highest) {
    current = area.highest = ListedBelow(area, current, area.lowest);
    area.hasNew = false;
    --area.count;
  } else if (current == area.lowest) {
    current = area.lowest = ListedAbove(area, current, area.highest);
    area.lastRead = std::clamp(area.lastRead, area.lowest, area.highest);
    --area.count;
  } else if (area.count > 0) {
    --area.count;
  }

  RescanAfterRemoval(area, highestBefore);
  if (area.messages.empty()) current = 0;
  ctx.view.ShowMessage(ctx.position.area, current);
  return true;
}

std::optional<std::uint16_t> CopyMessageFile(MessageBaseContext& ctx, std::size_t targetArea,
                                             std::size_t sourceArea, std::uint16_t number) {
  MessageArea& target = ctx.table[targetArea];
  const MessageArea& source = ctx.table[sourceArea];
  const std::string sourcePath = MessageFilePath(source.path, number);

  auto info = fs::fileInfo(sourcePath);
  std::optional<std::string> bytes;
  if (info && !info->isDirectory && info->size <= kCopyLimit)
    bytes = fs::readFile(sourcePath, kCopyLimit);
  if (!bytes || bytes->size() != info->size) {
    WarningBox(ctx.ui, kAppCaption, FormatBoxText("File %s not found!", sourcePath.c_str()));
    return std::nullopt;
  }

  // Message 1 of an echo area is the high-water mark message: never a target.
  std::uint32_t n = static_cast<std::uint32_t>(target.highest) + 1;
  if (target.kind == AreaKind::Echo && n < 2) n = 2;
  std::vector<std::uint16_t> taken;  // message files that appeared above the highest
  for (;; ++n) {
    const std::string targetPath = MessageFilePath(target.path, n);
    auto cannotCreate = [&] {
      WarningBox(ctx.ui, kAppCaption, FormatBoxText("Can't create %s!", targetPath.c_str()));
      return std::nullopt;
    };
    if (n > 0xFFFF) return cannotCreate();
    // The copy appears under its number only when complete.
    if (fs::writeNewFileAtomic(targetPath, *bytes)) break;
    if (fs::lastError() == fs::DosError::FileExists) {  // taken meanwhile: next number
      if (fs::fileExists(targetPath)) taken.push_back(static_cast<std::uint16_t>(n));
      continue;
    }
    return cannotCreate();
  }

  // The list holds what the target holds now, as a rescan would find it: the
  // files passed over on the way are messages of the target too.
  const auto copiedNumber = static_cast<std::uint16_t>(n);
  for (std::uint16_t number : taken) target.messages.push_back({number, 0});
  target.messages.push_back({copiedNumber, 0});
  target.count = static_cast<std::uint16_t>(
      std::min<std::size_t>(target.messages.size(), std::numeric_limits<std::uint16_t>::max()));
  target.highest = copiedNumber;
  target.lowest = target.messages.front().number;
  target.hasNew = true;
  if (target.lastRead == 0) WriteLastRead(target, 1);
  return copiedNumber;
}

bool MoveCurrentMessage(MessageBaseContext& ctx) {
  auto targetArea = ctx.view.ChooseMoveTarget();
  if (!targetArea || *targetArea >= ctx.table.size()) return false;
  const std::size_t sourceArea = ctx.position.area;
  std::uint16_t& current = ctx.position.current;
  if (!CopyMessageFile(ctx, *targetArea, sourceArea, current)) return false;

  if (ConfirmYesNo(ctx.ui, "Move Message", "OK to Delete current message?") == BoxAnswer::Yes) {
    MessageArea& area = ctx.table[sourceArea];
    const std::uint16_t highestBefore = ListedHighest(area);
    const std::string path = MessageFilePath(area.path, current);
    if (RemoveMessageFile(path)) {
      if (current == area.highest) {
        current = area.highest = ListedBelow(area, current, area.lowest);
        area.hasNew = false;
      }
      RescanAfterRemoval(area, highestBefore);
    } else {
      // The copy is in the target; the message stays here as well.
      WarnCannotDelete(ctx.ui, path);
    }
  }
  ScanArea(ctx.table[*targetArea]);
  ctx.view.ShowMessage(ctx.position.area, current);
  return true;
}

void ToggleQuickTag(MessageBaseContext& ctx) {
  MessageArea& area = ctx.table[ctx.position.area];
  ToggleEntryFlags(area.messages, ctx.position.current, flag::QuickTag);
  ctx.view.RepaintHeader();
}

}  // namespace velmora::msgbase
