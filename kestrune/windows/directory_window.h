#pragma once
// The directory window: the database one letter at a time, the current record,
// search, and New / Edit / Delete through the record editor.
namespace kestrune::windows {

class Program;

// Shows the current letter and record again (after a mode change or a merge).
void refreshDirectory(Program& program);

}  // namespace kestrune::windows
