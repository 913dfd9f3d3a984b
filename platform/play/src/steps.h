#pragma once
// What each step does to the live program. A step either finishes at once, waits for the
// program (dialog, box, wait), or leaves a check for the next time the program is idle
// (check, pick: the control changes once the click has been taken from the queue).
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/play/script.h"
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

struct StepContext {
  std::string directory;  // for screenshots
  std::chrono::milliseconds waited{0};
  std::chrono::milliseconds timeout{10000};
  PlayClock* clock = nullptr;
};

StepOutcome runStep(const Step&, const StepContext&);

// Whether a step can wait for the program (it then runs again at each idle).
bool stepWaits(StepKind);

}  // namespace plat::play::detail
