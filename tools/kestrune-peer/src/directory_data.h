#pragma once
// The fictional directory the peer answers from, read from a small CSV file.
//
//   # comment lines and blank lines are ignored
//   L,<locality>,<county>,<neighbour;neighbour;...>
//   R,<locality>,<surname>,<first names or initials>,<number>,<street>,<postcode>,<phone>
//   B,<locality>,<BUSINESS NAME>,<Sub heading>,<label>,<number>,<street>,<postcode>,<phone>
//
// Every text must keep to the service's display rules (7-bit, no "." and no
// prompt texts; business names upper case); the loader refuses rows that do not.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

struct Locality {
  std::string name;    // "ANYTOWN"
  std::string county;  // "WESTSHIRE"
  std::vector<std::string> neighbours;
  std::string display() const { return county.empty() ? name : name + ", " + county; }
};

struct Entry {
  bool business = false;
  std::string locality;
  std::string name;        // surname, or the business name
  std::string firstNames;  // residential
  std::string subHeading;  // business, may be empty
  std::string label;       // business: the entry's own text ("Head Office")
  std::string number;
  std::string street;
  std::string postcode;
  std::string phone;
};

struct Directory {
  std::vector<Locality> localities;
  std::vector<Entry> entries;
};

// Parses the CSV text; on a bad row returns nullopt and sets error to
// "line N: reason".
std::optional<Directory> ParseDirectory(std::string_view csv, std::string& error);
std::optional<Directory> LoadDirectory(const std::string& path, std::string& error);

// Case-insensitive helpers shared by the service's searches.
std::string UpperCase(std::string_view text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);
// A four-character sound key (soundex style) for phonetic name searches.
std::string SoundKey(std::string_view name);
// A place name in title case for entry lines ("ANYTOWN" -> "Anytown").
std::string TitleCase(std::string_view text);

}  // namespace peer
