// velindex: builds the message index "Velmora.Idx" without the editor.
// It takes no arguments; "--help" only prints what it does.
#include <cstdio>
#include <string_view>

#include "index_builder.h"

namespace {

constexpr std::string_view kHelp =
    "velindex - builds the message index Velmora.Idx for every message area.\n"
    "\n"
    "Run it without arguments. It finds WIN.INI along PATH (the Windows directory\n"
    "comes first), reads BINKLEY.CFG and AREAS.BBS from the directory named by the\n"
    "BINKLEY environment variable (else the current directory), takes NetMailPath,\n"
    "NodeListPath and FileStoragePath from Velmora.Ini in the Windows directory,\n"
    "scans every area and writes Velmora.Idx into the nodelist directory.\n"
    "\n"
    "Whatever is not found or cannot be read is told on standard error, one line\n"
    "each. Without a usable BINKLEY.CFG (missing, unreadable or larger than 32,767\n"
    "bytes) nothing is built and an existing index is left as it is.\n"
    "\n"
    "Exit status: 1 after \"Creation successful.\", 0 in every other case\n"
    "(no WIN.INI on PATH, no usable BINKLEY.CFG, or the index could not be written).\n";

}  // namespace

int main(int argc, char** argv) {
  // Only a lone "--help" is recognised. Any other arguments are ignored and the build runs.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
    return 0;
  }
  // Makes a line printer bound to one stream. The text is written by length because a string_view
  // need not end in a NUL, and each line is flushed so that output and errors keep their order
  // when both go to the same place.
  auto writeLine = [](std::FILE* stream) {
    return [stream](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stream);
      std::fputc('\n', stream);
      std::fflush(stream);
    };
  };
  // The builder's status becomes the exit status unchanged, so a successful run ends with 1,
  // against the usual convention.
  return velindex::RunIndexBuilder(writeLine(stdout), writeLine(stderr));
}
