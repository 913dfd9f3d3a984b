// The status bar (one line of text along the bottom) and the info bar (a
// right-aligned strip of sunken fields at the top).
//   status block: u16 width | char text[128]
//   info block:   u16 reserved | u16 total width | u16 count | fields {u16 width; char text[32]}
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bars/bar_resources.h"
#include "bars/layout.h"
#include "tolvex/tolvex.h"

namespace tolvex::bars {
namespace {

// Both blocks begin with 16-bit words: 2 + 128 = 130 bytes for the status bar, and a 6-byte header
// for the info bar followed by fields of 2 + 32 = 34 bytes.
constexpr std::size_t kStatusBlock = 130, kStatusText = 128;
constexpr std::size_t kInfoHeader = 6, kField = 34, kFieldText = 32;

// Copies at most room - 1 characters, which leaves space for the final zero in the block, and
// reads no further than that in the source. A null pointer gives an empty string.
std::string boundedText(const char* text, std::size_t room) {
  return text ? std::string(text, strnlen(text, room - 1)) : std::string();
}

// The low word of l is the module and the high word the string's number. A string that cannot be
// loaded becomes empty text, so the bar is cleared instead of keeping its old message.
std::string resourceText(plat::LParam l, std::size_t room) {
  return plat::loadString(plat::Module{plat::loWord(l)}, plat::hiWord(l), room)
      .value_or(std::string());
}

// ---- status bar
void drawStatusText(plat::Window w, plat::Dc dc, const std::string& text) {
  const BarResources& r = resources();
  const plat::Gdi old = plat::gdi::selectObject(dc, r.barFont);
  plat::gdi::setBackColor(dc, kBarGrey);
  plat::gdi::setTextColor(dc, {0, 0, 0});
  plat::gdi::textOut(dc, r.barMargin, 4, text);
  plat::gdi::selectObject(dc, old);
  (void)w;
}

// Replaces the text in the block and on the screen at once, without waiting for a paint message.
void setStatusText(plat::Window w, const std::string& text) {
  std::uint8_t* block = blockOf(w);
  if (!block) return;
  const BarResources& r = resources();
  auto* stored = reinterpret_cast<char*>(block + 2);
  const plat::Dc dc = plat::getDc(w);
  const plat::Gdi old = plat::gdi::selectObject(dc, r.barFont);
  // The old text must be measured before it is overwritten, and in the bar font it was drawn with,
  // because its width decides how much to erase. The extra 10 pixels allow a little beyond its
  // end.
  const int oldWidth = plat::gdi::textWidth(dc, std::string(stored, strnlen(stored, kStatusText)));
  plat::gdi::selectObject(dc, old);
  plat::gdi::fillRect(dc, {r.barMargin, 4, oldWidth + r.barMargin + 10, r.barFontHeight + 4},
                      r.barBrush);
  // Zeroing all 128 bytes and copying at most 127 keeps the text terminated, which the std::string
  // built from stored on the next lines relies on.
  std::memset(stored, 0, kStatusText);
  std::memcpy(stored, text.data(), std::min(text.size(), kStatusText - 1));
  drawStatusText(w, dc, std::string(stored));
  plat::releaseDc(w, dc);
}

// ---- info bar
struct InfoView {
  std::uint8_t* block;
  int count() const { return get16(block + 4); }
  int total() const { return get16(block + 2); }
  // Field 2, for example, starts at 6 + 2 * 34 = 74, with its width there and its text at 76. The
  // index is not checked here.
  std::uint8_t* field(int i) const {
    return block + kInfoHeader + static_cast<std::size_t>(i) * kField;
  }
  int width(int i) const { return get16(field(i)); }
  std::string text(int i) const {
    const auto* t = reinterpret_cast<const char*>(field(i) + 2);
    return std::string(t, strnlen(t, kFieldText));
  }
  std::vector<int> widths() const {
    std::vector<int> w;
    for (int i = 0; i < count(); ++i) w.push_back(width(i));
    return w;
  }
};

// A field's place is not stored but worked out from the widths before it, so painting, setting and
// blanking agree on it.
plat::Rect fieldRect(const InfoView& v, int i) {
  const BarResources& r = resources();
  const std::vector<int> widths = v.widths();
  const int x = fieldLeft(widths, r.barMargin, i);
  return {x, 4, x + v.width(i), r.barFontHeight + 4};
}

// Centres the text in its field. DtNoPrefix makes an ampersand show as itself instead of
// underlining the next letter.
void drawFieldText(plat::Dc dc, const InfoView& v, int i) {
  const plat::Gdi old = plat::gdi::selectObject(dc, resources().barFont);
  plat::gdi::setBackColor(dc, kBarGrey);
  plat::gdi::setTextColor(dc, {0, 0, 0});
  plat::gdi::drawText(
      dc, v.text(i), fieldRect(v, i),
      plat::gdi::DtCenter | plat::gdi::DtSingleLine | plat::gdi::DtNoPrefix | plat::gdi::DtVCenter);
  plat::gdi::selectObject(dc, old);
}

void paintInfo(plat::Window w) {
  const plat::PaintScope paint = plat::beginPaint(w);
  const plat::Dc dc = paint.dc;
  const BarResources& r = resources();
  if (std::uint8_t* block = blockOf(w)) {
    const InfoView v{block};
    plat::gdi::setBackColor(dc, kBarGrey);
    const plat::Gdi oldPen = plat::gdi::selectObject(dc, r.shadowPen);
    // A shadow line with a white one a pixel further in forms the bar's left edge; the white pen
    // is drawn second, so it covers the shadow wherever the two overlap.
    upperLeft(dc, 0, 0, v.total(), r.barHeight);
    plat::gdi::selectObject(dc, plat::gdi::stockPen(kWhite));
    upperLeft(dc, 1, 0, v.total(), r.barHeight);
    for (int i = 0; i < v.count(); ++i) {
      const plat::Rect f = fieldRect(v, i);
      // Shadow at the upper left and white at the lower right make the field look sunken, the
      // reverse of the raised button bar. The pen has to be chosen again for each field because
      // the loop ends on white.
      plat::gdi::selectObject(dc, r.shadowPen);
      upperLeft(dc, f.left, 3, f.right, f.bottom);
      drawFieldText(dc, v, i);
      plat::gdi::selectObject(dc, plat::gdi::stockPen(kWhite));
      lowerRight(dc, f.left, 3, f.right, f.bottom);
    }
    plat::gdi::selectObject(dc, oldPen);
  }
  plat::endPaint(w, paint);
}

// Appends a field whose width is fixed by its first text; later texts are drawn in that same
// width. The window is not resized here, so the new field waits for the next BAR_LAYOUT to get its
// room.
plat::Result addField(plat::Window w, plat::LParam l) {
  std::uint8_t* block = blockOf(w);
  if (!block) return 0;
  const int count = InfoView{block}.count();
  // Asks for room for the new field and one spare: adding the first field requests 6 + 34 * 2 = 74
  // bytes. If the block cannot grow, the bar stays as it was.
  if (!growBlock(w, kInfoHeader + kField * static_cast<std::size_t>(count + 2))) return 0;
  // Fetched again because growing may have moved the block.
  block = blockOf(w);
  const std::string text = resourceText(l, kFieldText);
  InfoView v{block};
  std::memcpy(v.field(count) + 2, text.data(), std::min(text.size(), kFieldText - 1));
  const plat::Dc dc = plat::getDc(w);  // the window's default font, not the bar font
  const int width = GETSTRINGWIDTH(dc.v, text.c_str()) + resources().barMargin;
  plat::releaseDc(w, dc);
  put16(v.field(count), static_cast<unsigned>(width));
  // The total grows by the field and the margin after it. With a margin of 4 it starts at 6, and a
  // field 50 wide makes it 60: the field spans 4 to 54, its margin ends at 58, and 2 pixels
  // remain.
  put16(block + 2, static_cast<unsigned>(v.total() + width + resources().barMargin));
  // The count goes up last, once the field's text and width are in place.
  put16(block + 4, static_cast<unsigned>(count + 1));
  return 0;
}

// Stores at most 31 characters and draws them at once. The field keeps its width, so the others do
// not move.
plat::Result setFieldText(plat::Window w, int index, const std::string& text) {
  std::uint8_t* block = blockOf(w);
  if (!block || index < 0 || index >= InfoView{block}.count()) return 0;  // no such field
  const InfoView v{block};
  std::memset(v.field(index) + 2, 0, kFieldText);
  std::memcpy(v.field(index) + 2, text.data(), std::min(text.size(), kFieldText - 1));
  const plat::Dc dc = plat::getDc(w);
  drawFieldText(dc, v, index);
  plat::releaseDc(w, dc);
  return 0;
}

// Clears the field on the screen only. Its text stays in the block, and paintInfo draws it again
// at the next paint.
plat::Result blankField(plat::Window w, int index) {
  std::uint8_t* block = blockOf(w);
  if (!block || index < 0 || index >= InfoView{block}.count()) return 0;
  const InfoView v{block};
  const plat::Rect f = fieldRect(v, index);
  const plat::Dc dc = plat::getDc(w);
  plat::gdi::fillRect(dc, f, resources().barBrush);
  const plat::Gdi oldPen = plat::gdi::selectObject(dc, resources().shadowPen);
  // The fill begins at the field's left edge, where the shadow line runs, so that edge is drawn
  // again.
  upperLeft(dc, f.left, 3, f.right, f.bottom);
  plat::gdi::selectObject(dc, oldPen);
  plat::releaseDc(w, dc);
  return 0;
}

}  // namespace
}  // namespace tolvex::bars

