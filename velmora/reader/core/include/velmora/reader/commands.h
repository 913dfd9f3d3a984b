#pragma once
// The command numbers of the main window. Menus, accelerators, buttons, keys
// and double clicks all arrive as one of these; the numbers are the ones the
// menu resource and the accelerator table carry.
#include <cstdint>

namespace velmora::reader::cmd {

inline constexpr std::uint16_t ToggleVideo = 100, Delete = 101, Store = 102, ThreadBack = 103,
                               ThreadForward = 104, NewMessage = 105, Reply = 106,
                               QuotedReply = 107, Previous = 108, Next = 109;
inline constexpr std::uint16_t AskExit = 204;
inline constexpr std::uint16_t SaveText = 300, SaveMessage = 301, Rescan = 302, HighWater = 303,
                               Print = 304, About = 305, Exit = 306, FileRequest = 307;
inline constexpr std::uint16_t Undo = 400, Cut = 401, Copy = 402, Paste = 403, Clear = 404,
                               Save = 405, Cancel = 406, Merge = 407, SelectAll = 408,
                               EditHeader = 409;
inline constexpr std::uint16_t Jump = 500, NextToSysop = 501, PreviousToSysop = 502,
                               NextFromSysop = 503, PreviousFromSysop = 504, DefaultMessage = 505;
inline constexpr std::uint16_t EditText = 550, Move = 551, Forward = 552, QuickTag = 553,
                               Search = 554, Another = 555;
inline constexpr std::uint16_t CopyMachine = 600, GroupOperations = 601, ScanSysop = 602;
inline constexpr std::uint16_t ChangeArea = 700, ListMessages = 701;
inline constexpr std::uint16_t Defaults = 800, Paths = 801, Colours = 803, MailScanner = 804,
                               EditOrigin = 805, BuildIndex = 806, Renumber = 807;

// Keys with no menu item of their own.
inline constexpr std::uint16_t FirstMessage = 0xF001, LastMessage = 0xF002, Back = 0xF003,
                               RepeatNavigation = 0xF004, ScrollPageUp = 0xF005,
                               ScrollPageDown = 0xF006, ScrollLineUp = 0xF007,
                               ScrollLineDown = 0xF008;

// The ten buttons carry the commands 100 to 109, left to right.
inline constexpr std::uint16_t kFirstButton = ToggleVideo;
inline constexpr int kButtonCount = 10;

}  // namespace velmora::reader::cmd
