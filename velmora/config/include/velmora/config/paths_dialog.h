#pragma once
// The "PathInfo" dialog ("Velmora Control Files and Paths"): ten edit boxes for
// the files and directories the editor uses. The model keeps the box texts and
// the change mask; OK gives an outcome that tells the window whether to close,
// what box to show and where the focus goes.
#include <map>
#include <optional>
#include <span>
#include <string>

#include "velmora/config/settings.h"

namespace velmora::config {

struct PathsField {
  int id;
  std::string_view label;
  SettingsKey key;
};
std::span<const PathsField> PathsFields();

struct DialogOutcome {
  bool close = false;
  int result = 0;
  std::optional<int> focus;        // the box to focus with its text selected
  std::optional<std::string> box;  // an OK box with caption "Velmora"
};

class PathsDialogModel {
 public:
  static constexpr std::string_view kResource = "PathInfo";
  static constexpr std::string_view kCaption = "Velmora Control Files and Paths";
  static constexpr int kEchoOutBox = 913, kQuoteLineBox = 920;

  PathsDialogModel(const SystemConfig& config, const AreaDeclarations& areas);

  const std::string& Text(int id) const;
  int InitialFocus() const { return kEchoOutBox; }
  // Any change notification from a box marks its key.
  void Edit(int id, std::string text);
  SettingsMask ChangeMask() const { return mask_; }

  DialogOutcome Ok(SystemConfig& config, AreaDeclarations& areas, Reporter* reporter);
  static DialogOutcome Cancel() { return {true, 0, std::nullopt, std::nullopt}; }

 private:
  std::map<int, std::string> text_;
  SettingsMask mask_ = 0;
};

}  // namespace velmora::config
