/*
 * Checks how settings travel between Velmora.Ini and the SystemConfig and area table. The fixture
 * supplies values from a mailer configuration; reading lays the file's values over them, and
 * writing stores the keys chosen by a mask. Most tests compare whole files byte for byte, so key
 * order, line ends and separators are part of what is checked. The last two cover the colour
 * parser and the line search used by the index builder.
 */
#include "velmora/config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings_fixture.h"
#include "velmora/config/area_list.h"

namespace velmora::config {
namespace {

using testing::SettingsTest;

// There is no BossAddress line because 2:250/10 is a node, not a point. NetMailPath and
// FileStoragePath come from areas 0 and 1, not from the config.
constexpr std::string_view kCreatedFile =
    "[Velmora]\r\n"
    "NetMsgDefaults=0\r\n"
    "EchoMsgDefaults=0\r\n"
    "LocalMsgDefaults=0\r\n"
    "NetAreaDefaults=0\r\n"
    "EchoAreaDefaults=0\r\n"
    "LocalAreaDefaults=0\r\n"
    "SystemDefaults=0\r\n"
    "QuoteLine=On (*DAY*) (*MONTH*), (*YEAR*) you wrote to (*DESTSYSOP*):\r\n"
    "NetMailPath=C:\\MAIL\\\r\n"
    "NetFilesPath=C:\\FILES\\\r\n"
    "SystemOperator=John Smith\r\n"
    "SystemName=Test Board\r\n"
    "SystemAddress=2:250/10.0\r\n"
    "ScannerPath=C:\\BINK\\QMail.Bat\r\n"
    "UserListPath=C:\\NODE\\FidoUser.Lst\r\n"
    "NodeListPath=C:\\NODE\\\r\n"
    "FileStoragePath=C:\\BINK\\\r\n"
    "EchoOutPath=C:\\BINK\\ConfMail.Out\r\n"
    "AreasBBSPath=C:\\BINK\\\r\n"
    "BinkleyPath=C:\\BINK\\\r\n";

TEST_F(SettingsTest, MissingFileIsCreatedWithEveryKeyButColours) {
  ReadOrCreateSettings(config, areas, &reporter);
  EXPECT_EQ(SettingsBytes(), kCreatedFile);
  EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(SettingsTest, RoundTripGivesTheSameValues) {
  config.EchoMsgDefaults = 0x0081;
  config.SystemDefaults = 0x0009;
  config.SystemAddress = FidoAddress{2, 250, 10, 3};
  config.BossAddress = FidoAddress{2, 250, 10, 0};
  ASSERT_TRUE(WriteSettings(config, areas, kAllSettingsKeys, &reporter));

  SystemConfig fresh;
  // The table needs its two built-in slots beforehand, as the NetMail and storage paths are read
  // into entries 0 and 1.
  AreaDeclarations freshAreas(2);
  ReadOrCreateSettings(fresh, freshAreas, &reporter);
  EXPECT_EQ(fresh.EchoMsgDefaults, 0x0081);
  EXPECT_EQ(fresh.SystemDefaults, 0x0009);
  EXPECT_EQ(fresh.SystemOperator, "John Smith");
  EXPECT_EQ(fresh.SystemName, "Test Board");
  EXPECT_EQ(fresh.SystemAddress, (FidoAddress{2, 250, 10, 3}));
  EXPECT_EQ(fresh.BossAddress, (FidoAddress{2, 250, 10, 0}));
  EXPECT_EQ(fresh.NodeListPath, "C:\\NODE\\");
  EXPECT_EQ(fresh.ScannerPath, "C:\\BINK\\QMail.Bat");
  EXPECT_EQ(freshAreas[0].path, "C:\\MAIL\\");
  EXPECT_EQ(freshAreas[1].path, "C:\\BINK\\");
  // The file has no colour keys, so these are the defaults of a new SystemConfig.
  EXPECT_EQ(fresh.ColorRead, RgbColor(0, 150, 0));
  EXPECT_EQ(fresh.ColorUnread, RgbColor(150, 0, 200));

  // Writing what was read gives the same bytes again.
  const std::string written = SettingsBytes();
  ASSERT_TRUE(WriteSettings(fresh, freshAreas, kAllSettingsKeys, &reporter));
  EXPECT_EQ(SettingsBytes(), written);
}

TEST_F(SettingsTest, BossAddressIsIgnoredAndDeletedForANode) {
  windows.write("Velmora.Ini",
                "[Velmora]\r\nSystemAddress=2:250/10.0\r\nBossAddress=2:250/99.0\r\n");
  ReadSettings(config, areas);
  EXPECT_EQ(config.BossAddress, FidoAddress{});
  // Even a mask that selects no key removes the boss line, because the system address has point 0.
  ASSERT_TRUE(WriteSettings(config, areas, 0, &reporter));
  EXPECT_EQ(SettingsBytes(), "[Velmora]\r\nSystemAddress=2:250/10.0\r\n");
}

TEST_F(SettingsTest, PointReadsItsBoss) {
  windows.write("Velmora.Ini", "[Velmora]\r\nSystemAddress=2:250/10.4\r\nBossAddress=2:250/99\r\n");
  ReadSettings(config, areas);
  EXPECT_EQ(config.SystemAddress, (FidoAddress{2, 250, 10, 4}));
  EXPECT_EQ(config.BossAddress, (FidoAddress{2, 250, 99, 0}));
}

// An empty value keeps what the mailer configuration gave, while text that isn't a number reads as
// 0. Directories gain a separator, but EchoOutPath names a file and stays as written.
TEST_F(SettingsTest, ValuesOverrideAndEmptyTextsDoNot) {
  windows.write("Velmora.Ini",
                "[Velmora]\r\n"
                "SystemOperator=\r\n"
                "SystemName=Other Board\r\n"
                "NetMailPath=D:\\NET\r\n"
                "FileStoragePath=D:\\STORE\\\r\n"
                "NodeListPath=D:\\NL\r\n"
                "EchoOutPath=D:\\ECHO.OUT\r\n"
                "LocalAreaDefaults=abc\r\n"
                "NetMsgDefaults=129\r\n"
                "ColorRead=255 0 0\r\n"
                "ColorUnread=300 -1 2\r\n");
  ReadSettings(config, areas);
  EXPECT_EQ(config.SystemOperator, "John Smith");
  EXPECT_EQ(config.SystemName, "Other Board");
  EXPECT_EQ(areas[0].path, "D:\\NET\\");
  EXPECT_EQ(areas[1].path, "D:\\STORE\\");
  EXPECT_EQ(config.NodeListPath, "D:\\NL\\");
  EXPECT_EQ(config.EchoOutPath, "D:\\ECHO.OUT");
  EXPECT_EQ(config.LocalAreaDefaults, 0);
  EXPECT_EQ(config.NetMsgDefaults, 129);
  // Red is the lowest byte of the colour value, so 255 0 0 becomes 0x0000FF.
  EXPECT_EQ(config.ColorRead, 0x0000FFu);
  // Components keep their low 8 bits: 300 - 256 = 44, and -1 becomes 255.
  EXPECT_EQ(config.ColorUnread, RgbColor(44, 255, 2));
}

TEST_F(SettingsTest, EveryDirectoryKeyGetsItsSeparator) {
  // Without one, "AREAS.BBS" and "BINKLEY.CFG" would be glued to the folder name.
  windows.write("Velmora.Ini",
                "[Velmora]\r\n"
                "NetFilesPath=D:\\IN\r\n"
                "AreasBBSPath=D:\\AREAS\t\r\n"
                "BinkleyPath= D:\\BINK2 \r\n"
                "NodeListPath=\tD:\\NL\r\n"
                "UserListPath=D:\\NL\\USERS.LST\r\n");
  ReadSettings(config, areas);
  EXPECT_EQ(config.NetFilesPath, "D:\\IN\\");
  EXPECT_EQ(config.AreasBBSPath, "D:\\AREAS\\");
  EXPECT_EQ(config.BinkleyPath, "D:\\BINK2\\");
  EXPECT_EQ(config.NodeListPath, "D:\\NL\\");
  EXPECT_EQ(config.UserListPath, "D:\\NL\\USERS.LST");  // a file, not a directory
  EXPECT_EQ(FileInDirectory(config.AreasBBSPath, "AREAS.BBS"), "D:\\AREAS\\AREAS.BBS");
}

// SystemAddress is written although the mask doesn't ask for it.
TEST_F(SettingsTest, MaskSelectsKeys) {
  WriteSettings(config, areas, kSystemNameKey | kBinkleyPathKey, &reporter);
  EXPECT_EQ(SettingsBytes(),
            "[Velmora]\r\nSystemName=Test Board\r\nSystemAddress=2:250/10.0\r\n"
            "BinkleyPath=C:\\BINK\\\r\n");
}

TEST_F(SettingsTest, FailedWriteIsReported) {
  // A directory under the file's name makes the write fail without relying on access rights, which
  // may not stop a privileged user.
  std::filesystem::create_directory(windows.path() / "Velmora.Ini");
  EXPECT_FALSE(WriteSettings(config, areas, kAllSettingsKeys, &reporter));
  ASSERT_EQ(reporter.boxes.size(), 1u);
  EXPECT_EQ(reporter.boxes[0].caption, "Velmora");
  EXPECT_NE(reporter.boxes[0].text.find("Velmora.Ini"), std::string::npos);
}

// Missing components count as 0, so "255" is pure red. 256, 512 and 768 are multiples of 256 and
// each wrap to 0. Text without a number gives no colour.
TEST(ParseColor, Forms) {
  EXPECT_EQ(ParseColor("0 150 0"), RgbColor(0, 150, 0));
  EXPECT_EQ(ParseColor("255"), 255u);
  EXPECT_EQ(ParseColor("256 512 768"), 0u);
  EXPECT_EQ(ParseColor("red"), std::nullopt);
}

// The search ignores sections and letter case, and the first line with the key wins. Trailing
// blanks, tabs and the bytes 0x01 and 0xB0 are stripped, but a blank after "=" stays. An empty
// value is found as "", distinct from a missing key. The key must match in full: 300 N's don't
// count as NNN.
TEST(FindSettingLine, IndexBuilderLineRules) {
  const std::string file =
      "[Other]\r\n"
      "NodeListPathX\r\n"  // no "=": not this line
      "nodelistpath=C:\\NODELIST\\   \r\n"
      "NodeListPath=C:\\SECOND\\\r\n"
      "NetMailPath=\r\n"
      "FileStoragePath = C:\\ST\\\t\x01\xB0\r\n";
  EXPECT_EQ(FindSettingLine(file, "NodeListPath"), "C:\\NODELIST\\");
  EXPECT_EQ(FindSettingLine(file, "NetMailPath"), "");
  EXPECT_EQ(FindSettingLine(file, "FileStoragePath"), " C:\\ST\\");
  EXPECT_EQ(FindSettingLine(file, "Missing"), std::nullopt);
  EXPECT_EQ(FindSettingLine(std::string(300, 'N') + "=x\r\nNNN=y\r\n", "NNN"), "y");
}

}  // namespace
}  // namespace velmora::config
