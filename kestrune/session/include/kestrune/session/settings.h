#pragma once
// The settings file "kestrune.cfg" and the start-mode file "kestrune.ini".
//
// kestrune.cfg, five CR LF lines, fields separated by one blank:
//   @C C1 B1200 P0 S8                                   port (0 COM1, 1 COM2), baud, parity, data
//   bits
//   @T T0123456789; I; P; Dt; Skestrune.sta; C;         number, user ID, password, database,
//                                                      statistics file, local STD code
//   @O A1 H0 P1 V1                                      alarm, hands-off, print, view dialogue
//   @S DATDT; IATS26=10; P+++; SATH0;                   dial, initialise, escape, hang-up
//   @P A51. B31. C23.25 D5.17                           seconds per unit cheap/standard/peak,
//                                                      pence per unit
// Texts end at a ";" that is not doubled (";;" stands for one ";"); numbers are
// written with ten significant digits, the point kept. Section and setting
// letters may be in either case.
//
// The password is kept in the credential store, not in the file; its field is
// written empty once the store has confirmed that it keeps the password.
#include <string>
#include <string_view>

namespace plat::dos {
class CredentialStore;
}

namespace kestrune::session {

inline constexpr std::string_view kSettingsFileName = "kestrune.cfg";
inline constexpr std::string_view kStartModeFileName = "kestrune.ini";
// A fictional access number; the test peer answers on it by default.
inline constexpr std::string_view kDefaultServiceNumber = "0123456789";
inline constexpr std::string_view kCredentialService = "kestrune";
inline constexpr std::string_view kCredentialAccount = "Phonebase";

inline constexpr std::size_t kSettingTextLimit = 63;
inline constexpr std::size_t kDatabaseNameLimit = 6;

struct Settings {
  // @C: the serial line
  int port = 1;  // 0 COM1, 1 COM2
  int baud = 1200;
  int parity = 0;  // 0 none, 1 odd, 2 even
  int dataBits = 8;
  std::string deviceString = "com2:24,n,8,1";
  // @T
  std::string numberToDial{kDefaultServiceNumber};
  std::string userId;
  std::string password;
  std::string databaseName = "t";
  std::string statsFileName = "kestrune.sta";
  std::string localCode;
  // @O
  bool alarm = true;
  bool handsOff = false;
  bool printResults = true;
  bool viewDialogue = true;
  // @S
  std::string dialCommand = "ATDT";
  std::string initCommand = "ATS26=10";
  std::string escapeSequence = "+++";
  std::string hangUpCommand = "ATH0";
  // @P
  double cheapSecondsPerUnit = 51.0;
  double standardSecondsPerUnit = 31.0;
  double peakSecondsPerUnit = 23.25;
  double pencePerUnit = 5.17;

  bool operator==(const Settings&) const = default;
};

// Parses the bytes of a settings file over the defaults. Never fails: values out
// of range are replaced by defaults (port 0/1, baud 300/1200/2400/9600, parity
// 0-2, data bits 7/8, times per unit from 0.000001 to below 10^9 seconds, cost 0
// or in that range), texts are cut to their
// limits, and the database name keeps only letters, digits, "_" and "-" (at most
// six; an empty name becomes "t"). The device string is rebuilt from @C.
Settings ParseSettings(std::string_view bytes);

// The five lines as written. The password field is written only when
// includePassword is set (a password that the store could not take yet).
std::string SerializeSettings(const Settings& settings, bool includePassword);

// Keeps only the characters allowed in database file names, at most six; "t" when
// nothing is left.
std::string SanitizeDatabaseName(std::string_view name);

struct LoadedSettings {
  Settings settings;
  bool fileFound = false;
  // The password found in the file, which stays there because the store could
  // not confirm that it keeps it (empty when the file holds none). It is used for
  // this run, and the user should be warned once.
  std::string passwordLeftInFile;
};

// Reads the settings file (a missing or unreadable file gives the defaults). The
// password is taken from the store; a password found in the file is moved into
// the store and the file rewritten without it, once the store confirms.
LoadedSettings ReadSettings(std::string_view path, plat::dos::CredentialStore& store);

enum class WriteSettingsResult {
  Written,
  WrittenPasswordNotKept,  // written, but the store cannot keep the password past this run
  Failed,                  // the file could not be written; the old file is untouched
};
// Replaces the settings file atomically. passwordLeftInFile (in/out) is a
// password that only the file holds: it is written back unchanged until the store
// confirms it keeps it. A new password is never written to the file.
WriteSettingsResult WriteSettings(std::string_view path, const Settings& settings,
                                  plat::dos::CredentialStore& store,
                                  std::string& passwordLeftInFile);

// The System Settings dialog's number fields: shown with four significant digits
// in the file's style ("51."), read from their first 15 characters. A time per
// unit must be positive to be taken (a zero would divide by zero in the cost).
std::string FormatDialogNumber(double value);
double ParseDialogNumber(std::string_view text);
bool IsValidSecondsPerUnit(double value);
bool IsValidPencePerUnit(double value);

// kestrune.ini: "1" when the program closed in database mode, else "0".
bool ReadStartModeIsDatabase(std::string_view path);
bool WriteStartMode(std::string_view path, bool databaseMode);

}  // namespace kestrune::session
