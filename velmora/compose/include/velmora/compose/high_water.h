#pragma once
// The high-water mark message: file 1 of an echo area, where the echo
// processor keeps how far it has exported (replyTo: high water, nextReply:
// low water).
//
//   fromName "Nobody in particular", toName "QMail v1.00",
//   subject "RE: Whatsa high water mark?", dateText and both stamps now,
//   replyTo the high-water mark, attribute 0x0900, every other field 0,
//   text "\r\n\r\nThis message is used by QMail to store the high water mark\r\n\r\n"
//   with no closing NUL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/clock.h"
#include "velmora/msgbase/area_table.h"
#include "velmora/msgbase/message_header.h"

namespace velmora::compose {

inline constexpr std::string_view kHighWaterText =
    "\r\n\r\nThis message is used by QMail to store the high water mark\r\n\r\n";
inline constexpr std::uint16_t kHighWaterAttribute = 0x0900;

msgbase::MessageHeader HighWaterHeader(const plat::dos::LocalTime& now, std::uint16_t highWater);

// Creates 1.MSG in an echo area that has none, with the highest number present
// in the area as its high-water mark (the mail already there is not exported
// again; what is written next is). Only echo areas get one: elsewhere the
// message would be a file request to 0/0. True when it created the file.
bool EnsureHighWaterMessage(const msgbase::MessageArea& area);

struct WaterMarks {
  std::uint16_t low = 0;   // nextReply of 1.MSG
  std::uint16_t high = 0;  // replyTo of 1.MSG
};
// Nothing when 1.MSG cannot be read or is shorter than a header.
std::optional<WaterMarks> ReadWaterMarks(const msgbase::MessageArea& area);
// Rewrites only the two words at offsets 184 and 188 of 1.MSG.
bool WriteWaterMarks(const msgbase::MessageArea& area, const WaterMarks& marks);

// "SetHighWater" ("Set Water Marks"): 900/901 show the low and high marks,
// 902/903 the area's lowest and highest, 904/905 the new low and high (the
// focus on 905).
class SetHighWaterForm {
 public:
  static constexpr std::string_view kResource = "SetHighWater";
  static constexpr std::string_view kCaption = "Set Water Marks";
  static constexpr std::uint16_t kLow = 900, kHigh = 901, kLowest = 902, kHighest = 903,
                                 kNewLow = 904, kNewHigh = 905;
  static constexpr std::string_view kNotANumber = "Please enter a number from 0 to 65535!";

  // Nothing when 1.MSG cannot be read (the dialog does not open).
  static std::optional<SetHighWaterForm> Open(const msgbase::MessageArea& area);

  std::string text(std::uint16_t id) const;
  void setText(std::uint16_t id, std::string_view text);

  struct Refusal {
    std::uint16_t control;
    std::string text;
  };
  // The new marks, or the box to focus and the text to show.
  std::optional<Refusal> Check(WaterMarks& marks) const;

 private:
  SetHighWaterForm() = default;
  WaterMarks shown_;
  std::uint16_t lowest_ = 0, highest_ = 0;
  std::string newLow_, newHigh_;
};

}  // namespace velmora::compose
