#pragma once
// kestrune's message loop: a waiting message goes to the main window's
// accelerators first, then is translated and dispatched; with nothing waiting
// the port is polled (never inside a dialog, message box or engine wait), then
// the loop waits briefly for input so an idle program uses no processor time.
namespace kestrune::windows {

class Program;

// Runs until the quit message; returns its code.
int runMessageLoop(Program& program);
// Delivers everything waiting, as the loop would, and polls the port once.
// False once the quit message was seen.
bool deliverPending(Program& program);

}  // namespace kestrune::windows
