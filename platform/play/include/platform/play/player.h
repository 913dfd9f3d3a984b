#pragma once
// The play runner: `PROGRAM --play FILE [--screenshots DIR]` runs a script of user steps
// against the live program. A step runs each time a loop of the window layer is about to
// wait for input (the main loop, a modal dialog's, a message box's, a menu's), so the step
// after a long operation runs once that operation has ended. The runner ends the program
// with status 0 when the script has run to its end and with status 3 at the first step
// that fails, printing one line on stderr: "play: line N: <expected> / <found>".
//
// A program adopts it in three lines:
//
//   plat::play::Player play(argc, argv);        // takes --play and --screenshots out of argv
//   if (play.refused()) return play.status();   // unreadable script or bad line (reported)
//   ... host::start(...); play.start(); ... windows and the program's own loop ...
//   return play.finish(code);                   // after the loop: 3 when steps were left
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/play/script.h"

namespace plat::play {

inline constexpr int ExitScriptEnded = 0;
inline constexpr int ExitStepFailed = 3;
inline constexpr int ExitBadScript = 2;

// How long `dialog` and `box` wait: 10 s, or DIALDESK_PLAY_TIMEOUT_MS when set.
std::chrono::milliseconds defaultStepTimeout();

class Runner;

struct PlayArguments {
  bool wanted = false;  // --play was given
  std::string script, directory;
  std::string error;  // a value is missing
};
// Takes "--play FILE" and, only together with it, "--screenshots DIR" out of argv (the
// last of each counts). Without --play argv stays as it is.
PlayArguments takePlayArguments(int& argc, char** argv);

class Player {
 public:
  // Takes "--play FILE" and "--screenshots DIR" (only together with --play) out of argv
  // and reads the script. Without --play the player stays inactive.
  Player(int& argc, char** argv);
  // A script given directly (tests, tools).
  Player(ParsedScript script, std::string screenshotDirectory);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  bool active() const { return runner_ != nullptr; }
  // The script could not be read or has a bad line (already reported on stderr).
  bool refused() const { return refused_; }
  int status() const { return refused_ ? ExitBadScript : ExitScriptEnded; }
  const std::string& screenshotDirectory() const { return directory_; }
  void setStepTimeout(std::chrono::milliseconds);
  // Where the script's end goes: by default the process exits with the status at once.
  // An ending that returns (tools, in-process tests) gets the status and, for a failed
  // step, its line; no further step runs and finish() returns that status.
  void setEnding(std::function<void(int status, const std::string& failure)>);

  // Installs the runner in the window layer (after host::start, before the program's
  // loop). Creates the screenshot directory when missing; false when it cannot.
  bool start();
  // The program's loop has ended with `programStatus`: the status to exit with. Steps
  // left over fail the script (status 3) with the step that never ran.
  int finish(int programStatus);

 private:
  // Reports a bad script, or makes the runner for its steps.
  void load(ParsedScript script);

  std::unique_ptr<Runner> runner_;
  std::string directory_;
  bool refused_ = false;
};

}  // namespace plat::play
