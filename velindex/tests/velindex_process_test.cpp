// Runs the built velindex on generated systems and checks its console lines,
// exit status and the index bytes, worked out here from the index layout:
//   "Ver1.21", N + 1 table entries {i32 first record offset, i32 area key},
//   then per message a 152-byte record {i32 key, u16 number, header bytes
//   0-143, u16 flags: 0x8000 from the sysop, 0x4000 to him}.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "index_builder.h"
#include "platform/dos/environment.h"
#include "platform/dos/path.h"
#include "run_process.h"
#include "tools/fidogen/system.h"
#include "velmora/config/area_list.h"
#include "velmora/config/mailer_config.h"
#include "velmora/config/settings.h"
#include "velmora/msgbase/area_scan.h"
#include "velmora/msgbase/message_index.h"
#include "velmora/msgbase/scripted_user_interface.h"

namespace velindex {
namespace {

namespace fs = std::filesystem;
using testing::RunProcess;

// A file that cannot be opened reads as an empty string, so a missing index fails the comparison
// with a non-empty expected one.
std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the lowest byte first. The cast to unsigned keeps the shifts well defined for a negative
// key.
void PutLong(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}
void PutWord(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// Sum of the path's upper-cased bytes as signed chars (the paths here are ASCII).
std::int32_t Key(std::string_view path) {
  // For example "ab\" gives 65 + 66 + 92 = 223, and an empty path gives 0.
  std::int32_t sum = 0;
  for (char c : path) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    sum += static_cast<signed char>(c);
  }
  return sum;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because tolower is undefined for negative char values.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The directory each area of the description has in the table. AREAS.BBS
// names directories without a final separator, so the reader appends a backslash.
std::string TablePath(const fidogen::SystemDescription& s, const fidogen::AreaPlan& area) {
  if (area.kind == 'S') return fidogen::DosPath(s, "BINK", true);
  if (area.kind == 'M' || area.applicationLine) return fidogen::DosPath(s, area.directory, true);
  return fidogen::DosPath(s, area.directory, false) + "\\";
}

// Works out the whole index without the program's own writer. Table and records grow side by side
// in two strings and are joined at the end, while `offset` runs ahead as the file position of the
// next record.
std::string ExpectedIndex(const fidogen::SystemDescription& s, std::string_view sysop) {
  const std::size_t n = s.areas.size();
  std::string table, records;
  // The table has one entry more than there are areas. With four areas the first record lies at 7
  // + 8 * 5 = 47.
  std::size_t offset = 7 + 8 * (n + 1);
  for (const fidogen::AreaPlan& area : s.areas) {
    const std::int32_t key = Key(TablePath(s, area));
    // Written before the area's messages are counted, so the entry points at the area's own first
    // record. An area without messages gets the same offset as the next one.
    PutLong(table, static_cast<std::int32_t>(offset));
    PutLong(table, key);
    // Sorted in a copy, since records go by ascending message number whatever the order in the
    // description.
    auto messages = area.messages;
    std::sort(messages.begin(), messages.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, message] : messages) {
      // Message 1 of an echo area holds the high-water mark and gets no record.
      if (area.kind == 'E' && number == 1) continue;
      PutLong(records, key);
      PutWord(records, number);
      // With the key, the number and the flags this makes 4 + 2 + 144 + 2 = 152 bytes, the step
      // added to `offset` below.
      records += fidogen::EncodeHeader(message).substr(0, 144);
      std::uint16_t flags = 0;
      auto isSysop = [&](std::string_view name) {
        // The plain word "sysop" counts as the sysop's name too, whatever the configured name is.
        return SameNoCase(name, sysop) || SameNoCase(name, "sysop");
      };
      // Only the first 35 characters take part, so a longer name is compared as cut. Both flags
      // can be set on one message.
      if (isSysop(message.fromName.substr(0, 35))) flags |= 0x8000;
      if (isSysop(message.toName.substr(0, 35))) flags |= 0x4000;
      PutWord(records, flags);
      offset += 152;
    }
  }
  // The closing table entry is all zeros and belongs to no area.
  table.append(8, '\0');
  return "Ver1.21" + table + records;
}

// Gives each test a fresh directory tree that is at once the generated system, the program's
// current directory and the place for its index.
class VelindexProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so the pattern must be a modifiable string.
    std::string pattern = (fs::temp_directory_path() / "velindexXXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(root_); }

  // An empty argument gives the root ending in a separator, as the root of a system description;
  // any other argument gives a path without one.
  std::string Host(std::string_view relative = "") const {
    return (root_ / std::string(relative)).string() + (relative.empty() ? "/" : "");
  }

  // The child gets these variables only, so nothing from the tester's own environment can lead it
  // to another system. It starts in the root, where a test without BINKLEY puts its configuration.
  testing::ProcessResult Run(std::vector<std::string> extraEnvironment,
                             std::vector<std::string> args = {}) const {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + root_.string()};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    return RunProcess(VELINDEX_BINARY, args, environment, root_.string());
  }

