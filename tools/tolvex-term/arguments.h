#pragma once
// tolvex-term's command line: what to connect to, how to replay, and the
// headless screenshot mode. Every value is checked; a bad one is an error
// that names the option and says what it takes.
#include <cstddef>
#include <string>
#include <vector>

namespace term {

struct Arguments {
  std::string replay, png, text, line, send, mode = "96,n,8,1";
  unsigned after = 0;
  unsigned speed = 0;
  std::size_t block = 4096;
  bool help = false;
  std::string error;  // empty when the command line is sound
};

Arguments parseArguments(const std::vector<std::string>& args);
// The full usage text that --help prints.
std::string usageText();
// The name the status line shows for the line the arguments open.
std::string lineName(const Arguments& a);

}  // namespace term
