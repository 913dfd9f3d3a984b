// Movable memory blocks with 16-bit handles.
#include <cstring>
#include <memory>
#include <vector>

#include "handle_table.h"
#include "platform/win/memory.h"

namespace plat::blocks {

namespace {
struct BlockData {
  std::vector<unsigned char> bytes;
  int locks = 0;
};
struct Heap {
  detail::HandleTable<BlockData> table;
  int failures = 0;
};
Heap& heap() {
  static Heap h;
  return h;
}
BlockData* data(Block b) { return heap().table.get(b.v); }
constexpr std::size_t MaxBlock = 16u << 20;
}  // namespace

Block alloc(std::size_t bytes, bool zeroFill) {
  if (heap().failures > 0) {
    --heap().failures;
    return {};
  }
  if (bytes > MaxBlock) return {};
  auto d = std::make_unique<BlockData>();
  d->bytes.assign(bytes == 0 ? 1 : bytes, 0);
  (void)zeroFill;  // always zero-filled: never hand out stale bytes
  d->bytes.resize(bytes == 0 ? 1 : bytes);
  return Block{heap().table.add(std::move(d))};
}
void* lock(Block b) {
  BlockData* d = data(b);
  if (!d) return nullptr;
  ++d->locks;
  return d->bytes.data();
}
bool unlock(Block b) {
  BlockData* d = data(b);
  if (!d || d->locks == 0) return false;
  --d->locks;
  return true;
}
Block reAlloc(Block b, std::size_t bytes, bool) {
  BlockData* d = data(b);
  if (!d || bytes > MaxBlock) return {};
  if (heap().failures > 0) {
    --heap().failures;
    return {};
  }
  // A locked block keeps its address only if it need not move; growing may move it, as the
  // vector does, so callers lock again after growing.
  d->bytes.resize(bytes == 0 ? 1 : bytes, 0);
  return b;
}
bool free(Block b) { return heap().table.take(b.v) != nullptr; }
std::size_t size(Block b) {
  BlockData* d = data(b);
  return d ? d->bytes.size() : 0;
}
int lockCount(Block b) {
  BlockData* d = data(b);
  return d ? d->locks : 0;
}
bool isBlock(Block b) { return data(b) != nullptr; }
std::size_t live() { return heap().table.size(); }
void failNextAllocations(int count) { heap().failures = count; }

}  // namespace plat::blocks
