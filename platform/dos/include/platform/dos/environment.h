#pragma once
// The Windows directory and the DOS view of the environment.
//
// The Windows directory is a per-user directory ($WINDIR if set, otherwise
// $XDG_DATA_HOME/dialdesk/windows or ~/.local/share/dialdesk/windows). The
// default one is created on first need; a WIN.INI whose [intl] keys follow the
// host locale is written into it (and into an existing $WINDIR) when missing.
// A $WINDIR that does not exist is never created: its WIN.INI is missing.
//
// DOS environment view (names in any case): DOS_<NAME> wins when set
// (DOS_PATH="C:\DOS;C:\WINDOWS"), otherwise the host variable. Without DOS_PATH,
// PATH is the Windows directory followed by the host PATH with ":" turned into ";".
// TEMP and TMP may be DOS paths; they go through the drive map.
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

// Host path ending in "/"; the default directory exists when this returns.
std::string windowsDirectory();
std::string systemDirectory();     // the Windows directory as well
std::string temporaryDirectory();  // DOS TEMP, TMP, then $TMPDIR or /tmp; ends in "/"
std::string programDirectory();    // directory of the running executable; ends in "/"

std::optional<std::string> environmentVariable(std::string_view name);

// Open-with-search for a bare name: current directory, Windows directory, system
// directory, program directory, then each PATH directory. Returns the host path found.
std::optional<std::string> searchFile(std::string_view name);

// Test seam: forget the cached Windows directory (after changing WINDIR).
void resetEnvironmentCache();

}  // namespace plat::dos
