// Area changes, storage mode, the video mode, edit mode, the timer and the
// exit steps.
#include <gtest/gtest.h>

#include "platform/dos/profile.h"
#include "reader_fixture.h"
#include "velmora/config/settings.h"

namespace velmora::reader::testing {
namespace {

using msgbase::BoxAnswer;

// Starts with message 1 of area 0 on screen. Area 0 holds 1 to 3, area 2 holds 2 and 3, and the
// storage area stays empty unless a test fills it.
class ReaderModesTest : public ReaderTest {
 protected:
  void SetUp() override {
    WriteMessages(0, {1, 2, 3});
    WriteMessages(2, {2, 3});
    Scan();
    reader.Start();
  }
  // "(none)" is the default for a key that is absent, so a test can tell a setting never written
  // from an empty one.
  std::string Setting(std::string_view key) {
    return plat::dos::getProfileString(config::kSettingsFile, config::kSettingsSection, key,
                                       "(none)");
  }
};

TEST_F(ReaderModesTest, ChangeAreaWritesTheLastReadOfTheAreaLeftAndEntersTheNewOne) {
  reader.Navigate(cmd::Next);  // 2 of 3: LASTREAD not written by showing it
  // Queues the answer of the area dialog. Area 2 has no message 1, so its first message on screen
  // is 2.
  window.areaChoices = {2};
  ASSERT_TRUE(reader.ChangeArea());
  EXPECT_EQ(LastReadBytes(0), std::string("\x02\x00", 2));
  EXPECT_EQ(reader.state().position.area, 2u);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(window.title, "Velmora - DIALUP_TECH is an Echo Area");
  EXPECT_TRUE(window.highWaterItem);
  EXPECT_EQ(window.forms, std::vector<AreaForm>{AreaForm::ChangeArea});
}

TEST_F(ReaderModesTest, CancellingChangeAreaKeepsTheAreaAndMessage) {
  reader.Navigate(cmd::Next);
  window.areaChoices = {std::nullopt};
  EXPECT_FALSE(reader.ChangeArea());
  EXPECT_EQ(reader.state().position.area, 0u);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Subject(), "Message 2");
}

TEST_F(ReaderModesTest, DecliningAnEmptyAreaReturnsToTheAreaDialog) {
  // The first dialog picks the empty storage area, No to the question brings the dialog back, and
  // the second one is cancelled. Two forms are therefore recorded, and area, message and storage
  // mode must be untouched.
  window.areaChoices = {1, std::nullopt};
  ui.answers = {BoxAnswer::No};
  EXPECT_FALSE(reader.ChangeArea());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No Messages in Storage.\n    Enter Area?"});
  EXPECT_EQ(window.forms.size(), 2u);
  EXPECT_EQ(reader.state().position.area, 0u);
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_FALSE(window.storageMode);
}

TEST_F(ReaderModesTest, TheStorageAreaTurnsStorageModeOn) {
  WriteMessages(1, {1, 4});
  window.areaChoices = {1};
  ASSERT_TRUE(reader.ChangeArea());
  EXPECT_TRUE(window.storageMode);
  EXPECT_TRUE(reader.state().storageMode);
  EXPECT_FALSE(window.highWaterItem);
  // Messages 1 and 4 become 1 and 2: the gap closes and the file of 4 disappears.
  reader.Renumber();
  EXPECT_TRUE(std::filesystem::exists(PathOf(1, 2)));
  EXPECT_FALSE(std::filesystem::exists(PathOf(1, 4)));
  window.areaChoices = {0};
  ASSERT_TRUE(reader.ChangeArea());
  EXPECT_FALSE(window.storageMode);
}

TEST_F(ReaderModesTest, TheVideoModeFlipsTheOemBit) {
  reader.ToggleVideoMode();
  EXPECT_TRUE(window.oemFont);
  // OemDisplay is bit 0, so the masked value is 1 while the option is on. The configuration and
  // the window's font must change together.
  EXPECT_EQ(system.config.SystemDefaults & config::system_option::OemDisplay, 1);
  reader.ToggleVideoMode();
  EXPECT_FALSE(window.oemFont);
}

TEST_F(ReaderModesTest, EditMessageTextRewritesTheFileKeepingHiddenLines) {
  const auto header = Header("Bob", "Alan", "Kludges");
  // Lines that begin with byte 1 are hidden from the screen. Take care when changing them: a hex
  // escape takes in every hex digit after it, so "\x01" directly before a letter from A to F would
  // become another character.
  WriteMessage(2, 2, header, "\x01MSGID: 2:250/10 1\rOld text\r\x01PATH: 250/10\r");
  reader.ShowMessage(2, 2);
  EXPECT_EQ(window.shownText, "Old text\r\n");
  reader.BeginEditExisting();
  EXPECT_TRUE(window.editMode);
  window.editedText = "New text\r\nSecond line\r\n";
  ASSERT_TRUE(reader.SaveEdit());
  EXPECT_FALSE(window.editMode);
  EXPECT_FALSE(reader.state().editMode || reader.state().editingExisting);
  const auto headerBytes = msgbase::SerializeHeader(header);
  std::string expected(headerBytes.begin(), headerBytes.end());
  // The hidden lines keep their places around the new text, the CR LF of the edit control is
  // stored as a single CR, and one zero byte ends the file.
  expected += "\x01MSGID: 2:250/10 1\rNew text\rSecond line\r\x01PATH: 250/10\r";
  expected += '\0';
  EXPECT_EQ(ReadBytes(PathOf(2, 2)), expected);
  EXPECT_EQ(window.shownText, "New text\r\nSecond line\r\n");
}

TEST_F(ReaderModesTest, AFailedSaveStaysInEditModeAndKeepsTheText) {
  reader.BeginEditExisting();
  window.editedText = "Typed\r\n";
  // The file disappears between the start of the edit and the save. The save must fail and stay in
  // edit mode, since the typed text exists only in the window.
  std::filesystem::remove(PathOf(0, 1));
  EXPECT_FALSE(reader.SaveEdit());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Couldn't create message!"});
  EXPECT_TRUE(reader.state().editMode);
  EXPECT_TRUE(window.editMode);
}

TEST_F(ReaderModesTest, CancelAsksAndNoKeepsEditing) {
  reader.BeginEditExisting();
  // The answers are used in order: No makes CancelEdit return false and keeps edit mode, Yes ends
  // it with message 1 current again.
  ui.answers = {BoxAnswer::No, BoxAnswer::Yes};
  EXPECT_FALSE(reader.CancelEdit());
  EXPECT_TRUE(reader.state().editMode);
  EXPECT_TRUE(reader.CancelEdit());
  EXPECT_FALSE(reader.state().editMode);
  EXPECT_EQ(ui.boxes[0].text, "Abort Editing?");
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(Current(), 1);
}

TEST_F(ReaderModesTest, NoReadingCommandActsInEditMode) {
  reader.BeginEditExisting();
  reader.Navigate(cmd::Next);
  reader.JumpTo(3u);
  // The choice is queued so that ChangeArea would succeed if it opened the dialog. That forms
  // stays empty shows it stopped before that.
  window.areaChoices = {2};
  EXPECT_FALSE(reader.ChangeArea());
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(window.forms.empty());
}

TEST_F(ReaderModesTest, TheTimerWaitsWhileBusyAndRescansEveryTwoHours) {
  // Message 7 is written after the scan, so highest changes from 3 to 7 only when the timer really
  // rescans.
  WriteMessages(0, {7});
  // The interval has passed, but a busy reader only notes the tick as deferred. The tick at 1000
  // does not rescan; the one at kRescanIntervalMs + 1001 does, clears the deferral and leaves
  // message 1 on screen.
  reader.TimerTick(kRescanIntervalMs + 1, /*busy=*/true);
  EXPECT_TRUE(reader.timerDeferred());
  EXPECT_EQ(system.table[0].highest, 3);
  reader.TimerTick(1000, false);  // not two hours yet
  EXPECT_EQ(system.table[0].highest, 3);
  reader.TimerTick(kRescanIntervalMs + 1001, false);
  EXPECT_FALSE(reader.timerDeferred());
  EXPECT_EQ(system.table[0].highest, 7);
  EXPECT_EQ(Current(), 1);
}

TEST_F(ReaderModesTest, ShutdownWritesEverythingOnce) {
  reader.Navigate(cmd::Next);
  system.config.SystemDefaults = config::system_option::ReturnToArea;
  ExitWindowState exit;
  exit.maximised = true;
  exit.place = {10, 20, 640, 480};
  reader.Shutdown(exit);
  EXPECT_EQ(LastReadBytes(0), std::string("\x02\x00", 2));
  EXPECT_EQ(Setting("VelmoraX"), "10");
  EXPECT_EQ(Setting("VelmoraY"), "20");
  EXPECT_EQ(Setting("VelmoraW"), "640");
  EXPECT_EQ(Setting("VelmoraH"), "480");
  EXPECT_EQ(Setting("SystemDefaults"), "24");
  EXPECT_EQ(Setting("DefaultArea"), "0");
  const std::string before = ReadBytes((root_ / "Velmora.Ini").string());
  // A second Shutdown with another place must leave the settings file the same byte for byte, so
  // the exit steps can be reached twice without harm to the saved values.
  exit.place = {99, 99, 99, 99};
  reader.Shutdown(exit);
  EXPECT_EQ(ReadBytes((root_ / "Velmora.Ini").string()), before);
}

// The edit is still open at exit. LASTREAD must hold 2, the message that was being read, and the
// settings must get no window position.
TEST_F(ReaderModesTest, ShutdownInEditModeKeepsTheMessageBeforeEditAsLastRead) {
  reader.Navigate(cmd::Next);
  reader.BeginEditExisting();
  ExitWindowState exit;
  exit.minimised = true;
  reader.Shutdown(exit);
  EXPECT_EQ(LastReadBytes(0), std::string("\x02\x00", 2));
  EXPECT_EQ(Setting("VelmoraX"), "(none)");  // a minimised window keeps its place
}

TEST_F(ReaderModesTest, ColoursAreSavedAsThreeNumbers) {
  // The first colour is for read messages, the second for unread ones. Both are in the settings
  // file right after the call, without a Shutdown.
  reader.SetColours(config::RgbColor(1, 2, 3), config::RgbColor(255, 0, 128));
  EXPECT_EQ(Setting("ColorRead"), "1 2 3");
  EXPECT_EQ(Setting("ColorUnread"), "255 0 128");
}

}  // namespace
}  // namespace velmora::reader::testing

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmora::reader::testing {
namespace {

// Makes a file immutable (root only) so that nothing can replace it.
class ImmutableFile {
 public:
  // active_ becomes true only if the flag was really set. That needs both the privilege and a file
  // system that supports it, so callers have to check active().
  explicit ImmutableFile(const std::string& path) : path_(path) { active_ = Set(true); }
  ~ImmutableFile() {
    // The flag must be cleared again, or the scratch directory could not be deleted. It is left
    // alone if this object did not set it.
    if (active_) Set(false);
  }
  // A copy would clear the flag when destroyed, while the first object still counts on it.
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool active() const { return active_; }

 private:
  // Reads the present flags first and changes one bit, so the file's other attributes stay as they
  // are. If the read fails nothing is written, and the descriptor is closed in either case.
  bool Set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  std::string path_;
  bool active_ = false;
};

TEST_F(ReaderModesTest, AFailedRewriteKeepsTheOriginalFileAndTheTypedText) {
  const std::string path = PathOf(0, 1);
  const std::string before = ReadBytes(path);
  // An immutable file cannot be written, replaced or removed, even by root, whom permission bits
  // would not stop. The guard is local, so it lifts the flag before the fixture deletes its
  // directory.
  ImmutableFile guard(path);
  if (!guard.active()) GTEST_SKIP() << "files cannot be made immutable here";
  reader.BeginEditExisting();
  window.editedText = "Typed\r\n";
  EXPECT_FALSE(reader.SaveEdit());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Couldn't create message!"});
  EXPECT_TRUE(reader.state().editMode);
  EXPECT_EQ(ReadBytes(path), before);
  // No temporary file is left beside the message.
  std::size_t files = 0;
  // Each regular file adds 1, so a temporary file left by the failed save would make the count 4.
  for (const auto& entry : std::filesystem::directory_iterator(system.table[0].path))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);  // 1.MSG, 2.MSG and 3.MSG
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

// The highest number is 3, so the new message is 4 and highest rises at once, before any file
// exists. Cancelling has to lower it to 3 again, or the table would name a message that is not on
// disk.
TEST_F(ReaderModesTest, ANewMessageTakesTheNextNumberAndCancelGivesItBack) {
  reader.BeginEditNew();
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(system.table[0].highest, 4);
  window.editedText = "Hello\r\n";
  // Without a writer nothing is written and edit mode stays.
  EXPECT_FALSE(reader.SaveEdit());
  EXPECT_TRUE(reader.state().editMode);
  ui.answers = {msgbase::BoxAnswer::Yes};
  EXPECT_TRUE(reader.CancelEdit());
  EXPECT_EQ(system.table[0].highest, 3);
  EXPECT_EQ(Current(), 1);
}

TEST_F(ReaderModesTest, ANewMessageIsWrittenByTheWriterItWasGiven) {
  std::string written;
  // SaveEdit hands the window's text to this function with its CR LF line ends unchanged.
  // Returning true ends edit mode.
  reader.SetNewMessageWriter([&](std::string_view text) {
    written = std::string(text);
    return true;
  });
  reader.BeginEditNew();
  window.editedText = "Hello\r\n";
  EXPECT_TRUE(reader.SaveEdit());
  EXPECT_EQ(written, "Hello\r\n");
  EXPECT_FALSE(reader.state().editMode);
  EXPECT_EQ(Current(), 1);  // back on the message shown before
}

}  // namespace
}  // namespace velmora::reader::testing

namespace velmora::reader::testing {
namespace {

TEST_F(ReaderModesTest, TheNetmailAreaFollowsANewDirectoryFromThePathsDialog) {
  const std::string moved = Dir("MATRIX");
  // Goes to the old directory. If PathsChanged kept the old path or did not scan the new one, this
  // subject would show instead of "new place".
  WriteMessage(0, 1, Header("Joe", "All", "old place"));
  WriteBytes(msgbase::MessageFilePath(moved, 8),
             msgbase::SerializeMessage(Header("Ann", "All", "new place"), "New\r"));
  // Entry 0 declares the netmail area and entry 1 the storage area, which keeps its path so that
  // only netmail moves.
  system.declarations.resize(2);
  system.declarations[0].path = moved;
  system.declarations[1].path = system.table[1].path;
  reader.PathsChanged();
  EXPECT_EQ(system.table[0].path, moved);
  EXPECT_EQ(system.table[0].highest, 8);
  EXPECT_EQ(Subject(), "new place");
}

}  // namespace
}  // namespace velmora::reader::testing
