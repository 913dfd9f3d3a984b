/*
 * Gathers the menu, keyboard table, icon and dialog templates into one set, each stored under the
 * name that callers use to ask for it. The builders return finished values, so the set owns its
 * contents and each call makes a fresh one.
 */
#include "velmora/resources/velmora_resources.h"

#include <string>

#include "parts.h"
#include "platform/win/messages.h"

namespace velmora::resources {
namespace detail {

// Gives a titled window with a system menu and a fixed border at 20, 20; the caller adds the
// controls.
plat::DialogTemplate Frame(std::string caption, int cx, int cy) {
  plat::DialogTemplate t;
  t.caption = std::move(caption);
  t.style =
      std::uint32_t{plat::ws::Popup} | plat::ws::Caption | plat::ws::SysMenu | plat::ds::ModalFrame;
  t.x = 20;
  t.y = 20;
  t.cx = cx;
  t.cy = cy;
  return t;
}

}  // namespace detail

plat::ResourceSet VelmoraResources() {
  using namespace detail;
  plat::ResourceSet set;
  set.menus.push_back({plat::ResId{std::string(kMenuName)}, MainMenu()});
  set.accelerators.push_back({plat::ResId{std::string(kAccelName)}, MainAccelerators()});
  set.icons.push_back({plat::ResId{std::string(kIconName)}, Icon()});
  // A new dialog needs a name in resource_ids.h, a builder declared in parts.h and a line below;
  // without that line its template is not in the set.
  auto add = [&](std::string_view name, plat::DialogTemplate t) {
    set.dialogs.push_back({plat::ResId{std::string(name)}, std::move(t)});
  };
  add(dialog::ChangeMove, ChangeMoveDialog());
  add(dialog::TextColor, TextColorDialog());
  add(dialog::AboutBox, AboutDialog());
  add(dialog::GetMsgNum, JumpDialog());
  add(dialog::Default, DefaultDialog());
  add(dialog::PathInfo, PathInfoDialog());
  add(dialog::BinkCfg, BinkCfgDialog());
  add(dialog::AreasBbs, AreasBbsDialog());
  return set;
}

}  // namespace velmora::resources
