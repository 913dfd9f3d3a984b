#pragma once
// The database files a list of merged records should leave, built from the file
// layout: an index file of 165 bytes (flag, total, then count, capacity and
// deleted count per letter) and one data file per letter (a table of 16 entries
// of u32 offset and u16 length, sorted by the first 80 bytes case-folded, the end
// marker after the last, then the texts in the order they were stored).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/file.h"

namespace kestrune::session::testing {

class ExpectedDatabase {
 public:
  // A record's text as stored, in the order the merge meets it.
  void add(std::string text) {
    const int letter = letterOf(text);
    letters_[static_cast<std::size_t>(letter)].push_back(std::move(text));
  }

  void expectFiles(const std::string& base) const {
    std::string index(165, '\0');
    int total = 0;
    for (int k = 0; k < 27; ++k) {
      const auto& texts = letters_[static_cast<std::size_t>(k)];
      total += static_cast<int>(texts.size());
      put16(index, 3 + 6 * k, static_cast<std::uint16_t>(texts.size()));
      put16(index, 5 + 6 * k, 16);
      char name[16];
      std::snprintf(name, sizeof name, "%02d.dat", k + 1);
      EXPECT_EQ(plat::dos::readFile(base + name).value_or("<missing>"), dataFile(texts))
          << base + name;
    }
    put16(index, 1, static_cast<std::uint16_t>(total));
    EXPECT_EQ(plat::dos::readFile(base + "00.dcf").value_or("<missing>"), index);
  }

 private:
  static int letterOf(const std::string& text) {
    const char c = text.empty() ? '#' : text[0];
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return 26;
  }
  static void put16(std::string& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
  }
  static void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  }
  static std::string key(const std::string& text) {
    std::string k = text.substr(0, 80);
    for (auto& c : k) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return k;
  }
  static std::string dataFile(const std::vector<std::string>& texts) {
    struct Stored {
      std::string key;
      std::uint32_t offset;
      std::uint16_t length;
    };
    std::vector<Stored> stored;
    std::uint32_t offset = 96;
    std::string body;
    for (const auto& text : texts) {
      stored.push_back({key(text), offset, static_cast<std::uint16_t>(text.size())});
      offset += static_cast<std::uint32_t>(text.size());
      body += text;
    }
    std::stable_sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
      return std::lexicographical_compare(
          a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    });
    std::string table(96, '\0');
    for (std::size_t i = 0; i < stored.size(); ++i) {
      put32(table, 6 * i, stored[i].offset);
      put16(table, 6 * i + 4, stored[i].length);
    }
    put32(table, 6 * stored.size(), offset);
    return table + body;
  }

  std::array<std::vector<std::string>, 27> letters_{};
};

// The seven entries the batch of three (SPRING BROWN with the second locality,
// ANYTOWN SMITH a, b and both of page 2, ACME both) stores from directory.csv.
inline ExpectedDatabase batchOfThreeDatabase() {
  ExpectedDatabase expected;
  expected.add("BROWN Alan\r\n4 Mill Lane\r\nSpringfield\r\nSP1 4AA\r\n01555 100104\r\n\r\n");
  expected.add("SMITH A\r\n1 High Street\r\nAnytown\r\nAB1 1AA\r\n01234 600001\r\n\r\n");
  expected.add("SMITH B\r\n2 High Street\r\nAnytown\r\nAB1 1AB\r\n01234 600002\r\n\r\n");
  expected.add("SMITH U\r\n21 High Street\r\nAnytown\r\nAB1 1AU\r\n01234 600021\r\n\r\n");
  expected.add("SMITH V\r\n22 High Street\r\nAnytown\r\nAB1 1AV\r\n01234 600022\r\n\r\n");
  expected.add(
      "ACME PLUMBING LTD\r\nHead Office\r\n1 Mill Lane\r\nAnytown\r\nAB1 2AA\r\n"
      "01234 500100\r\n\r\n");
  expected.add(
      "ACME PLUMBING LTD Emergency Service\r\nNight Line\r\n2 Mill Lane\r\nAnytown\r\n"
      "AB1 2AB\r\n01234 500199\r\n\r\n");
  return expected;
}

}  // namespace kestrune::session::testing
