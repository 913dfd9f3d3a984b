/*
 * Maps the program's modes to window titles, to the stored start mode and to the handling of
 * commands. RouteCommand only decides: it takes the mode and two flags and returns a Route with a
 * target and a command, which the caller must carry out. An empty Route comes back where a command
 * does not apply.
 */
#include "kestrune/session/program_mode.h"

#include "kestrune/session/settings.h"

namespace kestrune::session {

std::string_view ModeTitle(ProgramMode mode) {
  switch (mode) {
    case ProgramMode::Database:
      return "Kestrune : Database Mode";
    case ProgramMode::Terminal:
      return "Kestrune : Terminal Mode";
    case ProgramMode::Call:
      break;
  }
  // Call leaves the switch and gets its title here.
  return "Kestrune : Phone Base Call Mode";
}

ProgramMode ReadStartMode() {
  return ReadStartModeIsDatabase(kStartModeFileName) ? ProgramMode::Database : ProgramMode::Call;
}

// Saves just whether the mode is Database, so Terminal is kept the same way as Call.
bool WriteStartMode(ProgramMode mode) {
  return WriteStartMode(kStartModeFileName, mode == ProgramMode::Database);
}

Route RouteCommand(std::uint16_t cmd, ProgramMode mode, bool sessionRunning,
                   bool databaseHasRecords) {
  using namespace command;
  const bool call = mode == ProgramMode::Call;
  const bool database = mode == ProgramMode::Database;
  auto to = [](RouteTarget target, std::uint16_t c = 0) { return Route{target, c}; };
  switch (cmd) {
    case F1:
    case F2:
    case F3:
      // The three keys share one action in call mode and split up in database mode.
      if (call) return to(RouteTarget::EnquiryDetails, Dial);
      if (database) {
        return to(RouteTarget::Directory, cmd == F1 ? NewRecord : cmd == F2 ? EditRecord : Search);
      }
      return {};
    case F4:
      if (call) return to(RouteTarget::EnquiryDetails, HangUp);
      if (database) return to(RouteTarget::Directory, DeleteRecord);
      return {};
    case F5:
      if (call) return to(RouteTarget::ToggleView, ToggleView);
      if (database) return to(RouteTarget::FocusSearch);
      return {};
    case F9:
      if (database && databaseHasRecords) return to(RouteTarget::Directory, DialNumber);
      return {};
    case F10:
      if (call && !sessionRunning) return to(RouteTarget::EnquiryDetails, Clear);
      return {};
    case ToggleView:
      return to(RouteTarget::ToggleView, ToggleView);
    case NewEnquiry:
    case NextEnquiry:
    case PreviousEnquiry:
      if (sessionRunning) return {};
      return to(RouteTarget::Batch, cmd);
    case DeleteEnquiry:
      // Tested before sessionRunning, so database mode handles it during a call too.
      if (database) return to(RouteTarget::Directory, DeleteEnquiry);
      if (sessionRunning) return {};
      return to(RouteTarget::Batch, cmd);
    default:
      break;
  }
  if (cmd >= FirstLetter && cmd <= LastLetter) {
    if (database) return to(RouteTarget::Directory, cmd);
    if (!call) return {};
    if (cmd == AltF) return to(RouteTarget::FocusLocality);
    // With a session running AltT falls through to the empty Route, like the letters not named
    // here.
    if (cmd == AltT && !sessionRunning) return to(RouteTarget::FlipType);
  }
  return {};
}

}  // namespace kestrune::session
