/*
 * Takes the play options off the command line, parses the script and hands its steps to a Runner,
 * which drives the program from an idle hook. A Player without a Runner either was not asked for
 * or refused its input, and refused_ tells the two apart. The setters only reach an existing
 * Runner; start installs it, and finish settles the exit status and destroys it.
 */
#include "platform/play/player.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/dos/file.h"
#include "runner.h"

namespace plat::play {

namespace {

constexpr std::size_t MaxScriptBytes = 16u << 20;

// Removes argv[i] and argv[i + 1].
void dropPair(int& argc, char** argv, int i) {
  // The copy runs through argv[argc], so the closing null moves down too: with argc 4 and i 1,
  // slot 3 goes to 1 and slot 4 to 2.
  for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];
  argc -= 2;
  argv[argc] = nullptr;
}

// Makes DIR and the directories above it that are missing.
bool makeDirectories(const std::string& dir) {
  if (dir.empty() || dos::directoryExists(dir)) return true;
  // The search starts at 1 to skip a leading slash, which would give an empty first part. For
  // a/b/c the loop makes a, then a/b; the full path follows after it.
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (!dos::directoryExists(part) && !dos::makeDirectory(part)) return false;
  }
  return dos::directoryExists(dir) || dos::makeDirectory(dir);
}

}  // namespace

std::chrono::milliseconds defaultStepTimeout() {
  if (const char* text = std::getenv("DIALDESK_PLAY_TIMEOUT_MS")) {
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 600000; 5s or 0 falls back to ten seconds without
    // a message.
    if (end != text && *end == '\0' && ms > 0 && ms <= 600000) return std::chrono::milliseconds{ms};
  }
  return std::chrono::milliseconds{10000};
}

PlayArguments takePlayArguments(int& argc, char** argv) {
  PlayArguments found;
  for (int i = 1; i < argc; ++i)
    found.wanted = found.wanted || std::string_view(argv[i]) == "--play";
  if (!found.wanted) return found;  // --screenshots alone belongs to the program
  for (int i = 1; i < argc;) {
    const std::string_view arg = argv[i];
    if (arg != "--play" && arg != "--screenshots") {
      ++i;
      continue;
    }
    if (i + 1 >= argc) {
      found.error =
          arg == "--play" ? "--play needs a script file" : "--screenshots needs a directory";
      return found;
    }
    (arg == "--play" ? found.script : found.directory) = argv[i + 1];
    // i stays put, as the next argument has slid into its place. A repeated option overwrites the
    // earlier value.
    dropPair(argc, argv, i);
  }
  return found;
}

Player::Player(int& argc, char** argv) {
  const PlayArguments arguments = takePlayArguments(argc, argv);
  if (!arguments.wanted) return;
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "play: %s\n", arguments.error.c_str());
    refused_ = true;
    return;
  }
  const std::string& script = arguments.script;
  directory_ = arguments.directory;
  const auto text = dos::readFile(script, MaxScriptBytes);
  if (!text) {
    std::fprintf(stderr, "play: cannot read the script %s\n", script.c_str());
    refused_ = true;
    return;
  }
  load(parseScript(*text));
}

Player::Player(ParsedScript script, std::string screenshotDirectory)
    : directory_(std::move(screenshotDirectory)) {
  load(std::move(script));
}

void Player::load(ParsedScript script) {
  if (script.error) {
    std::fprintf(stderr, "%s\n", describe(*script.error).c_str());
    refused_ = true;
    return;
  }
  if (directory_.empty()) directory_ = ".";
  runner_ = std::make_unique<Runner>(std::move(script.steps), directory_, defaultStepTimeout());
}

Player::~Player() = default;

void Player::setStepTimeout(std::chrono::milliseconds t) {
  if (runner_) runner_->setTimeout(t);
}

void Player::setEnding(std::function<void(int, const std::string&)> ending) {
  if (runner_) runner_->setEnding(std::move(ending));
}

bool Player::start() {
  // With no script asked for this is true and the program can run as usual; after a refusal it is
  // false.
  if (!runner_) return !refused_;
  if (!makeDirectories(directory_)) {
    std::fprintf(stderr, "play: cannot make the directory %s\n", directory_.c_str());
    return false;
  }
  runner_->install();
  return true;
}

int Player::finish(int programStatus) {
  if (!runner_) return programStatus;
  const int status = runner_->programEnded(programStatus);
  runner_.reset();
  return status;
}

}  // namespace plat::play
