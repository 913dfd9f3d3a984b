// Any bytes from the terminal side through the peer's modem and service, with
// time moving between pieces: the first byte of each piece says how many
// milliseconds pass (x 16) and how long the piece is. The modem never answers
// with more than it can have been asked for, and closing the line always ends
// the call.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "directory_data.h"
#include "modem.h"

using namespace peer;

namespace {

const Directory& sampleDirectory() {
  static const Directory directory = [] {
    std::string error;
    auto parsed = ParseDirectory(
        "L,ANYTOWN,WESTSHIRE,SPRING\n"
        "L,SPRING,WESTSHIRE,\n"
        "R,ANYTOWN,Smith,John,1,High Street,AB1 2CD,01234 600000\n"
        "R,ANYTOWN,Smith,Anne,2,High Street,AB1 2CD,01234 600001\n"
        "R,SPRING,Brown,Alan,3,Oak Road,SP1 1AA,01234 700000\n"
        "B,ANYTOWN,ACME PLUMBING LTD,Emergency Service,24 Hour Line,,Mill Lane,AB1 1AB,01234 "
        "500199\n",
        error);
    if (!parsed) std::abort();
    return *parsed;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ModemOptions options;
  options.dialDelayMs = 10 * (data[0] & 7);
  options.guardMs = (data[0] & 8) ? 0 : 100;
  options.idleTimeoutMs = (data[0] & 16) ? 500 : 0;
  options.service.echo = (data[0] & 32) == 0;
  options.service.claimManyEntries = (data[0] & 64) != 0;
  Modem modem(sampleDirectory(), options);
  Modem::Ms now = 0;
  modem.open(now);
  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t control = data[i++];
    now += 16 * (control & 0x0f);
    const std::size_t length = std::min<std::size_t>(1 + (control >> 4) * 4, size - i);
    modem.receive(std::string_view(reinterpret_cast<const char*>(data) + i, length), now);
    i += length;
    modem.tick(now);
    if (const auto deadline = modem.nextDeadline(); deadline && *deadline < now - 1000000) {
      std::abort();
    }
    // One screen of the service is far below this; an answer never floods.
    if (modem.takeOutput().size() > (1u << 20)) std::abort();
    modem.takeEvents();
  }
  modem.close(now);
  if (modem.callActive() || modem.online()) std::abort();
  return 0;
}
