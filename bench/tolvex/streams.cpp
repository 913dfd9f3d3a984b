/*
 * Builds the benchmark input from generators with fixed seeds, so repeated runs of one build get
 * the same bytes. Each function appends whole words or sequences until kSize is reached, so a
 * stream may end slightly past 1 MiB but never in the middle of an escape sequence.
 */
#include "streams.h"

#include <random>

namespace tolvex::bench {
namespace {

constexpr std::size_t kSize = 1 << 20;

}  // namespace

std::string plainText() {
  std::mt19937 random(1991);
  std::string out;
  int column = 0;
  while (out.size() < kSize) {
    const int word = 1 + static_cast<int>(random() % 9);
    // Counts the trailing space too: at column 70 a 7-letter word fits exactly, while 8 letters
    // start a new line.
    if (column + word + 1 > 78) {
      out += "\r\n";
      column = 0;
    }
    for (int i = 0; i < word; ++i) out += static_cast<char>('a' + random() % 26);
    out += ' ';
    column += word + 1;
  }
  return out;
}

std::string sgrDenseArt() {
  std::mt19937 random(1992);
  static const unsigned char blocks[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, ' '};
  std::string out;
  int column = 0;
  while (out.size() < kSize) {
    out += "\x1b[";
    if (random() % 3 == 0) out += (random() % 2 ? "1;" : "0;");
    out += std::to_string(30 + random() % 8) + ";" + std::to_string(40 + random() % 8) + "m";
    const int run = 1 + static_cast<int>(random() % 6);
    // A run is cut at column 79, so lines break by CRLF and not by wrapping at 80.
    for (int i = 0; i < run && column < 79; ++i, ++column)
      out += static_cast<char>(blocks[random() % sizeof blocks]);
    if (column >= 79) {
      out += "\r\n";
      column = 0;
    }
  }
  return out;
}

std::string cursorHeavy() {
  std::mt19937 random(1993);
  std::string out;
  while (out.size() < kSize) {
    out +=
        "\x1b[" + std::to_string(1 + random() % 25) + ";" + std::to_string(1 + random() % 72) + "H";
    out += "\x1b[" + std::to_string(30 + random() % 8) + "m";
    for (int i = 0; i < 8; ++i) out += static_cast<char>('A' + random() % 26);
  }
  return out;
}

}  // namespace tolvex::bench
