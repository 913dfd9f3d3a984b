#pragma once
// Text in a fixed-size char field of a client record, which may lack its NUL.
#include <cstring>
#include <string>

namespace tolvex {

inline std::string fieldText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

}  // namespace tolvex
