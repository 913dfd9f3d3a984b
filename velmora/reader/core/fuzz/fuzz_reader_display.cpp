// A stored message of any bytes through what the reader does with it: the
// display text, the header band, and saving an edited text back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_file.h"
#include "velmora/reader/edited_text.h"
#include "velmora/reader/header_band.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const auto message = msgbase::ParseMessageBytes(std::span<const std::uint8_t>(data, size));
  const msgbase::FidoAddress system{2, 250, 10, 0};
  const msgbase::DisplayDefaults defaults{static_cast<std::uint16_t>(size & 0x7F),
                                          static_cast<std::uint16_t>(size & 0xFF)};
  for (auto kind :
       {msgbase::AreaKind::Netmail, msgbase::AreaKind::Echo, msgbase::AreaKind::Local}) {
    msgbase::MessageAddressing addressing;
    const std::string shown =
        msgbase::ConvertMessageText(message.text, kind, defaults, system, addressing);
    const std::string stored = reader::MergeEditedText(message.text, shown, kind, defaults, system);
    // Saving the text as shown keeps every hidden line and adds no byte of its own
    // beyond line ends.
    if (stored.size() > message.text.size() + shown.size() + 2) __builtin_trap();
  }
  reader::HeaderBandInput input;
  input.header = message.header;
  input.entryFlags = static_cast<std::uint16_t>(size * 2654435761u);
  input.areaHasMessages = true;
  input.arrived = std::string(msgbase::FieldText(message.header.dateText));
  const auto pieces = reader::BuildHeaderBand(input, reader::BandMetrics{640, 8, {}});
  if (pieces.empty()) __builtin_trap();
  return 0;
}
