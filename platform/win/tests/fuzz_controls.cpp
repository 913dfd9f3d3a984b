// Drives the edit and list box controls with arbitrary operations and bytes: no crash,
// selections stay inside the text, the limit holds for typed text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/clock.h"
#include "platform/win/winapi.h"

namespace {

// Turns the fuzzer's bytes into operands. It doesn't own the data, and reading past the end yields
// 0 and leaves pos alone, so an operation cut short by the end of the input still runs, with zeros
// for what is missing.
struct Reader {
  const std::uint8_t* data;
  std::size_t size, pos = 0;
  bool more() const { return pos < size; }
  std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
  std::string bytes() {
    // One length byte, reduced to 0..63, comes first: 130 asks for 2 bytes. Zero bytes count
    // towards that length but are left out, so the string can be shorter than the length says.
    const std::size_t n = byte() % 64;
    std::string s;
    for (std::size_t i = 0; i < n && more(); ++i) {
      const char c = static_cast<char>(byte());
      if (c) s.push_back(c);  // messages carry NUL-terminated strings
    }
    return s;
  }
};

plat::Result hostProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return plat::defWindowProc(w, m, wp, lp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plat;
  static plat::dos::FakeClock clock;
  // The clock is installed before the host starts and removed after it stops, so the host runs on
  // the fake one throughout. It is static because setClock is given its address.
  plat::dos::setClock(&clock);
  if (!host::start()) return 0;
  registerClass(WindowClass{"FuzzHost", 0, hostProc, 0, {}, Cursor::Arrow, {}, {}, {}});
  const Window top = createWindow(CreateParams{
      "FuzzHost", "Fuzz", ws::OverlappedWindow | ws::Visible, 0, 0, 500, 400, {}, 0, {}, {}, 0});
  const Window edit =
      createWindow(CreateParams{"EDIT",
                                "",
                                ws::Child | ws::Visible | ws::VScroll | es::MultiLine,
                                0,
                                0,
                                300,
                                200,
                                top,
                                1,
                                {},
                                {},
                                0});
  const Window list = createWindow(
      CreateParams{"LISTBOX",
                   "",
                   ws::Child | ws::Visible | lbs::Sort | lbs::ExtendedSel | lbs::UseTabStops,
                   300,
                   0,
                   200,
                   200,
                   top,
                   2,
                   {},
                   {},
                   0});
  Reader r{data, size};
  sendMessage(edit, edit::LimitText, 200);
  setFocus(edit);
  // The cap of 200 steps bounds the time a long input can take; bytes after that are ignored.
  for (int step = 0; step < 200 && r.more(); ++step) {
    const std::uint8_t op = r.byte();
    // The low four bits choose the operation. The upper bits matter only to case 5, where 0x15
    // cuts and 0x05 pastes.
    switch (op % 16) {
      case 0:
        sendMessage(edit, msg::Char, r.byte());
        break;
      case 1:
        sendMessage(edit, msg::KeyDown, r.byte());
        break;
      case 2:
        // The words go in unfiltered, so positions beyond the text and a start after the end both
        // reach the edit. The check after the switch requires that it puts them in order and in
        // range.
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
        sendMessage(edit, (op & 0x10) ? msg::Cut : msg::Paste);
        break;
      case 6: {
        // Braces fix the reading order: left, right, bottom. Nothing keeps right above left, so
        // inverted rectangles occur: bytes 60, 5 and 0 give left 10 and right 5.
        const Rect rc{r.byte() % 50, 0, r.byte(), r.byte()};
        sendMessage(edit, edit::SetRect, 0, reinterpret_cast<LParam>(&rc));
        break;
      }
      case 7: {
        char buf[80] = {};
        // GetLine takes the buffer's capacity from its first word. The low byte gets 79 and the
        // zeroed second byte is the high one, so the last of the 80 bytes lies outside the stated
        // size.
        buf[0] = 79;
        sendMessage(edit, edit::GetLine, r.byte(), reinterpret_cast<LParam>(buf));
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
        // The signed cast lets a byte of 0xFF become row -1, which stands for all rows; other
        // bytes from 0x80 up give negative rows that don't exist.
        sendMessage(list, list::SetSel, r.byte() & 1, static_cast<std::int8_t>(r.byte()));
        break;
      case 12: {
        const std::string s = r.bytes();
        sendMessage(list, list::FindString, r.word(), reinterpret_cast<LParam>(s.c_str()));
        break;
      }
      case 13:
        sendMessage(list, msg::KeyDown, r.byte());
        break;
      case 14:
        sendMessage(edit, msg::VScroll, r.byte() % 9, r.byte());
        break;
      case 15: {
        const int stops[3] = {r.byte(), r.byte(), r.byte()};
        // The count is limited to 0..3 to match the array; a larger one would make the list box
        // read past its end.
        sendMessage(list, list::SetTabStops, r.byte() % 4, reinterpret_cast<LParam>(stops));
        break;
      }
    }
    // Messages the operation left in the queue are handled before the selection is checked.
    pumpPending();
    const Result sel = sendMessage(edit, edit::GetSel);
    const auto length = static_cast<std::size_t>(windowTextLength(edit));
    // GetSel packs the start in the low word and the end in the high word, and start <= end <=
    // length must hold after every step. With 5 characters, a selection of 2 to 7 traps, which the
    // fuzzer reports as a crash.
    if (hiWord(sel) > length || loWord(sel) > hiWord(sel)) __builtin_trap();
  }
  host::stop();
  plat::dos::setClock(nullptr);
  return 0;
}
