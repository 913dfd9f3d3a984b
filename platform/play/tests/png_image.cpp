/*
 * Decodes a PNG file into a row-by-row list of RGB pixels that tests can compare. readPng walks
 * the chunks, takes the size and channel count from IHDR, joins the IDAT data and inflates it in
 * one call to zlib. It then undoes each row's filter with the help of the row above. An alpha
 * channel is read but dropped. A missing or unsupported file gives an empty optional.
 */
#include "png_image.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace plat::play::test {

namespace {

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// Picks whichever of left, above and upper left is closest to a + b - c, with ties going in that
// order. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::optional<PngImage> readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), bytes))
    return std::nullopt;
  PngImage image;
  int channels = 0;
  std::string compressed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = bigEndian(bytes + at);
    // The loop condition guarantees at least 12 bytes from here, so the subtraction cannot wrap
    // below zero.
    if (length > file.size() - at - 12) return std::nullopt;
    const std::string type = file.substr(at + 4, 4);
    const unsigned char* data = bytes + at + 8;
    if (type == "IHDR") {
      if (length < 13 || data[8] != 8 || data[12] != 0) return std::nullopt;  // 8-bit, plain
      image.width = static_cast<int>(bigEndian(data));
      image.height = static_cast<int>(bigEndian(data + 4));
      channels = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
      if (channels == 0 || image.width <= 0 || image.height <= 0 || image.width > 8192 ||
          image.height > 8192)
        return std::nullopt;
    } else if (type == "IDAT") {
      // The compressed stream may be split at any byte, so the pieces are joined before inflating.
      compressed.append(reinterpret_cast<const char*>(data), length);
    } else if (type == "IEND") {
      break;
    }
    // The 12 bytes are the length, the type and the checksum, 4 each.
    at += 12 + length;
  }
  if (channels == 0) return std::nullopt;
  const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  // Each row has one filter byte in front: 600 RGB pixels take 1801 bytes.
  std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(image.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      rawSize != raw.size())
    return std::nullopt;
  // The first row has none above it and is predicted from zeros.
  std::vector<unsigned char> previous(stride, 0), row(stride);
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // The left neighbour is the same channel one pixel back, or 0 for the first pixel.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      const int x = line[1 + i];
      const int predictor = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? paeth(a, b, c)
                                          : 0;
      // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
      row[i] = static_cast<unsigned char>(x + predictor);
    }
    for (int px = 0; px < image.width; ++px) {
      const unsigned char* p = row.data() + static_cast<std::size_t>(px) * channels;
      image.pixels.push_back(Pixel{p[0], p[1], p[2]});
    }
    previous = row;
  }
  return image;
}

}  // namespace plat::play::test
