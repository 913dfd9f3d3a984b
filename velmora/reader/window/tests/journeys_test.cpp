// Journeys: the velmora program run as a process on a generated copy of the
// demo system, driven by play scripts, with the files it writes checked byte
// for byte against what the formats say.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/temp_directory.h"
#include "tools/fidogen/system.h"

extern char** environ;

namespace velmora::reader::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and NUL bytes as they are on disk, which the byte comparisons
// rely on. A file that can't be opened gives an empty string rather than an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The folder must exist already, since an ofstream creates files but not
// directories.
void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class JourneyTest : public ::testing::Test {
 protected:
  // The paths inside the generated files name drive D, and PlayFile points DOS_DRIVE_D at this
  // same folder, so the two must stay in step. The body can use root_ because members are
  // initialised before it runs.
  JourneyTest() { fidogen::WriteSystem(fidogen::DemoSystem("D:\\"), root_ / "system"); }
  fs::path System(std::string_view relative) const { return root_ / "system" / relative; }

  // Runs velmora with the script; returns its exit status.
  int Play(std::string_view script) {
    const fs::path file = root_ / "journey.play";
    Write(file, script);
    return PlayFile(file);
  }
  int PlayFile(const fs::path& file) {
    // The child gets just this list and PATH, not the environment of the test run, so settings of
    // the machine's user don't reach the program. A new variable the program needs has to be added
    // here.
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                    "DOS_DRIVE_D=" + (root_ / "system").string(),
                                    "BINKLEY=D:\\BINK\\",
                                    "WINDIR=" + System("WINDOWS").string(),
                                    "DIALDESK_PLAY_TIMEOUT_MS=5000",
                                    "HOME=" + root_.string(),
                                    "DIALDESK_PRINT_DIR=" + (root_ / "print").string()};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    // posix_spawn takes an array of mutable C strings ended by a null pointer. The entries point
    // into the strings of env, so env must not grow or change once this loop has run.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Named locals, because argv holds pointers into them and they must live until the spawn call
    // has returned.
    std::string binary = VELMORA_BINARY, play = "--play", playFile = file.string(),
                shotsFlag = "--screenshots", shots = (root_ / "shots").string();
    char* argv[] = {binary.data(),    play.data(),  playFile.data(),
                    shotsFlag.data(), shots.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn reports failure through a non-zero return value, not through -1 and errno. The
    // -1 returned here can't be mistaken for an exit status, which lies between 0 and 255.
    if (::posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning just for a process that exited by itself. One ended by a signal,
    // as in a crash, gives -1 and so fails the tests' comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Must stay above root_, which refers to its path: members are initialised in the order of their
  // declaration.
  plat::testing::TempDirectory tmp_{"vjourney-"};
  const fs::path& root_ = tmp_.path();
};

// Compared as an exact prefix of the file, so the order of the keys and the CR LF line ends count
// as much as the values.
constexpr std::string_view kSettingsWrittenAtFirstStart =
    "[Velmora]\r\n"
    "NetMsgDefaults=0\r\nEchoMsgDefaults=0\r\nLocalMsgDefaults=0\r\n"
    "NetAreaDefaults=0\r\nEchoAreaDefaults=0\r\nLocalAreaDefaults=0\r\n"
    "SystemDefaults=0\r\n"
    "QuoteLine=On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):\r\n"
    "NetMailPath=D:\\NETMAIL\\\r\nNetFilesPath=D:\\INBOUND\\\r\n"
    "SystemOperator=Alan Marsh\r\nSystemName=Harbour Light BBS\r\n"
    "SystemAddress=2:250/10.0\r\n"
    "ScannerPath=D:\\BINK\\QMail.Bat\r\nUserListPath=D:\\NODELIST\\FidoUser.Lst\r\n"
    "NodeListPath=D:\\NODELIST\\\r\nFileStoragePath=D:\\BINK\\\r\n"
    "EchoOutPath=D:\\BINK\\ConfMail.Out\r\nAreasBBSPath=D:\\BINK\\\r\n"
    "BinkleyPath=D:\\BINK\\\r\n";

TEST_F(JourneyTest, AFirstStartWritesEverySettingAndTheExitAddsThePlace) {
  // Without the settings file the program has to work out each value itself, so the text compared
  // below comes from this run and not from the generated file.
  fs::remove(System("WINDOWS/Velmora.Ini"));
  EXPECT_EQ(Play("expect title \"Velmora - This is the Netmail Area\"\n"
                 "key Return\n"
                 "expect 1 Alan,\n"
                 "menu 306\n"),
            0);
  const std::string ini = Read(System("WINDOWS/Velmora.Ini"));
  // An assertion that stops the test, because substr below throws when the file is shorter than
  // the expected prefix.
  ASSERT_TRUE(ini.starts_with(kSettingsWrittenAtFirstStart)) << ini;
  // Where the window lands depends on the desktop, so digits alone are checked. The position may
  // be negative, the size may not. regex_match has to cover the whole remainder, so an extra
  // setting after these four would fail the test.
  const std::regex place(
      "VelmoraX=-?[0-9]+\r\nVelmoraY=-?[0-9]+\r\nVelmoraW=[0-9]+\r\nVelmoraH=[0-9]+\r\n");
  EXPECT_TRUE(std::regex_match(ini.substr(kSettingsWrittenAtFirstStart.size()), place)) << ini;
  // Return showed the next message, 4; leaving writes it as last read.
  EXPECT_EQ(Read(System("NETMAIL/LASTREAD")), std::string("\x04\x00", 2));
}

TEST_F(JourneyTest, EditMessageTextRewritesTheMessageKeepingItsControlLines) {
  // Taken before the run, since the program rewrites this same file.
  const std::string original = Read(System("NETMAIL/4.MSG"));
  EXPECT_EQ(Play("key Right\n"
                 "menu 550\n"
                 "menu 408\n"
                 "type \"Replaced by the journey\"\n"
                 "key Ctrl+S\n"
                 "expect 1 \"Replaced by the journey\"\n"
                 "menu 306\n"),
            0);
  // The first 190 bytes are the message header, which an edit of the text has to leave as it was.
  std::string expected = original.substr(0, 190);
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
  // "\x01FMPT" would begin with the single byte 0x1F and lose its F.
  expected +=
      "\x01"
      "FMPT 3\r\x01"
      "INTL 2:250/10 2:250/10\r\x01"
      "MSGID: 2:250/10.3 00c0ffee\r";
  expected += "Replaced by the journey\r";
  // Appended as a character. The literal "\0" would add nothing, as it counts as an empty C
  // string.
  expected += '\0';
  EXPECT_EQ(Read(System("NETMAIL/4.MSG")), expected);
}

TEST_F(JourneyTest, ChangeAreaWithoutUpdateLrStillWritesTheLastReadOfTheAreaLeft) {
  EXPECT_EQ(Play("key Right\n"
                 "menu 700\n"
                 "dialog ChangeMove\n"
                 "pick 980 #3\n"
                 "click 1\n"
                 "expect title \"Velmora - Dialup_tech is an Echo Area\"\n"
                 "menu 306\n"),
            0);
  // Right moved from message 3 to 4 before the area was changed, and 4 is what the netmail file
  // holds although the session ended in another area.
  EXPECT_EQ(Read(System("NETMAIL/LASTREAD")), std::string("\x04\x00", 2));
  // The echo area has a file of its own, holding 2 after the exit.
  EXPECT_EQ(Read(System("ECHO/DIALUP/LASTREAD")), std::string("\x02\x00", 2));
}

TEST_F(JourneyTest, TheColoursAreSavedAsThreeNumbers) {
  // Page Up on the red bar takes 16 off red 150 of the unread colour; Page
  // Down on the blue bar adds 16 to blue 0 of the read colour.
  EXPECT_EQ(Play("key Ctrl+F3\n"
                 "dialog TextColor\n"
                 "key Alt+R PgUp\n"
                 "expect 13 134\n"
                 "click 901\n"
                 "key Alt+B PgDn\n"
                 "expect 15 16\n"
                 "click 1\n"
                 "menu 306\n"),
            0);
  const std::string ini = Read(System("WINDOWS/Velmora.Ini"));
  // 150 - 16 = 134 for red, with green 0 and blue 200 untouched. The line ends on both sides make
  // the search match a whole line, not part of a longer one.
  EXPECT_NE(ini.find("\r\nColorUnread=134 0 200\r\n"), std::string::npos) << ini;
  // Click 901 turned the bars to the read colour, so the second change lands here: blue goes from
  // 0 to 16, and the first change to red doesn't show.
  EXPECT_NE(ini.find("\r\nColorRead=0 150 16\r\n"), std::string::npos) << ini;
}

TEST_F(JourneyTest, TheCreationDialogsWriteBinkleyCfgAndAreasBbs) {
  // With both files gone the start leads through two rounds of box and dialog, first for
  // BINKLEY.CFG and then for AREAS.BBS. The script has to answer them in that order.
  fs::remove(System("BINK/BINKLEY.CFG"));
  fs::remove(System("BINK/AREAS.BBS"));
  EXPECT_EQ(Play("box \"Couldn't open input file D:\\BINK\\BINKLEY.CFG!\" OK\n"
                 "dialog BinkCfg\n"
                 "set 981 \"Journey Point\"\n"
                 "set 982 \"Jo Sysop\"\n"
                 "set 984 2\n"
                 "set 985 250\n"
                 "set 986 10\n"
                 "click 1\n"
                 "box \"Couldn't open input file\" OK\n"
                 "dialog AreasBbs\n"
                 "set 902 D:\\ECHO\\DIALUP\n"
                 "set 913 dialup_tech\n"
                 "set 905 2:250/20\n"
                 "click 917\n"
                 "click 1\n"
                 "menu 306\n"),
            0);
  EXPECT_EQ(Read(System("BINK/Binkley.Cfg")),
            "System Journey Point\r\nSysop Jo Sysop\r\nAddress 2:250/10.0\r\n"
            "NetMail D:\\BINK\\Matrix\\\r\nNetFile D:\\BINK\\Files\\\r\n"
            "NodeList D:\\BINK\\Node\\\r\n");
  // What was typed is put into the file's form: the folder gains a backslash, the area name goes
  // to upper case, and 2:250/20 loses its zone. The heading takes both names from the first
  // dialog, so it also shows that they were carried over.
  EXPECT_EQ(Read(System("BINK/AREAS.BBS")),
            "Jo Sysop ! Journey Point\r\n;\r\nD:\\ECHO\\DIALUP\\ DIALUP_TECH 250/20\r\n\r\n");
}

TEST_F(JourneyTest, MessagesTooShortToReadAreReportedAndLeftAlone) {
  // Lengths 0, 1 and 189. The last is one byte short of the 190-byte header, the longest file that
  // must still be refused.
  const std::string tooShort[] = {"", "x", std::string(189, 'h')};
  for (int i = 0; i < 3; ++i)
    Write(System("NETMAIL/" + std::to_string(7 + i) + ".MSG"), tooShort[i]);
  // Message 6 is the highest of the demo area, so its copy as 10 gives the search a readable
  // message to stop at beyond the three bad ones.
  const std::string good = Read(System("NETMAIL/6.MSG"));
  Write(System("NETMAIL/10.MSG"), good);
  // From message 3 the fourth Right meets 7, 8 and 9 on its way to 10.
  EXPECT_EQ(Play("key Right Right Right Right\n"
                 "box \"Message #7 can't be read!\" OK\n"
                 "box \"Message #8 can't be read!\" OK\n"
                 "box \"Message #9 can't be read!\" OK\n"
                 "expect 1 \"Testing the gateway\"\n"
                 "menu 306\n"),
            0);
  // Reporting a message must not repair, cut or delete it.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Read(System("NETMAIL/" + std::to_string(7 + i) + ".MSG")), tooShort[i]);
  EXPECT_EQ(Read(System("NETMAIL/10.MSG")), good);
}

TEST_F(JourneyTest, StartingInTheStorageAreaRenumbersItAndReturnsThereNextTime) {
  std::string ini = Read(System("WINDOWS/Velmora.Ini"));
  // Appended at the end, so the two lines belong to the last section of the generated file.
  ini += "SystemDefaults=8\r\nDefaultArea=1\r\n";
  Write(System("WINDOWS/Velmora.Ini"), ini);
  const std::string stored = Read(System("BINK/1.MSG"));
  // Leaves the number 1 free, so that renumbering has something to do: 5 must become 1.
  fs::rename(System("BINK/1.MSG"), System("BINK/5.MSG"));
  EXPECT_EQ(Play("expect title \"Velmora - This is the Storage Area\"\n"
                 "expect 102 &Store\n"
                 "key R\n"
                 "menu 306\n"),
            0);
  // R renumbered the storage area from 1; the exit kept the area to return to.
  EXPECT_EQ(Read(System("BINK/1.MSG")), stored);
  // Shows that the file was renamed and not copied.
  EXPECT_FALSE(fs::exists(System("BINK/5.MSG")));
  const std::string after = Read(System("WINDOWS/Velmora.Ini"));
  EXPECT_NE(after.find("\r\nSystemDefaults=8\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\r\nDefaultArea=1\r\n"), std::string::npos) << after;
}

TEST_F(JourneyTest, SaveWritesTheTextFileAndAsksBeforeReplacingIt) {
  // F4 saves header and text, Shift+F4 the text alone. The second save proposes the name of the
  // first, No leads back to the dialog and Yes replaces the file, which is why the bytes checked
  // at the end have no header.
  EXPECT_EQ(Play("key Right\n"
                 "key F4\n"
                 "dialog SaveText\n"
                 "expect title \"Save Message to File\"\n"
                 "set 300 D:\\CAROL.TXT\n"
                 "shot save-dialog\n"
                 "click 1\n"
                 "key Shift+F4\n"
                 "dialog SaveText\n"
                 "expect 300 D:\\CAROL.TXT\n"
                 "click 1\n"
                 "shot save-overwrite\n"
                 "box \"File Exists - Overwrite?\" No\n"
                 "dialog SaveText\n"
                 "click 1\n"
                 "box \"File Exists - Overwrite?\" Yes\n"
                 "menu 306\n"),
            0);
  // Control lines are hidden on screen and so are not saved.
  EXPECT_EQ(Read(System("CAROL.TXT")),
            "Alan,\r\n\r\nATS0=0 &C1 &D2 did it. The modem hangs up cleanly now.\r\n\r\n"
            "Carol\r\n");
}

TEST_F(JourneyTest, TheMailScannerDialogShowsTheConfiguredCommand) {
  // An empty command is refused with a box and the dialog stays open, so the script has to leave
  // it through button 2 before it can exit.
  EXPECT_EQ(Play("key F9\n"
                 "dialog LaunchMailer\n"
                 "expect title \"Mailer Command Line\"\n"
                 "expect 804 D:\\BINK\\QMail.Bat\n"
                 "set 804 \"\"\n"
                 "click 1\n"
                 "shot mailer-need-command\n"
                 "box \"Need a command to proceed!\" OK\n"
                 "dialog LaunchMailer\n"
                 "click 2\n"
                 "menu 306\n"),
            0);
}

TEST_F(JourneyTest, PrintWritesOnePdfPageForAShortMessage) {
  // Printing needs a device line in WIN.INI, which the demo system doesn't have.
  Write(System("WINDOWS/WIN.INI"), "[windows]\r\ndevice=PDF Writer,PDF,FILE:\r\n");
  fs::create_directories(root_ / "print");
  EXPECT_EQ(Play("menu 304\n"
                 "menu 306\n"),
            0);
  const std::string pdf = Read(root_ / "print" / "Velmora.pdf");
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  // Counts page objects. The lookahead turns down "/Type /Pages", the node that groups them, which
  // would otherwise add one to the count.
  static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 1);
}

TEST_F(JourneyTest, StoreWritesTheStorageFileThenAsksToDeleteTheSource) {
  // Read before the run, because answering Yes deletes the file.
  const std::string source = Read(System("NETMAIL/3.MSG"));
  // Guards the substr calls below, which throw when the start lies past the end.
  ASSERT_GE(source.size(), 190u);
  EXPECT_EQ(Play("menu 102\n"
                 "box \"Delete Message #3?\" Yes\n"
                 "expect title \"Velmora - This is the Netmail Area\"\n"
                 "menu 306\n"),
            0);
  // replyTo (184) and nextReply (188) cleared, the area line, the text as stored.
  std::string expected = source.substr(0, 184);
  // Bytes 186 and 187 lie between the two cleared fields and must come through unchanged.
  expected += std::string(2, '\0') + source.substr(186, 2) + std::string(2, '\0');
  expected += " * Original Area : (MATRIX) \r\n";
  expected += source.substr(190);
  // The demo storage area already holds 1.MSG, so the stored copy takes the next number.
  EXPECT_EQ(Read(System("BINK/2.MSG")), expected);
  EXPECT_FALSE(fs::exists(System("NETMAIL/3.MSG")));
}

TEST_F(JourneyTest, TheDemoTourPlaysToItsEndWithAPictureOfEachStep) {
  // The script's path comes from the build as a macro. Unlike Play, this runs the file where it
  // lies.
  EXPECT_EQ(PlayFile(VELMORA_TOUR), 0);
  std::vector<std::string> shots;
  for (const auto& entry : fs::directory_iterator(root_ / "shots")) {
    shots.push_back(entry.path().filename().string());
    EXPECT_TRUE(Read(entry.path()).starts_with("\x89PNG")) << entry.path();
  }
  // Tied to the tour script: adding or removing a picture there means changing this number.
  EXPECT_EQ(shots.size(), 12u);
}

}  // namespace
}  // namespace velmora::reader::testing
