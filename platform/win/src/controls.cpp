// Registration of the standard control classes.
#include "state.h"

namespace plat::detail {
void registerStandardClasses() {}
void registerDialogClasses() {}
}  // namespace plat::detail
