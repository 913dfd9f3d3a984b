#pragma once
// The DOS path model over the host file system.
//
// Programs keep paths exactly as written ("C:\FIDO\NETMAIL\", "NETMAIL\", "..\X",
// "/srv/fido/netmail/"); this file turns them into host paths at open time:
//  - "\" and "/" are both separators; a path that starts with "/" is a host
//    path from the host's root, one that starts with "\" starts at the root of
//    the current drive;
//  - a drive letter goes through the drive map (environment DOS_DRIVE_<L>, for
//    example DOS_DRIVE_C=/home/me/fido, or setDriveMapping in tests); an unmapped
//    drive is an invalid drive;
//  - a relative path is taken against the DOS current directory (which starts as
//    the host current directory);
//  - every component is matched case-insensitively against the host directory,
//    so "VELMORA.IDX" finds "Velmora.Idx"; a component that does not exist keeps
//    the spelling asked for (so a created file gets that spelling);
//  - ".." never climbs above a drive's root, trailing dots of a name are dropped
//    ("FILE." is "FILE"), repeated separators count as one, and a path that starts
//    with two separators ("\\server\share") is refused: there is no network.
//  - each drive keeps its own current directory (the last one set on it, else
//    its root): "C:" and "C:FILE" start there; "\X" is X at the root of the
//    current drive.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat::dos {

// Host path for a DOS or host path. Existing components are matched
// case-insensitively; missing ones keep their spelling. nullopt only for an
// invalid drive or an empty path.
std::optional<std::filesystem::path> toHostPath(std::string_view dosPath);

// Map a drive letter (A-Z, either case) to a host directory; an empty path removes it.
void setDriveMapping(char drive, const std::filesystem::path& hostDirectory);
std::optional<std::filesystem::path> driveMapping(char drive);
// Forget test mappings and read DOS_DRIVE_<L> from the environment again.
void resetDriveMappings();

// DOS current directory (a host path ending in "/").
std::string currentDirectory();
bool setCurrentDirectory(std::string_view dosPath);
// Test seam: start again from the host's working directory.
void resetCurrentDirectory();
// The drive that holds the current directory (nullopt when it lies on no
// mapped drive), and a switch to another drive's own current directory.
std::optional<char> currentDrive();
bool setCurrentDrive(char drive);
// The current directory as DOS shows it ("C:\NETMAIL\", host spelling of the
// names), or the host path when it lies on no mapped drive. Ends in a separator.
std::string currentDosDirectory();

// Resolves a bare file name taken from outside input (a message subject, a name the
// remote service sends) inside one directory. Refuses empty names, separators,
// drive letters, "." and "..", and control characters. Returns the host path.
std::optional<std::filesystem::path> resolveInside(std::string_view directory,
                                                   std::string_view bareName);

// "C:\A\B\FILE.TXT" -> "FILE.TXT"; "C:\A\" -> "". Splits at the last "\", "/" or ":".
std::string_view fileNamePart(std::string_view path);
// Everything up to and including the last separator (or drive colon); "" if none.
std::string_view directoryPart(std::string_view path);
// Appends "\" unless the text is empty or already ends in "\" or "/".
std::string withTrailingSeparator(std::string_view directory);

}  // namespace plat::dos