  fs::path root_;
};

constexpr std::string_view kAllLines =
    "Creating index for Velmora v1.21...\n"
    "Found Binkley configuration file.\n"
    "Found Areas.Bbs\n"
    "Creation successful.\n";

TEST_F(VelindexProcess, DemoSystemWithHostPaths) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  const std::vector<std::string> environment = {"WINDIR=" + Host("WINDOWS"),
                                                "BINKLEY=" + Host("BINK")};
  auto result = Run(environment);
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  const std::string index = ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx");
  EXPECT_EQ(index, ExpectedIndex(system, "Alan Marsh"));

  // A second run over unchanged areas gives the same bytes.
  EXPECT_EQ(Run(environment).exitStatus, 1);
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), index);
}

// Compares two builds of the program's code with each other, not with the layout worked out above,
// so the editor's and the builder's reading of the files must agree on areas, order and keys.
TEST_F(VelindexProcess, SameBytesAsTheEditorsOwnBuild) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  ASSERT_EQ(Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")}).exitStatus, 1);

  // The editor's reading of the same files, and its build into another directory.
  namespace config = velmora::config;
  namespace msgbase = velmora::msgbase;
  // The editor's code runs inside the test process, so the variable is set here. The cache is
  // cleared after setting and again after unsetting, or later tests would see a stale value.
  setenv("WINDIR", Host("WINDOWS").c_str(), 1);
  plat::dos::resetEnvironmentCache();
  config::SystemConfig systemConfig;
  config::AreaDeclarations areas;
  // The three reads follow the builder's order: mailer configuration, area list, then the settings
  // that override both.
  ASSERT_TRUE(config::LoadMailerConfig(Host("BINK"), config::Dialect::Editor, systemConfig, areas,
                                       nullptr));
  ASSERT_TRUE(config::LoadAreaList(Host("BINK"), config::Dialect::Editor, areas, nullptr));
  config::ReadSettings(systemConfig, areas);
  unsetenv("WINDIR");
  plat::dos::resetEnvironmentCache();

  msgbase::AreaTable table;
  for (const auto& declared : areas) {
    msgbase::MessageArea area;
    area.path = declared.path;
    area.name = declared.name;
    area.kind = msgbase::AreaKindFromLetter(declared.kind);
    table.Add(std::move(area));
  }
  // The table holds only paths, names and kinds until this scan fills in the messages that the
  // index is built from.
  msgbase::RescanAllAreas(table);
  // A directory of its own keeps the editor's build from overwriting the file it is compared with.
  fs::create_directories(root_ / "EDITOR");
  msgbase::IndexSettings settings{Host("EDITOR"), systemConfig.SystemOperator};
  msgbase::IndexState state;
  msgbase::ScriptedUserInterface ui;
  ASSERT_TRUE(msgbase::BuildIndex(table, settings, state, ui));
  EXPECT_EQ(ReadFileBytes(root_ / "EDITOR" / "Velmora.Idx"),
            ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"));
}

TEST_F(VelindexProcess, DosPathsThroughADriveAndTheWindowsDirectoryOnPath) {
  const auto system = fidogen::DemoSystem("C:\\");
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  fs::create_directories(root_ / "DOS");
  // WINDIR names a folder that does not exist and C:\DOS has no WIN.INI, so the search has to get
  // as far as the last entry.
  auto result = Run({"DOS_DRIVE_C=" + root_.string(), "DOS_PATH=C:\\DOS;C:\\WINDOWS",
                     "BINKLEY=C:\\BINK", "WINDIR=" + Host("ELSEWHERE")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), ExpectedIndex(system, "Alan Marsh"));
}

TEST_F(VelindexProcess, CommittedDemoSystem) {
  // A copy, so that the index is not written into the source tree.
  fs::copy(DEMO_SYSTEM_DIR, root_, fs::copy_options::recursive);
  // BINKLEY ends in a backslash here, which must not spoil the file names joined to it.
  auto result =
      Run({"DOS_DRIVE_D=" + root_.string(), "BINKLEY=D:\\BINK\\", "WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  // Passes only while the committed files still match what the generator describes for the same
  // system.
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"),
            ExpectedIndex(fidogen::DemoSystem("D:\\"), "Alan Marsh"));
}

TEST_F(VelindexProcess, ASystemWrittenByOtherProgramsGivesTheEditorsIndex) {
  // The hand-made tosser system: comments before the AREAS.BBS header, blanks
  // in BINKLEY.CFG, zone words in the stamps, bytes after names' NULs.
  fs::copy(TOSSER_FIXTURE_DIR, root_ / "F", fs::copy_options::recursive);
  fs::create_directories(root_ / "WINDOWS");
  // The finder tests only that the file exists. There is no Velmora.Ini beside it, so no overrides
  // apply and the editor's side below does not read the settings either.
  std::ofstream(root_ / "WINDOWS" / "WIN.INI") << "[windows]\r\n";
  auto result =
      Run({"DOS_DRIVE_F=" + (root_ / "F").string(), "BINKLEY=F:\\", "WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitStatus, 1);

  namespace config = velmora::config;
  namespace msgbase = velmora::msgbase;
  // The child got its drive through the environment; this process needs the same mapping to read
  // the same paths. It is removed again below so that it cannot leak into other tests.
  plat::dos::setDriveMapping('F', root_ / "F");
  config::SystemConfig systemConfig;
  config::AreaDeclarations areas;
  ASSERT_TRUE(
      config::LoadMailerConfig("F:\\", config::Dialect::Editor, systemConfig, areas, nullptr));
  ASSERT_TRUE(config::LoadAreaList("F:\\", config::Dialect::Editor, areas, nullptr));
  msgbase::AreaTable table;
  for (const auto& declared : areas) {
    msgbase::MessageArea area;
    area.path = declared.path;
    area.kind = msgbase::AreaKindFromLetter(declared.kind);
    table.Add(std::move(area));
  }
  msgbase::RescanAllAreas(table);
  // Checks that the editor would accept the builder's file for its own table, apart from the byte
  // comparison below.
  EXPECT_TRUE(msgbase::IndexFitsTable("F:\\Velmora.Idx", table));
  const std::string built = ReadFileBytes(root_ / "F" / "Velmora.Idx");
  fs::create_directories(root_ / "EDITOR");
  msgbase::IndexState state;
  msgbase::ScriptedUserInterface ui;
  ASSERT_TRUE(msgbase::BuildIndex(table, {Host("EDITOR"), systemConfig.SystemOperator}, state, ui));
  plat::dos::setDriveMapping('F', {});
  EXPECT_EQ(ReadFileBytes(root_ / "EDITOR" / "Velmora.Idx"), built);
  // 7 + 8 * 4 bytes of table, then netmail 1, 2 and 3: message 2 is to the sysop.
  ASSERT_GE(built.size(), 39u + 2 * 152);
  // Offset 39 + 152 + 150 is the flags word of the second record, after its key, number and
  // header. The value 0x4000 is stored low byte first, and the explicit length 2 keeps the leading
  // NUL in the string.
  EXPECT_EQ(built.substr(39 + 152 + 150, 2), std::string("\x00\x40", 2));
}

TEST_F(VelindexProcess, NoWinIniOnPathPrintsNothingAndTellsWhy) {
  // The folder exists but holds no WIN.INI, and the WINDOWS folder named by WINDIR is never made.
  fs::create_directories(root_ / "EMPTY");
  auto result = Run({"DOS_PATH=" + Host("EMPTY"), "WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "velindex: WIN.INI: not found in any folder of PATH; nothing indexed\n");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(VelindexProcess, MissingAreasBbsIsToldAndUncreatableIndexFails) {
  fs::create_directories(root_ / "WINDOWS");
  std::ofstream(root_ / "WINDOWS" / "WIN.INI") << "[windows]\r\n";
  // The blanks after the value must be dropped, as the expected error line shows the directory
  // without them.
  std::ofstream(root_ / "WINDOWS" / "Velmora.Ini")
      << "[Velmora]\r\nNodeListPath=" << Host("NO/SUCH/DIR") << "  \r\n";
  // BINKLEY is not set, so this is read from the current directory and the problem line names
  // AREAS.BBS without a folder.
  std::ofstream(root_ / "BINKLEY.CFG") << "Sysop Someone\r\n";
  auto result = Run({"WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output,
            "Creating index for Velmora v1.21...\nFound Binkley configuration file.\n"
            "Creation Failed!\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.errors,
            "velindex: AREAS.BBS: not found; no echo areas\n"
            "velindex: " +
                Host("NO/SUCH/DIR") + "\\Velmora.Idx: cannot be written (not found)\n");

  // With the nodelist directory present, the two fixed areas give a valid index.
  fs::create_directories(root_ / "NO" / "SUCH" / "DIR");
  result = Run({"WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output,
            "Creating index for Velmora v1.21...\nFound Binkley configuration file.\n"
            "Creation successful.\n");
  EXPECT_EQ(result.exitStatus, 1);
  std::string expected = "Ver1.21";
  for (int area = 0; area < 2; ++area) {
    // Three table entries end at 7 + 8 * 3 = 31, which is also the end of the file, as neither
    // area has messages.
    PutLong(expected, 7 + 8 * 3);
    PutLong(expected, 0);  // both directories are the current one: an empty path
  }
  expected.append(8, '\0');
  EXPECT_EQ(ReadFileBytes(root_ / "NO" / "SUCH" / "DIR" / "Velmora.Idx"), expected);
}

// One way of making the configuration unusable: `make` puts something in the file's place, and
// `why` is the reason expected on standard error.
struct UnusableBinkley {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* why;
};

// googletest finds this by overload and shows the name in its messages instead of the raw bytes of
// the struct.
void PrintTo(const UnusableBinkley& binkley, std::ostream* out) { *out << binkley.name; }

class VelindexWithoutBinkley : public VelindexProcess,
                               public ::testing::WithParamInterface<UnusableBinkley> {};

TEST_P(VelindexWithoutBinkley, FailsAtOnceAndLeavesTheOldIndex) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  const fs::path binkley = root_ / "BINK" / "BINKLEY.CFG";
  // The generated file goes first, so the "Missing" case has nothing left to do and the others
  // start from an empty place.
  fs::remove(binkley);
  GetParam().make(binkley);
  // Any recognisable text will do: the test only asks that the bytes are untouched afterwards.
  std::ofstream(root_ / "NODELIST" / "Velmora.Idx") << "an index of 2,647 bytes";
  auto result = Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")});
  EXPECT_EQ(result.output, "Creating index for Velmora v1.21...\nCreation Failed!\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.errors, "velindex: " + Host("BINK") + "\\BINKLEY.CFG: " + GetParam().why +
                               "; nothing indexed\n");
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), "an index of 2,647 bytes");
}

INSTANTIATE_TEST_SUITE_P(
    Velindex, VelindexWithoutBinkley,
    ::testing::Values(UnusableBinkley{"Missing", [](const fs::path&) {}, "not found"},
                      UnusableBinkley{"AFolderInItsPlace",
                                      [](const fs::path& f) { fs::create_directory(f); },
                                      "permission denied"},
                      UnusableBinkley{"OneByteTooLarge",
                                      [](const fs::path& f) {
                                        // The first line is 18 bytes with its line end, so the
                                        // file comes to exactly 32768, one more than the limit.
                                        std::ofstream(f) << "Sysop Alan Marsh\r\n"
                                                         << std::string(32768 - 18, ';');
                                      },
                                      "32768 bytes, larger than 32,767"}),
    [](const ::testing::TestParamInfo<UnusableBinkley>& info) { return info.param.name; });

TEST_F(VelindexProcess, BlanksAroundConfigurationValuesChangeNothing) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  // The same BINKLEY.CFG with blanks after every line and a tab before the
  // nodelist folder, as hand-edited files have them.
  std::string text = ReadFileBytes(root_ / "BINK" / "BINKLEY.CFG"), padded;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    // A last line without a line end runs to the end of the text, and `start` then passes the size
    // and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The keyword and its blank are 9 characters, so the tab lands directly before the value.
    if (line.rfind("NodeList ", 0) == 0) line.insert(9, "\t");
    padded += line + "  \r\n";
    start = end + 2;
  }
  std::ofstream(root_ / "BINK" / "BINKLEY.CFG", std::ios::binary) << padded;
  auto result = Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitStatus, 1);
  // The sysop's name with its trailing blanks still marks the sysop's messages.
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), ExpectedIndex(system, "Alan Marsh"));
}

