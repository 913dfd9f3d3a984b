/*
 * Turns the client size and line height in a Layout into pixel rectangles. Rows build on line
 * heights and so follow the font, while control columns are table values scaled from 640 and so
 * follow the window. childWindowRect divides the main client area; controlTable then stacks the
 * controls inside each part, reading the batch and call status heights back from childWindowRect
 * so that the two agree.
 */
#include "layout.h"

#include "platform/win/messages.h"

namespace kestrune::windows {
namespace {

plat::Rect at(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

}  // namespace

// At 640 by 320 with a line height of 16 the top band is 256 high: EnquiryDetails has the left
// half, Batch the right half from 0 to 136, CallStatus the rest from 136 to 256, and Dialogue the
// last 64 below. Directory and Terminal cover the whole area and so overlap the other four.
plat::Rect childWindowRect(const Layout& l, ChildWindow window) {
  const int lh = l.lineHeight;
  const int w = l.width, h = l.height;
  switch (window) {
    case ChildWindow::Directory:
    case ChildWindow::Terminal:
      return at(0, 0, w, h);
    case ChildWindow::EnquiryDetails:
      return at(0, 0, w / 2, 16 * lh);
    case ChildWindow::CallStatus:
      return at(w / 2, 8 * lh + l.half(), w / 2, 8 * lh - l.half());
    case ChildWindow::Dialogue:
      return at(0, 16 * lh, w, h - 16 * lh);
    case ChildWindow::Batch:
      return at(w / 2, 0, w / 2, 8 * lh + l.half());
  }
  return {};
}

std::vector<ControlPlacement> controlTable(const Layout& l) {
  using plat::bs::PushButton;
  using plat::bs::RadioButton;
  const int lh = l.lineHeight;
  const int q = l.quarter();
  const int row = l.lineAndHalf();
  const std::uint32_t edit = plat::ws::Border | plat::es::AutoHScroll;
  const std::uint32_t list = plat::lbs::Notify | plat::ws::Border | plat::ws::VScroll;
  std::vector<ControlPlacement> t;
  // x and width are scaled separately, each rounded down, while y and height arrive as pixels. At
  // width 1000, table x 108 becomes 168 and table width 200 becomes 312.
  auto add = [&](ChildWindow w, ControlKind kind, std::string text, std::uint32_t style,
                 std::uint16_t id, int tableX, int tableW, int y, int height) {
    t.push_back({w, kind, std::move(text), style, id, at(l.x(tableX), y, l.x(tableW), height)});
  };

  // Enquiry details.
  const auto E = ChildWindow::EnquiryDetails;
  add(E, ControlKind::Button, "Business", RadioButton, 20, 108, 90, 4 * lh + q, row);
  add(E, ControlKind::Button, "Residential", RadioButton, 21, 203, 105, 4 * lh + q, row);
  // Each field starts 2 * lh - q below the one before: 96, 124, 152, 180 and 208 for lh 16, which
  // leaves 4 between fields 24 high.
  add(E, ControlKind::Edit, "", edit, 16, 108, 200, 6 * lh, row);
  add(E, ControlKind::Edit, "", edit, 30, 108, 200, 8 * lh - q, row);
  add(E, ControlKind::Edit, "", edit, 19, 108, 200, 10 * lh - 2 * q, row);
  add(E, ControlKind::Edit, "", edit, 22, 108, 200, 12 * lh - 3 * q, row);
  add(E, ControlKind::Edit, "", edit, 23, 108, 200, 14 * lh - 4 * q, row);
  add(E, ControlKind::Button, "Dial (F1)", PushButton, 31, 5, 100, l.half(), row);
  add(E, ControlKind::Button, "Hang Up (F4)", PushButton, 116, 110, 100, l.half(), row);
  add(E, ControlKind::Button, "Clear (F10)", PushButton, 25, 215, 100, l.half(), row);

  // Dialogue/results: two lists in one place, the results list hidden at first.
  const auto D = ChildWindow::Dialogue;
  const int listHeight = l.height - 17 * lh - 4 - l.half();
  add(D, ControlKind::List, "", list, 113, 5, 630, lh + 4, listHeight);
  t.back().hidden = true;
  add(D, ControlKind::List, "", list, 118, 5, 630, lh + 4, listHeight);

  // Batch.
  const auto Bt = ChildWindow::Batch;
  const int batchHeight = childWindowRect(l, Bt).height();
  const int batchListTop = lh + 4 + l.half();
  // For lh 16 the window is 136 high: the list runs from 28 to 96, the buttons from 104 to 128,
  // and half a line stays free below.
  const int batchListHeight = batchHeight - 3 * lh - (lh + 4);
  add(Bt, ControlKind::List, "", list, 144, 5, 310, batchListTop, batchListHeight);
  const int batchButtons = batchListTop + batchListHeight + l.half();
  add(Bt, ControlKind::Button, "New (Alt-Enter)", PushButton, 145, 5, 152, batchButtons, row);
  add(Bt, ControlKind::Button, "Delete (Alt-Del)", PushButton, 146, 163, 152, batchButtons, row);
  // back() is the entry just added, so this line must directly follow Delete's add.
  t.back().disabled = true;

  // Call status.
  const int statusHeight = childWindowRect(l, ChildWindow::CallStatus).height();
  add(ChildWindow::CallStatus, ControlKind::List, "", list, 135, 5, 310, 2 * (lh + 4),
      statusHeight - 2 * (lh + 4) - l.half());

  // Directory.
  const auto R = ChildWindow::Directory;
  add(R, ControlKind::List, "", list, 176, 5, 630, 6 * lh + l.half(), 8 * lh + l.half());
  const int B = 6 * lh + l.half() + 8 * lh + l.half();
  static constexpr int kLetterX[] = {5, 75, 145, 215, 285, 355, 425, 495, 565};
  for (int letter = 0; letter < 27; ++letter) {
    const std::string text = letter == 26 ? "*" : std::string(1, static_cast<char>('A' + letter));
    // The integer division picks the row before scaling: letter 12 is in row 1, y 40 for lh 16,
    // and column 3, x 215.
    const int y = (letter / 9) * 2 * lh + l.half();
    add(R, ControlKind::Button, text, PushButton, static_cast<std::uint16_t>(208 + letter),
        kLetterX[letter % 9], 67, y, row);
  }
  add(R, ControlKind::Static, "A : 100 of 100", plat::ss::Center, 181, 10, 125, B + l.half() + q,
      lh);
  add(R, ControlKind::Static, "A : 100 of 100", plat::ss::Center, 184, 10, 125,
      B + 2 * lh + l.half(), lh);
  add(R, ControlKind::Static, "", plat::ss::BlackFrame, 185, 5, 135, B + l.half(), 3 * lh + q);
  add(R, ControlKind::Edit, "", edit, 178, 427, 208, B + l.half(), row);
  add(R, ControlKind::Button, "Search (F3)/(F5) >", PushButton, 179, 285, 137, B + l.half(), row);
  add(R, ControlKind::Button, "Dial Number (F9)", PushButton, 67, 145, 137, B + l.half(), row);
  const int lowRow = B + 2 * lh + q;
  add(R, ControlKind::Button, "New (F1)", PushButton, 182, 145, 67, lowRow, l.y(18));
  add(R, ControlKind::Button, "Edit (F2)", PushButton, 183, 215, 67, lowRow, l.y(18));
  add(R, ControlKind::Button, "Delete (F4)", PushButton, 180, 285, 137, lowRow, l.y(18));
  add(R, ControlKind::Static, "", plat::ss::Left, 186, 427, 208, B + 2 * lh + l.half(), lh);
  const int E183 = lowRow + l.y(18);
  // Takes whatever height is left: with H 320 and lh 16, E183 is 294 and the list runs from 302 to
  // 320.
  add(R, ControlKind::List, "", list, 177, 5, 630, E183 + l.half(), l.height - (E183 + l.half()));
  return t;
}

}  // namespace kestrune::windows
