#pragma once
// The terminal window: a teletype view of what the port receives in terminal
// mode, keys sent straight to the port, no local echo and no screen memory.
namespace kestrune::windows {

class Program;

void showTerminalCharacter(Program& program, char c);
void resetTerminalView(Program& program);

}  // namespace kestrune::windows
