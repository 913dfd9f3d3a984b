#pragma once
// Generated terminal byte streams (fixed seed), 1 MiB each.
#include <string>

namespace tolvex::bench {

std::string plainText();    // CRLF lines of words
std::string sgrDenseArt();  // colour changes every 1-6 cells, CP437 block characters
std::string cursorHeavy();  // cursor positioning, a colour and 8 characters, over and over

}  // namespace tolvex::bench
