// A stored message file through header reading and display conversion, for
// every area kind and display setting the first byte picks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "velmora/msgbase/control_lines.h"
#include "velmora/msgbase/message_file.h"

using namespace velmora::msgbase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  std::span<const std::uint8_t> file(data + 1, size - 1);

  StoredMessage message = ParseMessageBytes(file);
  (void)FieldText(message.header.fromName);
  (void)FieldText(message.header.subject);
  (void)AttributeText(message.header.attribute);

  // The header keeps every byte it was read from (names' tails included), and
  // a message written out reads back the same.
  const auto header = SerializeHeader(message.header);
  if (file.size() >= kHeaderSize && !std::equal(header.begin(), header.end(), file.begin()))
    std::abort();
  const std::string written = SerializeMessage(message.header, TextBeforeNul(message.text));
  const StoredMessage reread = ParseMessageBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
  if (!(reread.header == message.header) ||
      TextBeforeNul(reread.text) != TextBeforeNul(message.text))
    std::abort();

  // A stamp either holds a date or unpacks to nothing.
  for (const DosStamp& stamp : {message.header.writtenStamp, message.header.arrivedStamp}) {
    if (auto u = UnpackStamp(stamp)) {
      if (u->day < 1 || u->day > 31 || u->month < 0 || u->month > 11 || u->year < 0 ||
          u->year > 99 || u->hour > 31 || u->minute > 63 || u->second > 62)
        std::abort();
    }
  }

  constexpr AreaKind kinds[] = {AreaKind::Netmail, AreaKind::Echo, AreaKind::Local,
                                AreaKind::PassThru, AreaKind::Storage};
  DisplayDefaults defaults{static_cast<std::uint16_t>(selector & 0x44),
                           static_cast<std::uint16_t>(selector & 0xCC)};
  MessageAddressing addressing;
  std::string out = ConvertMessageText(message.text, kinds[selector % 5], defaults,
                                       FidoAddress{2, 250, 1, 0}, addressing);
  if (out.size() > kDisplayTextLimit) std::abort();
  if (addressing.originDomain.size() > kDomainLimit ||
      addressing.destinationDomain.size() > kDomainLimit)
    std::abort();
  (void)NetmailControlLines(addressing, 2);
  (void)FormatAddress(ParseAddress(out.substr(0, 300), FidoAddress{2, 250, 1, 0}));
  return 0;
}
