// Costs of the window layer on the in-memory backend, each beside a baseline of the bare
// work it wraps: a keystroke in a full multi-line edit against wrapping the same text,
// and posted messages against a plain queue of the same records.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "platform/win/winapi.h"

namespace {

using namespace plat;

std::string bigText() {
  std::string t;
  while (t.size() < 32000)
    t += "The quick brown fox jumps over the lazy dog, line after line of quoted mail.\r\n";
  return t;
}

Result hostProc(Window w, MessageId m, WParam wp, LParam lp) { return defWindowProc(w, m, wp, lp); }

struct Layer {
  Layer() {
    host::start();
    registerClass(WindowClass{"BenchHost", 0, hostProc, 0, {}, Cursor::Arrow, {}, {}, {}});
    top = createWindow(CreateParams{"BenchHost",
                                    "Bench",
                                    ws::OverlappedWindow | ws::Visible,
                                    0,
                                    0,
                                    800,
                                    600,
                                    {},
                                    0,
                                    {},
                                    {},
                                    0});
  }
  ~Layer() { host::stop(); }
  Window top;
};

void KeystrokeInFullEdit(benchmark::State& state) {
  Layer layer;
  const Window edit =
      createWindow(CreateParams{"EDIT",
                                "",
                                ws::Child | ws::Visible | ws::VScroll | es::MultiLine,
                                0,
                                0,
                                640,
                                480,
                                layer.top,
                                1,
                                {},
                                {},
                                0});
  sendMessage(edit, edit::LimitText, 0);
  const std::string text = bigText();
  setWindowText(edit, text);
  sendMessage(edit, edit::SetSel, 0, packWords(16000, 16000));
  setFocus(edit);
  pumpPending();
  for (auto _ : state) {
    sendMessage(edit, msg::Char, 'x');
    sendMessage(edit, msg::Char, 8);
    pumpPending();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(KeystrokeInFullEdit)->Unit(benchmark::kMicrosecond);

void BaselineWrapSameText(benchmark::State& state) {
  const std::string text = bigText();
  for (auto _ : state) {
    auto lines = controls::wrapLines(text, 620, [](unsigned char) { return 8; });
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BaselineWrapSameText)->Unit(benchmark::kMicrosecond);

void PostedMessages(benchmark::State& state) {
  Layer layer;
  pumpPending();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) postMessage(layer.top, msg::User, static_cast<WParam>(i));
    pumpPending();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(PostedMessages)->Unit(benchmark::kMicrosecond);

void BaselinePlainQueue(benchmark::State& state) {
  std::deque<Message> q;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      q.push_back(Message{Window{1}, msg::User, static_cast<WParam>(i), 0, 0, {}});
    while (!q.empty()) {
      sum += q.front().w;
      q.pop_front();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BaselinePlainQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
