#include "runner.h"

#include <cstdio>
#include <cstdlib>

#include "platform/play/player.h"
#include "platform/win/host.h"

namespace plat::play {

Runner::Runner(std::vector<Step> steps, std::string directory, std::chrono::milliseconds timeout)
    : steps_(std::move(steps)), directory_(std::move(directory)), timeout_(timeout) {}

Runner::~Runner() { uninstall(); }

void Runner::install() {
  host::hooks().inputIdle = [this] { return onIdle(); };
}

void Runner::uninstall() {
  clock_.restore();
  // The layer clears its hooks when it stops; only take back what is still ours.
  if (host::hooks().inputIdle) host::hooks().inputIdle = nullptr;
}

// Called when a loop is about to wait and nothing is queued: everything the step before
// caused (its input, the paints, any dialog it opened) has happened.
bool Runner::onIdle() {
  if (pendingCheck_) {
    const auto check = std::move(pendingCheck_);
    pendingCheck_ = nullptr;
    if (auto failure = check()) fail(steps_[pendingCheckStep_], *failure);
  }
  if (next_ >= steps_.size()) leave(ExitScriptEnded);
  const std::size_t index = next_;
  const Step& step = steps_[index];
  detail::StepContext context{directory_, {}, timeout_, &clock_};
  if (detail::stepWaits(step.kind)) {
    const auto now = std::chrono::steady_clock::now();
    if (!waitingSince_) waitingSince_ = now;
    context.waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *waitingSince_);
  } else {
    // Steps that act may open modal loops, which run the following steps from here.
    next_ = index + 1;
  }
  detail::StepOutcome outcome = detail::runStep(step, context);
  switch (outcome.kind) {
    case detail::StepOutcome::Kind::Waiting:
      return false;
    case detail::StepOutcome::Kind::Failed:
      fail(step, outcome.failure);
    case detail::StepOutcome::Kind::Done:
      break;
  }
  if (index == next_) {
    next_ = index + 1;
    waitingSince_.reset();
  }
  if (outcome.afterwards) {
    pendingCheck_ = std::move(outcome.afterwards);
    pendingCheckStep_ = index;
  }
  return true;
}

int Runner::programEnded(int programStatus) {
  if (pendingCheck_) {
    const auto check = std::move(pendingCheck_);
    pendingCheck_ = nullptr;
    if (auto failure = check()) {
      std::fprintf(
          stderr, "%s\n",
          describe(ScriptError{steps_[pendingCheckStep_].line, failure->expected, failure->found})
              .c_str());
      return ExitStepFailed;
    }
  }
  uninstall();
  if (next_ >= steps_.size()) return programStatus;
  const Step& step = steps_[next_];
  std::fprintf(stderr, "%s\n",
               describe(ScriptError{step.line, step.source, "the program had ended"}).c_str());
  return ExitStepFailed;
}

void Runner::fail(const Step& step, const detail::Failure& failure) {
  std::fprintf(stderr, "%s\n",
               describe(ScriptError{step.line, failure.expected, failure.found}).c_str());
  leave(ExitStepFailed);
}

// Ends the process at once: the script decides the end, not the program's own exit path
// (which might ask questions the script does not answer). Everything a step wrote is
// already complete on disk.
void Runner::leave(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace plat::play
