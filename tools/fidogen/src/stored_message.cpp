/*
 * Encodes a message as the bytes of a .MSG file: a 190-byte header, the text and a closing NUL.
 * The header starts zero-filled, and text fields and little-endian words are then put at fixed
 * offsets. ControlLine and Line build the pieces from which callers compose the text beforehand.
 */
#include "tools/fidogen/stored_message.h"

#include <cstdio>
#include "platform/dos/little_endian.h"

namespace fidogen {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Cuts the text to width - 1 bytes, leaving the last zero of the field as its end.
void PutField(std::string& out, std::size_t at, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(text.size(), width - 1);
  out.replace(at, n, text.substr(0, n));
}

}  // namespace

// Normal values give 19 characters, which with a NUL fill the header's 20-byte field. A month
// outside 1 to 12 prints as Jan instead of indexing past the table.
std::string FormatFtsDate(const DateTime& w) {
  char buffer[32];
  const int month = (w.month >= 1 && w.month <= 12) ? w.month - 1 : 0;
  std::snprintf(buffer, sizeof buffer, "%02d %s %02d  %02d:%02d:%02d", w.day % 100, kMonths[month],
                w.year % 100, w.hour % 100, w.minute % 100, w.second % 100);
  return buffer;
}

std::uint16_t DosDate(const DateTime& w) {
  // Day in bits 0-4, month in 5-8, years since 1980 above: 1 June 1991 is 1 | 6 << 5 | 11 << 9 =
  // 0x16C1.
  return static_cast<std::uint16_t>(w.day | (w.month << 5) | ((w.year - 1980) << 9));
}

std::uint16_t DosTime(const DateTime& w) {
  // Seconds are halved to fit five bits, so 2 and 3 both store 1.
  return static_cast<std::uint16_t>((w.second / 2) | (w.minute << 5) | (w.hour << 11));
}

std::string EncodeHeader(const StoredMessage& m) {
  std::string h(190, '\0');
  PutField(h, 0, 36, m.fromName);
  PutField(h, 36, 36, m.toName);
  PutField(h, 72, 72, m.subject);
  PutField(h, 144, 20, FormatFtsDate(m.written));
  plat::dos::storeLe16(h, 164, m.timesRead);
  plat::dos::storeLe16(h, 166, m.destNode);
  plat::dos::storeLe16(h, 168, m.origNode);
  plat::dos::storeLe16(h, 170, m.cost);
  plat::dos::storeLe16(h, 172, m.origNet);
  plat::dos::storeLe16(h, 174, m.destNet);
  plat::dos::storeLe16(h, 176, DosDate(m.written));
  plat::dos::storeLe16(h, 178, DosTime(m.written));
  plat::dos::storeLe16(h, 184, m.replyTo);
  plat::dos::storeLe16(h, 186, m.attribute);
  plat::dos::storeLe16(h, 188, m.nextReply);
  return h;
}

std::string EncodeMessage(const StoredMessage& m) {
  std::string bytes = EncodeHeader(m);
  bytes += m.text;
  bytes.push_back('\0');
  return bytes;
}

std::string ControlLine(std::string_view text) {
  std::string line = "\x01";
  line += text;
  line += '\r';
  return line;
}

std::string Line(std::string_view text) {
  std::string line(text);
  line += '\r';
  return line;
}

}  // namespace fidogen
