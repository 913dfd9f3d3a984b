/*
 * Turns the text of the settings file into a Settings value and back, and decides whether the
 * password is kept in the credential store or in the file. On loading, SettingsReader scans the
 * bytes, validate replaces values that are out of range, and the device string is built last, from
 * the repaired values. SerializeSettings writes the grammar that the reader takes, so the two must
 * change together. ReadSettings reports a password it could not move out of the file, and
 * WriteSettings needs that string on later saves.
 */
#include "kestrune/session/settings.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "kestrune/session/device_string.h"
#include "kestrune/session/text_helpers.h"
#include "platform/dos/ascii.h"
#include "platform/dos/atomic_file.h"
#include "platform/dos/credentials.h"
#include "platform/dos/file.h"

namespace kestrune::session {
namespace {

constexpr std::size_t kDatabaseFieldLimit = 15;  // what the file may hold
constexpr std::size_t kNumberRunLimit = 30;
constexpr long kIntegerCap = 65535;  // the settings are 16-bit

char upper(char c) { return plat::dos::asciiUpper(c); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An "@" and a letter select a section, and within it a key letter starts a value. In "@C C1
// B1200" the section is C, the key C takes 1 and the key B takes 1200. Bytes that are no key of
// the section are passed over singly, so blanks and line ends need no handling of their own.
class SettingsReader {
 public:
  explicit SettingsReader(std::string_view bytes) : bytes_(bytes) {}

  Settings read() {
    Settings s;
    // Zero matches no case below, so text before the first section mark is ignored.
    char section = 0;
    while (pos_ < bytes_.size()) {
      const char c = upper(bytes_[pos_++]);
      if (c == '@') {
        if (pos_ < bytes_.size()) {
          const char letter = upper(bytes_[pos_]);
          // Another letter after "@" is not consumed: the section stays as it was and the letter
          // is read next as a possible key.
          if (letter == 'C' || letter == 'T' || letter == 'O' || letter == 'S' || letter == 'P') {
            section = letter;
            ++pos_;
          }
        }
        continue;
      }
      // The same letter differs by section: P is the parity in C but the password in T. A key that
      // comes twice overwrites its earlier value.
      switch (section) {
        case 'C':
          readComms(c, s);
          break;
        case 'T':
          readTexts(c, s);
          break;
        case 'O':
          readOptions(c, s);
          break;
        case 'S':
          readCommands(c, s);
          break;
        case 'P':
          readTariff(c, s);
          break;
        default:
          break;
      }
    }
    return s;
  }

 private:
  void readComms(char letter, Settings& s) {
    switch (letter) {
      case 'C':
        s.port = integer();
        break;
      case 'B':
        s.baud = integer();
        break;
      case 'P':
        s.parity = integer();
        break;
      case 'S':
        s.dataBits = integer();
        break;
      default:
        break;
    }
  }
  void readTexts(char letter, Settings& s) {
    switch (letter) {
      case 'T':
        s.numberToDial = text(kSettingTextLimit);
        break;
      case 'I':
        s.userId = text(kSettingTextLimit);
        break;
      case 'P':
        s.password = text(kSettingTextLimit);
        break;
      case 'D':
        s.databaseName = text(kDatabaseFieldLimit);
        break;
      case 'S':
        s.statsFileName = text(kSettingTextLimit);
        break;
      case 'C':
        s.localCode = text(kSettingTextLimit);
        break;
      default:
        break;
    }
  }
  void readOptions(char letter, Settings& s) {
    switch (letter) {
      case 'A':
        s.alarm = integer() != 0;
        break;
      case 'H':
        s.handsOff = integer() != 0;
        break;
      case 'P':
        s.printResults = integer() != 0;
        break;
      case 'V':
        s.viewDialogue = integer() != 0;
        break;
      default:
        break;
    }
  }
  void readCommands(char letter, Settings& s) {
    switch (letter) {
      case 'D':
        s.dialCommand = text(kSettingTextLimit);
        break;
      case 'I':
        s.initCommand = text(kSettingTextLimit);
        break;
      case 'P':
        s.escapeSequence = text(kSettingTextLimit);
        break;
      case 'S':
        s.hangUpCommand = text(kSettingTextLimit);
        break;
      default:
        break;
    }
  }
  void readTariff(char letter, Settings& s) {
    switch (letter) {
      case 'A':
        // Unlike integer(), number() skips nothing, so a blank after the key gives 0, which
        // validate replaces with the default.
        s.cheapSecondsPerUnit = number();
        break;
      case 'B':
        s.standardSecondsPerUnit = number();
        break;
      case 'C':
        s.peakSecondsPerUnit = number();
        break;
      case 'D':
        s.pencePerUnit = number();
        break;
      default:
        break;
    }
  }

  // Non-digits are passed over (even across later letters) up to the first digit.
  int integer() {
    while (pos_ < bytes_.size() && !isDigit(bytes_[pos_])) ++pos_;
    long value = 0;
    while (pos_ < bytes_.size() && isDigit(bytes_[pos_])) {
      value = value * 10 + (bytes_[pos_++] - '0');
      // Holding the value at 65536 keeps the next step at 655369 or less, so a long row of digits
      // cannot overflow.
      if (value > kIntegerCap) value = kIntegerCap + 1;  // out of range either way
    }
    return static_cast<int>(value);
  }

  // Up to a ";" that is not doubled; ";;" is one ";". Longer texts are cut.
  std::string text(std::size_t limit) {
    std::string value;
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_++];
      if (c == ';') {
        // "a;;b;" gives "a;b". Without a closing ";" the value runs on to the end of the bytes.
        if (pos_ < bytes_.size() && bytes_[pos_] == ';') {
          ++pos_;
        } else {
          break;
        }
      }
      // Bytes beyond the limit are still consumed, so scanning resumes after the ";" and not in
      // the middle of the value.
      if (value.size() < limit) value.push_back(c);
    }
    return value;
  }

