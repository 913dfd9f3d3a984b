/*
 * Locates and reads BINKLEY.CFG and fills the system configuration and the area table from it.
 * LoadMailerConfig gets the bytes from ReadMailerConfigFile, turns a problem into a warning, and
 * otherwise passes the text to a MailerConfigParser, which handles it line by line and then fills
 * in fixed records and defaults. Parsing replaces the area table and resets several configuration
 * fields, so areas from AREAS.BBS and overrides from the settings file must be applied afterwards.
 * The dialect decides which keywords count and how strictly "sysop" is matched.
 */
#include "velmora/config/mailer_config.h"

#include <vector>

#include "platform/dos/ascii.h"
#include "platform/dos/environment.h"
#include "platform/dos/file.h"
#include "platform/dos/path.h"
#include "text_lines.h"
#include "velmora/config/area_list.h"

namespace velmora::config {
namespace {

using detail::SkipBlanks;

bool IsLineBreak(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// Lines of the text, each cut to the line limit; the text ends at a NUL.
std::vector<std::string_view> SplitConfigLines(std::string_view text) {
  // The lines are views into the caller's text, which must outlive them; the parser copies what it
  // keeps.
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsLineBreak(text[pos])) ++pos;
    std::size_t end = pos;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    // The cut drops the tail of a long line: pos moves on to the real line end, so the tail is not
    // taken for another line.
    if (end > pos) lines.push_back(text.substr(pos, std::min(end - pos, kConfigLineLimit)));
    pos = end;
  }
  return lines;
}

// The keyword followed directly by a blank.
bool KeywordWithBlank(std::string_view line, std::string_view keyword) {
  // The length test guards the index after it. A tab after the keyword does not match.
  return plat::dos::asciiStartsWithNoCase(line, keyword) && line.size() > keyword.size() &&
         line[keyword.size()] == ' ';
}

// The caller must have matched the keyword already, since substr throws when the line is shorter
// than that. A bare keyword gives an empty rest.
std::string_view RestAfter(std::string_view line, std::string_view keyword) {
  return SkipBlanks(line.substr(keyword.size()));
}

// Advances the caller's view past the word but leaves the blank in front, so the caller skips
// blanks before the next field.
std::string_view WordUpToBlank(std::string_view& text) {
  std::size_t end = text.find(' ');
  if (end == std::string_view::npos) end = text.size();
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// "application velmora area K,TAG,DIR"; nothing when the words do not match or
// a field is missing.
std::optional<AreaDeclaration> ParseApplicationLine(std::string_view line) {
  // 11 is the length of "application", which ParseA has already matched. From "application velmora
  // area e,CHAT,C:\MSG" come kind 'E', tag "CHAT" and the directory C:\MSG with a trailing
  // separator.
  std::string_view rest = SkipBlanks(line.substr(11));
  if (!plat::dos::asciiStartsWithNoCase(WordUpToBlank(rest), "velmora")) return std::nullopt;
  rest = SkipBlanks(rest);
  if (!plat::dos::asciiStartsWithNoCase(WordUpToBlank(rest), "area")) return std::nullopt;
  rest = SkipBlanks(rest);
  std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view kindField = rest.substr(0, comma);
  rest = SkipBlanks(rest.substr(comma + 1));
  comma = rest.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view tag = rest.substr(0, comma);
  // The directory is everything after the second comma, so further commas belong to it.
  std::string directory = DirectoryValue(rest.substr(comma + 1));
  if (directory.empty()) return std::nullopt;

  AreaDeclaration area;
  // An empty first field is accepted and gives kind 0; of a longer one the first character counts.
  area.kind = kindField.empty() ? 0 : plat::dos::asciiUpper(kindField[0]);
  area.name = std::string(tag);
  area.path = std::move(directory);
  return area;
}

// Serves one parse: the saw flags start false and are not reset, and Finish uses them to tell a
// missing line from one with an empty value.
class MailerConfigParser {
 public:
  MailerConfigParser(Dialect dialect, SystemConfig& config, AreaDeclarations& areas)
      : dialect_(dialect), config_(config), areas_(areas) {}

  MailerConfigResult Run(std::string_view text, std::string_view configDirectory) {
    // LoadMailerConfig takes a zero net and node to mean that no boss was given, so those of an
    // earlier parse must not survive.
    config_.BossAddress.net = 0;
    config_.BossAddress.node = 0;
    // ParseN and Finish index the netmail and storage records directly, so both must exist before
    // the first line is parsed. Application areas follow them.
    areas_.assign(2, AreaDeclaration{});
    for (std::string_view line : SplitConfigLines(text)) ParseLine(SkipBlanks(line));
    Finish(configDirectory);
    return result_;
  }

 private:
  void ParseLine(std::string_view line) {
    if (line.empty()) return;
    switch (plat::dos::asciiUpper(line[0])) {
      case 'S':
        return ParseS(line);
      case 'A':
        return ParseA(line);
      case 'B':
        return ParseB(line);
      case 'N':
        return ParseN(line);
      default:
        return;
    }
  }

  void ParseS(std::string_view line) {
    // The editor accepts "sysopNAME" without a blank; the other dialect requires one.
    const bool sysop = dialect_ == Dialect::Editor ? plat::dos::asciiStartsWithNoCase(line, "sysop")
                                                   : KeywordWithBlank(line, "sysop");
    if (sysop) {
      config_.SystemOperator = std::string(RestAfter(line, "sysop"));
      result_.sawSysop = true;
    } else if (dialect_ == Dialect::Editor && plat::dos::asciiStartsWithNoCase(line, "system")) {
      config_.SystemName = std::string(RestAfter(line, "system"));
      sawSystem_ = true;
    }
  }

  void ParseA(std::string_view line) {
    if (KeywordWithBlank(line, "address")) {
      if (sawAddress_) return;
      config_.SystemAddress = ParseConfigAddress(RestAfter(line, "address"));
      sawAddress_ = true;
    } else if (plat::dos::asciiStartsWithNoCase(line, "application")) {
      auto area = ParseApplicationLine(line);
      if (!area) return;
      // The two fixed records count towards the limit. Parsing goes on after an overflow, so later
      // lines of other kinds still take effect.
      if (areas_.size() >= kMaxAreas) {
        result_.overflowed = true;
        return;
      }
      areas_.push_back(std::move(*area));
    }
  }

  void ParseB(std::string_view line) {
    if (KeywordWithBlank(line, "boss"))
      config_.BossAddress = ParseConfigAddress(RestAfter(line, "boss"));
  }

  void ParseN(std::string_view line) {
    if (plat::dos::asciiStartsWithNoCase(line, "netmail")) {
      AreaDeclaration& netmail = areas_[kNetmailRecord];
      netmail.path = DirectoryValue(RestAfter(line, "netmail"));
    } else if (plat::dos::asciiStartsWithNoCase(line, "nodelist")) {
      config_.NodeListPath = DirectoryValue(RestAfter(line, "nodelist"));
      config_.UserListPath = config_.NodeListPath + std::string(kUserListFileName);
      sawNodelist_ = true;
    } else if (dialect_ == Dialect::Editor && plat::dos::asciiStartsWithNoCase(line, "netfile")) {
      // The value starts at the second character after the keyword, within the line.
      std::string_view rest = line.substr(7);
      // Skipping one character handles both "netfile C:\IN" and "netfiles C:\IN": the rest is "
      // C:\IN" or "s C:\IN", and DirectoryValue trims what blanks remain. The test is needed
      // because an empty view must not be shortened.
      if (!rest.empty()) rest.remove_prefix(1);
      config_.NetFilesPath = DirectoryValue(rest);
      sawNetfile_ = true;
    }
  }

  FidoAddress ParseConfigAddress(std::string_view text) const {
    // Uses the system address as it stands when the line is read, so a boss line ahead of the
    // address line is parsed against the earlier value.
    return velmora::msgbase::ParseAddress(text, config_.SystemAddress);
  }

  void Finish(std::string_view configDirectory) {
    FidoAddress& own = config_.SystemAddress;
    FidoAddress& boss = config_.BossAddress;
    // A point's boss is the node it hangs off: 2:250/10.3 without a boss line gets 2:250/10.0.
    // This has to wait until the whole text is read, as the lines may come in either order.
    if (own.point != 0 && boss.node == 0 && boss.point == 0)
      boss = FidoAddress{own.zone, own.net, own.node, 0};

    AreaDeclaration& storage = areas_[kStorageRecord];
    storage.path = DirectoryValue(configDirectory);
    storage.name = "Storage";
    storage.kind = 'S';

    config_.QuoteLine = std::string(kDefaultQuoteLine);
    AreaDeclaration& netmail = areas_[kNetmailRecord];
    netmail.name = "NetMail";
    netmail.kind = 'M';
    // Fields whose line was missing are reset so that values from an earlier configuration do not
    // linger. The system address is an exception and keeps its former value.
    if (!sawNodelist_) {
      config_.NodeListPath.clear();
      config_.UserListPath.clear();
    }
    if (!sawNetfile_) config_.NetFilesPath.clear();
    if (!result_.sawSysop)
      config_.SystemOperator = dialect_ == Dialect::Editor ? std::string(kDefaultSysop) : "";
    if (!sawSystem_ && dialect_ == Dialect::Editor)
      config_.SystemName = std::string(kDefaultSystemName);
  }

  Dialect dialect_;
  SystemConfig& config_;
  AreaDeclarations& areas_;
  MailerConfigResult result_;
  bool sawAddress_ = false, sawSystem_ = false, sawNodelist_ = false, sawNetfile_ = false;
};

}  // namespace

// BinkleyPath and AreasBBSPath hold the bare directory, while EchoOutPath and ScannerPath name
// files in it.
void DeriveConfigPaths(SystemConfig& config, std::string_view configDirectory) {
  const std::string directory = plat::dos::withTrailingSeparator(configDirectory);
  config.BinkleyPath = directory;
  config.AreasBBSPath = directory;
  config.EchoOutPath = directory + "ConfMail.Out";
  config.ScannerPath = directory + "QMail.Bat";
}

MailerConfigResult ParseMailerConfig(std::string_view text, std::string_view configDirectory,
                                     Dialect dialect, SystemConfig& config,
                                     AreaDeclarations& areas) {
  return MailerConfigParser(dialect, config, areas).Run(text, configDirectory);
}

std::string FindConfigDirectory() {
  // The variable wins as it stands, with no check that the directory holds a configuration file.
  if (auto value = plat::dos::environmentVariable("BINKLEY"))
    return plat::dos::withTrailingSeparator(*value);
  if (auto found = plat::dos::searchFile("Binkley.Cfg"))
    return std::string(plat::dos::directoryPart(*found));
  return plat::dos::currentDirectory();
}

MailerConfigFile ReadMailerConfigFile(std::string_view configDirectory) {
  MailerConfigFile result;
  result.fileName = FileInDirectory(configDirectory, "BINKLEY.CFG");
  // Takes the error code at once, before a later call can replace it, and drops text read so far;
  // the file name and the size, if known, stay for the caller.
  auto fail = [&result](ConfigFileProblem problem) {
    result.problem = problem;
    result.error = plat::dos::lastError();
    result.text.clear();
    return result;
  };
  auto file = plat::dos::File::open(result.fileName, plat::dos::Access::Read);
  if (!file) return fail(ConfigFileProblem::CannotOpen);
  result.size = file->size();
  if (result.size < 0) return fail(ConfigFileProblem::CannotRead);
  if (result.size > static_cast<long>(kMaxMailerConfigBytes))
    return fail(ConfigFileProblem::TooLarge);
  result.text.assign(static_cast<std::size_t>(result.size), '\0');
  std::size_t filled = 0;
  // A read may return fewer bytes than asked for, so it repeats until the buffer is full or the
  // file ends. If 1000 bytes were expected and 600 arrive, the text is cut to 600 below.
  while (filled < result.text.size()) {
    long got =
        file->read(std::span<char>(result.text.data() + filled, result.text.size() - filled));
    if (got < 0) return fail(ConfigFileProblem::CannotRead);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  result.text.resize(filled);
  file->close();
  return result;
}

bool LoadMailerConfig(std::string_view configDirectory, Dialect dialect, SystemConfig& config,
                      AreaDeclarations& areas, Reporter* reporter) {
  // Returning false lets each failing case warn and leave in one statement, before config or areas
  // has been touched.
  auto warn = [reporter](std::string_view caption, std::string_view text) {
    if (reporter) reporter->WarningBox(caption, text);
    return false;
  };
  const MailerConfigFile file = ReadMailerConfigFile(configDirectory);
  switch (file.problem) {
    case ConfigFileProblem::None:
      break;
    case ConfigFileProblem::CannotOpen:
      return warn("Get Config File", "Couldn't open input file " + file.fileName + "!");
    case ConfigFileProblem::TooLarge:
      return warn("Velmora", "File BINKLEY.CFG too large!");
    case ConfigFileProblem::CannotRead:
      return warn("Velmora", "Trouble reading BINKLEY.CFG!");
  }

  MailerConfigResult result = ParseMailerConfig(file.text, configDirectory, dialect, config, areas);
  FidoAddress& boss = config.BossAddress;
  // Finish has already served points, so this is mainly for nodes: 2:250/10 without a boss line
  // gets 2:250/0, since the node is zero here.
  if (boss.net == 0 && boss.node == 0) {
    boss.zone = config.SystemAddress.zone;
    boss.net = config.SystemAddress.net;
  }
  if (result.overflowed && reporter) reporter->TooManyAreas();
  return true;
}

}  // namespace velmora::config
