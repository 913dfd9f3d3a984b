/*
 * Checks how the DOS layer derives its Windows directory, WIN.INI, search path and temporary
 * directory from host environment variables, and how host time formats become [intl] settings. The
 * sandbox tests set variables, call the public functions and compare the answers with files under
 * the sandbox root. What is looked up is cached, so a test that moves the Windows directory
 * through the environment calls resetEnvironmentCache() before the next lookup. The two Intl tests
 * touch neither files nor variables: they pass fixed values to the conversion and to the text
 * generator.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <iostream>

#include "platform/dos/environment.h"
#include "platform/dos/intl.h"
#include "platform/dos/profile.h"
#include "sandbox.h"

namespace plat::dos {
namespace {

// Sets host variables for one test and puts the old values back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied because the setenv() below may invalidate the pointer from getenv().
    // An empty old_ means the variable was unset; a variable set to the empty string is still
    // stored and comes back as such.
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object. String literals do.
  const char* name_;
  std::optional<std::string> old_;
};

class EnvironmentTest : public testing::DosSandbox {};

TEST_F(EnvironmentTest, WindowsDirectoryIsCreatedWithAWinIni) {
  EXPECT_EQ(windowsDirectory(), host("windows") + "/");
  std::string winIni = readHost("windows/WIN.INI");
  // rfind() from position 0 can match only at the very start, so 0 means the file begins with this
  // header.
  EXPECT_EQ(winIni.rfind("[intl]\r\n", 0), 0u);
  for (const char* key : {"iCountry", "iDate", "iTime", "iTLZero", "sDate", "sTime", "s1159",
                          "s2359", "sShortDate", "sLongDate"}) {
    // The line break before and the "=" after make this match a whole key at the start of a line,
    // and check the CRLF line ends as well.
    EXPECT_NE(winIni.find(std::string("\r\n") + key + "="), std::string::npos) << key;
  }
  EXPECT_EQ(systemDirectory(), windowsDirectory());
}

TEST_F(EnvironmentTest, ANamedWindowsDirectoryThatIsMissingIsNeverCreated) {
  ScopedVariable windir("WINDIR", host("windwos"));  // a typo
  // Without this the directory cached before WINDIR was changed could be returned.
  resetEnvironmentCache();
  EXPECT_EQ(windowsDirectory(), host("windwos") + "/");
  EXPECT_FALSE(hostExists("windwos"));
  // The programs see no WIN.INI: reads give the fallback, writes fail.
  EXPECT_EQ(getProfileString("", "intl", "sDate", "?"), "?");
  EXPECT_FALSE(writeProfileString("", "intl", "sDate", "-"));
  // A WIN.INI found elsewhere is acceptable; only a result inside the missing directory is wrong.
  // has_value() comes first so that an empty optional is not dereferenced.
  EXPECT_FALSE(searchFile("WIN.INI").has_value() &&
               searchFile("WIN.INI")->rfind(host("windwos"), 0) == 0);
  EXPECT_FALSE(hostExists("windwos"));
  // Once the user creates it, it is used (and given a WIN.INI).
  std::filesystem::create_directory(host("windwos"));
  // The cache is not reset here: a missing directory must not be remembered as a final answer, so
  // creating it is enough.
  EXPECT_EQ(windowsDirectory(), host("windwos") + "/");
  EXPECT_TRUE(hostExists("windwos/WIN.INI"));
}

TEST_F(EnvironmentTest, AnExistingWinIniIsKeptInAnySpelling) {
  writeHost("windows/win.ini", "[windows]\r\ndevice=PDF,pdf,FILE:\r\n");
  // Called only for its side effect of supplying a WIN.INI where none is found.
  windowsDirectory();
  EXPECT_EQ(readHost("windows/win.ini"), "[windows]\r\ndevice=PDF,pdf,FILE:\r\n");
  // A second file, WIN.INI beside win.ini, would make this 2.
  EXPECT_EQ(entriesIn("windows"), 1u);
  EXPECT_EQ(getProfileString("", "Windows", "Device", ""), "PDF,pdf,FILE:");
}

TEST_F(EnvironmentTest, DosViewOfTheEnvironment) {
  ScopedVariable path("PATH", "/usr/bin:/bin");
  // The Windows directory comes first, without its trailing slash, and the host's ":" becomes ";".
  EXPECT_EQ(environmentVariable("PATH"), host("windows") + ";/usr/bin;/bin");
  {
    ScopedVariable dosPath("DOS_PATH", "C:\\DOS;C:\\WINDOWS");
    // A DOS_ variable replaces the host's one as it stands: nothing is put in front of it. The
    // name is matched in any case.
    EXPECT_EQ(environmentVariable("path"), "C:\\DOS;C:\\WINDOWS");
  }
  ScopedVariable binkley("BINKLEY", "/srv/binkley");
  EXPECT_EQ(environmentVariable("BINKLEY"), "/srv/binkley");
  ScopedVariable dosBinkley("DOS_BINKLEY", "C:\\BINK\\");
  EXPECT_EQ(environmentVariable("binkley"), "C:\\BINK\\");
  EXPECT_FALSE(environmentVariable("DIALDESK_SURELY_UNSET"));
}

TEST_F(EnvironmentTest, TemporaryDirectoryFollowsDosTemp) {
  std::filesystem::create_directories(root / "c/TEMP");
  setDriveMapping('C', root / "c");
  ScopedVariable temp("DOS_TEMP", "C:\\temp");
  // "C:\temp" comes back as a host path in the spelling found on disk, with a slash added.
  EXPECT_EQ(temporaryDirectory(), host("c/TEMP") + "/");
}

TEST_F(EnvironmentTest, SearchFileLooksInTheUsualPlacesInOrder) {
  writeHost("here/Binkley.Cfg", "cwd");
  writeHost("windows/BINKLEY.CFG", "windows");
  writeHost("windows/ONLYWIN.TXT", "w");
  writeHost("bin2/Tool.Dat", "path");
  setDriveMapping('C', root);
  ASSERT_TRUE(setCurrentDirectory("C:\\HERE"));
  // BIN1 does not exist and must be passed over, and the blank after ";" must not become part of
  // the second directory's name.
  ScopedVariable path("DOS_PATH", "C:\\BIN1; C:\\BIN2");
  EXPECT_EQ(searchFile("BINKLEY.CFG"), host("here/Binkley.Cfg"));
  EXPECT_EQ(searchFile("onlywin.txt"), host("windows/ONLYWIN.TXT"));
  EXPECT_EQ(searchFile("TOOL.DAT"), host("bin2/Tool.Dat"));
  EXPECT_FALSE(searchFile("NOWHERE.DAT"));
  // A name with a directory is not searched for; otherwise the copy in the current directory would
  // win, as it does above.
  EXPECT_EQ(searchFile("C:\\WINDOWS\\BINKLEY.CFG"), host("windows/BINKLEY.CFG"));
}

// A fresh Windows directory under a given host locale: the whole WIN.INI, and
// the values the terminal library reads back from it. Locales the host has not
// generated are skipped ("locale -a" lists them).
struct HostLocaleCase {
  // Serves as the LC_TIME value and as part of the data directory's name, so each case starts with
  // a directory of its own.
  const char* locale;
  const char* winIni;
  // iDate is 0 for month first and 1 for day first, iTime is 1 for a 24-hour clock, and iTLZero is
  // 1 when the hour has a leading zero.
  int iDate, iTime, iTLZero;
  const char* sShortDate;
  const char* s1159;
};

TEST_F(EnvironmentTest, NewWinIniFollowsTheHostLocale) {
  const HostLocaleCase cases[] = {
      {"C",
       "[intl]\r\niCountry=1\r\niDate=0\r\niTime=0\r\niTLZero=0\r\nsDate=/\r\nsTime=:\r\n"
       "s1159=AM\r\ns2359=PM\r\nsShortDate=M/d/yy\r\nsLongDate=dddd, MMMM dd, yyyy\r\n",
       0, 0, 0, "M/d/yy", "AM"},
      {"en_US.UTF-8",
       "[intl]\r\niCountry=1\r\niDate=0\r\niTime=0\r\niTLZero=1\r\nsDate=/\r\nsTime=:\r\n"
       "s1159=AM\r\ns2359=PM\r\nsShortDate=MM/dd/yyyy\r\nsLongDate=dddd, MMMM dd, yyyy\r\n",
       0, 0, 1, "MM/dd/yyyy", "AM"},
      {"en_GB.UTF-8",
       "[intl]\r\niCountry=44\r\niDate=1\r\niTime=1\r\niTLZero=1\r\nsDate=/\r\nsTime=:\r\n"
       "s1159=am\r\ns2359=pm\r\nsShortDate=dd/MM/yy\r\nsLongDate=dddd, dd MMMM yyyy\r\n",
       1, 1, 1, "dd/MM/yy", "am"},
  };
  // An empty LC_ALL counts as unset; any other value would override the LC_TIME set for each case.
  ScopedVariable noAll("LC_ALL", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    locale_t probe = ::newlocale(LC_TIME_MASK, c.locale, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) {
      std::cout << "locale " << c.locale << " not generated on this host: skipped\n";
      continue;
    }
    ::freelocale(probe);
    // The default location, which is created on first need.
    std::string data = host(std::string("data-") + c.locale);
    ::unsetenv("WINDIR");
    ScopedVariable xdg("XDG_DATA_HOME", data);
    ScopedVariable lcTime("LC_TIME", c.locale);
    ScopedVariable lang("LANG", "C");
    // Must follow the variables above and run in every pass, or the directory of the previous
    // locale would be returned.
    resetEnvironmentCache();
    EXPECT_EQ(windowsDirectory(), data + "/dialdesk/windows/");
    EXPECT_EQ(readHost(std::string("data-") + c.locale + "/dialdesk/windows/WIN.INI"), c.winIni);
    // No case expects 9, so a missing key cannot pass for a right value.
    EXPECT_EQ(getProfileInt("", "intl", "iDate", 9), c.iDate);
    EXPECT_EQ(getProfileInt("", "Intl", "ITIME", 9), c.iTime);
    EXPECT_EQ(getProfileInt("", "intl", "iTLZero", 9), c.iTLZero);
    EXPECT_EQ(getProfileString("", "intl", "sShortDate", "?"), c.sShortDate);
    EXPECT_EQ(getProfileString("", "intl", "s1159", "?"), c.s1159);
    EXPECT_EQ(getProfileString("", "intl", "sTime", "?"), ":");
  }
  // The loop's variables are restored by now, so later tests do not inherit the last case's
  // directory from the cache.
  resetEnvironmentCache();
}

struct LocaleCase {
  HostTimeFormats host;
  IntlSettings expected;
};

TEST(Intl, FollowsTheHostLocale) {
  // The "C" row expects the defaults, with iTime 0, although "%H" is a 24-hour format, so formats
  // alone do not decide. In the Swedish row "%F" means year-month-day, giving iDate 2 and "-",
  // while "%k" pads the hour with a blank, giving iTLZero 0.
  const LocaleCase cases[] = {
      {{"C", "%m/%d/%y", "%H:%M:%S", "AM", "PM"}, IntlSettings{}},
      {{"en_US.UTF-8", "%m/%d/%Y", "%r", "AM", "PM"},
       {1, 0, 0, 1, "/", ":", "AM", "PM", "MM/dd/yyyy", "dddd, MMMM dd, yyyy"}},
      {{"en_GB.UTF-8", "%d/%m/%y", "%T", "am", "pm"},
       {44, 1, 1, 1, "/", ":", "am", "pm", "dd/MM/yy", "dddd, dd MMMM yyyy"}},
      {{"de_DE.UTF-8", "%d.%m.%Y", "%T", "", ""},
       {49, 1, 1, 1, ".", ":", "", "", "dd.MM.yyyy", "dddd, dd MMMM yyyy"}},
      {{"sv_SE.UTF-8", "%F", "%k.%M.%S", "", ""},
       {46, 2, 1, 0, "-", ".", "", "", "yyyy-MM-dd", "yyyy MMMM dd, dddd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.localeName);
    IntlSettings got = intlSettingsFor(c.host);
    EXPECT_EQ(got.iCountry, c.expected.iCountry);
    EXPECT_EQ(got.iDate, c.expected.iDate);
    EXPECT_EQ(got.iTime, c.expected.iTime);
    EXPECT_EQ(got.iTLZero, c.expected.iTLZero);
    EXPECT_EQ(got.sDate, c.expected.sDate);
    EXPECT_EQ(got.sTime, c.expected.sTime);
    EXPECT_EQ(got.s1159, c.expected.s1159);
    EXPECT_EQ(got.s2359, c.expected.s2359);
    EXPECT_EQ(got.sShortDate, c.expected.sShortDate);
    EXPECT_EQ(got.sLongDate, c.expected.sLongDate);
  }
}

TEST(Intl, WinIniText) {
  // Default settings must give the same text as the "C" locale case above.
  EXPECT_EQ(winIniText(IntlSettings{}),
            "[intl]\r\niCountry=1\r\niDate=0\r\niTime=0\r\niTLZero=0\r\nsDate=/\r\nsTime=:\r\n"
            "s1159=AM\r\ns2359=PM\r\nsShortDate=M/d/yy\r\nsLongDate=dddd, MMMM dd, yyyy\r\n");
}

}  // namespace
}  // namespace plat::dos
