#pragma once
// The two halves of toHostPath for callers that try the cheap one first.
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos::detail {

// The host path a DOS path names with every name as written: no lookup on
// disk. Opening this first costs nothing extra when the names match.
std::optional<std::string> hostPathAsWritten(std::string_view dosPath);
// toHostPath for a path known not to exist as written (its open failed).
std::optional<std::string> hostPathOfMissing(std::string_view dosPath);

}  // namespace plat::dos::detail
