/*
 * Holds the edited texts of the paths dialog by control id and carries them into the configuration
 * when the user confirms. The constructor fills the boxes from the values in force, Edit changes a
 * text and marks its settings key in mask_, and Ok checks, replaces and saves. The mask is what
 * WriteSettings later uses to pick the keys to write.
 */
#include "velmora/config/paths_dialog.h"

#include <algorithm>

#include "area_record.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "velmora/config/quote_template.h"

namespace velmora::config {
namespace {

// Ties each box to its settings bit. Edit ignores an id that has no row here, so a new box needs a
// row as well as a line in the constructor and in Ok.
constexpr PathsField kFields[] = {
    {913, "EchoOut", kEchoOutPathKey},          {923, "Mail Scanner", kScannerPathKey},
    {926, "FidoUser.Lst", kUserListPathKey},    {914, "Binkley.Cfg", kBinkleyPathKey},
    {910, "Areas.Bbs", kAreasBBSPathKey},       {911, "NodeList.Idx", kNodeListPathKey},
    {915, "Storage Area", kFileStoragePathKey}, {909, "Matrix Area", kNetMailPathKey},
    {916, "Net Files", kNetFilesPathKey},       {920, "Quote Info Line", kQuoteLineKey},
};

}  // namespace

std::span<const PathsField> PathsFields() { return kFields; }

PathsDialogModel::PathsDialogModel(const SystemConfig& config, const AreaDeclarations& areas) {
  text_[913] = config.EchoOutPath;
  text_[923] = config.ScannerPath;
  text_[926] = config.UserListPath;
  text_[914] = config.BinkleyPath;
  text_[910] = config.AreasBBSPath;
  text_[911] = config.NodeListPath;
  text_[915] = detail::RecordPath(areas, kStorageRecord);
  text_[909] = detail::RecordPath(areas, kNetmailRecord);
  text_[916] = config.NetFilesPath;
  text_[920] = config.QuoteLine;
}

// Returns a reference, so an unknown id needs the static empty string to refer to.
const std::string& PathsDialogModel::Text(int id) const {
  static const std::string empty;
  auto it = text_.find(id);
  return it == text_.end() ? empty : it->second;
}

// The key is marked even when the new text equals the old one or is empty.
void PathsDialogModel::Edit(int id, std::string text) {
  auto field = std::find_if(std::begin(kFields), std::end(kFields),
                            [id](const PathsField& f) { return f.id == id; });
  if (field == std::end(kFields)) return;
  text_[id] = std::move(text);
  mask_ |= field->key;
}

// Empty boxes leave the old value in force. An early return keeps the dialog open, names the box
// to focus and skips WriteSettings.
DialogOutcome PathsDialogModel::Ok(SystemConfig& config, AreaDeclarations& areas,
                                   Reporter* reporter) {
  // Checked before anything is replaced, so a bad template leaves config and areas untouched.
  const std::string& quote = Text(kQuoteLineBox);
  if ((mask_ & kQuoteLineKey) && !quote.empty()) {
    if (!ValidateQuoteTemplate(quote))
      return {false, 0, kQuoteLineBox, std::string("Incorrect format in Quote Info Line!")};
    config.QuoteLine = quote;
  }

  auto replaceDirectory = [this](int id, std::string& target) {
    if (std::string directory = DirectoryValue(Text(id)); !directory.empty())
      target = std::move(directory);
  };
  auto replaceFile = [this](int id, std::string& target) {
    if (!Text(id).empty()) target = Text(id);
  };
  replaceDirectory(909, detail::RecordAt(areas, kNetmailRecord).path);
  replaceFile(923, config.ScannerPath);
  replaceFile(926, config.UserListPath);
  replaceDirectory(911, config.NodeListPath);
  replaceDirectory(915, detail::RecordAt(areas, kStorageRecord).path);
  replaceDirectory(910, config.AreasBBSPath);
  replaceDirectory(916, config.NetFilesPath);
  replaceDirectory(914, config.BinkleyPath);

  // Comes after the other replacements, which therefore stay in config when the file can't be
  // created.
  if (!Text(kEchoOutBox).empty()) {
    config.EchoOutPath = Text(kEchoOutBox);
    if (!plat::dos::fileExists(config.EchoOutPath)) {
      auto created = plat::dos::File::createNew(config.EchoOutPath);
      // The file may have come into being between the check and the create; that counts as
      // success.
      const bool appeared = !created && plat::dos::lastError() == plat::dos::DosError::FileExists;
      if (!appeared && (!created || !created->close()))
        return {false, 0, kEchoOutBox, "Can't create " + config.EchoOutPath + "!"};
    }
  }

  WriteSettings(config, areas, mask_, reporter);
  return {true, 1, std::nullopt, std::nullopt};
}

}  // namespace velmora::config