TEST_F(VelindexProcess, ComplainsOfAnAreaFolderItCannotRead) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  // Only the folder is removed; AREAS.BBS still names it, so the area keeps its place in the
  // table.
  fs::remove_all(root_ / "ECHO" / "MODEMS");
  auto result = Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  // Areas are counted from 0 in table order, netmail and storage included, so 4 is the fifth area.
  // The lost folder changes neither the console lines nor the exit status.
  EXPECT_EQ(result.errors, "velindex: area 4 folder " +
                               fidogen::DosPath(system, "ECHO/MODEMS", false) +
                               "\\: no such folder; indexed as empty\n");
}

TEST_F(VelindexProcess, EchoAreaWithOnlyItsHighWaterMessage) {
  fidogen::SystemDescription s;
  s.dosRoot = Host();
  s.sysop = "Sysop";
  s.originText = "Board";
  fidogen::AreaPlan netmail;
  netmail.kind = 'M';
  netmail.directory = "NETMAIL";
  fidogen::AreaPlan storage;
  storage.kind = 'S';
  fidogen::AreaPlan empty;
  empty.tag = "EMPTY";
  empty.directory = "ECHO/EMPTY";
  empty.links = {"2:250/1"};
  empty.highWater = 0;
  // Copied from the empty area, so both have the same links and high-water mark and differ only in
  // tag, folder and the one message.
  fidogen::AreaPlan next = empty;
  next.tag = "NEXT";
  next.directory = "ECHO/NEXT";
  fidogen::StoredMessage m;
  // Upper case on purpose: the sysop is "Sysop", and the name must match regardless of case.
  m.fromName = "SYSOP";
  m.toName = "Someone";
  m.subject = "Only message";
  next.messages = {{7, m}};
  s.areas = {netmail, storage, empty, next};
  s.nodelistText = "Host,250,Net,City,Host_Name,-,2400\r\n";
  ASSERT_TRUE(fidogen::WriteSystem(s, root_));
  auto result = Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string index = ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx");
  EXPECT_EQ(index, ExpectedIndex(s, "Sysop"));
  // The empty echo area's entry points at the next area's first record.
  ASSERT_GE(index.size(), 7u + 8 * 5);
  // Entries 2 and 3 are the empty area and the one after it. Their offsets are equal because the
  // skipped message 1 adds no record between them.
  EXPECT_EQ(index.substr(7 + 8 * 2, 4), index.substr(7 + 8 * 3, 4));
}

