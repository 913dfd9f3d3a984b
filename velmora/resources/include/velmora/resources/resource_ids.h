/*
 * Holds the string names that resources are registered and looked up under, and the numbers that
 * tie a dialog's controls to the code reading and setting them. A template and its dialog code
 * must use the same constant, or the control is not found. Numbers need to be unique only inside
 * one dialog: 981 is a line in "AboutBox" and an edit box in "BinkCfg". The control numbers of
 * "Default" and "PathInfo" are not here, as those templates take them from the config lists.
 */
#pragma once
// Names and control numbers of velmora's resources: the menu, the accelerator
// table, the icon and the dialog templates.
#include <cstdint>
#include <string_view>

namespace velmora::resources {

inline constexpr std::string_view kModuleName = "velmora";
inline constexpr std::string_view kMenuName = "Velmora";
inline constexpr std::string_view kAccelName = "MyAccel";
// Used twice: as the key of the icon and as the text of the icon control in "AboutBox", so both
// follow a change here.
inline constexpr std::string_view kIconName = "Velmora0";

namespace dialog {
inline constexpr std::string_view ChangeMove = "ChangeMove", TextColor = "TextColor",
                                  AboutBox = "AboutBox", GetMsgNum = "GetMsgNum",
                                  Default = "Default", PathInfo = "PathInfo", BinkCfg = "BinkCfg",
                                  AreasBbs = "AreasBbs";
}

// "ChangeMove"
inline constexpr std::uint16_t kAreaList = 980;
// "TextColor"
inline constexpr std::uint16_t kRedBar = 10, kGreenBar = 11, kBlueBar = 12, kRedValue = 13,
                               kGreenValue = 14, kBlueValue = 15, kNewMsg = 900, kOldMsg = 901;
// "AboutBox"
inline constexpr std::uint16_t kAboutSystem = 981, kAboutSysop = 982, kAboutAddress = 983;
// "GetMsgNum"
inline constexpr std::uint16_t kJumpNumber = 500;
// "BinkCfg"
inline constexpr std::uint16_t kBinkleyPathBox = 914, kAreasPathBox = 910, kNodelistPathBox = 911,
                               kUserListBox = 926, kNetmailPathBox = 912, kNetFilesBox = 916,
                               kSystemNameBox = 981, kSysopNameBox = 982, kZoneBox = 984,
                               kNetBox = 985, kNodeBox = 986, kPointBox = 987;
// "AreasBbs"
inline constexpr std::uint16_t kEchoPathBox = 902, kEchoNameBox = 913, kEchoLinkBox = 905,
                               kEchoSave = 917;

}  // namespace velmora::resources