using namespace tolvex::bars;

extern "C" TXHWND CREATESTATUSBAR(TXHWND parent) {
  return createBarWindow(plat::Window{parent}, TOLVEX_CLASS_STATUS,
                         plat::ws::Child | plat::ws::Visible | plat::ws::ClipSiblings |
                             plat::ws::ClipChildren | plat::ws::Border)
      .v;
}

extern "C" TXHWND CREATEINFOBAR(TXHWND parent) {
  return createBarWindow(plat::Window{parent}, TOLVEX_CLASS_INFO,
                         plat::ws::Child | plat::ws::Visible | plat::ws::ClipSiblings)
      .v;
}

// Text reaches this bar as a resource or as a pointer, and both ways end in setStatusText; the
// stored copy is what Paint uses later.
extern "C" TXLRESULT STATUSBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  const plat::Window w{window};
  const BarResources& r = resources();
  switch (message) {
    case plat::msg::Create:
      ensureMetrics(w);
      return attachBlock(w, kStatusBlock) ? 0 : -1;
    case plat::msg::Destroy:
      freeBlock(w);
      return 0;
    case plat::msg::Paint: {
      const plat::PaintScope paint = plat::beginPaint(w);
      if (std::uint8_t* block = blockOf(w)) {
        const plat::Gdi oldPen = plat::gdi::selectObject(paint.dc, plat::gdi::stockPen(kWhite));
        upperLeft(paint.dc, 0, 0, get16(block), r.barHeight);
        plat::gdi::selectObject(paint.dc, oldPen);
        drawStatusText(w, paint.dc,
                       boundedText(reinterpret_cast<const char*>(block + 2), kStatusText));
      }
      plat::endPaint(w, paint);
      return 0;
    }
    case BAR_LAYOUT: {
      if (wp == 1) return 0;
      // The 2 extra pixels, with the window starting at -1, put the side borders just outside the
      // area. The stored width is the widened one, which Paint uses for the top line.
      const int width = plat::loWord(lp) + 2;
      if (std::uint8_t* block = blockOf(w)) put16(block, static_cast<unsigned>(width));
      // The high word of lp is the bottom of the area. With 300 and a barHeight of 20 the bar
      // starts at 280 and is 21 high, so its bottom border falls just below the area.
      plat::moveWindow(w, -1, plat::hiWord(lp) - r.barHeight, width, r.barHeight + 1, true);
      return r.barHeight;
    }
    case BAR_SETTEXTRES:
      setStatusText(w, resourceText(lp, kStatusText));
      return 0;
    case BAR_SETTEXT:
      setStatusText(w, boundedText(reinterpret_cast<const char*>(lp), kStatusText));
      return 0;
    default:
      return plat::defWindowProc(w, message, static_cast<plat::WParam>(wp), lp);
  }
}

