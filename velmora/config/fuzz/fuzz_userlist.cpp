// FidoUser.Lst lines and the name forms.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmora/config/user_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  // With <= an empty input, or the end after a final newline, still yields one empty line; start
  // then passes the size and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (auto entry = velmora::config::ParseUserLine(line)) {
      // A parsed name goes to display form and back; the results are dropped, as the aim is to run
      // the conversions.
      std::string display = velmora::config::ListNameToDisplay(entry->name);
      velmora::config::DisplayNameToList(display);
      velmora::msgbase::ParseAddress(entry->addressText,
                                     velmora::config::FidoAddress{2, 250, 10, 0});
    }
    // The raw line is converted too, so text that ParseUserLine rejects also reaches this
    // function.
    velmora::config::DisplayNameToList(line);
    start = end + 1;
  }
  return 0;
}
