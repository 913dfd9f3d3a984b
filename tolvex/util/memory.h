#pragma once
// Movable memory blocks named by 16-bit handles, as the history's block chain
// and the session record keep them. Blocks are zero-filled and never move
// while they exist. One table for the process (like the system's global heap);
// liveBlocks() lets tests check that nothing leaks.
#include <cstddef>
#include <cstdint>

#include "tolvex/tolvex.h"

namespace tolvex::memory {

TXHANDLE allocate(std::size_t bytes);  // 0 when no handle or memory is left
std::uint8_t* lock(TXHANDLE);          // null for a handle that is not live
std::size_t sizeOf(TXHANDLE);
void release(TXHANDLE);  // ignores 0 and dead handles
std::size_t liveBlocks();

}  // namespace tolvex::memory
