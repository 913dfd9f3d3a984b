#pragma once
// What each step does to the live program. A step either finishes at once, waits for the
// program (dialog, box, wait), or leaves a check for the next time the program is idle
// (check, pick: the control changes once the click has been taken from the queue).
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/play/script.h"
#include "platform/win/handles.h"
#include "play_clock.h"

namespace plat::play::detail {

struct Failure {
  std::string expected, found;
};

struct StepOutcome {
  enum class Kind { Done, Waiting, Failed } kind = Kind::Done;
  Failure failure;                                     // Failed
  std::function<std::optional<Failure>()> afterwards;  // Done: checked at the next idle
};

// The last click the script made. Clicks of two steps on one window must not pair up into
// a double click (a user takes longer between steps than a script does), so a click on
// the window clicked last waits until the double-click time has passed.
struct LastClick {
  Window window;
  std::uint32_t tick = 0;
};

struct StepContext {
  std::string directory;  // for screenshots
  std::chrono::milliseconds waited{0};
  std::chrono::milliseconds timeout{10000};
  PlayClock* clock = nullptr;
  LastClick* lastClick = nullptr;
};

StepOutcome runStep(const Step&, const StepContext&);

// Whether a step can wait (for the program, or for its last click to age); it then runs
// again at each idle. Such steps only queue input, so they never run nested steps.
bool stepWaits(StepKind);

}  // namespace plat::play::detail
