// Costs of the window layer on the in-memory backend, each beside a baseline of the bare
// work it wraps: a keystroke in a full multi-line edit against wrapping the same text,
// and posted messages against a plain queue of the same records.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/win/winapi.h"

namespace {

using namespace plat;

// Whole lines are added until the size reaches 32,000, so the text always ends in a line break.
// Each line is 78 bytes with its CR LF, which gives 411 lines and 32,058 bytes.
std::string bigText() {
  std::string t;
  while (t.size() < 32000)
    t += "The quick brown fox jumps over the lazy dog, line after line of quoted mail.\r\n";
  return t;
}

Result hostProc(Window w, MessageId m, WParam wp, LParam lp) { return defWindowProc(w, m, wp, lp); }

// Starts the window layer and stops it again with the scope, so each benchmark call gets a fresh
// host window. The class has to be registered before the window that names it is created, and
// handles made under a Layer are of use only while it lives.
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
  // In the Windows API a limit of 0 means the largest size the control allows, which leaves room
  // for typing into a text this long.
  sendMessage(edit, edit::LimitText, 0);
  const std::string text = bigText();
  setWindowText(edit, text);
  sendMessage(edit, edit::SetSel, 0, packWords(16000, 16000));
  setFocus(edit);
  // Delivers what creation, filling and focus left pending, so that the first timed keystroke does
  // not pay for it.
  pumpPending();
  for (auto _ : state) {
    sendMessage(edit, msg::Char, 'x');
    // Character 8 is backspace: it removes the x just typed, so every iteration starts from the
    // same text and caret. The two keystrokes share one pump and are counted as two items.
    sendMessage(edit, msg::Char, 8);
    pumpPending();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(KeystrokeInFullEdit)->Unit(benchmark::kMicrosecond);

// A program reading a message of 345 lines back out of the edit, line by line (the way a
// message is saved or printed): GetLineCount, then GetLine for each.
void ReadLinesBackOneByOne(benchmark::State& state) {
  Layer layer;
  const Window edit =
      createWindow(CreateParams{.cls = "EDIT",
                                .style = ws::Child | ws::Visible | ws::VScroll | es::MultiLine,
                                .x = 0,
                                .y = 0,
                                .width = 640,
                                .height = 480,
                                .parent = layer.top,
                                .id = 1});
  sendMessage(edit, edit::LimitText, 0);
  std::string text;
  for (int i = 0; i < 345; ++i)
    text += "> Line " + std::to_string(i) + " of a quoted reply, as long as lines get.\r\n";
  setWindowText(edit, text);
  pumpPending();
  std::array<char, 256> line{};
  for (auto _ : state) {
    const auto count = sendMessage(edit, edit::GetLineCount);
    std::size_t bytes = 0;
    for (Result i = 0; i < count; ++i) {
      // By the GetLine convention the buffer's first word holds its capacity on entry. The
      // returned text overwrites that word, so it must be stored again before each line. memcpy
      // avoids writing an integer through a char buffer's pointer.
      const std::uint16_t room = line.size();
      std::memcpy(line.data(), &room, sizeof room);
      bytes += static_cast<std::size_t>(sendMessage(edit, edit::GetLine, static_cast<WParam>(i),
                                                    reinterpret_cast<LParam>(line.data())));
    }
    benchmark::DoNotOptimize(bytes);
  }
  // The text's 345 lines all end in CR LF, and the edit counts the empty line after the last break
  // as well: 346 in all.
  state.SetItemsProcessed(state.iterations() * 346);
}
BENCHMARK(ReadLinesBackOneByOne)->Unit(benchmark::kMicrosecond);

void BaselineWrapSameText(benchmark::State& state) {
  const std::string text = bigText();
  for (auto _ : state) {
    // With 8 pixels per character a 76-character line takes 608 of the 620 pixels, so lines end
    // only at their own breaks.
    auto lines = controls::wrapLines(text, 620, [](unsigned char) { return 8; });
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BaselineWrapSameText)->Unit(benchmark::kMicrosecond);

// The copy machine's user list: 8,000 names added with redraw off, then one paint.
void FillUserListThenPaint(benchmark::State& state) {
  Layer layer;
  const Window list = createWindow(
      CreateParams{.cls = "LISTBOX",
                   .style = ws::Child | ws::Visible | ws::VScroll | ws::Border | lbs::Notify,
                   .x = 0,
                   .y = 0,
                   .width = 400,
                   .height = 400,
                   .parent = layer.top,
                   .id = 1});
  // The names are built ahead of the loop, so the timing covers handing them to the list and not
  // composing them.
  std::vector<std::string> names;
  for (int i = 0; i < 8000; ++i) names.push_back("Sysop Number " + std::to_string(i) + ", 2:25/");
  pumpPending();
  for (auto _ : state) {
    // Emptying the list first keeps it at 8,000 rows in every iteration; the cost of clearing the
    // previous rows is therefore part of the time.
    sendMessage(list, list::ResetContent);
    sendMessage(list, msg::SetRedraw, 0);
    for (const std::string& name : names)
      sendMessage(list, list::AddString, 0, reinterpret_cast<LParam>(name.c_str()));
    sendMessage(list, msg::SetRedraw, 1);
    pumpPending();
  }
  state.SetItemsProcessed(state.iterations() * 8000);
}
BENCHMARK(FillUserListThenPaint)->Unit(benchmark::kMillisecond);

void BaselineFillPlainVector(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < 8000; ++i) names.push_back("Sysop Number " + std::to_string(i) + ", 2:25/");
  for (auto _ : state) {
    // Made anew in each iteration and not reserved, so growing the vector, copying the strings and
    // freeing them are all timed.
    std::vector<std::string> rows;
    for (const std::string& name : names) rows.push_back(name);
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * 8000);
}
BENCHMARK(BaselineFillPlainVector)->Unit(benchmark::kMillisecond);

void PostedMessages(benchmark::State& state) {
  Layer layer;
  // Clears the messages left by creating the window, so the loop handles just the 1,000 it posts.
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
    // Drained completely each time, as pumpPending does for the posted messages. Summing the
    // parameters, with the sum kept by DoNotOptimize, stops the compiler from dropping the reads.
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
