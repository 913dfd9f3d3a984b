/*
 * Sets up a frame with two child windows on an in-memory backend and turns what is drawn and sent
 * there into plain values that tests can compare. The constructor clears the message list,
 * registers the classes and creates the windows; the destructor undoes this. Drawing goes into a
 * shared log, from which the readers pick the text window's text, fills and inversions, with areas
 * moved from surface to client coordinates. The frame's procedure records messages in a list that
 * outlives a single desk.
 */
#include "test_desk.h"

#include "platform/win/host.h"
#include "platform/win/winapi.h"
#include "util/window_layer.h"

namespace tolvex::testing {
namespace {

constexpr const char* kFrameClass = "TolvexTestFrame";
constexpr const char* kChildClass = "TolvexTestChild";

// The window procedure is a plain function with no desk at hand, so the list is shared by the
// whole program and the constructor has to empty it.
std::vector<Posted>& frameMessages() {
  static std::vector<Posted> received;
  return received;
}

plat::Result frameProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  // System messages lie below this range and are left out. The upper bound also means that the
  // cast to 16 bits loses nothing.
  if (m >= plat::msg::User && m <= 0x7FFF)
    frameMessages().push_back({w.v, static_cast<std::uint16_t>(m)});
  return plat::defWindowProc(w, m, wp, lp);
}

plat::Window createChild(plat::Window parent, std::uint32_t style, int width, int height) {
  plat::CreateParams request;
  request.cls = kChildClass;
  request.style = plat::ws::Child | plat::ws::Visible | style;
  request.x = request.y = 0;
  request.width = width;
  request.height = height;
  request.parent = parent;
  return plat::createWindow(request);
}

}  // namespace

TXCOLORREF colourOf(plat::Rgb c) { return TOLVEX_RGB(c.r, c.g, c.b); }

// Coordinates are cut to 16 bits, so they must lie between -32768 and 32767.
TolvexRect tolvexRect(const plat::Rect& r) {
  return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
          static_cast<int16_t>(r.bottom)};
}

// Each layer is larger than the one inside it: with the default width of 1000 the surface is 1200,
// the frame 1100 and the text window 1040. The log is declared before session_, so it exists when
// the session receives it.
TestDesk::TestDesk(int clientWidth, int clientHeight)
    : drawing(std::make_shared<plat::testing::DrawingLog>()),
      session_(plat::testing::BackendKind::Memory, drawing, clientWidth + 200, clientHeight + 200) {
  boxScript_.setFallback(plat::id::Cancel);
  frameMessages().clear();
  plat::WindowClass frameClass;
  frameClass.name = kFrameClass;
  frameClass.proc = &frameProc;
  // One slot is enough for the session pointer that attach stores.
  frameClass.extraSlots = 1;
  plat::registerClass(frameClass);
  plat::WindowClass childClass;
  childClass.name = kChildClass;
  // Messages delivered to the children get default handling only; tests call the library's own
  // window procedure themselves.
  childClass.proc = &plat::defWindowProc;
  plat::registerClass(childClass);
  plat::CreateParams request;
  request.cls = kFrameClass;
  request.style = plat::ws::Popup | plat::ws::Visible;
  request.x = request.y = 0;
  request.width = clientWidth + 100;
  request.height = clientHeight + 100;
  frame_ = plat::createWindow(request);
  // Scroll bars take room from the client area: the window is made larger by their size.
  text_ = createChild(frame_, plat::ws::VScroll | plat::ws::HScroll, clientWidth + 40,
                      clientHeight + 40);
  other_ = createChild(frame_, 0, 10, 10);
}

// The body runs before the members are destroyed, so session_ is still alive while windows,
// brushes and classes are released. The windows go before their classes, and unregistering lets
// the next desk use the same names.
TestDesk::~TestDesk() {
  if (plat::isWindow(frame_)) plat::destroyWindow(frame_);
  // The library's brushes belong to this run of the layer.
  freeBrushes();
  plat::unregisterClass(kFrameClass, plat::Module{});
  plat::unregisterClass(kChildClass, plat::Module{});
}

void TestDesk::attach(TolvexSession* session) {
  // The slot holds only the address. Assigning a new value to the session, as the fixture does on
  // reopening, keeps it valid.
  plat::setWindowSlot(frame_, 0, reinterpret_cast<plat::LParam>(session));
}

// Fills and inversions are logged in coordinates of the surface, so the text window's origin there
// is needed to convert them.
plat::Rect TestDesk::clientInSurface() const {
  const plat::Point origin = plat::host::toSurface(text_, {0, 0});
  const plat::Rect client = plat::clientRect(text_);
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

std::vector<TextDraw> TestDesk::draws() const {
  std::vector<TextDraw> out;
  for (const plat::testing::DrawnOp& op : drawing->textIn(text_))
    out.push_back({op.at.x, op.at.y, op.bytes, colourOf(op.fore), colourOf(op.back)});
  return out;
}

namespace {

// Picks the operations of one kind on one surface and subtracts the client's origin: with the
// client at x 10, an area starting at 14 is reported at 4.
std::vector<TolvexRect> areasOf(const plat::testing::DrawingLog& log,
                                plat::testing::DrawnOp::Kind kind, std::uint32_t surface,
                                const plat::Rect& client) {
  std::vector<TolvexRect> out;
  for (const plat::testing::DrawnOp& op : log.ops()) {
    if (op.kind != kind || op.surface != surface) continue;
    out.push_back(tolvexRect({op.area.left - client.left, op.area.top - client.top,
                              op.area.right - client.left, op.area.bottom - client.top}));
  }
  return out;
}

}  // namespace

std::vector<TolvexRect> TestDesk::fills() const {
  return areasOf(*drawing, plat::testing::DrawnOp::Kind::Fill,
                 plat::host::surfaceOf(plat::topLevelOf(text_)), clientInSurface());
}

std::vector<TolvexRect> TestDesk::inversions() const {
  return areasOf(*drawing, plat::testing::DrawnOp::Kind::Invert,
                 plat::host::surfaceOf(plat::topLevelOf(text_)), clientInSurface());
}

std::vector<std::string> TestDesk::boxes() const {
  std::vector<std::string> out;
  for (const plat::testing::ShownBox& box : boxScript_.shown()) out.push_back(box.text);
  return out;
}

// Delivers queued messages first, then returns a copy of the whole list since the desk was made,
// so a second call repeats the earlier entries.
std::vector<Posted> TestDesk::posted() {
  plat::testing::pump();
  return frameMessages();
}

std::vector<Posted> TestDesk::received() const { return frameMessages(); }

// Joins the texts in drawing order, not from left to right, so a row painted twice appears twice.
std::string drawnAt(const std::vector<TextDraw>& draws, int y) {
  std::string out;
  for (const TextDraw& d : draws)
    if (d.y == y) out += d.text;
  return out;
}

std::string rowDrawnLast(const std::vector<TextDraw>& draws, int y) {
  std::string out;
  for (const TextDraw& d : draws) {
    if (d.y != y) continue;
    // Column 1 starts at x 4, so a draw there begins the row anew: "old" at 4, then "new" at 4 and
    // "!" at 28 give "new!".
    if (d.x == 4) out.clear();
    out += d.text;
  }
  return out;
}

}  // namespace tolvex::testing
