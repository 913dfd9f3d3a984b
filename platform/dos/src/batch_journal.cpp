/*
 * Turns a batch's renames and removals into text lines and back. BatchCommit formats the journal
 * once its staged files are durable; after an interruption completeBatch first asks whether the
 * END line was reached, and only then parses and carries out the steps. Parsing is strict, because
 * its result decides which files are renamed and deleted.
 */
#include "batch_journal.h"

#include <charconv>

#include "platform/dos/atomic_file.h"

namespace plat::dos::detail {

namespace {

constexpr std::string_view Header = "BATCH 1";
constexpr std::size_t MaxLines = 100000;

// Cuts the next line off the front of text; a last piece without CR LF is not returned.
std::optional<std::string_view> nextLine(std::string_view& text) {
  std::size_t end = text.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;  // every line ends in CR LF
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 2);
  return line;
}

}  // namespace

bool isJournalName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    // Unsigned, so that bytes from 0x80 up are accepted and not compared as negative numbers.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

// One rename and one removal give the lines "BATCH 1", "R .A.TXT.0a1b2c3d.tmp A.TXT", "D B.TXT"
// and "END 2". Blanks separate the fields, which is why isJournalName refuses them.
std::string formatJournal(const BatchJournal& journal) {
  std::string out(Header);
  out += "\r\n";
  for (const auto& rename : journal.renames) out += "R " + rename.from + " " + rename.to + "\r\n";
  for (const auto& name : journal.removals) out += "D " + name + "\r\n";
  out += "END " + std::to_string(journal.renames.size() + journal.removals.size()) + "\r\n";
  return out;
}

// Looks at the last line only; the count after END is left to parseJournal.
bool journalIsComplete(std::string_view text) {
  if (!text.ends_with("\r\n")) return false;
  text.remove_suffix(2);
  std::size_t lineStart = text.rfind("\r\n");
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 2;
  return text.substr(lineStart).starts_with("END ");
}

std::optional<BatchJournal> parseJournal(std::string_view text) {
  auto header = nextLine(text);
  if (!header || *header != Header) return std::nullopt;
  BatchJournal journal;
  std::size_t count = 0;
  while (auto line = nextLine(text)) {
    if (line->starts_with("END ")) {
      std::string_view digits = line->substr(4);
      std::size_t claimed = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), claimed);
      // The number must fill the line, match the steps read, and be followed by nothing.
      bool ok = error == std::errc() && end == digits.data() + digits.size() && claimed == count &&
                text.empty();
      if (!ok) return std::nullopt;
      return journal;
    }
    if (++count > MaxLines || line->size() < 3 || (*line)[1] != ' ') return std::nullopt;
    std::string_view rest = line->substr(2);
    if ((*line)[0] == 'D') {
      if (!isJournalName(rest)) return std::nullopt;
      journal.removals.emplace_back(rest);
      continue;
    }
    // Renames come before removals, as formatJournal writes them.
    if ((*line)[0] != 'R' || !journal.removals.empty()) return std::nullopt;
    std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view from = rest.substr(0, blank), to = rest.substr(blank + 1);
    // A source that is no temporary name yields nullopt, which also compares unequal to the
    // target.
    if (!isJournalName(from) || !isJournalName(to) || temporaryTargetName(from) != to) {
      return std::nullopt;
    }
    journal.renames.push_back({std::string(from), std::string(to)});
  }
  return std::nullopt;  // no END line
}

}  // namespace plat::dos::detail
