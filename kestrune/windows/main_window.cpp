// The main window procedure: the menu, the accelerators' commands routed to the
// window that carries them out, the About box and closing.
#include "dialogs.h"
#include "erase_white.h"
#include "platform/win/winapi.h"
#include "program.h"

namespace kestrune::windows {
namespace {

namespace cmd = session::command;
using session::ProgramMode;
using session::RouteTarget;

// A command whose menu item is grayed does nothing, however it was sent.
bool menuItemEnabled(Program& p, std::uint16_t id) {
  // An id without a menu item has no state and counts as enabled, so commands that exist only as
  // accelerators or buttons get through.
  const auto state = plat::itemState(plat::menuOf(p.mainWindow()), id, plat::mf::ByCommand);
  return !state || (*state & (plat::mf::Grayed | plat::mf::Disabled)) == 0;
}

// Looks to the child like a click on one of its buttons, with 0 in place of the control, so its
// procedure can treat buttons and routed commands alike.
void sendCommand(plat::Window to, std::uint16_t id) {
  plat::sendMessage(to, plat::msg::Command, id, plat::packWords(0, plat::button::Clicked));
}

// False means the command is not one of the main window's own; onCommand then goes on to route it.
bool onMenuCommand(Program& p, std::uint16_t id) {
  switch (id) {
    case cmd::About:
      runAboutDialog(p);
      return true;
    case cmd::ModemSettings:
      runModemSettingsDialog(p);
      return true;
    case cmd::SystemSettings:
      runSystemSettingsDialog(p);
      return true;
    case cmd::OperationSettings:
      runOperationSettingsDialog(p);
      return true;
    case cmd::CostOfEnquiries:
      runCostDialog(p);
      return true;
    case cmd::CallMode:
      p.setMode(ProgramMode::Call);
      return true;
    case cmd::DatabaseMode:
      p.setMode(ProgramMode::Database);
      return true;
    case cmd::TerminalMode:
      p.setMode(ProgramMode::Terminal);
      return true;
    case cmd::MergeFile:
      mergeAsciiFile(p);
      return true;
    case cmd::SaveDatabase:
      saveDatabaseToFile(p);
      return true;
    case cmd::ResetDatabase:
      resetDatabase(p);
      return true;
    case cmd::CopyRecord:
      copyRecordToClipboard(p);
      return true;
    default:
      return false;
  }
}

// The gray check comes first because the items setCallControlsEnabled grays during a call would
// otherwise still run from the keyboard. Commands the main window does not carry out itself are
// routed by mode, running session and stored records.
void onCommand(Program& p, std::uint16_t id) {
  if (!menuItemEnabled(p, id)) return;
  if (onMenuCommand(p, id)) return;
  // total() is asked only once the database is known to be open.
  const bool records = p.database().isOpen() && p.database().total() > 0;
  const session::Route route =
      session::RouteCommand(id, p.mode(), p.engine().sessionRunning(), records);
  switch (route.target) {
    case RouteTarget::None:
      return;
    case RouteTarget::EnquiryDetails:
      sendCommand(p.child(ChildWindow::EnquiryDetails), route.command);
      return;
    case RouteTarget::FlipType: {
      // Sends the opposite of the type now in the engine's fields: Business leads to
      // ResidentialType, anything else to BusinessType.
      const bool business = p.engine().fields().type == session::EnquiryType::Business;
      sendCommand(p.child(ChildWindow::EnquiryDetails),
                  business ? cmd::ResidentialType : cmd::BusinessType);
      return;
    }
    case RouteTarget::FocusLocality:
      plat::setFocus(p.control(ChildWindow::EnquiryDetails, 16));
      return;
    case RouteTarget::Directory:
      sendCommand(p.child(ChildWindow::Directory), route.command);
      return;
    case RouteTarget::FocusSearch: {
      const plat::Window search = p.control(ChildWindow::Directory, 178);
      plat::setWindowText(search, "");
      plat::setFocus(search);
      return;
    }
    case RouteTarget::Batch:
      sendCommand(p.child(ChildWindow::Batch), route.command);
      return;
    case RouteTarget::ToggleView:
      p.toggleView();
      return;
  }
}

}  // namespace

// Without a current Program, or for a window that has a parent, everything gets default handling;
// the cases below therefore see the main window only.
plat::Result mainWindowProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  Program* p = Program::current();
  // Child windows share the class until they get their own procedures.
  if (!p || plat::parentOf(w)) return plat::defWindowProc(w, m, wp, lp);
  switch (m) {
    case plat::msg::Command:
      onCommand(*p, static_cast<std::uint16_t>(wp));
      return 0;
    case plat::msg::SysCommand:
      // Program::create appends About to the system menu, whose choices arrive as SysCommand and
      // so bypass onCommand. The focus is noted first and given back after the dialog.
      if (wp == cmd::About) {
        const plat::Window had = plat::focus();
        runAboutDialog(*p);
        if (had) plat::setFocus(had);
        return 0;
      }
      return plat::defWindowProc(w, m, wp, lp);
    case plat::msg::Close:
      // The session and the terminal port are closed while the window still exists. destroyWindow
      // then brings the Destroy message, whose quit message ends runMessageLoop, after which main
      // calls finish().
      if (p->engine().sessionRunning()) p->engine().EndSession();
      if (p->mode() == ProgramMode::Terminal) p->engine().closeTerminalPort();
      plat::destroyWindow(w);
      return 0;
    case plat::msg::Destroy:
      plat::postQuitMessage(0);
      return 0;
    case plat::msg::EraseBackground:
      return eraseWhite(w, wp);
    default:
      return plat::defWindowProc(w, m, wp, lp);
  }
}

}  // namespace kestrune::windows
