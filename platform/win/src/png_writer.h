#pragma once
// A minimal PNG writer (stored deflate blocks) for screenshots of in-memory images.
#include <cstdint>
#include <span>
#include <string>

namespace plat::detail {

// Pixels are 0x00RRGGBB, row by row. Returns false when the file cannot be written.
bool writePng(const std::string& path, int width, int height,
              std::span<const std::uint32_t> pixels);

}  // namespace plat::detail
