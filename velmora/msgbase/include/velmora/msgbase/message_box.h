#pragma once
// The message-box helpers every part of the editor reports and asks through.
// Texts are formatted by the caller (FormatBoxText) and cut to 255 characters.
#include <string>
#include <string_view>

#include "velmora/msgbase/user_interface.h"

namespace velmora::msgbase {

inline constexpr std::string_view kAppCaption = "Velmora";
inline constexpr std::size_t kBoxTextLimit = 255;

// printf-style formatting into at most 255 characters.
std::string FormatBoxText(const char* format, ...) __attribute__((format(printf, 1, 2)));

BoxAnswer NoticeBox(UserInterface& ui, std::string_view caption, std::string_view text);
BoxAnswer WarningBox(UserInterface& ui, std::string_view caption, std::string_view text);
BoxAnswer ConfirmOkCancel(UserInterface& ui, std::string_view caption, std::string_view text);
BoxAnswer ConfirmYesNo(UserInterface& ui, std::string_view caption, std::string_view text);
BoxAnswer AskYesNo(UserInterface& ui, std::string_view caption, std::string_view text);
// Owned by the main window; text and caption are string-table entries (the
// caption is entry 18). The program ships no string table, so the texts are
// looked up with StringTableText.
BoxAnswer StringTableBox(UserInterface& ui, int textNumber, BoxIcon icon, bool systemModal);
std::string StringTableText(int number);

// "MSGE1001 (%u) : Memory Object Lost!" and "MSGE1002 (%u) : Memory Allocation Error!".
std::string MemoryLostText(unsigned place);
std::string AllocationErrorText(unsigned place);

}  // namespace velmora::msgbase
