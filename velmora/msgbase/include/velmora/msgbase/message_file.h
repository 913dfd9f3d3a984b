#pragma once
// Stored message files: "<area directory><number>.MSG", the 190-byte header,
// the text, and (as this program writes them) one NUL.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "velmora/msgbase/message_header.h"

namespace velmora::msgbase {

// The area directory (which ends in a separator) followed by the decimal
// number without leading zeros and ".MSG".
std::string MessageFilePath(std::string_view areaDirectory, std::uint32_t number);

// The message number a file name stands for: only names whose number round
// trips ("12.MSG", any case; not "012.MSG", "0.MSG" or "70000.MSG").
std::optional<std::uint16_t> MessageNumberFromFileName(std::string_view fileName);

struct StoredMessage {
  MessageHeader header;
  std::string text;             // everything after the header, as stored
  bool headerComplete = false;  // the file held all 190 header bytes
};

// Splits file bytes into header and text. A file shorter than 190 bytes gives
// a header padded with zeros and an empty text.
StoredMessage ParseMessageBytes(std::span<const std::uint8_t> bytes);
// The stored text up to its first NUL.
std::string_view TextBeforeNul(std::string_view text);

// Header, text, one NUL.
std::string SerializeMessage(const MessageHeader& header, std::string_view text);

// Reads a whole message file (at most `maxBytes`); nullopt if it cannot be read.
std::optional<StoredMessage> ReadMessageFile(std::string_view path,
                                             std::size_t maxBytes = 1u << 20);
// Reads only the header (for lists and sysop checks).
std::optional<MessageHeader> ReadMessageHeader(std::string_view path);

// Writes header, text and NUL to a new message file that appears under its
// name only when complete, and never replaces a file that exists (FileExists:
// take the next number). False on any failure; nothing is left behind.
bool WriteNewMessageFile(std::string_view path, const MessageHeader& header, std::string_view text);

// Header offsets of the fields that are rewritten in place.
inline constexpr long kReplyToOffset = 184;
inline constexpr long kNextReplyOffset = 188;
// Rewrites one 16-bit header field in place; the other bytes stay as they are.
bool PatchHeaderWord(std::string_view path, long offset, std::uint16_t value);

}  // namespace velmora::msgbase
