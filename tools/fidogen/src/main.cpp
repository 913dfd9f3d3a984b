// fidogen: writes BinkleyTerm systems for tests, benchmarks and the demo.
// `fidogen --help` names the commands; every refused argument is told on
// standard error with exit status 2, every failure to read or write with 1.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/fidogen/arguments.h"
#include "tools/fidogen/description.h"
#include "tools/fidogen/nodelist_compiler.h"
#include "tools/fidogen/system.h"

namespace {

namespace fs = std::filesystem;

// The precision in "%.*s" bounds the print by the view's own length, since a string_view need not
// end in a NUL.
int Refused(std::string_view why) {
  std::fprintf(stderr, "fidogen: %.*s\n", static_cast<int>(why.size()), why.data());
  std::fputs("Run \"fidogen --help\" for the commands.\n", stderr);
  return 2;
}

int Failed(const std::string& why) {
  std::fprintf(stderr, "fidogen: %s\n", why.c_str());
  return 1;
}

// Gives the root that the generated configuration names when the command sets none: the absolute,
// normalized output folder with a slash added, so "demo" run in /tmp becomes "/tmp/demo/". The
// slash matters because DosPath appends relative names straight to the root. If the absolute path
// cannot be found, the path as typed is used.
std::string HostRoot(const fs::path& out) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(out, ec);
  return (ec ? out : absolute).lexically_normal().string() + "/";
}

// A folder that already exists is fine: create_directories then returns false without an error, so
// the test looks at ec and at the path itself, not at that result.
bool MakeOutputFolder(const fs::path& out, std::string& why) {
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!ec && fs::is_directory(out, ec)) return true;
  why = "cannot make the folder " + out.string() + (ec ? ": " + ec.message() : "");
  return false;
}

// The folder is made first because MakeOutputFolder can pass on the system's reason, while
// WriteSystem just returns an empty optional on failure.
int Write(const fidogen::SystemDescription& system, const fs::path& out) {
  std::string why;
  if (!MakeOutputFolder(out, why)) return Failed(why);
  auto summary = fidogen::WriteSystem(system, out);
  if (!summary) return Failed("could not write the system below " + out.string());
  std::printf("%zu areas, %zu message files, %ju bytes written below %s\n", summary->areas,
              summary->messageFiles, summary->bytes, out.c_str());
  return 0;
}

bool ReadAll(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Stream buffer iterators copy raw bytes, so blanks, line ends and NULs arrive unchanged.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, and a failure there, such as a full disk, shows in the stream
  // state tested next.
  out.close();
  return static_cast<bool>(out);
}

int Describe(const fidogen::Command& command) {
  std::string text;
  if (!ReadAll(command.input, text)) return Failed("cannot read " + command.input);
  fidogen::DescriptionError error;
  auto system =
      fidogen::ParseDescription(text, fs::path(command.input).parent_path().string(), &error);
  // The message reads FILE:LINE: reason, as compilers print theirs.
  if (!system)
    return Failed(command.input + ":" + std::to_string(error.line) + ": " + error.message);
  return Write(*system, command.output);
}

int Nodelist(const fidogen::Command& command) {
  std::string text;
  if (!ReadAll(command.input, text)) return Failed("cannot read the nodelist " + command.input);
  // Zone 2 holds for the lines ahead of the first Zone line in the nodelist.
  auto compiled = fidogen::CompileNodelist(text, 2);
  const fs::path out = command.output;
  std::string why;
  if (!MakeOutputFolder(out, why)) return Failed(why);
  // The pairs carry pointers, so the three images are not copied. The first failure ends the loop
  // and leaves the files written before it in place.
  for (const auto& [name, bytes] :
       {std::pair{"NODELIST.IDX", &compiled.index}, std::pair{"NODELIST.DAT", &compiled.data},
        std::pair{"FidoUser.Lst", &compiled.userList}})
    if (!WriteAll(out / name, *bytes)) return Failed("cannot write " + (out / name).string());
  std::printf("%zu nodelist entries\n", compiled.entries);
  return 0;
}

int Run(const fidogen::Command& command) {
  switch (command.kind) {
    case fidogen::CommandKind::Help:
      std::fwrite(fidogen::UsageText().data(), 1, fidogen::UsageText().size(), stdout);
      return 0;
    case fidogen::CommandKind::Demo:
      return Write(
          fidogen::DemoSystem(command.root.empty() ? HostRoot(command.output) : command.root),
          command.output);
    case fidogen::CommandKind::Stress:
      return Write(
          fidogen::StressSystem(command.stress,
                                command.root.empty() ? HostRoot(command.output) : command.root),
          command.output);
    case fidogen::CommandKind::Describe:
      return Describe(command);
    case fidogen::CommandKind::Nodelist:
      return Nodelist(command);
  }
  // Reached when no case matches the kind; the exit status is then 1 without a message.
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name; the views point into argv, which lasts as long as the process.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const fidogen::ParsedCommand parsed = fidogen::ParseCommandLine(arguments);
  if (!parsed.command) return Refused(parsed.error);
  // Turns whatever standard exception a command throws, a failed allocation for instance, into a
  // message and status 1.
  try {
    return Run(*parsed.command);
  } catch (const std::exception& error) {
    return Failed(error.what());
  }
}