TEST_F(VelindexProcess, ALockHeldByAnotherBuilderLeavesTheIndexAlone) {
  const auto system = fidogen::DemoSystem(Host());
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  std::ofstream(root_ / "NODELIST" / "Velmora.Idx") << "old index";
  // Held as another builder holds it: an exclusive advisory lock on the file.
  const std::string lockPath = (root_ / "NODELIST" / "Velmora.Lck").string();
  // The lock belongs to this open file, so the child's own attempt conflicts with it. O_CLOEXEC
  // keeps the child from inheriting the descriptor, and the lock lasts until the close after the
  // run.
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  auto result = Run({"WINDIR=" + Host("WINDOWS"), "BINKLEY=" + Host("BINK")});
  ::close(lock);
  // The writer is reached only after both configuration files were read, so their lines still
  // appear before the failure.
  EXPECT_EQ(result.output,
            "Creating index for Velmora v1.21...\nFound Binkley configuration file.\n"
            "Found Areas.Bbs\nCreation Failed!\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), "old index");
}

TEST_F(VelindexProcess, CommentLinesBeforeTheAreasBbsHeaderGiveTheEditorsAreas) {
  fs::create_directories(root_ / "WINDOWS");
  std::ofstream(root_ / "WINDOWS" / "WIN.INI") << "[windows]\r\n";
  // No BINKLEY variable: both files come from the current directory. The list
  // starts with comment lines, as echo processors write it.
  std::ofstream(root_ / "binkley.cfg") << "Sysop Someone\r\n";
  // The names are in lower case, while the program asks for them in capitals; the lookup has to
  // ignore case.
  std::ofstream(root_ / "areas.bbs")
      << "; written by the echo processor\r\n;\r\nBoard ! Someone\r\nECHO/ONE ONE 2:250/1\r\n";
  fidogen::StoredMessage m;
  m.fromName = "Someone";
  m.toName = "All";
  m.subject = "First";
  fs::create_directories(root_ / "ECHO" / "ONE");
  // The file name carries the message number, which is the 5 expected in the record below.
  std::ofstream(root_ / "ECHO" / "ONE" / "5.msg", std::ios::binary) << fidogen::EncodeMessage(m);
  auto result = Run({"WINDIR=" + Host("WINDOWS")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  std::string expected = "Ver1.21";
  for (std::string_view path : {"", ""}) {
    // Three areas and the closing entry take 32 bytes, so the only record starts at 39. The two
    // fixed areas have no messages and point there as well.
    PutLong(expected, 7 + 32);
    PutLong(expected, Key(path));
  }
  PutLong(expected, 7 + 32);
  // The slash inside the path stays as written and only the final backslash is added, so the key
  // sums both kinds of separator.
  PutLong(expected, Key("ECHO/ONE\\"));
  expected.append(8, '\0');
  PutLong(expected, Key("ECHO/ONE\\"));
  PutWord(expected, 5);
  expected += fidogen::EncodeHeader(m).substr(0, 144);
  PutWord(expected, 0x8000);  // from the sysop
  EXPECT_EQ(ReadFileBytes(root_ / "Velmora.Idx"), expected);
}

TEST_F(VelindexProcess, WindowsDirectoryWithABlankInItsName) {
  const auto system = fidogen::DemoSystem("C:\\");
  ASSERT_TRUE(fidogen::WriteSystem(system, root_));
  fs::rename(root_ / "WINDOWS", root_ / "MY WINDOWS");
  // The blank after ';' and the line end are trimmed, while the blank inside the folder name must
  // survive.
  auto result = Run({"DOS_DRIVE_C=" + root_.string(), "DOS_PATH=C:\\DOS; C:\\MY WINDOWS\r\n",
                     "BINKLEY=C:\\BINK", "WINDIR=" + Host("ELSEWHERE")});
  EXPECT_EQ(result.output, kAllLines);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(ReadFileBytes(root_ / "NODELIST" / "Velmora.Idx"), ExpectedIndex(system, "Alan Marsh"));
}

TEST(FindWindowsDirectory, SplitsAtSemicolonsOnly) {
  std::string pattern = (fs::temp_directory_path() / "velwinXXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "A");
  fs::create_directories(root / "MY WIN");
  // Lower case and empty: the search looks for WIN.INI in any case and does not read it.
  std::ofstream(root / "MY WIN" / "win.ini") << "";
  const std::string a = (root / "A").string(), win = (root / "MY WIN").string();
  // The result gets a backslash only when the entry has no separator yet. In the next check the
  // entry already ends in '/', which is kept as it is.
  EXPECT_EQ(FindWindowsDirectory(a + ";" + win), win + "\\");
  EXPECT_EQ(FindWindowsDirectory(a + "; " + win + "/\r\n"), win + "/");
  EXPECT_EQ(FindWindowsDirectory(a + " " + win), std::nullopt);  // one entry, no such folder
  EXPECT_EQ(FindWindowsDirectory(";;" + a + ";"), std::nullopt);
  EXPECT_EQ(FindWindowsDirectory(""), std::nullopt);
  fs::remove_all(root);
}

TEST_F(VelindexProcess, HelpSaysWhatTheExitStatusMeans) {
  auto result = Run({"WINDIR=" + Host("WINDOWS")}, {"--help"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.output.find("Exit status: 1 after \"Creation successful.\""), std::string::npos);
  // With no configuration given, a build would take the current directory, which is the test's
  // root, so an index there would betray that one had run.
  EXPECT_FALSE(fs::exists(root_ / "Velmora.Idx"));
}

}  // namespace
}  // namespace velindex
