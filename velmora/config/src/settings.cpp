/*
 * Moves the configuration between the settings file and the SystemConfig and AreaDeclarations
 * objects. ReadOrCreateSettings picks the direction: a missing file is written from the values in
 * force, an existing one is read over them. Reading replaces a value only when the file supplies a
 * usable one, and writing follows a mask of changed keys, apart from the addresses.
 * FindSettingLine stands apart and searches raw file text without the profile calls.
 */
#include "velmora/config/settings.h"

#include <cstdlib>

#include "area_record.h"
#include "option_words.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "platform/dos/profile.h"
#include "platform/dos/textfile.h"
#include "text_lines.h"
#include "velmora/config/area_list.h"

namespace velmora::config {
namespace {

using detail::kOptionWords;
using detail::OptionWord;

// The default is an empty string, so a missing key and an empty value look the same, and both
// leave the caller's value alone.
std::optional<std::string> ReadText(std::string_view key) {
  std::string value = plat::dos::getProfileString(kSettingsFile, kSettingsSection, key, "", 256);
  if (value.empty()) return std::nullopt;
  return value;
}

void ReadTextInto(std::string_view key, std::string& target) {
  if (auto value = ReadText(key)) target = std::move(*value);
}

void ReadDirectoryInto(std::string_view key, std::string& target) {
  if (auto value = ReadText(key)) {
    std::string directory = DirectoryValue(*value);
    if (!directory.empty()) target = std::move(directory);
  }
}

// Keeps 0x21 to 0x7E. Blanks, control characters and bytes above ASCII are cut from the end of a
// value.
bool IsKeptTrailingByte(unsigned char c) { return c > 0x20 && c < 0x7F; }

}  // namespace

// Reads up to three decimal numbers separated by white space; missing ones count as 0. "10,20"
// stops at the comma and gives 10, 0, 0. Text without a leading number gives nullopt.
std::optional<std::uint32_t> ParseColor(std::string_view text) {
  long parts[3] = {0, 0, 0};
  std::string copy(text);
  const char* p = copy.c_str();
  bool any = false;
  for (long& part : parts) {
    char* end = nullptr;
    long value = std::strtol(p, &end, 10);
    if (end == p) break;
    // Wraps into 0 to 255, negative numbers too: 300 becomes 44, and -1 becomes 255.
    part = ((value % 256) + 256) % 256;
    any = true;
    p = end;
  }
  if (!any) return std::nullopt;
  return RgbColor(unsigned(parts[0]), unsigned(parts[1]), unsigned(parts[2]));
}

// The caller must fill config with defaults first, since keys that are absent keep what is already
// there.
void ReadSettings(SystemConfig& config, AreaDeclarations& areas) {
  for (const OptionWord& word : kOptionWords)
    config.*word.field = static_cast<std::uint16_t>(
        plat::dos::getProfileInt(kSettingsFile, kSettingsSection, word.name, config.*word.field));

  ReadTextInto("QuoteLine", config.QuoteLine);
  ReadDirectoryInto("NetMailPath", detail::RecordAt(areas, kNetmailRecord).path);
  ReadDirectoryInto("NetFilesPath", config.NetFilesPath);
  ReadTextInto("SystemOperator", config.SystemOperator);
  ReadTextInto("SystemName", config.SystemName);

  // SystemAddress has to be settled before BossAddress, which is parsed against it and is read
  // only when the system is a point.
  if (auto address = ReadText("SystemAddress")) {
    config.SystemAddress = velmora::msgbase::ParseAddress(*address, config.SystemAddress);
    if (config.SystemAddress.point != 0) {
      if (auto boss = ReadText("BossAddress"))
        config.BossAddress = velmora::msgbase::ParseAddress(*boss, config.SystemAddress);
    }
  }

  ReadTextInto("ScannerPath", config.ScannerPath);
  ReadTextInto("UserListPath", config.UserListPath);
  ReadDirectoryInto("NodeListPath", config.NodeListPath);
  ReadDirectoryInto("FileStoragePath", detail::RecordAt(areas, kStorageRecord).path);
  ReadTextInto("EchoOutPath", config.EchoOutPath);
  ReadDirectoryInto("AreasBBSPath", config.AreasBBSPath);
  ReadDirectoryInto("BinkleyPath", config.BinkleyPath);

  if (auto text = ReadText("ColorRead"))
    if (auto color = ParseColor(*text)) config.ColorRead = *color;
  if (auto text = ReadText("ColorUnread"))
    if (auto color = ParseColor(*text)) config.ColorUnread = *color;
}

// A failed write does not stop the rest. The failure is remembered in ok and reported in one box
// at the end, if there is a reporter; the return value tells it too.
bool WriteSettings(const SystemConfig& config, const AreaDeclarations& areas, SettingsMask mask,
                   Reporter* reporter) {
  bool ok = true;
  auto write = [&ok](std::string_view key, std::optional<std::string_view> value) {
    if (!plat::dos::writeProfileString(kSettingsFile, kSettingsSection, key, value)) ok = false;
  };
  auto writeIf = [&](SettingsKey bit, std::string_view key, std::string_view value) {
    if (mask & bit) write(key, value);
  };

  // The temporary string from to_string lives until the call ends, which is long enough for the
  // string_view parameters.
  for (const OptionWord& word : kOptionWords)
    writeIf(word.key, word.name, std::to_string(config.*word.field));
  writeIf(kQuoteLineKey, "QuoteLine", config.QuoteLine);
  writeIf(kNetMailPathKey, "NetMailPath", detail::RecordPath(areas, kNetmailRecord));
  writeIf(kNetFilesPathKey, "NetFilesPath", config.NetFilesPath);
  writeIf(kSystemOperatorKey, "SystemOperator", config.SystemOperator);
  writeIf(kSystemNameKey, "SystemName", config.SystemName);
  // The addresses ignore the mask and go out on each call. BossAddress gets a value only for a
  // point, matching the condition in ReadSettings.
  write("SystemAddress", velmora::msgbase::FormatAddress(config.SystemAddress));
  if (config.SystemAddress.point != 0)
    write("BossAddress", velmora::msgbase::FormatAddress(config.BossAddress));
  else
    write("BossAddress", std::nullopt);
  writeIf(kScannerPathKey, "ScannerPath", config.ScannerPath);
  writeIf(kUserListPathKey, "UserListPath", config.UserListPath);
  writeIf(kNodeListPathKey, "NodeListPath", config.NodeListPath);
  writeIf(kFileStoragePathKey, "FileStoragePath", detail::RecordPath(areas, kStorageRecord));
  writeIf(kEchoOutPathKey, "EchoOutPath", config.EchoOutPath);
  writeIf(kAreasBBSPathKey, "AreasBBSPath", config.AreasBBSPath);
  writeIf(kBinkleyPathKey, "BinkleyPath", config.BinkleyPath);

  if (!ok && reporter)
    reporter->WarningBox("Velmora", "Can't write " + plat::dos::profilePath(kSettingsFile) + "!");
  return ok;
}

// When the file is missing, config and areas stay as the caller set them, and all keys are
// requested.
void ReadOrCreateSettings(SystemConfig& config, AreaDeclarations& areas, Reporter* reporter) {
  if (!plat::dos::fileExists(plat::dos::profilePath(kSettingsFile)))
    WriteSettings(config, areas, kAllSettingsKeys, reporter);
  else
    ReadSettings(config, areas);
}

// The key is compared as a prefix, without regard to case or section, so the first line that
// starts with it and has an equals sign wins. Blanks after the equals sign are kept, those at the
// end are cut: "Key= AB  " gives " AB".
std::optional<std::string> FindSettingLine(std::string bytes, std::string_view key) {
  auto reader = plat::dos::TextReader::fromBytes(std::move(bytes));
  while (auto line = detail::ReadCutLine(reader, kConfigLineLimit)) {
    if (!plat::dos::asciiStartsWithNoCase(*line, key)) continue;
    std::size_t equals = line->find('=');
    if (equals == std::string::npos) continue;
    std::string value = line->substr(equals + 1);
    while (!value.empty() && !IsKeptTrailingByte(static_cast<unsigned char>(value.back())))
      value.pop_back();
    return value;
  }
  return std::nullopt;
}

}  // namespace velmora::config
