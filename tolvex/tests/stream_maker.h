#pragma once
// Random geometries, random byte streams and grammar-built streams (text, line
// ends and the escape sequences ANSI art and hosts send) for the tests that
// compare the drawn window with a full repaint.
#include <algorithm>
#include <random>
#include <string>

#include "geometry.h"

namespace tolvex::testing {

// Streams that a random search and a grammar build, in random geometries.
class StreamMaker {
 public:
  explicit StreamMaker(unsigned seed) : random_(seed) {}

  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool chance(int percent) { return between(1, 100) <= percent; }

  Geometry geometry() {
    Geometry g;
    g.rows = chance(30) ? between(1, 4) : between(5, 30);
    g.cols = chance(20) ? between(1, 8) : between(9, 100);
    const int kind = between(0, 2);  // visible rows below, equal to and above the buffer's
    g.visibleRows = kind == 0   ? std::max(1, g.rows - between(1, 10))
                    : kind == 1 ? g.rows
                                : g.rows + between(1, 10);
    g.visibleCols = std::max(1, g.cols + between(-10, 10));
    g.historyLines = chance(30) ? between(2, 6) : between(7, 80);
    g.autoWrap = chance(50);
    g.ansiColors = chance(85);
    g.plain = chance(10);
    return g;
  }

  // Bytes of every kind that the display acts on, mixed with text.
  std::string randomBytes(int length) {
    static const std::string alphabet = "\x1b\x1b\x1b[[[;;0123456789ABCDHfJKmsuz\r\n\b\f ab~";
    std::string out;
    for (int i = 0; i < length; ++i)
      out += chance(3) ? static_cast<char>(between(0, 255))
                       : alphabet[static_cast<std::size_t>(between(0, int(alphabet.size()) - 1))];
    return out;
  }

  // Text, line ends and escape sequences of the kinds ANSI art and hosts send.
  std::string grammar(int tokens) {
    std::string out;
    for (int i = 0; i < tokens; ++i) {
      switch (between(0, 11)) {
        case 0:
        case 1:
          out += text(between(1, 120));
          break;
        case 2:
          out += "\r\n";
          break;
        case 3:
          out += chance(50) ? "\r" : "\n";
          break;
        case 4:
          out += "\b";
          break;
        case 5:
          if (chance(20)) out += "\f";
          break;
        case 6:
          out += csi("HHHfABCD", 2);
          break;
        case 7:
          out += csi("mmmm", chance(10) ? 20 : 4);
          break;
        case 8:
          out += csi("JKKsuu", 1);
          break;
        case 9:
          out += chance(50) ? "\x1b(B"
                            : "\x1b"
                              "7";
          break;
        case 10:
          out += csi("Hz@", 3);
          break;
        default:
          out += std::string(static_cast<std::size_t>(between(1, 3)), ' ');
          break;
      }
    }
    return out;
  }

  // Block sizes from one byte to the largest a call takes.
  std::size_t blockSize() {
    switch (between(0, 4)) {
      case 0:
        return 1;
      case 1:
        return static_cast<std::size_t>(between(2, 40));
      case 2:
        return static_cast<std::size_t>(between(150, 170));
      case 3:
        return static_cast<std::size_t>(between(171, 2000));
      default:
        return static_cast<std::size_t>(between(2001, 32767));
    }
  }

 private:
  std::string text(int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(between(0x20, 0x7E));
    return out;
  }
  std::string parameter() {
    switch (between(0, 5)) {
      case 0:
        return "";
      case 1:
      case 2:
        return std::to_string(between(0, 9));
      case 3:
        return std::to_string(between(10, 47));
      case 4:
        return std::to_string(between(48, 999));
      default:
        return std::to_string(between(1000, 99999));
    }
  }
  std::string csi(const std::string& finals, int maxParams) {
    std::string out = "\x1b[";
    const int count = between(0, maxParams);
    for (int i = 0; i < count; ++i) out += (i ? ";" : "") + parameter();
    return out + finals[static_cast<std::size_t>(between(0, int(finals.size()) - 1))];
  }

  std::mt19937 random_;
};

}  // namespace tolvex::testing
