/*
 * Reads, edits and erases the one-line origin text kept in an area's directory. OriginText falls
 * back to the system name when there is no readable file, while OriginForm loads the same file for
 * editing and then saves or removes it. Both take just the first line.
 */
#include "velmora/compose/origin.h"

#include "platform/dos/file.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {
namespace {

namespace fs = plat::dos;

std::string firstLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  // With no line end, end is npos and the whole text is taken.
  return std::string(text.substr(0, end));
}

}  // namespace

std::string OriginFilePath(std::string_view areaDirectory) {
  return std::string(areaDirectory) + std::string(kOriginFileName);
}

std::string OriginText(std::string_view areaDirectory, std::string_view systemName) {
  auto bytes = fs::readFile(OriginFilePath(areaDirectory), 255);
  // Just an unreadable file brings in the system name; an empty first line is returned as it is.
  if (!bytes) return std::string(systemName);
  std::string line = firstLine(*bytes);
  if (line.size() > kOriginTextLimit) line.resize(kOriginTextLimit);
  return line;
}

OriginForm::OriginForm(std::string_view areaDirectory) : path_(OriginFilePath(areaDirectory)) {
  // Remembered from opening time; Ok uses it to choose the wording of a failed save.
  existed_ = fs::fileExists(path_);
  if (auto bytes = fs::readFile(path_, 255)) setText(firstLine(*bytes));
}

bool OriginForm::Ok(msgbase::UserInterface& ui) const {
  if (fs::writeFileAtomic(path_, text_)) return true;
  const std::string text = existed_ ? msgbase::FormatBoxText("File %s not found!", path_.c_str())
                                    : msgbase::FormatBoxText("Can't create %s!", path_.c_str());
  msgbase::WarningBox(ui, msgbase::kAppCaption, text);
  return false;
}

bool OriginForm::Erase(msgbase::UserInterface& ui) const {
  if (msgbase::AskYesNo(ui, msgbase::kAppCaption, "Erase ORIGIN file?") != msgbase::BoxAnswer::Yes)
    return false;
  // A file already gone counts as erased.
  if (!fs::fileExists(path_)) return true;
  if (fs::removeFile(path_)) return true;
  msgbase::WarningBox(ui, msgbase::kAppCaption,
                      msgbase::FormatBoxText("Can't delete %s!", path_.c_str()));
  return false;
}

}  // namespace velmora::compose
