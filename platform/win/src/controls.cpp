// Registration of the standard control classes at start.
#include "control_common.h"

namespace plat::detail {
void registerStandardClasses() {
  registerEdit();
  registerListBox();
  registerButton();
  registerStatic();
  registerScrollBar();
}
}  // namespace plat::detail
