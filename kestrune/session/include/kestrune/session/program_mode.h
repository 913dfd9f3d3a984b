#pragma once
// The program's three modes, their title texts, the start-mode file and the
// routing of the main window's commands (menu, accelerators) to the window that
// carries each one out.
// The start-mode file "kestrune.ini" is read and written by settings.h; a
// missing file means call mode and terminal mode is never restored.
#include <cstdint>
#include <string_view>

namespace kestrune::session {

enum class ProgramMode { Call, Database, Terminal };

// "Kestrune : Phone Base Call Mode", "Kestrune : Database Mode", "Kestrune : Terminal Mode".
std::string_view ModeTitle(ProgramMode mode);

// The mode to start in, from "kestrune.ini" in the current directory, and the
// file written at exit.
ProgramMode ReadStartMode();
bool WriteStartMode(ProgramMode mode);

// Command numbers shared by the menu, the accelerators and the windows.
namespace command {
inline constexpr std::uint16_t About = 15;
inline constexpr std::uint16_t BusinessType = 20, ResidentialType = 21;
inline constexpr std::uint16_t Clear = 25, ModemSettings = 26, Dial = 31;
inline constexpr std::uint16_t DatabaseMode = 32, CallMode = 33, TerminalMode = 35;
inline constexpr std::uint16_t MergeFile = 64, SaveDatabase = 65, CopyRecord = 66;
inline constexpr std::uint16_t DialNumber = 67, ResetDatabase = 68;
inline constexpr std::uint16_t SystemSettings = 115, HangUp = 116, ToggleView = 117;
inline constexpr std::uint16_t StatusConnected = 129, StatusDialling = 134;
inline constexpr std::uint16_t NewEnquiry = 145, DeleteEnquiry = 146;
inline constexpr std::uint16_t NextEnquiry = 148, PreviousEnquiry = 149;
inline constexpr std::uint16_t OperationSettings = 161;
inline constexpr std::uint16_t DeleteRecord = 180, NewRecord = 182, EditRecord = 183;
inline constexpr std::uint16_t Search = 179;
inline constexpr std::uint16_t CostOfEnquiries = 195;
inline constexpr std::uint16_t FirstLetter = 208, LastLetter = 234;  // A..Z, "*"
inline constexpr std::uint16_t F1 = 241, F2 = 242, F3 = 243, F4 = 244, F5 = 245, F9 = 249;
inline constexpr std::uint16_t F10 = 3856;
inline constexpr std::uint16_t AltF = FirstLetter + ('F' - 'A');
inline constexpr std::uint16_t AltT = FirstLetter + ('T' - 'A');
}  // namespace command

enum class RouteTarget {
  None,            // ignored
  EnquiryDetails,  // the command goes to the enquiry details window
  FlipType,        // the enquiry details window's other type button
  FocusLocality,   // the locality field gets the focus
  Directory,       // the command goes to the directory window
  FocusSearch,     // the search text is emptied and gets the focus
  Batch,           // the command goes to the batch window
  ToggleView,      // the dialogue/results view flips
};
struct Route {
  RouteTarget target = RouteTarget::None;
  std::uint16_t command = 0;
  bool operator==(const Route&) const = default;
};

// Where a main-window command goes. Commands that change the live enquiry or the
// batch (Clear, the type flip, the batch commands) are ignored while a session
// runs, whatever sent them.
Route RouteCommand(std::uint16_t command, ProgramMode mode, bool sessionRunning,
                   bool databaseHasRecords);

}  // namespace kestrune::session
