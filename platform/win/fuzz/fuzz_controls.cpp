// Drives the edit and list box controls with arbitrary operations and bytes, and the mouse
// over them and their scroll bars: no crash, selections stay inside the text, and the list
// never holds more than its capacity.
//
// The layer starts once (in-memory backend) and each input gets a fresh edit and list in
// one small top-level window; paints run every eight steps and at the end, so an input costs
// its operations rather than the layer's start and a paint per step.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/clock.h"
#include "platform/win/winapi.h"

namespace {

using namespace plat;

// Cuts the input into operands. Reading past the end yields 0 instead of failing, so a step that
// the input breaks off still runs, with zeros for what is missing.
struct Reader {
  const std::uint8_t* data;
  std::size_t size, pos = 0;
  bool more() const { return pos < size; }
  std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
  std::string bytes() {
    // The length byte is reduced to 0..63, so 130 asks for two characters. The string may come out
    // shorter when the input ends or holds zero bytes.
    const std::size_t n = byte() % 64;
    std::string s;
    for (std::size_t i = 0; i < n && more(); ++i) {
      const char c = static_cast<char>(byte());
      if (c) s.push_back(c);  // messages carry NUL-terminated strings
    }
    return s;
  }
};

Result hostProc(Window w, MessageId m, WParam wp, LParam lp) { return defWindowProc(w, m, wp, lp); }

// The layer and the window that holds the controls, made on the first input.
Window hostWindow() {
  // Static because setClock() is given its address and the layer goes on using it for later
  // inputs.
  static dos::FakeClock clock;
  static Window top;
  // A failed start leaves the handle empty, so the next input tries again.
  if (top) return top;
  dos::setClock(&clock);
  if (!host::start()) return {};
  registerClass(WindowClass{.name = "FuzzHost", .proc = hostProc});
  top = createWindow(CreateParams{.cls = "FuzzHost",
                                  .title = "Fuzz",
                                  .style = ws::OverlappedWindow | ws::Visible,
                                  .x = 0,
                                  .y = 0,
                                  .width = 320,
                                  .height = 240});
  return top;
}

void mouse(Window top, backend::InputEvent::Kind kind, Reader& r) {
  backend::InputEvent e;
  e.kind = kind;
  e.surface = host::surfaceOf(top);
  // One byte reaches only 255 but the window is 320 wide, so a quarter of a second byte is added:
  // x runs from 0 to 255 + 63 = 318 and covers the list, which starts at 160.
  e.pos = Point{r.byte() + r.byte() / 4, r.byte()};
  e.shift = (r.byte() & 1) != 0;
  e.leftDown = kind == backend::InputEvent::Kind::ButtonDown;
  host::injectInput(e);
}

void step(Window top, Window edit, Window list, Reader& r) {
  using K = backend::InputEvent::Kind;
  const std::uint8_t op = r.byte();
  // The remainder picks the operation and leaves the higher bits free for variants. In cases 5 and
  // 12 bit 0x40 chooses between two messages: 71 % 22 is 5 with that bit set and cuts, while a
  // plain 5 pastes.
  switch (op % 22) {
    case 0:
      sendMessage(edit, msg::Char, r.byte());
      break;
    case 1:
      sendMessage(edit, msg::KeyDown, r.byte());
      break;
    case 2:
      // Both ends are raw words and may lie past the text or in reverse order; the caller checks
      // after the step that the selection is still valid.
      sendMessage(edit, edit::SetSel, 0, packWords(r.word(), r.word()));
      break;
    case 3: {
      const std::string s = r.bytes();
      sendMessage(edit, edit::ReplaceSel, 0, reinterpret_cast<LParam>(s.c_str()));
      break;
    }
    case 4:
      sendMessage(edit, msg::Undo);
      break;
    case 5:
      sendMessage(edit, (op & 0x40) ? msg::Cut : msg::Paste);
      break;
    case 6: {
      const Rect rc{r.byte() % 50, 0, r.byte(), r.byte()};
      sendMessage(edit, edit::SetRect, 0, reinterpret_cast<LParam>(&rc));
      break;
    }
    case 7: {
      char buf[80] = {};
      // GetLine takes the room in the buffer from its first word, here 79, which leaves the last
      // of the 80 bytes zero as a terminator.
      buf[0] = 79;
      sendMessage(edit, edit::GetLine, r.byte(), reinterpret_cast<LParam>(buf));
      sendMessage(edit, edit::LineIndex, r.byte());
      sendMessage(edit, edit::LineFromChar, r.word());
      break;
    }
    case 8:
      sendMessage(edit, edit::FormatLines, r.byte() & 1);
      (void)windowText(edit);
      break;
    case 9: {
      const std::string s = r.bytes();
      sendMessage(list, list::AddString, 0, reinterpret_cast<LParam>(s.c_str()));
      break;
    }
    case 10:
      sendMessage(list, list::DeleteString, r.byte());
      break;
    case 11:
      // The signed cast turns bytes from 128 up into negative indexes; 255 becomes -1, which list
      // boxes take to mean all rows.
      sendMessage(list, list::SetSel, r.byte() & 1, static_cast<std::int8_t>(r.byte()));
      break;
    case 12: {
      const std::string s = r.bytes();
      sendMessage(list, (op & 0x40) ? list::SelectString : list::FindString, r.word(),
                  reinterpret_cast<LParam>(s.c_str()));
      break;
    }
    case 13:
      sendMessage(list, msg::KeyDown, r.byte());
      sendMessage(list, msg::Char, r.byte());
      break;
    case 14:
      sendMessage(edit, msg::VScroll, r.byte() % 9, r.byte());
      break;
    case 15: {
      const int stops[3] = {r.byte(), r.byte(), r.byte()};
      // The count is 0..3, so it never exceeds the array.
      sendMessage(list, list::SetTabStops, r.byte() % 4, reinterpret_cast<LParam>(stops));
      break;
    }
    case 16:
      mouse(top, K::ButtonDown, r);
      break;
    case 17:
      mouse(top, K::MouseMove, r);
      break;
    case 18:
      mouse(top, K::ButtonUp, r);
      break;
    case 19:
      sendMessage(list, msg::VScroll, r.byte() % 9, r.byte());
      sendMessage(list, list::SetTopIndex, r.byte());
      break;
    case 20: {
      // Many rows at once, with redraw off, as a program fills a long list.
      sendMessage(list, msg::SetRedraw, 0);
      // Gives 0, 32, 64 or 96 rows. Repeated steps add up, which is how an input works towards the
      // list's capacity.
      const int rows = (r.byte() % 4) * 32;
      for (int i = 0; i < rows; ++i) {
        const std::string row = std::to_string(i);
        sendMessage(list, list::AddString, 0, reinterpret_cast<LParam>(row.c_str()));
      }
      sendMessage(list, msg::SetRedraw, 1);
      break;
    }
    case 21:
      sendMessage(edit, edit::LimitText, r.word());
      sendMessage(edit, edit::LineScroll, 0, packWords(r.word(), r.byte()));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Window top = hostWindow();
  if (!top) return 0;
  const Window edit =
      createWindow(CreateParams{.cls = "EDIT",
                                .style = ws::Child | ws::Visible | ws::VScroll | es::MultiLine,
                                .x = 0,
                                .y = 0,
                                .width = 160,
                                .height = 100,
                                .parent = top,
                                .id = 1});
  const Window list =
      createWindow(CreateParams{.cls = "LISTBOX",
                                .style = ws::Child | ws::Visible | ws::VScroll | lbs::Sort |
                                         lbs::ExtendedSel | lbs::UseTabStops,
                                .x = 160,
                                .y = 0,
                                .width = 140,
                                .height = 100,
                                .parent = top,
                                .id = 2});
  if (!edit || !list) __builtin_trap();  // handles of earlier inputs were not given back
  // The clipboard outlives an input. Emptying it keeps Paste from bringing in text of an earlier
  // one, so that a failure can be repeated from its own bytes.
  if (clipboard::open(top)) {
    clipboard::empty();
    clipboard::close();
  }
  Reader r{data, size};
  sendMessage(edit, edit::LimitText, 200);
  setFocus(edit);
  // The cap bounds the cost of a long input; bytes left after 200 steps are ignored.
  for (int n = 0; n < 200 && r.more(); ++n) {
    step(top, edit, list, r);
    if (n % 8 == 7) pumpPending();
    const Result sel = sendMessage(edit, edit::GetSel);
    const auto length = static_cast<std::size_t>(windowTextLength(edit));
    // GetSel packs the start in the low word and the end in the high word. For a text of length 5,
    // the selection 2..5 passes, while 2..6 and 4..3 both trap.
    if (hiWord(sel) > length || loWord(sel) > hiWord(sel)) __builtin_trap();
    if (sendMessage(list, list::GetCount) > list::MaxItems) __builtin_trap();
  }
  pumpPending();
  // Both controls must go before the next input makes its own pair in the same window; the last
  // pump handles what their removal left pending.
  destroyWindow(edit);
  destroyWindow(list);
  pumpPending();
  return 0;
}
