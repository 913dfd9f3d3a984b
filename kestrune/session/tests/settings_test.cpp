/*
 * Checks the settings file in both directions, where the password is kept, the number formats of
 * the settings dialog and the start mode file. Many tests parse or write text in memory; those
 * that use real files create a TempDirectory first. MapStore takes the place of the credential
 * store, and its flag decides whether a password may leave the file. What ReadSettings reports as
 * left in the file has to be handed on to WriteSettings, which decides by it whether the password
 * may be written again.
 */
#include "kestrune/session/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/dos/credentials.h"
#include "platform/dos/file.h"
#include "temp_directory.h"

namespace kestrune::session {
namespace {

// Each line opens with @ and a section letter, and each value with a letter of its own. A letter
// counts only within its section: P is the parity on @C and the password on @T. Texts are closed
// by a semicolon, and a whole number on @P keeps its decimal point, as in 51.
const char kDefaultFile[] =
    "@C C1 B1200 P0 S8\r\n"
    "@T T0123456789; I; P; Dt; Skestrune.sta; C;\r\n"
    "@O A1 H0 P1 V1\r\n"
    "@S DATDT; IATS26=10; P+++; SATH0;\r\n"
    "@P A51. B31. C23.25 D5.17\r\n";

TEST(SettingsFile, DefaultsAreWrittenAsFiveLines) {
  EXPECT_EQ(SerializeSettings(Settings{}, false), kDefaultFile);
}

TEST(SettingsFile, DefaultsReadBackAsDefaults) {
  Settings expected;
  expected.deviceString = "com2:12,n,8,1";  // rebuilt from the @C values
  EXPECT_EQ(ParseSettings(kDefaultFile), expected);
}

TEST(SettingsFile, RoundTripKeepsEveryValue) {
  Settings s;
  s.port = 0;
  s.baud = 9600;
  s.parity = 2;
  s.dataBits = 7;
  // The semicolons here test the escaping: one inside a text is written twice. USER;;ID therefore
  // goes out with four, and ATDP; ends in three, the last of which closes the value.
  s.numberToDial = "9,0123;456";
  s.userId = "USER;;ID";
  s.databaseName = "dirx";
  s.statsFileName = "calls.sta";
  s.localCode = "01234";
  s.alarm = false;
  s.handsOff = true;
  s.printResults = false;
  s.viewDialogue = false;
  s.dialCommand = "ATDP;";
  s.initCommand = "AT&F;E1";
  s.escapeSequence = "%%%";
  s.hangUpCommand = "ATH";
  s.cheapSecondsPerUnit = 60.5;
  s.standardSecondsPerUnit = 1.0 / 3.0;
  s.peakSecondsPerUnit = 12345.678;
  s.pencePerUnit = 4.2;
  const std::string bytes = SerializeSettings(s, false);
  EXPECT_NE(bytes.find("; I"
                       "USER;;;;ID; "),
            std::string::npos);
  EXPECT_NE(bytes.find("@S DATDP;;; "), std::string::npos);
  EXPECT_NE(bytes.find("B0.3333333333 "), std::string::npos);
  Settings back = ParseSettings(bytes);
  // The device string is not written to the file; parsing builds it from port 0, 9600 baud, parity
  // 2 and 7 bits.
  s.deviceString = "com1:96,e,7,1";
  // 1/3 is written with ten significant digits and reads back as that decimal, so the expected
  // value has to be cut the same way.
  s.standardSecondsPerUnit = 0.3333333333;
  EXPECT_EQ(back, s);
}

TEST(SettingsFile, LettersInEitherCase) {
  const Settings s = ParseSettings("@c c1 b9600");
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.baud, 9600);
  EXPECT_EQ(s.deviceString, "com2:96,n,8,1");
}

TEST(SettingsFile, OnlyTheOptionsLineChangesOnlyTheOptions) {
  // A value whose line is missing keeps its default, and the device string is still rebuilt from
  // the defaults.
  Settings expected;
  expected.alarm = false;
  expected.handsOff = true;
  expected.deviceString = "com2:12,n,8,1";
  EXPECT_EQ(ParseSettings("@O A0 H1 P1 V1\r\n"), expected);
}

TEST(SettingsFile, DatabaseNameKeepsSixSafeCharacters) {
  struct Case {
    std::string_view line;
    std::string_view name;
  };
  // Dots, slashes, backslashes and colons are dropped, and the name is cut at six characters, so
  // directory gives direct. An empty name leaves the default t.
  const Case cases[] = {
      {"@T Ddirectory;", "direct"},
      {"@T D..\\..\\etc/x;", "etcx"},
      {"@T D;", "t"},
      {"@T DC:\\A;", "CA"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSettings(c.line).databaseName, c.name) << c.line;
}

TEST(SettingsFile, OutOfRangeValuesFallBackToDefaults) {
  // Each bad value falls back alone. Seconds per unit must be above zero, which rules out A0 and
  // B-3; "C." has no digits, and D-1 is a negative price.
  const Settings s = ParseSettings("@C C5 B0 P7 S9\r\n@P A0 B-3 C. D-1\r\n");
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.baud, 1200);
  EXPECT_EQ(s.parity, 0);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.deviceString, "com2:12,n,8,1");
  EXPECT_EQ(s.cheapSecondsPerUnit, 51.0);
  EXPECT_EQ(s.standardSecondsPerUnit, 31.0);
  EXPECT_EQ(s.peakSecondsPerUnit, 23.25);
  EXPECT_EQ(s.pencePerUnit, 5.17);
}

