#pragma once
// The dialogs opened from the menu: About, the three settings dialogs and the
// call costs; the database functions of the directory window.
namespace kestrune::windows {

class Program;

void runAboutDialog(Program& program);
void runModemSettingsDialog(Program& program);
void runSystemSettingsDialog(Program& program);
void runOperationSettingsDialog(Program& program);
void runCostDialog(Program& program);

// Database functions (menu "Database Functions").
void mergeAsciiFile(Program& program);
void saveDatabaseToFile(Program& program);
void resetDatabase(Program& program);
void copyRecordToClipboard(Program& program);

}  // namespace kestrune::windows
