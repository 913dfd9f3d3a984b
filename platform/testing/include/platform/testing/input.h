#pragma once
// User input to windows, delivered through the layer's queue as the backend would. The
// play runner synthesises input the same way; tests use its functions under these names.
#include "platform/play/input.h"

namespace plat::testing {

using play::Modifiers;

using play::centre;
using play::click;
using play::doubleClick;
using play::keyDown;
using play::keyUp;
using play::mouseDown;
using play::mouseMove;
using play::mouseUp;
using play::pressKey;
using play::typeText;

}  // namespace plat::testing