TEST(SettingsFile, AMissingIntegerTakesTheNextNumberInTheFile) {
  const Settings s = ParseSettings("@C C B2400");
  EXPECT_EQ(s.port, 1);     // "C" read over " B" to 2400, out of range for a port
  EXPECT_EQ(s.baud, 1200);  // nothing left for B
}

TEST(SettingsFile, OverlongTextsAreCut) {
  // A text keeps 63 characters, and the rest is skipped up to its semicolon, so the S value after
  // it is still found.
  const Settings s = ParseSettings("@T I" + std::string(100, 'x') + "; Sy;");
  EXPECT_EQ(s.userId, std::string(63, 'x'));
  EXPECT_EQ(s.statsFileName, "y");
}

// A store that keeps secrets past the run, or refuses them.
class MapStore : public plat::dos::CredentialStore {
 public:
  // With keeps false, put fails and persistent says no, which is the case where the password has
  // to stay in the file.
  explicit MapStore(bool keeps) : keeps_(keeps) {}
  std::optional<std::string> get(std::string_view service, std::string_view account) override {
    auto it = secrets.find(key(service, account));
    if (it == secrets.end()) return std::nullopt;
    return it->second;
  }
  bool put(std::string_view service, std::string_view account, std::string_view secret) override {
    if (!keeps_) return false;
    secrets[key(service, account)] = std::string(secret);
    return true;
  }
  bool erase(std::string_view service, std::string_view account) override {
    return secrets.erase(key(service, account)) > 0;
  }
  bool persistent() const override { return keeps_; }
  std::map<std::string, std::string> secrets;

 private:
  // Tests look into secrets directly, so the joined form matters: the password is found under
  // kestrune/Phonebase.
  static std::string key(std::string_view s, std::string_view a) {
    return std::string(s) + "/" + std::string(a);
  }
  bool keeps_;
};

TEST(SettingsPassword, APasswordInTheFileMovesToTheStore) {
  testing::TempDirectory dir;
  // The doubled semicolon stands for one, so the password in this file is secret;x.
  ASSERT_TRUE(plat::dos::writeFileAtomic("kestrune.cfg", "@T Iuser; Psecret;;x;\r\n"));
  MapStore store(true);
  const auto loaded = ReadSettings("kestrune.cfg", store);
  EXPECT_EQ(loaded.settings.password, "secret;x");
  EXPECT_TRUE(loaded.passwordLeftInFile.empty());
  EXPECT_EQ(store.secrets["kestrune/Phonebase"], "secret;x");
  const auto rewritten = plat::dos::readFile("kestrune.cfg");
  ASSERT_TRUE(rewritten);
  // ReadSettings itself rewrote the file once the store had taken the password, leaving an empty P
  // value.
  EXPECT_EQ(rewritten->find("secret"), std::string::npos);
  EXPECT_NE(rewritten->find("; P; "), std::string::npos);

  // The next start takes it from the store.
  EXPECT_EQ(ReadSettings("kestrune.cfg", store).settings.password, "secret;x");
}

