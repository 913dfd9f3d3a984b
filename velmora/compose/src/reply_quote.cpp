/*
 * Puts together the quoted text for a reply from the area's options, the template and the message
 * shown. The header line is expanded first, because QuoteText places it at the front and counts it
 * towards the size limit. Problems are shown to the user but do not stop the reply.
 */
#include "velmora/compose/reply_quote.h"

#include "velmora/compose/message_date.h"
#include "velmora/compose/quote_template.h"
#include "velmora/msgbase/message_box.h"

namespace velmora::compose {

std::string QuoteForReply(const ShownMessage& shown, std::string_view displayText,
                          std::size_t areaIndex, msgbase::AreaKind kind,
                          const config::SystemConfig& config, const QuoteMetrics& metrics,
                          msgbase::UserInterface& ui) {
  const QuoteOptions options = QuoteOptionsFor(areaIndex, kind, config.NetAreaDefaults,
                                               config.EchoAreaDefaults, config.LocalAreaDefaults);
  std::string headerLine;
  if (options.header) {
    TemplateValues values;
    values.now = plat::dos::localTime();
    values.sysop = config.SystemOperator;
    values.system = config.SystemName;
    values.destSysop = std::string(msgbase::FieldText(shown.header.toName));
    values.answered = AnsweredMessageDate(shown.header);
    // A faulty template costs just the header line: after the notice, headerLine stays empty and
    // quoting goes on.
    if (auto line = ExpandQuoteTemplate(config.QuoteLine, values))
      headerLine = std::move(*line);
    else
      msgbase::NoticeBox(ui, msgbase::kAppCaption, kTemplateErrorText);
  }
  const std::string prefix =
      QuotePrefix(msgbase::FieldText(shown.header.fromName), options.initials);
  QuotedText quoted = QuoteText(displayText, prefix, QuoteLineLimit(metrics), headerLine);
  // The shortened text is still returned after the warning.
  if (quoted.cut) msgbase::WarningBox(ui, msgbase::kAppCaption, kQuoteCutText);
  // A member of a local is not moved by a plain return, so std::move saves a copy of a long text.
  return std::move(quoted.text);
}

}  // namespace velmora::compose
