#pragma once
// Reads the PNG files the screenshots are (8-bit RGB or RGBA, not interlaced) into pixels,
// so tests can look at what was drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::play::test {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Pixel, Pixel) = default;
};

struct PngImage {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // row by row
  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<PngImage> readPng(const std::string& path);

}  // namespace plat::play::test
