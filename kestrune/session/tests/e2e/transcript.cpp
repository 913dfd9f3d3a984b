/*
 * Reads a transcript line by line, joining the data of "rx" lines into one string and listing that
 * of "event" lines in file order; other kinds are passed over. Keys are found by plain text
 * search, so the colon and opening quote must follow the key without spaces. A file that cannot be
 * opened gives an empty transcript.
 */
#include "transcript.h"

#include <fstream>
#include <string_view>

namespace kestrune::session::testing {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The string value of a key, with the escapes the peer writes undone.
std::string stringValue(std::string_view line, std::string_view key) {
  const std::string marker = "\"" + std::string(key) + "\":\"";
  const auto start = line.find(marker);
  if (start == std::string_view::npos) return {};
  std::string out;
  for (std::size_t i = start + marker.size(); i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') break;
    if (c != '\\' || i + 1 >= line.size()) {
      out.push_back(c);
      continue;
    }
    const char e = line[++i];
    switch (e) {
      case 'r':
        out.push_back('\r');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u':
        if (i + 4 < line.size()) {
          out.push_back(static_cast<char>(hexValue(line[i + 3]) * 16 + hexValue(line[i + 4])));
          i += 4;
        }
        break;
      default:
        out.push_back(e);
        break;
    }
  }
  return out;
}

}  // namespace

Transcript ReadTranscript(const std::string& path) {
  Transcript transcript;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::string kind = stringValue(line, "kind");
    if (kind == "rx") {
      transcript.received += stringValue(line, "data");
    } else if (kind == "event") {
      transcript.events.push_back(stringValue(line, "data"));
    }
  }
  return transcript;
}

}  // namespace kestrune::session::testing
