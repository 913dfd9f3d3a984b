#pragma once
// The sample dialog, built from the "SampleDlg" template.
#include "platform/win/handles.h"

namespace gallery {

// Runs the dialog modally over `owner`; returns the button that ended it (or -1).
plat::Result runSampleDialog(plat::Module module, plat::Window owner);

}  // namespace gallery
