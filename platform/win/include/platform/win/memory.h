#pragma once
// Movable memory blocks with 16-bit handles. A locked block does not move; growing a
// block may move it.
#include <cstddef>
#include <cstdint>

#include "platform/win/handles.h"

namespace plat::blocks {

Block alloc(std::size_t bytes, bool zeroFill = true);  // {} on failure
void* lock(Block);                                     // nullptr for a dead handle
bool unlock(Block);
Block reAlloc(Block, std::size_t bytes, bool zeroFillGrowth = true);  // same handle or {}
bool free(Block);
std::size_t size(Block);
int lockCount(Block);
bool isBlock(Block);
std::size_t live();  // blocks currently allocated

// Test hook: the next `count` allocations fail.
void failNextAllocations(int count);

}  // namespace plat::blocks
