#pragma once
// A dialog's state pointer, kept with the dialog from its creation parameter.
#include <string>

#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace velmora::reader {

template <class T>
T* DialogState(plat::Window dialog, plat::MessageId message, plat::LParam param) {
  const plat::PropKey key{std::string("VelmoraDialogState")};
  if (message == plat::msg::InitDialog) plat::setProp(dialog, key, param);
  return reinterpret_cast<T*>(plat::getProp(dialog, key));
}

}  // namespace velmora::reader
