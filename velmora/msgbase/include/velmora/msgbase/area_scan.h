#pragma once
// Scanning area directories into message lists, the LASTREAD file of each
// area, the high-water mark message of echo areas, entering and renumbering.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/reader_view.h"
#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

// The numbers of the *.MSG files of a directory, ascending; names that are not
// a clean message number are left out, and so is 1 when `skipHighWater`.
// With a limit, only the `limit` highest numbers are kept.
std::vector<std::uint16_t> ListMessageNumbers(std::string_view directory, bool skipHighWater,
                                              std::optional<std::size_t> limit = std::nullopt);

// The same, or nothing when the directory cannot be read at all (missing, not
// a directory, no permission); the DOS last error then tells why.
std::optional<std::vector<std::uint16_t>> ReadMessageNumbers(
    std::string_view directory, bool skipHighWater,
    std::optional<std::size_t> limit = std::nullopt);

// Builds the new list from sorted numbers: flags of numbers in the old list
// carry over; numbers at or below lastRead get ReadFlag.
std::vector<MessageEntry> MergeScannedNumbers(std::span<const std::uint16_t> numbers,
                                              std::span<const MessageEntry> oldList,
                                              std::uint16_t lastRead);

// Rebuilds messages, count, highest and lowest from the directory.
void ScanArea(MessageArea& area);
// Scans every area and reads its LASTREAD file.
void RescanAllAreas(AreaTable& table);

// LASTREAD: the first 16-bit little-endian word of "<dir>LASTREAD".
enum class LastReadStatus { Read, Missing, Unreadable };
struct LastReadValue {
  LastReadStatus status = LastReadStatus::Missing;
  std::uint16_t value = 0;  // a file shorter than 2 bytes reads as 0
};
LastReadValue ReadLastReadFile(std::string_view directory);
// Applies a LASTREAD reading to the area as a rescan does.
void ApplyLastRead(MessageArea& area, const LastReadValue& reading);
// Writes the number into the first word of LASTREAD, keeping any further bytes;
// an existing file that cannot be read is left alone. Sets lastRead.
bool WriteLastRead(MessageArea& area, std::uint16_t number);

// The replyTo field of message 1 of an area; 0 when it cannot be read.
std::uint16_t ReadHighWaterMark(const MessageArea& area);
// Rewrites only that field of message 1.
bool WriteHighWaterMark(const MessageArea& area, std::uint16_t number);
// After the highest message of an echo area went away: lowers the mark to the
// new highest, never raises it.
void LowerHighWaterMark(const MessageArea& area, std::uint16_t newHighest);

// Enters an area through Change Area: shows its last-read message, or asks
// "No Messages in %s.\n    Enter Area?" and on Yes shows message 0.
bool EnterArea(std::size_t areaIndex, AreaTable& table, UserInterface& ui, ReaderView& view);

// Renames the area's message files to consecutive numbers from 1 (2 in an
// echo area), keeping their order, and rescans. The current message follows
// its file. Reply links and LASTREAD are not adjusted.
void RenumberArea(MessageArea& area, ReaderPosition* position);

}  // namespace velmora::msgbase
