#pragma once
// The small description file fidogen builds a system from, one item a line:
//   system NAME            sysop NAME            address Z:N/F
//   root TEXT              (how the configuration names the system's folder: "D:\" or a host path)
//   origin TEXT            (the AREAS.BBS header's origin part)
//   nodelist FILE          (a plain-text nodelist, relative to the description)
//   area KIND TAG DIR [count=N] [lastread=N] [links=A,B] [style=cr|lf|crlf|softcr]
// KIND is netmail, storage, echo, local, pass or app-local (a local area
// declared in BINKLEY.CFG). Messages are generated; ';' starts a comment.
#include <optional>
#include <string>
#include <string_view>

#include "tools/fidogen/system.h"

namespace fidogen {

struct DescriptionError {
  int line = 0;
  std::string message;
};

// The system, or the first line that could not be understood.
std::optional<SystemDescription> ParseDescription(std::string_view text, std::string_view baseDir,
                                                  DescriptionError* error);

}  // namespace fidogen