  // The longest run of "-", "." and digits, at most 30 bytes.
  double number() {
    std::string run;
    while (pos_ < bytes_.size() && run.size() < kNumberRunLimit) {
      const char c = bytes_[pos_];
      if (!isDigit(c) && c != '-' && c != '.') break;
      run.push_back(c);
      ++pos_;
    }
    if (run.empty()) return 0.0;
    // strtod uses the longest valid start of the run: "1.5-2" gives 1.5 and a lone "-" gives 0.
    return std::strtod(run.c_str(), nullptr);
  }

  std::string_view bytes_;
  // The next unread byte, moved on by read() and by the value readers alike, so each starts where
  // the last one stopped.
  std::size_t pos_ = 0;
};

// Times and costs outside these bounds are no tariff anyone has; keeping them
// out also keeps every value writable in the file's 30-character number field.
bool inTariffRange(double v) { return std::isfinite(v) && v >= 1e-6 && v < 1e9; }

template <typename T>
void keepIf(T& value, bool valid, T fallback) {
  if (!valid) value = fallback;
}

void validate(Settings& s) {
  const Settings defaults;
  keepIf(s.port, s.port == 0 || s.port == 1, defaults.port);
  keepIf(s.baud, s.baud == 300 || s.baud == 1200 || s.baud == 2400 || s.baud == 9600,
         defaults.baud);
  keepIf(s.parity, s.parity >= 0 && s.parity <= 2, defaults.parity);
  keepIf(s.dataBits, s.dataBits == 7 || s.dataBits == 8, defaults.dataBits);
  keepIf(s.cheapSecondsPerUnit, IsValidSecondsPerUnit(s.cheapSecondsPerUnit),
         defaults.cheapSecondsPerUnit);
  keepIf(s.standardSecondsPerUnit, IsValidSecondsPerUnit(s.standardSecondsPerUnit),
         defaults.standardSecondsPerUnit);
  keepIf(s.peakSecondsPerUnit, IsValidSecondsPerUnit(s.peakSecondsPerUnit),
         defaults.peakSecondsPerUnit);
  keepIf(s.pencePerUnit, IsValidPencePerUnit(s.pencePerUnit), defaults.pencePerUnit);
  s.databaseName = SanitizeDatabaseName(s.databaseName);
  s.deviceString = BuildDeviceString(s);
}

// Escapes a value for text(), which turns ";;" back into ";": "a;b" is written as "a;;b".
std::string doubled(std::string_view text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == ';') out.push_back(';');
  }
  return out;
}

// Ten digits keep a value in the tariff range well within the 30 bytes number() takes: the
// smallest exponent gives "0.", five zeros and ten digits, 17 bytes in all.
std::string tariffNumber(double value) { return FormatSignificant(value, 10); }

// The store keeps the password past this run only when it says so.
bool storeKeeps(plat::dos::CredentialStore& store, std::string_view password) {
  if (!store.persistent()) return false;
  if (!store.put(kCredentialService, kCredentialAccount, password)) return false;
  // Reading back shows that the store holds this very password before a caller drops the copy in
  // the file.
  const auto back = store.get(kCredentialService, kCredentialAccount);
  return back && *back == password;
}

}  // namespace

// Drops other characters instead of replacing them, and only the kept ones count towards the
// limit. The result is never empty: "..." becomes "t".
std::string SanitizeDatabaseName(std::string_view name) {
  std::string out;
  for (char c : name) {
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '-';
    if (allowed && out.size() < kDatabaseNameLimit) out.push_back(c);
  }
  if (out.empty()) out = "t";
  return out;
}

Settings ParseSettings(std::string_view bytes) {
  Settings s = SettingsReader(bytes).read();
  validate(s);
  return s;
}

