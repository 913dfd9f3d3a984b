// PROCESSDISPLAY on a 25 x 80 session with no window (only the screen buffer
// and history work), against libvterm's screen layer with a scroll-back copy,
// fed the same bytes in the same blocks.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "streams.h"
#include "tolvex/tolvex.h"

namespace {

// All three streams are built together on the first call, about 3 MiB in total. Both benchmarks
// call this before their timed loop, so generation is never measured. The index is not checked;
// arguments() passes 0 to 2.
const std::string& stream(int which) {
  static const std::string streams[3] = {tolvex::bench::plainText(), tolvex::bench::sgrDenseArt(),
                                         tolvex::bench::cursorHeavy()};
  return streams[which];
}
// The order must match the array in stream(), since the same index picks the bytes and the label.
const char* streamName(int which) {
  static const char* names[3] = {"plain", "sgr_art", "cursor"};
  return names[which];
}

void tolvexDisplay(benchmark::State& state) {
  const std::string& bytes = stream(static_cast<int>(state.range(0)));
  const std::size_t block = static_cast<std::size_t>(state.range(1));
  TolvexSession s{};
  s.historyLines = 500;
  s.terminalColumns = 80;
  s.charWidth = 8;
  s.charHeight = 16;
  s.ansiColors = 1;
  s.historyEnabled = 1;
  BUFMGR(HIST_CREATE, &s, 0, nullptr);
  BLKSCRMGR(SCR_CREATE, &s, 0, TOLVEX_SIZE(25, 80));
  // 400 is 25 rows of 16 pixels, and 644 is 80 columns of 8 pixels plus 4, so these numbers have
  // to change together with charWidth, charHeight and the 25 x 80 size.
  SETSESSIONGEOMETRY(&s, TOLVEX_MAKELONG(644, 400));
  // The session is not reset between passes, so each later pass starts from the screen and history
  // the previous one left.
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      // The last block may be short. The length is then narrowed to int16_t, so a block size must
      // not exceed 32767.
      const std::size_t n = std::min(block, bytes.size() - at);
      PROCESSDISPLAY(&s, reinterpret_cast<const uint8_t*>(bytes.data() + at),
                     static_cast<int16_t>(n));
    }
    benchmark::DoNotOptimize(s.bufRow);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(streamName(static_cast<int>(state.range(0))));
  BLKSCRMGR(SCR_FREE, &s, 0, nullptr);
  BUFMGR(HIST_FREE, &s, 0, nullptr);
}

// libvterm with a scroll-back ring of the same depth, cells copied as they leave.
struct Scrollback {
  // All 500 rows are allocated up front, so pushLine copies cells without allocating during the
  // timed loop. The depth matches historyLines above.
  std::vector<std::array<VTermScreenCell, 80>> lines =
      std::vector<std::array<VTermScreenCell, 80>>(500);
  std::size_t next = 0;
};

int pushLine(int cols, const VTermScreenCell* cells, void* user) {
  auto* back = static_cast<Scrollback*>(user);
  std::copy_n(cells, std::min(cols, 80), back->lines[back->next].begin());
  // The index wraps from 499 to 0, so the oldest row is overwritten once 500 have been pushed.
  back->next = (back->next + 1) % back->lines.size();
  return 1;
}
int noDamage(VTermRect, void*) { return 1; }

void vtermDisplay(benchmark::State& state) {
  const std::string& bytes = stream(static_cast<int>(state.range(0)));
  const std::size_t block = static_cast<std::size_t>(state.range(1));
  VTerm* vt = vterm_new(25, 80);
  // The art stream holds single bytes from 0xB0 to 0xDF. In UTF-8 mode a pair such as 0xDB 0xB0
  // would be decoded as one character, and the cell count would no longer match.
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  Scrollback back;
  VTermScreenCallbacks callbacks{};
  callbacks.damage = noDamage;
  callbacks.sb_pushline = pushLine;
  // libvterm keeps both pointers rather than copies, so callbacks and back must stay alive until
  // vterm_free.
  vterm_screen_set_callbacks(screen, &callbacks, &back);
  vterm_screen_reset(screen, 1);
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      const std::size_t n = std::min(block, bytes.size() - at);
      vterm_input_write(vt, bytes.data() + at, n);
      vterm_screen_flush_damage(screen);
    }
    benchmark::DoNotOptimize(back.next);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(streamName(static_cast<int>(state.range(0))));
  vterm_free(vt);
}

// Gives six runs per benchmark. A stream of 1 MiB takes about 16384 calls with 64-byte blocks but
// about 256 with 4096, which separates the cost per call from the cost per byte.
void arguments(benchmark::internal::Benchmark* b) {
  for (int which : {0, 1, 2})
    for (int block : {64, 4096}) b->Args({which, block});
}

}  // namespace

BENCHMARK(tolvexDisplay)->Apply(arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(vtermDisplay)->Apply(arguments)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
