#pragma once
// The five lines of the header band as pieces of text to draw: where each
// starts (or that it follows the previous piece), and whether it is drawn as a
// label or in the value colour of the message's read state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/clock.h"
#include "velmora/msgbase/address.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::reader {

enum class PieceRole { Label, Value };

struct HeaderPiece {
  int line = 0;
  std::optional<int> x;  // nothing: directly after the previous piece
  std::string text;      // CP437 bytes
  PieceRole role = PieceRole::Label;
  bool operator==(const HeaderPiece&) const = default;
};

struct HeaderBandInput {
  std::uint16_t number = 0;
  std::uint16_t highest = 0;
  msgbase::MessageHeader header;
  std::optional<std::uint16_t> entryFlags;  // the message's list entry, when it has one
  bool editMode = false;
  bool areaHasMessages = false;
  msgbase::FidoAddress system;
  // Nodelist texts for the origin and the destination (netmail with names on).
  std::optional<std::string> originNode, destinationNode;
  // The message file's modification time as "dd Mon yy hh:mm:ss".
  std::optional<std::string> arrived;
};

struct BandMetrics {
  int width = 0;         // of the band
  int averageWidth = 8;  // of the header font
  // The drawn width of a text; when given, the right column moves left as far
  // as its widest value needs, so that nothing is cut at the band's edge.
  std::function<int(std::string_view)> measure;
};

std::vector<HeaderPiece> BuildHeaderBand(const HeaderBandInput& input, BandMetrics metrics);

// The Arrived value: "dd Mon yy hh:mm:ss" with one blank before the time (the
// stored date text has two). Years from 2000 show their last two digits.
std::string ArrivedText(const plat::dos::LocalTime& fileTime);

// Values are drawn in the read colour when the message is at or below the
// area's last-read number or counted as read when it was opened.
bool ShowsAsRead(std::uint16_t number, std::uint16_t lastRead, bool openedAsRead);

}  // namespace velmora::reader
