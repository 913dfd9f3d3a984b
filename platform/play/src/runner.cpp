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
  if (ended_) return false;
  if (!checkPending()) return false;
  if (next_ >= steps_.size()) {
    end(ExitScriptEnded, {});
    return false;
  }
  const std::size_t index = next_;
  const Step& step = steps_[index];
  detail::StepContext context{directory_, {}, timeout_, &clock_, &lastClick_};
  if (detail::stepWaits(step.kind)) {
    const auto now = std::chrono::steady_clock::now();
    if (!waitingSince_) waitingSince_ = now;
    context.waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *waitingSince_);
  } else {
    // Steps that act may open modal loops, which run the following steps from here.
    next_ = index + 1;
  }
  detail::StepOutcome outcome = detail::runStep(step, context);
  if (ended_) return false;  // a modal loop inside the step ran the script to its end
  if (outcome.kind == detail::StepOutcome::Kind::Waiting) return false;
  if (outcome.kind == detail::StepOutcome::Kind::Failed) {
    fail(step.line, outcome.failure);
    return false;
  }
  if (index == next_) {
    next_ = index + 1;
    waitingSince_.reset();
  }
  if (outcome.afterwards) {
    pendingCheck_ = std::move(outcome.afterwards);
    pendingCheckLine_ = step.line;
  }
  return true;
}

bool Runner::checkPending() {
  if (!pendingCheck_) return true;
  const auto check = std::move(pendingCheck_);
  pendingCheck_ = nullptr;
  if (const auto failure = check()) {
    fail(pendingCheckLine_, *failure);
    return false;
  }
  return true;
}

int Runner::programEnded(int programStatus) {
  // The script's end or failure may have been handed to an ending that returned.
  if (ended_) {
    uninstall();
    return status_;
  }
  int status = programStatus;
  if (!checkPending()) {
    status = status_;
  } else if (next_ < steps_.size()) {
    const Step& step = steps_[next_];
    const std::string line = describe(ScriptError{step.line, step.source, "the program had ended"});
    std::fprintf(stderr, "%s\n", line.c_str());
    status = ExitStepFailed;
  }
  ended_ = true;
  uninstall();
  return status;
}

void Runner::fail(int line, const detail::Failure& failure) {
  const std::string text = describe(ScriptError{line, failure.expected, failure.found});
  std::fprintf(stderr, "%s\n", text.c_str());
  end(ExitStepFailed, text);
}

// By default the process ends at once: the script decides the end, not the program's own
// exit path (which might ask questions the script does not answer). Everything a step
// wrote is already complete on disk.
void Runner::end(int status, const std::string& failure) {
  ended_ = true;
  status_ = status;
  if (ending_) {
    ending_(status, failure);
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace plat::play
