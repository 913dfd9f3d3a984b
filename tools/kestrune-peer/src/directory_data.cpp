/*
 * Turns the CSV text of a directory into localities and entries, and supplies the case-blind
 * comparisons, sound keys and title casing that go with name searches. LoadDirectory reads a whole
 * file and hands it to ParseDirectory, which takes one line at a time, cuts it into trimmed
 * fields, checks the texts and only then builds a row. The first bad row ends the parse with a
 * numbered reason, so a caller gets a complete directory or none. No state is kept between calls.
 */
#include "directory_data.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include "platform/dos/ascii.h"

namespace peer {
namespace {

// A separator opens a new field, so "a,,b" gives three fields with an empty middle one, and an
// empty line gives one empty field. There is no quoting: a field can't contain its own separator.
std::vector<std::string> SplitCsvLine(std::string_view line, char separator = ',') {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (auto& f : fields) {
    while (!f.empty() && (f.back() == ' ' || f.back() == '\r')) f.pop_back();
    while (!f.empty() && f.front() == ' ') f.erase(f.begin());
  }
  return fields;
}

// Texts the engine matches anywhere in the service's output.
constexpr std::string_view kForbidden[] = {"LSDB login:",
                                           "Password:",
                                           "Return to continue.",
                                           "Type selection",
                                           "Enter ",
                                           "Search RESIDENTIAL",
                                           "Session ended",
                                           "NO CARRIER",
                                           "B202",
                                           "CONNECT",
                                           "B203",
                                           "B050",
                                           "B051",
                                           "Login incorrect",
                                           "BUSY",
                                           "ERROR",
                                           "NO ANSWER",
                                           "BLACKLISTED",
                                           "CONTINUED"};

// Returns the reason for a refusal, or an empty string when the text may be used; an empty text
// passes.
std::string CheckText(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126) return "only printable 7-bit characters are allowed";
    if (c == '.' || c == '[' || c == ']' || c == ':')
      return "'.', ':', '[' and ']' are not allowed";
  }
  if (text.find("  ") != std::string_view::npos) return "double blanks are not allowed";
  for (auto bad : kForbidden) {
    // Both sides are upper-cased and the match may start inside a word, so "Center Road" is
    // refused because it contains "ENTER ".
    if (UpperCase(text).find(UpperCase(bad)) != std::string::npos) {
      return "a service text may not appear in data: " + std::string(bad);
    }
  }
  return {};
}

}  // namespace

std::string UpperCase(std::string_view text) { return plat::dos::asciiUpperString(text); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return plat::dos::asciiEqualNoCase(a, b);
}

// Keeps the first letter and adds digits for later consonants, up to four characters: "Smith"
// gives S, 5 for m, 3 for t, then a padding zero, "S530". Other characters are skipped, and a name
// without letters gives an empty key.
std::string SoundKey(std::string_view name) {
  static constexpr char kCodes[] = "01230120022455012623010202";  // a..z
  std::string key;
  char last = 0;
  for (char raw : name) {
    if (!plat::dos::asciiIsAlpha(raw)) continue;
    const char c = plat::dos::asciiLower(raw);
    const char code = kCodes[c - 'a'];
    if (key.empty()) {
      key += plat::dos::asciiUpper(c);
      last = code;
      continue;
    }
    if (code != '0' && code != last) key += code;
    // h and w leave the last code standing, so equal codes on either side of them count once,
    // while a vowel clears it: in "Ashcraft" the c after "sh" adds nothing and the key is "A261".
    if (c != 'h' && c != 'w') last = code;
    if (key.size() == 4) break;
  }
  while (!key.empty() && key.size() < 4) key += '0';
  return key;
}

std::string TitleCase(std::string_view text) {
  std::string out;
  bool start = true;
  for (char c : text) {
    out += start ? plat::dos::asciiUpper(c) : plat::dos::asciiLower(c);
    // Anything but a letter starts a new word, so a letter after a hyphen or an apostrophe is
    // upper-cased too.
    start = !plat::dos::asciiIsAlpha(c);
  }
  return out;
}

std::optional<Directory> ParseDirectory(std::string_view csv, std::string& error) {
  Directory dir;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < csv.size()) {
    std::size_t end = csv.find('\n', pos);
    if (end == std::string_view::npos) end = csv.size();
    std::string_view line = csv.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the file.
    ++lineNumber;
    // Must come before the empty test, or a blank line ending in CR LF would be taken for a row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto f = SplitCsvLine(line);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    // Starts at 1 because the row type in f[0] is compared with fixed letters below.
    for (std::size_t i = 1; i < f.size(); ++i) {
      // The neighbour list of an L row uses ';' between names: each is checked.
      if (f[0] == "L" && i == 3) {
        for (const auto& n : SplitCsvLine(f[3], ';')) {
          if (auto why = CheckText(n); !why.empty()) return fail(why);
        }
        continue;
      }
      if (auto why = CheckText(f[i]); !why.empty()) return fail(why);
    }
    if (f[0] == "L") {
      if (f.size() < 3 || f[1].empty()) return fail("L rows need a locality and a county");
      if (f.size() > 4) return fail("L rows have at most 4 fields");
      Locality loc{UpperCase(f[1]), UpperCase(f[2]), {}};
      if (f.size() > 3 && !f[3].empty()) {
        for (auto& n : SplitCsvLine(f[3], ';')) {
          if (!n.empty()) loc.neighbours.push_back(UpperCase(n));
        }
      }
      dir.localities.push_back(std::move(loc));
    } else if (f[0] == "R") {
      if (f.size() != 8) return fail("R rows have 8 fields");
      Entry e;
      e.locality = UpperCase(f[1]);
      e.name = f[2];
      e.firstNames = f[3];
      e.number = f[4];
      e.street = f[5];
      e.postcode = UpperCase(f[6]);
      e.phone = f[7];
      // The empty test has to come first, since the next check reads name[0].
      if (e.name.empty() || e.phone.empty()) return fail("a name and a phone number are needed");
      if (std::isdigit(static_cast<unsigned char>(e.name[0])))
        return fail("names may not start with a digit");
      dir.entries.push_back(std::move(e));
    } else if (f[0] == "B") {
      if (f.size() != 9) return fail("B rows have 9 fields");
      Entry e;
      e.business = true;
      e.locality = UpperCase(f[1]);
      e.name = f[2];
      e.subHeading = f[3];
      e.label = f[4];
      e.number = f[5];
      e.street = f[6];
      e.postcode = UpperCase(f[7]);
      e.phone = f[8];
      if (e.name != UpperCase(e.name)) return fail("business names are upper case");
      if (e.name.empty() || e.label.empty() || e.phone.empty())
        return fail("a name, a label and a phone number are needed");
      // A sub-heading may be empty, but one equal to its own upper-case form could not be told
      // from a business name by its case.
      if (!e.subHeading.empty() && e.subHeading == UpperCase(e.subHeading)) {
        return fail("a sub-heading needs a lower-case letter");
      }
      if (e.label == UpperCase(e.label)) return fail("a label needs a lower-case letter");
      dir.entries.push_back(std::move(e));
    } else {
      return fail("rows start with L, R or B");
    }
  }
  // Every entry's locality is a locality, even without an L row.
  for (const auto& e : dir.entries) {
    bool known = false;
    // Localities added here are seen by the entries that follow, so two entries in the same
    // unlisted place add it once, with an empty county.
    for (const auto& l : dir.localities) known = known || l.name == e.locality;
    if (!known) dir.localities.push_back({e.locality, "", {}});
  }
  return dir;
}

std::optional<Directory> LoadDirectory(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDirectory(text.str(), error);
}

}  // namespace peer
