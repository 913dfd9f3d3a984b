/*
 * Maps message numbers to file names and back, and reads, creates and patches message files. A
 * file is a header of kHeaderSize bytes followed by the text and a closing NUL. Reading goes
 * through ParseMessageBytes, or through ReadMessageHeader when the text isn't needed. Creation
 * goes through SerializeMessage, and PatchHeaderWord changes one word in place without rewriting
 * the rest.
 */
#include "velmora/msgbase/message_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/dos/ascii.h"
#include "platform/dos/file.h"
#include "platform/dos/little_endian.h"
#include "read_start.h"

namespace velmora::msgbase {

namespace fs = plat::dos;

// The directory must already end with its separator. The number is wider than 16 bits, so a caller
// can still name the file just past 65535 in a warning.
std::string MessageFilePath(std::string_view areaDirectory, std::uint32_t number) {
  std::string path(areaDirectory);
  path += std::to_string(number);
  path += ".MSG";
  return path;
}

std::optional<std::uint16_t> MessageNumberFromFileName(std::string_view name) {
  std::size_t dot = name.find('.');
  // At most five digits come before the first dot, so the value can't pass 99999 and the sum below
  // can't overflow.
  if (dot == std::string_view::npos || dot == 0 || dot > 5) return std::nullopt;
  std::string_view ext = name.substr(dot + 1);
  if (!plat::dos::asciiEqualNoCase(ext, "MSG")) return std::nullopt;
  std::string_view digits = name.substr(0, dot);
  // Refusing leading zeros keeps one name per number: "007.MSG" would otherwise count as 7, whose
  // path is "7.MSG".
  if (digits[0] == '0') return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value == 0 || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

StoredMessage ParseMessageBytes(std::span<const std::uint8_t> bytes) {
  StoredMessage m;
  m.header = ParseHeader(bytes);
  // A file shorter than the header still gives a header, with the absent bytes as zero, but its
  // text stays empty.
  m.headerComplete = bytes.size() >= kHeaderSize;
  if (m.headerComplete)
    m.text.assign(reinterpret_cast<const char*>(bytes.data()) + kHeaderSize,
                  bytes.size() - kHeaderSize);
  return m;
}

std::string_view TextBeforeNul(std::string_view text) {
  std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// The NUL added here is where TextBeforeNul stops, so a NUL inside the text would hide what
// follows it from readers using that function.
std::string SerializeMessage(const MessageHeader& header, std::string_view text) {
  auto raw = SerializeHeader(header);
  std::string out(reinterpret_cast<const char*>(raw.data()), raw.size());
  out += text;
  out += '\0';
  return out;
}

std::optional<StoredMessage> ReadMessageFile(std::string_view path, std::size_t maxBytes) {
  auto bytes = fs::readFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return ParseMessageBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

std::optional<MessageHeader> ReadMessageHeader(std::string_view path) {
  auto file = fs::File::open(path, fs::Access::Read);
  if (!file) return std::nullopt;
  std::array<std::uint8_t, kHeaderSize> raw{};
  const auto got = detail::ReadUpTo(*file, raw);
  if (!got) return std::nullopt;
  // Only the bytes actually read are passed on; a short file gives a zero-padded header, not
  // nullopt.
  return ParseHeader(std::span(raw).first(*got));
}

bool WriteNewMessageFile(std::string_view path, const MessageHeader& header,
                         std::string_view text) {
  // Written to a temporary file and then given the number, only if it is still
  // free: a crash never leaves a partial message, and a file that appeared
  // meanwhile is never replaced (FileExists: the caller takes the next number).
  return fs::writeNewFileAtomic(path, SerializeMessage(header, text));
}

bool PatchHeaderWord(std::string_view path, long offset, std::uint16_t value) {
  auto file = fs::File::open(path, fs::Access::ReadWrite);
  if (!file) return false;
  // The word must lie wholly inside the file, so a patch never lengthens it: offset 186 needs at
  // least 188 bytes.
  if (file->size() < offset + 2) return false;
  if (file->seek(offset, fs::Origin::Begin) != offset) return false;
  std::array<std::uint8_t, 2> bytes{};
  plat::dos::storeLe16(bytes, 0, value);
  bool ok = file->write(bytes) == 2;
  // close() comes first in the condition so that it runs even after a failed write, and its own
  // failure counts too.
  return file->close() && ok;
}

}  // namespace velmora::msgbase
