// The quote template over any text, and the answered date from any date text:
// a template that the settings dialog accepts always expands; every expansion
// ends in "\r\n\r\n" within 255 characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velmora/compose/message_date.h"
#include "velmora/compose/quote_template.h"
#include "velmora/config/quote_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view templateText = input.substr(0, split);
  const std::string_view dateText =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  velmora::msgbase::MessageHeader header;
  velmora::msgbase::SetFieldText(header.dateText, dateText);
  velmora::compose::TemplateValues values;
  values.sysop = std::string(templateText.substr(0, 300));
  values.system = "System";
  values.destSysop = "Ann";
  values.answered = velmora::compose::AnsweredMessageDate(header);
  if (values.answered && (values.answered->month < 1 || values.answered->month > 12))
    __builtin_trap();

  const auto line = velmora::compose::ExpandQuoteTemplate(templateText, values);
  if (velmora::config::ValidateQuoteTemplate(templateText) && !line) __builtin_trap();
  if (line && (line->size() > velmora::compose::kQuoteHeaderLimit || !line->ends_with("\r\n\r\n")))
    __builtin_trap();
  return 0;
}
