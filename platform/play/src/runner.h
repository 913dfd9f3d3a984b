#pragma once
// Runs the steps of a script from the window layer's input-idle hook, one per idle.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/play/script.h"
#include "play_clock.h"
#include "steps.h"

namespace plat::play {

class Runner {
 public:
  Runner(std::vector<Step> steps, std::string directory, std::chrono::milliseconds timeout);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  void install();
  void uninstall();
  void setTimeout(std::chrono::milliseconds t) { timeout_ = t; }
  void setEnding(std::function<void(int, const std::string&)> e) { ending_ = std::move(e); }
  // The program ended by itself: the status to exit with.
  int programEnded(int programStatus);

 private:
  bool onIdle();
  // Runs the check the last step left; false when it failed (the script has then ended).
  bool checkPending();
  void fail(int line, const detail::Failure&);
  void end(int status, const std::string& failure);

  std::vector<Step> steps_;
  std::string directory_;
  std::chrono::milliseconds timeout_;
  std::size_t next_ = 0;
  std::optional<std::chrono::steady_clock::time_point> waitingSince_;
  // A check left by the last step, with that step for the report.
  std::function<std::optional<detail::Failure>()> pendingCheck_;
  int pendingCheckLine_ = 0;
  std::function<void(int, const std::string&)> ending_;
  bool ended_ = false;
  int status_ = 0;
  detail::PlayClock clock_;
  detail::LastClick lastClick_;
};

}  // namespace plat::play
