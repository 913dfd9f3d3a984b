/*
 * Records a run as JSON lines, escaping the data bytes and flushing after each line so that
 * another process can read the file while it grows.
 */
#include "transcript.h"

namespace peer {

std::string JsonEscape(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (c < 32 || c >= 127) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

Transcript::Transcript(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

Transcript::~Transcript() {
  if (file_) std::fclose(file_);
}

void Transcript::write(std::int64_t t, std::string_view kind, std::string_view data) {
  if (!file_) return;
  std::fprintf(file_, "{\"t\":%lld,\"kind\":\"%.*s\",\"data\":\"%s\"}\n", static_cast<long long>(t),
               static_cast<int>(kind.size()), kind.data(), JsonEscape(data).c_str());
  std::fflush(file_);
}

}  // namespace peer