TEST(SettingsPassword, StaysInTheFileWhenTheStoreCannotKeepIt) {
  testing::TempDirectory dir;
  const std::string original = "@T Iuser; Psecret;\r\n";
  ASSERT_TRUE(plat::dos::writeFileAtomic("kestrune.cfg", original));
  MapStore store(false);
  auto loaded = ReadSettings("kestrune.cfg", store);
  EXPECT_EQ(loaded.settings.password, "secret");
  // Handed back apart from the settings, so that a later write can tell a password already in the
  // file from a new one.
  EXPECT_EQ(loaded.passwordLeftInFile, "secret");
  EXPECT_EQ(plat::dos::readFile("kestrune.cfg"), original);

  // Rewriting the settings keeps the password that only the file holds ...
  std::string leftInFile = loaded.passwordLeftInFile;
  // The password still equals leftInFile, so writing it puts nothing in the file that was not
  // there before.
  EXPECT_EQ(WriteSettings("kestrune.cfg", loaded.settings, store, leftInFile),
            WriteSettingsResult::Written);
  EXPECT_NE(plat::dos::readFile("kestrune.cfg")->find("; Psecret; "), std::string::npos);

  // ... but a new password is never written in the clear.
  loaded.settings.password = "other";
  // Now the password differs from leftInFile and the store refuses it, so P stays empty and the
  // result tells the caller. The old password goes as well, and leftInFile is emptied so that
  // later writes do not bring it back.
  EXPECT_EQ(WriteSettings("kestrune.cfg", loaded.settings, store, leftInFile),
            WriteSettingsResult::WrittenPasswordNotKept);
  const auto bytes = plat::dos::readFile("kestrune.cfg");
  EXPECT_EQ(bytes->find("other"), std::string::npos);
  EXPECT_EQ(bytes->find("secret"), std::string::npos);
  EXPECT_TRUE(leftInFile.empty());
}

TEST(SettingsFile, MissingFileGivesDefaults) {
  testing::TempDirectory dir;
  MapStore store(true);
  const auto loaded = ReadSettings("kestrune.cfg", store);
  EXPECT_FALSE(loaded.fileFound);
  EXPECT_EQ(loaded.settings.baud, 1200);
  EXPECT_EQ(loaded.settings.deviceString, "com2:12,n,8,1");
}

TEST(SettingsFile, WriteReplacesTheFileWhole) {
  testing::TempDirectory dir;
  MapStore store(true);
  // Longer than the settings text, so z characters would remain at the end if the write only
  // covered the start of the file.
  ASSERT_TRUE(plat::dos::writeFileAtomic("kestrune.cfg", std::string(5000, 'z')));
  std::string none;
  EXPECT_EQ(WriteSettings("kestrune.cfg", Settings{}, store, none), WriteSettingsResult::Written);
  EXPECT_EQ(plat::dos::readFile("kestrune.cfg"), kDefaultFile);
}

TEST(SettingsDialogNumbers, FourSignificantDigitsAndPositiveTimes) {
  EXPECT_EQ(FormatDialogNumber(51.0), "51.");
  EXPECT_EQ(FormatDialogNumber(23.25), "23.25");
  EXPECT_EQ(FormatDialogNumber(5.17), "5.17");
  // The zero before the point is not a significant digit, so four threes follow it.
  EXPECT_EQ(FormatDialogNumber(1.0 / 3.0), "0.3333");
  // Parsing stops at the first character that does not belong to the number, which lets a unit
  // follow it.
  EXPECT_DOUBLE_EQ(ParseDialogNumber("12.5 seconds"), 12.5);
  EXPECT_DOUBLE_EQ(ParseDialogNumber("0000000000000001"), 0.0);  // only 15 characters count
  EXPECT_FALSE(IsValidSecondsPerUnit(ParseDialogNumber("abc")));
  EXPECT_FALSE(IsValidSecondsPerUnit(-1.0));
  EXPECT_TRUE(IsValidSecondsPerUnit(0.5));
  // A price may be zero, unlike the seconds per unit, which have to be positive.
  EXPECT_TRUE(IsValidPencePerUnit(0.0));
}

TEST(StartModeFile, OneCharacter) {
  testing::TempDirectory dir;
  EXPECT_FALSE(ReadStartModeIsDatabase("kestrune.ini"));  // missing: call mode
  ASSERT_TRUE(WriteStartMode("kestrune.ini", true));
  EXPECT_EQ(plat::dos::readFile("kestrune.ini"), "1");
  EXPECT_TRUE(ReadStartModeIsDatabase("kestrune.ini"));
  ASSERT_TRUE(WriteStartMode("kestrune.ini", false));
  // The second write replaces the character; it does not add one.
  EXPECT_EQ(plat::dos::readFile("kestrune.ini"), "0");
  EXPECT_FALSE(ReadStartModeIsDatabase("kestrune.ini"));
}

}  // namespace
}  // namespace kestrune::session
