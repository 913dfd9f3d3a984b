// The history's exported calls: the ring's operations, then the view's
// scroll range when the lines held changed.
#include "terminal/history_ring.h"
#include "terminal/internal.h"

using namespace tolvex;

extern "C" int16_t BUFMGR(int16_t op, TolvexSession* session, int16_t a, void* data) {
  if (!session) return 0;
  const RingResult r = ring::manage(*session, op, a, data);
  if (r.linesChanged) updateScrollRange(*session);
  return static_cast<int16_t>(r.value);
}

extern "C" int16_t SAVEDATA(TolvexSession* session, const uint8_t* text, int16_t length) {
  if (!session) return 0;
  const RingResult r = ring::saveData(*session, text, length);
  if (r.linesChanged) updateScrollRange(*session);
  return static_cast<int16_t>(r.value);
}
