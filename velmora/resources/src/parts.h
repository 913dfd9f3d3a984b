#pragma once
// The pieces the resource set is made of, one file each.
#include <vector>

#include "platform/win/resources.h"

namespace velmora::resources::detail {

plat::MenuTemplate MainMenu();
std::vector<plat::Accel> MainAccelerators();
plat::BitmapResource Icon();

plat::DialogTemplate ChangeMoveDialog();
plat::DialogTemplate TextColorDialog();
plat::DialogTemplate AboutDialog();
plat::DialogTemplate JumpDialog();
plat::DialogTemplate DefaultDialog();
plat::DialogTemplate PathInfoDialog();
plat::DialogTemplate BinkCfgDialog();
plat::DialogTemplate AreasBbsDialog();

// A modal dialog frame with a caption.
plat::DialogTemplate Frame(std::string caption, int cx, int cy);

}  // namespace velmora::resources::detail
