/*
 * Gives the resource tables, the window procedures and the screenshot tour one set of names and
 * numbers, so that a menu item, its accelerator and the case that handles it agree.
 */
#pragma once
// Command and control identifiers of the gallery.
#include <cstdint>
#include <string_view>

namespace gallery {

inline constexpr std::string_view kModuleName = "GALLERY";
inline constexpr std::string_view kMainClass = "GalleryMain";
inline constexpr std::string_view kMenuName = "GalleryMenu";
inline constexpr std::string_view kAccelName = "GalleryAccel";
inline constexpr std::string_view kDialogName = "SampleDlg";
inline constexpr std::string_view kTitle = "Platform Gallery";
inline constexpr std::string_view kDialogCaption = "Sample Dialog";

namespace cmd {
// The main window handles these in the same switch as the ctl numbers, so the two ranges must stay
// apart: controls end at 50 and commands start at 100.
enum : std::uint16_t {
  New = 100,
  Dialog = 101,
  MessageBox = 102,
  Question = 103,
  Print = 104,
  Exit = 105,
  Cut = 200,
  Copy = 201,
  Paste = 202,
  Clear = 203,
  Undo = 204,
  ReadOnlyNotes = 205,
  StatusBar = 300,
  OemFont = 301,
  About = 900,
  KeysOfMenus = 901,
  KeysOfDialogs = 902,
};
}

// Controls of the main window.
namespace ctl {
enum : std::uint16_t {
  ButtonsGroup = 10,
  Push = 11,
  DefaultPush = 12,
  Check = 13,
  CheckOff = 14,
  RadioOne = 15,
  RadioTwo = 16,
  NameLabel = 20,
  NameEdit = 21,
  NotesLabel = 22,
  NotesEdit = 23,
  ListLabel = 30,
  List = 31,
  ScrollLabel = 32,
  Scroll = 33,
  ScrollValue = 34,
  FrameBlack = 40,
  FrameGrey = 41,
  Status = 50,
};
}

// Controls of the sample dialog.
namespace dlg {
// Some numbers repeat those of cmd, such as 100 for NameLabel and New; they don't clash because
// the dialog's own procedure receives them.
enum : std::uint16_t {
  NameLabel = 100,
  Name = 101,
  AreaLabel = 102,
  Areas = 103,
  Options = 104,
  Crash = 105,
  Hold = 106,
  Direct = 107,
  Flavour = 108,
  Normal = 109,
  Immediate = 110,
  Speed = 111,
  SpeedLabel = 112,
};
}

}  // namespace gallery
