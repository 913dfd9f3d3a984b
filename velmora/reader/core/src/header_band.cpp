/*
 * Builds the five-line band above a message as a flat list of text pieces, each with a line, a
 * role and perhaps a fixed x. BuildHeaderBand places a left column of names and subject and a
 * right column of dates, tags and reply links, and leaves out what does not apply. A piece without
 * x has no position of its own, so the order of pieces within a line matters. Two small helpers
 * decide the read state and format the arrival time.
 */
#include "velmora/reader/header_band.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "velmora/msgbase/area_table.h"

namespace velmora::reader {
namespace {

// Adds pieces for one line to a vector shared with the other lines and owned by the caller. Calls
// for different lines may alternate, so the vector is ordered within a line but not by line.
class Pieces {
 public:
  explicit Pieces(int line, std::vector<HeaderPiece>& out) : line_(line), out_(out) {}
  Pieces& label(std::string text, std::optional<int> x = std::nullopt) {
    out_.push_back({line_, x, std::move(text), PieceRole::Label});
    return *this;
  }
  Pieces& value(std::string text, std::optional<int> x = std::nullopt) {
    out_.push_back({line_, x, std::move(text), PieceRole::Value});
    return *this;
  }

 private:
  int line_;
  std::vector<HeaderPiece>& out_;
};

std::string field(std::span<const char> bytes) { return std::string(msgbase::FieldText(bytes)); }

void nodelistText(Pieces& line, const std::optional<std::string>& text) {
  if (!text) return;
  line.label(" of ").value(*text);
}

// Bit 0 becomes A and bit 13 becomes N, with bit 9 (J) left out; 0x0005 gives "A C " with a
// trailing space.
std::string tagText(std::uint16_t flags) {
  std::string text;
  for (unsigned bit = 0; bit <= 13; ++bit) {
    if (bit == 9 || (flags & (1u << bit)) == 0) continue;
    text += static_cast<char>('A' + bit);
    text += ' ';
  }
  return text;
}

}  // namespace

std::vector<HeaderPiece> BuildHeaderBand(const HeaderBandInput& in, BandMetrics m) {
  std::vector<HeaderPiece> out;
  const int a = m.averageWidth;
  const int leftLabel = 5, leftValue = 5 + 7 * a;
  const msgbase::MessageHeader& h = in.header;
  // The right column moves left when a date is wider than its 18 average characters. With an
  // average of 8 and a date 160 wide, shift is 160 - 144 = 16; in a width of 640 the labels then
  // start at 640 - 224 - 5 - 16 = 395 and the values at 475. Without a measure function the shift
  // stays 0.
  int shift = 0;
  if (m.measure) {
    shift = std::max(shift, m.measure(msgbase::FieldText(h.dateText)) - 18 * a);
    if (in.arrived) shift = std::max(shift, m.measure(*in.arrived) - 18 * a);
  }
  const int rightLabel = m.width - 28 * a - 5 - shift, rightValue = m.width - 18 * a - 5 - shift;

  Pieces line0(0, out);
  line0.label("Message # ", leftLabel)
      .value(std::to_string(in.number) + " ")
      .label("of")
      .value(" " + std::to_string(in.highest));
  Pieces line1(1, out);
  line1.label("From:", leftLabel).value(field(h.fromName), leftValue);
  nodelistText(line1, in.originNode);
  Pieces line2(2, out);
  line2.label("To:", leftLabel).value(field(h.toName), leftValue);
  nodelistText(line2, in.destinationNode);
  Pieces line3(3, out);
  line3.label("Subj:", leftLabel).value(field(h.subject), leftValue);
  Pieces line4(4, out);
  if (h.attribute != 0)
    line4.label("Flags:", leftLabel).value(msgbase::AttributeText(h.attribute), leftValue);

  line0.label("Written:", rightLabel).value(field(h.dateText), rightValue);
  // The header holds net and node unsigned and the configuration is cast to match, so a configured
  // -1 compares equal to a stored 65535.
  const bool writtenElsewhere = h.origNet != static_cast<std::uint16_t>(in.system.net) ||
                                h.origNode != static_cast<std::uint16_t>(in.system.node);
  if (in.arrived && in.areaHasMessages && writtenElsewhere && !in.editMode)
    line1.label("Arrived:  ", rightLabel).value(*in.arrived, rightValue);
  if (!in.editMode && in.entryFlags) {
    // The mask keeps bits 0 to 13, the range that tagText walks. A message whose only flag is
    // ReadFlag gets no tag line.
    const std::uint16_t tags = *in.entryFlags & 0x3FFF;
    if (tags != 0 && tags != msgbase::flag::ReadFlag)
      line2.label("Tagged: ", rightLabel).value(tagText(tags), rightValue);
  }
  if (h.nextReply != 0)
    line3.label("See reply: ", rightLabel).value(std::to_string(h.nextReply) + "    ");
  if (h.replyTo != 0) {
    // "Reply to" starts the right column only when "See reply" is absent; otherwise it has no x
    // and comes after that text.
    const std::optional<int> x = h.nextReply != 0 ? std::nullopt : std::optional<int>(rightLabel);
    line3.label("Reply to: ", x).value(std::to_string(h.replyTo));
  }
  if (!in.editMode && in.entryFlags) {
    // When both sysop flags are set, only the FROM text is shown.
    if (*in.entryFlags & msgbase::flag::FromSysop)
      line4.value("Msg FROM Sysop", rightLabel);
    else if (*in.entryFlags & msgbase::flag::ToSysop)
      line4.value("Msg TO Sysop", rightLabel);
  }
  return out;
}

bool ShowsAsRead(std::uint16_t number, std::uint16_t lastRead, bool openedAsRead) {
  return number <= lastRead || openedAsRead;
}

std::string ArrivedText(const plat::dos::LocalTime& t) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The clamp keeps the table index valid: a month of 0 from a damaged date reads as Jan and 15
  // reads as Dec.
  const int month = std::clamp(t.month, 1, 12);
  // Gives two digits: 1995 becomes 95 and 2004 becomes 04. The extra modulo in the call below also
  // folds a negative value, so 1899 gives -1 and then 99.
  const int year = t.year < 2000 ? t.year - 1900 : t.year % 100;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d %s %02d %02d:%02d:%02d", t.day % 100,
                kMonths[static_cast<std::size_t>(month - 1)], ((year % 100) + 100) % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return buffer;
}

}  // namespace velmora::reader
