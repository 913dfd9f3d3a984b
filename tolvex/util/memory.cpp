/*
 * Hands out heap blocks under small numeric handles kept in one growing table. A slot is live
 * exactly while its byte pointer is set: allocate looks for an unset one, lock and sizeOf go
 * through find, and release clears it. Growing the table moves the owning pointers but not the
 * bytes, so a locked address holds until release.
 */
#include "util/memory.h"

#include <memory>
#include <new>
#include <vector>

namespace tolvex::memory {
namespace {

struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};

// Slot i holds handle i + 1. Freed slots are reused lowest first.
std::vector<Block>& table() {
  static std::vector<Block> blocks;
  return blocks;
}

Block* find(TXHANDLE handle) {
  auto& blocks = table();
  if (handle == 0 || handle > blocks.size()) return nullptr;
  Block& block = blocks[handle - 1];
  return block.bytes ? &block : nullptr;
}

}  // namespace

TXHANDLE allocate(std::size_t bytes) {
  auto& blocks = table();
  std::size_t slot = 0;
  while (slot < blocks.size() && blocks[slot].bytes) ++slot;
  // Slot 0xFFFE gives handle 0xFFFF, the last that fits; one more would wrap to 0, which means
  // failure.
  if (slot >= 0xFFFF) return 0;
  if (slot == blocks.size()) blocks.emplace_back();
  Block& block = blocks[slot];
  // A request for 0 bytes still gets one byte, because an unset pointer would mark the slot free;
  // sizeOf reports 0 for it.
  block.bytes.reset(new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]());
  if (!block.bytes) return 0;
  block.size = bytes;
  return static_cast<TXHANDLE>(slot + 1);
}

std::uint8_t* lock(TXHANDLE handle) {
  Block* block = find(handle);
  return block ? block->bytes.get() : nullptr;
}

std::size_t sizeOf(TXHANDLE handle) {
  Block* block = find(handle);
  return block ? block->size : 0;
}

void release(TXHANDLE handle) {
  if (Block* block = find(handle)) {
    block->bytes.reset();
    block->size = 0;
  }
}

std::size_t liveBlocks() {
  std::size_t n = 0;
  for (const Block& block : table()) n += block.bytes ? 1 : 0;
  return n;
}

}  // namespace tolvex::memory
