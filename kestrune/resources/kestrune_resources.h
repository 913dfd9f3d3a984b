#pragma once
// The program's resources: the class name string, the menu "MAINMENU", the
// accelerator table "ACCEL" and the dialog templates, by the names the windows
// open them with.
#include "platform/win/resources.h"

namespace kestrune::resources {

inline constexpr std::uint16_t kClassNameString = 100;  // "Element"
inline constexpr const char* kMainMenu = "MAINMENU";
inline constexpr const char* kAccelerators = "ACCEL";

// Dialog names.
inline constexpr const char* kAboutDialog = "ABOUTDLG";
inline constexpr const char* kModemSettingsDialog = "CONFIGDLG";
inline constexpr const char* kSystemSettingsDialog = "DIALDLG";
inline constexpr const char* kOperationSettingsDialog = "OPSETDLG";
inline constexpr const char* kCostDialog = "COSTDLG";
inline constexpr const char* kLocalityDialog = "PLISTDLG";
inline constexpr const char* kNamesDialog = "LISTDLG";
inline constexpr const char* kNotFoundDialog = "SEARCHDLG";
inline constexpr const char* kEditEnquiryDialog = "EDITDLG";
inline constexpr const char* kRecordDialog = "ADDRDLG";
inline constexpr const char* kOverflowDialog = "DWARNDLG";
inline constexpr const char* kFileDialog = "FILEDLG";

plat::ResourceSet KestruneResources();

}  // namespace kestrune::resources
