#pragma once
// A scratch directory for one test, removed afterwards, with helpers to lay
// out message files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/testing/temp_directory.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::msgbase::testing {

using TempDir = plat::testing::TempDirectory;

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline MessageHeader Header(std::string_view from, std::string_view to, std::string_view subject) {
  MessageHeader h;
  SetFieldText(h.fromName, from);
  SetFieldText(h.toName, to);
  SetFieldText(h.subject, subject);
  return h;
}

// Writes "<dir><n>.MSG" with a header and text (and the closing NUL).
inline void WriteMessage(const std::string& dir, unsigned number, std::string_view from = "Joe",
                         std::string_view to = "All", std::string_view subject = "Hello",
                         std::string_view text = "Text\r") {
  WriteBytes(MessageFilePath(dir, number), SerializeMessage(Header(from, to, subject), text));
}

}  // namespace velmora::msgbase::testing
