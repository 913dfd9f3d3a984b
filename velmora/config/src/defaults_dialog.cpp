/*
 * Holds the state behind a dialog of check boxes for the message, area and system option words.
 * The constructor copies the words out of the configuration and derives each box from its bit.
 * Click toggles a box and applies the rules between boxes by calling Set, which updates word, box
 * and change mask together. The configuration stays unchanged until Ok copies the words back and
 * has the marked keys written to the settings file.
 */
#include "velmora/config/defaults_dialog.h"

#include <algorithm>

#include "option_words.h"

namespace velmora::config {
namespace {

// A row ties a control id to one bit of one option word. A bit must be read together with its key:
// 0x04 is EID Lines in the netmail and echo area words but Quote Line in the local area word.
constexpr DefaultsControl kControls[] = {
    {900, "Private", kNetMsgDefaultsKey, 0x0001},
    {901, "Crash", kNetMsgDefaultsKey, 0x0002},
    {902, "Read", kNetMsgDefaultsKey, 0x0004},
    {903, "Sent", kNetMsgDefaultsKey, 0x0008},
    {904, "File Attach", kNetMsgDefaultsKey, 0x0010},
    {905, "In Transit", kNetMsgDefaultsKey, 0x0020},
    {907, "Kill/Sent", kNetMsgDefaultsKey, 0x0080},
    {909, "Hold", kNetMsgDefaultsKey, 0x0200},
    {911, "File Req", kNetMsgDefaultsKey, 0x0800},
    {912, "Receipt Req", kNetMsgDefaultsKey, 0x1000},
    {913, "Receipt", kNetMsgDefaultsKey, 0x2000},
    {915, "Update Req", kNetMsgDefaultsKey, 0x8000},
    {931, "Private", kEchoMsgDefaultsKey, 0x0001},
    {932, "Read", kEchoMsgDefaultsKey, 0x0004},
    {933, "Sent", kEchoMsgDefaultsKey, 0x0008},
    {934, "Kill/Sent", kEchoMsgDefaultsKey, 0x0080},
    {951, "Private", kLocalMsgDefaultsKey, 0x0001},
    {952, "Read", kLocalMsgDefaultsKey, 0x0004},
    {920, "Tear Lines", kNetAreaDefaultsKey, 0x01},
    {921, "Origin Lines", kNetAreaDefaultsKey, 0x02},
    {922, "EID Lines", kNetAreaDefaultsKey, 0x04},
    {926, "Quote Line", kNetAreaDefaultsKey, 0x10},
    {927, "Initials", kNetAreaDefaultsKey, 0x20},
    {936, "Tear Lines", kEchoAreaDefaultsKey, 0x01},
    {937, "Origin Lines", kEchoAreaDefaultsKey, 0x02},
    {938, "EID Lines", kEchoAreaDefaultsKey, 0x04},
    {939, "Path Lines", kEchoAreaDefaultsKey, 0x08},
    {942, "Quote Line", kEchoAreaDefaultsKey, 0x10},
    {943, "Initials", kEchoAreaDefaultsKey, 0x20},
    {940, "Seen-Bys", kEchoAreaDefaultsKey, 0x40},
    {941, "Other Lines", kEchoAreaDefaultsKey, 0x80},
    {953, "Tear Lines", kLocalAreaDefaultsKey, 0x01},
    {954, "Origin Lines", kLocalAreaDefaultsKey, 0x02},
    {955, "Quote Line", kLocalAreaDefaultsKey, 0x04},
    {956, "Initials", kLocalAreaDefaultsKey, 0x08},
    {1000, "OEM Display", kSystemDefaultsKey, system_option::OemDisplay},
    {1001, "Passthru's", kSystemDefaultsKey, system_option::ListPassthru},
    {1002, "Update LR", kSystemDefaultsKey, system_option::UpdateLastRead},
    {1003, "Return", kSystemDefaultsKey, system_option::ReturnToArea},
};

constexpr int kCrash = 901, kHold = 909;
constexpr int kFileAttach = 904, kFileRequest = 911, kUpdateRequest = 915;
constexpr int kEchoTear = 936, kEchoOrigin = 937;

const DefaultsControl* FindControl(int id) {
  auto it = std::find_if(std::begin(kControls), std::end(kControls),
                         [id](const DefaultsControl& c) { return c.id == id; });
  return it == std::end(kControls) ? nullptr : &*it;
}

}  // namespace

std::span<const DefaultsControl> DefaultsControls() { return kControls; }

DefaultsDialogModel::DefaultsDialogModel(const SystemConfig& config) {
  for (const detail::OptionWord& word : detail::kOptionWords)
    working_[word.key] = config.*word.field;
  for (const DefaultsControl& c : kControls) checked_[c.id] = (working_[c.key] & c.bit) != 0;
  // Tear Lines implies Origin Lines on screen from the start. This sets the box alone; the working
  // word and the mask stay as loaded.
  if (checked_[kEchoTear]) checked_[kEchoOrigin] = true;
}

bool DefaultsDialogModel::IsChecked(int controlId) const {
  auto it = checked_.find(controlId);
  return it != checked_.end() && it->second;
}

std::uint16_t& DefaultsDialogModel::Word(SettingsKey key) { return working_[key]; }

std::uint16_t DefaultsDialogModel::WorkingValue(SettingsKey key) const {
  auto it = working_.find(key);
  return it == working_.end() ? 0 : it->second;
}

void DefaultsDialogModel::Set(int controlId, bool on) {
  const DefaultsControl* control = FindControl(controlId);
  if (!control) return;
  std::uint16_t& word = Word(control->key);
  // The operators yield int, so the cast brings the result back to 16 bits. Bits that have no
  // control, such as Maximised, keep their value.
  word = on ? std::uint16_t(word | control->bit) : std::uint16_t(word & ~control->bit);
  checked_[controlId] = on;
  mask_ |= control->key;
}

void DefaultsDialogModel::Click(int controlId) {
  const DefaultsControl* control = FindControl(controlId);
  if (!control) return;
  // The working word, not the box, decides the new state.
  const bool on = (Word(control->key) & control->bit) == 0;
  Set(controlId, on);
  if (!on) return;
  // Clears the rivals of the box just switched on, through Set so that their boxes follow. With
  // Crash on (0x0002), clicking Hold gives 0x0202 and then 0x0200.
  auto exclude = [&](std::initializer_list<int> group) {
    for (int other : group)
      if (other != controlId) Set(other, false);
  };
  if (controlId == kCrash || controlId == kHold) exclude({kCrash, kHold});
  if (controlId == kFileAttach || controlId == kFileRequest || controlId == kUpdateRequest)
    exclude({kFileAttach, kFileRequest, kUpdateRequest});
  // Switching Tear Lines off has already returned above, so Origin Lines then stays as it was.
  if (controlId == kEchoTear) Set(kEchoOrigin, true);
}

int DefaultsDialogModel::Ok(SystemConfig& config, const AreaDeclarations& areas,
                            Reporter* reporter) {
  for (const detail::OptionWord& word : detail::kOptionWords)
    config.*word.field = working_[word.key];
  // The result is 1 whether or not the file could be written; the configuration holds the new
  // words in either case.
  WriteSettings(config, areas, mask_, reporter);
  return 1;
}

}  // namespace velmora::config
