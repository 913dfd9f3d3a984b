#pragma once
// The "Default" dialog ("Message Default Selections"): check boxes for the
// attribute bits given to new messages and the options of each kind of area.
// The model holds the working copies; its window only shows IsChecked() and
// forwards clicks.
#include <cstdint>
#include <map>
#include <span>

#include "velmora/config/settings.h"

namespace velmora::config {

// One check box: its control, the option word it edits and the bit.
struct DefaultsControl {
  int id;
  std::string_view text;
  SettingsKey key;
  std::uint16_t bit;
};
std::span<const DefaultsControl> DefaultsControls();

class DefaultsDialogModel {
 public:
  static constexpr std::string_view kResource = "Default";
  static constexpr std::string_view kCaption = "Message Default Selections";

  // Takes the working copies from the values in force and clears the mask.
  explicit DefaultsDialogModel(const SystemConfig& config);

  bool IsChecked(int controlId) const;
  // A click: toggles the bit, with Crash/Hold and File Attach/File Req/Update Req
  // excluding each other, and echo Tear Lines switching echo Origin Lines on.
  void Click(int controlId);
  SettingsMask ChangeMask() const { return mask_; }
  std::uint16_t WorkingValue(SettingsKey key) const;

  // OK: the working copies become the values in force and the marked keys are
  // written. Result 1. (Cancel is 0 and needs nothing: the copies are dropped.)
  int Ok(SystemConfig& config, const AreaDeclarations& areas, Reporter* reporter);

 private:
  void Set(int controlId, bool on);
  std::uint16_t& Word(SettingsKey key);

  std::map<SettingsKey, std::uint16_t> working_;
  std::map<int, bool> checked_;
  SettingsMask mask_ = 0;
};

}  // namespace velmora::config
