#pragma once
// Reading a file in DOS text mode: CR LF is one line end, a lone LF ends a line,
// Ctrl-Z ends the file. Lines are bounded: a longer line comes in pieces.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/file.h"

namespace plat::dos {

struct TextLine {
  std::string text;      // without the line end
  bool complete = true;  // false when the line was cut at maxBytes (the rest follows)
};

class TextReader {
 public:
  static std::optional<TextReader> open(std::string_view path);
  static TextReader fromBytes(std::string bytes);  // for parsers and tests

  // Next line of at most maxBytes bytes (not counting the line end), or nullopt
  // at end of file.
  std::optional<TextLine> readLine(std::size_t maxBytes);

 private:
  explicit TextReader(std::string bytes) : data_(std::move(bytes)) {}
  std::string data_;
  std::size_t pos_ = 0;
};

// Opens for appending in text mode, creating the file when missing ("a+b").
bool appendToFile(std::string_view path, std::string_view bytes);

}  // namespace plat::dos
