#pragma once
// Stored message files as other FidoNet software writes them: a 190-byte
// header (little-endian words), the text, one NUL.
//
//   0 fromName[36]  36 toName[36]  72 subject[72]  144 dateText[20]
//   164 timesRead  166 destNode  168 origNode  170 cost  172 origNet  174 destNet
//   176 written date, time (DOS packed)  180 arrived date, time
//   184 replyTo  186 attribute  188 nextReply
#include <cstdint>
#include <string>
#include <string_view>

namespace fidogen {

struct DateTime {
  int year = 1991, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct StoredMessage {
  std::string fromName, toName, subject;
  DateTime written;
  std::uint16_t origNet = 0, origNode = 0, destNet = 0, destNode = 0;
  std::uint16_t attribute = 0;
  std::uint16_t replyTo = 0, nextReply = 0, timesRead = 0, cost = 0;
  std::string text;  // stored bytes: CR line ends, control lines start with 0x01
};

// "DD Mon YY  HH:MM:SS", the form of FTS-0001.
std::string FormatFtsDate(const DateTime& when);
std::uint16_t DosDate(const DateTime& when);
std::uint16_t DosTime(const DateTime& when);

// The 190 header bytes (names cut to 35 characters, NUL-padded).
std::string EncodeHeader(const StoredMessage& message);
// Header, text and the closing NUL.
std::string EncodeMessage(const StoredMessage& message);

// Text helpers: a control line ("\x01" + text + "\r") and a plain line.
std::string ControlLine(std::string_view text);
std::string Line(std::string_view text);

}  // namespace fidogen
