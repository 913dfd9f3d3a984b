#pragma once
// The message base's user interface over the window layer's message boxes.
#include "platform/win/handles.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::reader {

class PlatformUserInterface final : public msgbase::UserInterface {
 public:
  void setMainWindow(plat::Window main) { main_ = main; }
  msgbase::BoxAnswer ShowBox(const msgbase::BoxRequest& request) override;
  void PumpEvents() override;
  void SetBusy(bool busy) override;
  void Beep() override;
  // "&List MSGs" and "&Build Msg Index" are grayed while the index is built.
  void SetIndexBuilding(bool building) override;
  // True while a loop of the program lets messages through (commands wait).
  bool pumping() const { return pumping_ > 0; }

 private:
  plat::Window main_;
  int busyDepth_ = 0;
  int pumping_ = 0;
};

}  // namespace velmora::reader
