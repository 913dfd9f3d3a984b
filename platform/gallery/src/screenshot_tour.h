#pragma once
// The screenshot tour: driven by a timer (timers fire inside modal loops too), it writes
// the main window, its open Edit menu, the nested popup of the Help menu, the sample
// dialog and a message box as PNG files (each inside a drawn window frame, with the
// windows open over it), prints a two-page PDF, then closes the main window.
#include <string>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/handles.h"

namespace gallery {

struct TourResult {
  std::vector<std::string> written;  // paths of the PNG files
  std::vector<std::string> failed;   // what could not be captured
};

class ScreenshotTour {
 public:
  ScreenshotTour(plat::Window main, std::string directory)
      : main_(main), directory_(std::move(directory)) {}

  // Creates the tour's timer window and starts it; false when that fails.
  bool start(plat::Module module);
  const TourResult& result() const { return result_; }

  // One step of the tour; called from the timer window.
  void tick();

 private:
  bool shoot(plat::Window window, const std::string& file);
  plat::Window topLevelTitled(const std::string& title, plat::Window except) const;
  // Feeds input to the main window's surface as the backend would.
  void input(plat::backend::InputEvent::Kind kind, plat::Point at, std::uint16_t key = 0,
             bool alt = false, bool ctrl = false);
  void press(std::uint16_t key, bool alt = false, bool ctrl = false);

  plat::Window main_;
  std::string directory_;
  plat::Window timerWindow_;
  int step_ = 0;
  int waits_ = 0;
  TourResult result_;
};

}  // namespace gallery
