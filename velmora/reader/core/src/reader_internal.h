#pragma once
// Helpers the reader's source files share.
#include <string>

#include "velmora/config/system_config.h"
#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::reader::detail {

// The hourglass for as long as the scope lasts.
class BusyScope {
 public:
  explicit BusyScope(msgbase::UserInterface& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyScope() { ui_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  msgbase::UserInterface& ui_;
};

inline msgbase::DisplayDefaults DisplayDefaultsOf(const config::SystemConfig& c) {
  return {c.NetAreaDefaults, c.EchoAreaDefaults};
}

}  // namespace velmora::reader::detail
