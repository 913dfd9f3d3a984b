/*
 * Answers the message base's requests for boxes, message pumping, a busy cursor and menu state
 * with window layer calls. Boxes and the menu depend on the main window handle, which is tested at
 * each use, so calls made before the window exists or after it is gone still work without it. Two
 * counters let busy and pumping sections nest.
 */
#include "platform_ui.h"

#include <optional>

#include "platform/win/menu.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/system.h"
#include "platform/win/window.h"
#include "velmora/reader/commands.h"

namespace velmora::reader {

msgbase::BoxAnswer PlatformUserInterface::ShowBox(const msgbase::BoxRequest& request) {
  std::uint16_t style = 0;
  switch (request.buttons) {
    case msgbase::BoxButtons::Ok:
      style = plat::mb::Ok;
      break;
    case msgbase::BoxButtons::OkCancel:
      style = plat::mb::OkCancel;
      break;
    case msgbase::BoxButtons::YesNo:
      style = plat::mb::YesNo;
      break;
  }
  switch (request.icon) {
    case msgbase::BoxIcon::Exclamation:
      style |= plat::mb::IconExclamation;
      break;
    case msgbase::BoxIcon::Information:
      style |= plat::mb::IconInformation;
      break;
    case msgbase::BoxIcon::Question:
      style |= plat::mb::IconQuestion;
      break;
    case msgbase::BoxIcon::None:
      break;
  }
  if (request.systemModal) style |= plat::mb::SystemModal;
  // The main window becomes the owner only while it exists; a box shown earlier, such as during
  // start-up, has no owner.
  const plat::Window owner =
      request.ownedByMainWindow || plat::isWindow(main_) ? main_ : plat::Window{};
  const std::optional<std::string_view> caption =
      request.caption.empty() ? std::nullopt : std::optional<std::string_view>(request.caption);
  // The box gets an arrow, then the cursor found here comes back, so a wait cursor is not lost
  // when a box interrupts long work.
  const plat::Cursor cursor = plat::currentCursor();
  plat::setCursor(plat::Cursor::Arrow);
  const int answer = plat::messageBox(plat::isWindow(owner) ? owner : plat::Window{}, request.text,
                                      caption, style);
  plat::setCursor(cursor);
  switch (answer) {
    case plat::id::Cancel:
      return msgbase::BoxAnswer::Cancel;
    case plat::id::Yes:
      return msgbase::BoxAnswer::Yes;
    case plat::id::No:
      return msgbase::BoxAnswer::No;
    default:
      return msgbase::BoxAnswer::Ok;
  }
}

void PlatformUserInterface::PumpEvents() {
  // A count rather than a flag, because a dispatched message may pump again and pumping() must
  // stay true until the outermost call ends.
  ++pumping_;
  plat::pumpPending();
  --pumping_;
}

void PlatformUserInterface::SetBusy(bool busy) {
  busyDepth_ += busy ? 1 : -1;
  // Without this floor a surplus SetBusy(false) would leave -1, and the next SetBusy(true) would
  // only reach 0 and show the arrow.
  if (busyDepth_ < 0) busyDepth_ = 0;
  plat::setCursor(busyDepth_ > 0 ? plat::Cursor::Wait : plat::Cursor::Arrow);
}

void PlatformUserInterface::Beep() { plat::messageBeep(0); }

void PlatformUserInterface::SetIndexBuilding(bool building) {
  if (!plat::isWindow(main_)) return;
  const plat::Menu menu = plat::menuOf(main_);
  const std::uint16_t state = building ? plat::mf::Grayed : plat::mf::Enabled;
  for (std::uint16_t command : {cmd::ListMessages, cmd::BuildIndex})
    plat::enableItem(menu, command, plat::mf::ByCommand | state);
  plat::drawMenuBar(main_);
}

}  // namespace velmora::reader
