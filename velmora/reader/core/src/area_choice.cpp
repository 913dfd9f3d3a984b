/*
 * Turns the area table into the rows of an area list and picks the row to start on. Each row is
 * stored beside its table index at the same position, so a row number leads back to an area even
 * when some areas were skipped.
 */
#include "velmora/reader/area_choice.h"

#include <algorithm>

namespace velmora::reader {

AreaLines BuildAreaLines(const msgbase::AreaTable& table, bool listPassthru) {
  AreaLines out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const msgbase::MessageArea& area = table[i];
    if (area.kind == msgbase::AreaKind::PassThru && !listPassthru) continue;
    // A two-character name such as "AB" gets no row; "ABC" does.
    if (area.name.size() <= 2) continue;
    out.lines.push_back((area.hasNew ? "*\t" : "\t") + area.name);
    out.areas.push_back(i);
  }
  return out;
}

std::optional<std::size_t> InitialAreaLine(const AreaLines& lines, AreaForm form,
                                           std::size_t currentArea, std::size_t lastChosenArea) {
  if (lines.areas.empty()) return std::nullopt;
  // An index of 0 counts as no earlier choice, so Move then starts on the current area.
  const std::size_t wanted =
      form == AreaForm::Move && lastChosenArea != 0 ? lastChosenArea : currentArea;
  const auto it = std::find(lines.areas.begin(), lines.areas.end(), wanted);
  if (it == lines.areas.end()) return 0;
  return static_cast<std::size_t>(it - lines.areas.begin());
}

std::string_view AreaFormCaption(AreaForm form) {
  switch (form) {
    case AreaForm::ChangeArea:
      return "Change Area";
    case AreaForm::Forward:
      return "Forward Message";
    case AreaForm::Move:
      return "Move Message";
    case AreaForm::Copy:
      return "Copy Message";
  }
  return "Change Area";
}

}  // namespace velmora::reader
