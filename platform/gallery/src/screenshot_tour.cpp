/*
 * Walks the gallery through its windows on a timer and saves pictures of them. start() makes a
 * hidden child window that holds the tour's address, and each timer message runs tick(), which
 * does the step that step_ names. One step opens a menu or box by key or command; a later one, run
 * from inside that menu's or box's own loop, takes the picture and closes it. result_ gathers what
 * was written and what failed, and the last step destroys the main window.
 */
#include "screenshot_tour.h"

#include "gallery_ids.h"
#include "platform/play/screenshot.h"
#include "platform/win/backend.h"
#include "platform/win/host.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace gallery {
namespace {

using namespace plat;

constexpr std::string_view kTourClass = "GalleryTour";
constexpr std::uint16_t kTimerId = 1;
constexpr std::uint32_t kTickMs = 60;
// At 60 ms a tick this gives a window about three seconds to appear.
constexpr int kMaxWaits = 50;  // ticks to wait for a window to appear

Result tourProc(Window w, MessageId message, WParam wp, LParam lp) {
  if (message == msg::Timer) {
    if (auto* tour = reinterpret_cast<ScreenshotTour*>(windowSlot(w, 0))) tour->tick();
    return 0;
  }
  return defWindowProc(w, message, wp, lp);
}

}  // namespace

void ScreenshotTour::input(backend::InputEvent::Kind kind, Point at, std::uint16_t key, bool alt,
                           bool ctrl) {
  backend::InputEvent e;
  e.kind = kind;
  // Input goes in at the main window's surface, also while a menu is open.
  e.surface = host::surfaceOf(main_);
  e.pos = at;
  e.vk = key;
  e.alt = alt;
  e.ctrl = ctrl;
  e.leftDown = kind == backend::InputEvent::Kind::ButtonDown;
  host::injectInput(e);
}

void ScreenshotTour::press(std::uint16_t key, bool alt, bool ctrl) {
  using K = backend::InputEvent::Kind;
  // Ctrl+D becomes four events: Control down, D down, D up, Control up. Alt is only a flag on the
  // events and gets no key event of its own.
  if (ctrl) input(K::KeyDown, {}, vk::Control, alt, true);
  input(K::KeyDown, {}, key, alt, ctrl);
  input(K::KeyUp, {}, key, alt, ctrl);
  if (ctrl) input(K::KeyUp, {}, vk::Control, alt, false);
}

bool ScreenshotTour::start(Module module) {
  // The class is registered once, so a second start in the same program skips this part.
  if (!classExists(kTourClass)) {
    WindowClass params;
    params.name = std::string(kTourClass);
    params.proc = tourProc;
    params.extraSlots = 1;
    params.module = module;
    if (!registerClass(params)) return false;
  }
  CreateParams params;
  params.cls = kTourClass;
  params.title = "tour";
  params.style = ws::Child;  // invisible child of the main window
  params.x = params.y = 0;
  params.width = params.height = 1;
  params.parent = main_;
  params.module = module;
  timerWindow_ = createWindow(params);
  if (!timerWindow_) return false;
  // The address is stored before the timer starts, so the first tick already finds the tour.
  setWindowSlot(timerWindow_, 0, reinterpret_cast<LParam>(this));
  return setTimer(timerWindow_, kTimerId, kTickMs);
}

// The message box has the same title as the main window, so the caller names the main window as
// the one to pass over.
Window ScreenshotTour::topLevelTitled(const std::string& title, Window except) const {
  for (Window w : topLevelWindows()) {
    if (w != except && isVisible(w) && windowText(w) == title) return w;
  }
  return {};
}

bool ScreenshotTour::shoot(Window window, const std::string& file) {
  const std::string path = directory_ + "/" + file;
  if (play::writeComposedScreenshot(window, path)) {
    result_.written.push_back(path);
    return true;
  }
  // Failures are listed by bare file name, successes by full path.
  result_.failed.push_back(file);
  return false;
}

void ScreenshotTour::tick() {
  const std::string title(kTitle);
  switch (step_) {
    case 0:  // the main window, painted
      updateWindow(main_);
      shoot(main_, "gallery-main.png");
      ++step_;
      break;
    case 1:  // Alt+E opens the Edit menu: a checked item, a grayed one, separators, key names
      // The step is advanced before the key is pressed: a tick that comes while the menu's loop is
      // running must go on to the next step, not repeat this one.
      ++step_;
      press('E', true);
      break;
    case 2:  // inside the menu's loop: mark the first item
      ++step_;
      press(vk::Down);
      break;
    case 3:
      ++step_;
      shoot(main_, "gallery-menu.png");
      press(vk::Escape);
      break;
    case 4:  // Alt+H, then K opens the nested popup beside the Help menu
      ++step_;
      press('H', true);
      break;
    case 5:
      ++step_;
      press('K');
      break;
    case 6:
      ++step_;
      shoot(main_, "gallery-nested-menu.png");
      // The first Escape closes the nested popup and the second the Help menu.
      press(vk::Escape);
      press(vk::Escape);
      break;
    case 7:  // Ctrl+D, through the accelerator table
      ++step_;
      press('D', false, true);
      break;
    case 8: {  // inside the dialog's modal loop
      const Window dialog = topLevelTitled(std::string(kDialogCaption), main_);
      // Returning without advancing step_ tries again on the next tick. The 50th miss falls
      // through and is noted as a failure, so the tour can't hang here.
      if (!dialog && ++waits_ < kMaxWaits) return;
      waits_ = 0;
      if (dialog) {
        updateWindow(dialog);
        shoot(dialog, "gallery-dialog.png");
        // Posted rather than sent, so that the dialog ends from its own loop after this tick has
        // returned.
        postMessage(dialog, msg::Command, id::Ok, 0);
      } else {
        result_.failed.push_back("gallery-dialog.png");
      }
      ++step_;
      break;
    }
    case 9:
      ++step_;
      postMessage(main_, msg::Command, cmd::MessageBox, 0);
      break;
    case 10: {  // inside the message box
      const Window box = topLevelTitled(title, main_);
      if (!box && ++waits_ < kMaxWaits) return;
      waits_ = 0;
      if (box) {
        updateWindow(box);
        shoot(box, "gallery-messagebox.png");
        postMessage(box, msg::Command, id::Ok, 0);
      } else {
        result_.failed.push_back("gallery-messagebox.png");
      }
      ++step_;
      break;
    }
    case 11:  // a two-page document through the printer device context
      ++step_;
      // Printing opens no window on success, so no later step has to close one, and its outcome is
      // not entered in result_.
      postMessage(main_, msg::Command, cmd::Print, 0);
      break;
    default:
      // The timer goes first, because destroying the main window also destroys its child, the
      // timer window.
      killTimer(timerWindow_, kTimerId);
      destroyWindow(main_);
      break;
  }
}

}  // namespace gallery
