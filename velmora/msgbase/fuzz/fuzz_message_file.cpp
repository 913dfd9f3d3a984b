// A stored message file through header reading and display conversion, for
// every area kind and display setting the first byte picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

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
  (void)UnpackStamp(message.header.writtenStamp);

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