// Without includePassword the P field is still written, but empty, which ReadSettings takes as the
// sign to ask the store.
std::string SerializeSettings(const Settings& s, bool includePassword) {
  std::string out;
  out += "@C C" + std::to_string(s.port) + " B" + std::to_string(s.baud) + " P" +
         std::to_string(s.parity) + " S" + std::to_string(s.dataBits) + "\r\n";
  out += "@T T" + doubled(s.numberToDial) + "; I" + doubled(s.userId) + "; P" +
         (includePassword ? doubled(s.password) : std::string()) + "; D" + doubled(s.databaseName) +
         "; S" + doubled(s.statsFileName) + "; C" + doubled(s.localCode) + ";\r\n";
  out += std::string("@O A") + (s.alarm ? "1" : "0") + " H" + (s.handsOff ? "1" : "0") + " P" +
         (s.printResults ? "1" : "0") + " V" + (s.viewDialogue ? "1" : "0") + "\r\n";
  out += "@S D" + doubled(s.dialCommand) + "; I" + doubled(s.initCommand) + "; P" +
         doubled(s.escapeSequence) + "; S" + doubled(s.hangUpCommand) + ";\r\n";
  out += "@P A" + tariffNumber(s.cheapSecondsPerUnit) + " B" +
         tariffNumber(s.standardSecondsPerUnit) + " C" + tariffNumber(s.peakSecondsPerUnit) + " D" +
         tariffNumber(s.pencePerUnit) + "\r\n";
  return out;
}

LoadedSettings ReadSettings(std::string_view path, plat::dos::CredentialStore& store) {
  LoadedSettings loaded;
  // Replacements of the file that a crash cut short never became the file.
  plat::dos::removeStaleTemporariesOf(path);
  const auto bytes = plat::dos::readFile(path, 1u << 20);
  if (!bytes) {
    loaded.settings.deviceString = BuildDeviceString(loaded.settings);
    if (auto stored = store.get(kCredentialService, kCredentialAccount)) {
      loaded.settings.password = *stored;
    }
    return loaded;
  }
  loaded.fileFound = true;
  loaded.settings = ParseSettings(*bytes);
  Settings& s = loaded.settings;
  if (s.password.empty()) {
    if (auto stored = store.get(kCredentialService, kCredentialAccount)) s.password = *stored;
    return loaded;
  }
  // An older file holds the password in the clear: move it into the store, and
  // only then rewrite the file without it.
  if (storeKeeps(store, s.password) &&
      plat::dos::writeFileAtomic(path, SerializeSettings(s, false))) {
    return loaded;
  }
  // Reached when the store did not keep the password or the rewrite failed, so the file still has
  // it.
  loaded.passwordLeftInFile = s.password;
  return loaded;
}

// passwordLeftInFile goes in as the password the file is known to hold and is emptied once a save
// has left it out. A failed save leaves it untouched.
WriteSettingsResult WriteSettings(std::string_view path, const Settings& settings,
                                  plat::dos::CredentialStore& store,
                                  std::string& passwordLeftInFile) {
  bool kept = true;
  if (settings.password.empty()) {
    // Clearing the password has to clear the stored one too, or the next ReadSettings would bring
    // it back.
    store.erase(kCredentialService, kCredentialAccount);
  } else {
    kept = storeKeeps(store, settings.password);
  }
  // A password the store cannot keep is written in the clear only if the file already held that
  // same one. With "abc" left in the file, saving "abc" writes it again, while saving "xyz" leaves
  // it out and ends in WrittenPasswordNotKept.
  const bool includePassword =
      !kept && !passwordLeftInFile.empty() && settings.password == passwordLeftInFile;
  if (!plat::dos::writeFileAtomic(path, SerializeSettings(settings, includePassword))) {
    return WriteSettingsResult::Failed;
  }
  if (!includePassword) passwordLeftInFile.clear();
  return kept || includePassword ? WriteSettingsResult::Written
                                 : WriteSettingsResult::WrittenPasswordNotKept;
}

std::string FormatDialogNumber(double value) { return FormatSignificant(value, 4); }

// Uses the first 15 bytes at most. Text that starts with no number gives 0, which is valid as
// pence per unit but not as seconds per unit.
double ParseDialogNumber(std::string_view text) {
  const std::string first(text.substr(0, std::min<std::size_t>(text.size(), 15)));
  return std::strtod(first.c_str(), nullptr);
}

bool IsValidSecondsPerUnit(double value) { return inTariffRange(value); }
bool IsValidPencePerUnit(double value) { return value == 0.0 || inTariffRange(value); }

bool ReadStartModeIsDatabase(std::string_view path) {
  const auto bytes = plat::dos::readFile(path, 16);
  return bytes && !bytes->empty() && (*bytes)[0] == '1';
}

bool WriteStartMode(std::string_view path, bool databaseMode) {
  return plat::dos::writeFileAtomic(path, databaseMode ? "1" : "0");
}

}  // namespace kestrune::session
