// Any record text and local code through the voice number extraction: the
// number is made of digits only, at most 63 of them, taken in order from one
// line of the text; a local call drops a leading local code.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrune/session/modem_line.h"

using namespace kestrune::session;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits appear in the text in this order.
bool isSubsequence(std::string_view part, std::string_view text) {
  std::size_t at = 0;
  for (char c : part) {
    at = text.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t codeLength = data[0] % 8;
  if (size < 1 + codeLength) return 0;
  const std::string_view localCode(reinterpret_cast<const char*>(data) + 1, codeLength);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + codeLength,
                              size - 1 - codeLength);
  const auto number = ExtractVoiceNumber(text, localCode);
  bool anyDigit = false;
  for (char c : text) anyDigit = anyDigit || isDigit(c);
  if (number.has_value() != anyDigit) std::abort();
  if (!number) return 0;
  const std::string dialled =
      number->localCall ? std::string(localCode) + number->digits : number->digits;
  if (dialled.empty() || dialled.size() > 63) std::abort();
  for (char c : dialled) {
    if (!isDigit(c)) std::abort();
  }
  if (number->localCall && localCode.empty()) std::abort();
  if (number->line.find('\n') != std::string::npos) std::abort();
  if (text.find(number->line) == std::string_view::npos) std::abort();
  if (!isSubsequence(dialled, number->line)) std::abort();
  return 0;
}
