#pragma once
// Runs a program with exactly the environment given and collects what it
// writes to standard output and standard error.
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace velindex::testing {

using plat::testing::ProcessResult;

inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& environment,
                                const std::string& workingDirectory) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return plat::testing::ChildProcess::run(argv, {environment, workingDirectory, true});
}

}  // namespace velindex::testing