extern "C" TXLRESULT INFOBARWNDPROC(TXHWND window, uint16_t message, TXWPARAM wp, TXLPARAM lp) {
  const plat::Window w{window};
  const BarResources& r = resources();
  switch (message) {
    case plat::msg::Create: {
      ensureMetrics(w);
      // Starts with room for one field, which addField fills before it needs the spare it has just
      // asked for.
      if (!attachBlock(w, kInfoHeader + kField)) return -1;
      // The margin before the first field plus 2 pixels; addField builds the total up from here.
      put16(blockOf(w) + 2, static_cast<unsigned>(r.barMargin + 2));
      return 0;
    }
    case plat::msg::Destroy:
      freeBlock(w);
      return 0;
    case plat::msg::Paint:
      paintInfo(w);
      return 0;
    case BAR_LAYOUT: {
      if (wp == 1) return 0;
      const std::uint8_t* block = blockOf(w);
      const int total = block ? get16(block + 2) : 0;
      // Right-aligned: an area 640 wide and a total of 200 put the bar at x 440. Adding fields
      // therefore moves its left edge further left at the next layout.
      plat::moveWindow(w, plat::loWord(lp) - total, 0, total, r.barHeight, true);
      return r.barHeight;
    }
    case BAR_ADD:
      return addField(w, lp);
    case BAR_SETTEXTRES:
      // The mask makes the index 0 to 65535, so a negative one fails the range check in
      // setFieldText.
      return setFieldText(w, static_cast<int>(wp & 0xFFFF), resourceText(lp, kFieldText));
    case BAR_SETTEXT:
      return setFieldText(w, static_cast<int>(wp & 0xFFFF),
                          boundedText(reinterpret_cast<const char*>(lp), kFieldText));
    case IB_BLANK:
      return blankField(w, static_cast<int>(wp & 0xFFFF));
    default:
      return plat::defWindowProc(w, message, static_cast<plat::WParam>(wp), lp);
  }
}
