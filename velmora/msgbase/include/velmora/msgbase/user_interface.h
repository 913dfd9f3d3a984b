#pragma once
// How the message base reaches the user. The windowed program, the console
// index builder and the tests each implement this; the library never talks to
// a window itself.
#include <string>
#include <string_view>

namespace velmora::msgbase {

enum class BoxIcon { None, Exclamation, Information, Question };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

struct BoxRequest {
  std::string caption;  // empty: the platform's default error caption
  std::string text;     // at most 255 characters
  BoxIcon icon = BoxIcon::None;
  BoxButtons buttons = BoxButtons::Ok;
  bool ownedByMainWindow = false;  // otherwise the box has no owner
  bool systemModal = false;
  int stringTableText = 0;  // StringTableBox only: the string-table numbers
  int stringTableCaption = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Shows a modal box and returns the button pressed.
  virtual BoxAnswer ShowBox(const BoxRequest& request) = 0;
  // Lets pending window messages through during a long loop.
  virtual void PumpEvents() {}
  // Hourglass cursor on or off.
  virtual void SetBusy(bool /*busy*/) {}
  // Grays (true) or enables (false) "&List MSGs" and command 806 while the
  // index is being built.
  virtual void SetIndexBuilding(bool /*building*/) {}
  // The default beep.
  virtual void Beep() {}
};

}  // namespace velmora::msgbase
