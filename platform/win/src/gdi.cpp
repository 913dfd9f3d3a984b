// GDI objects and device contexts: drawing into windows' backing images, bitmaps and
// printer pages through the backend's painter.
#include <algorithm>
#include <cstdlib>

#include "control_common.h"
#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "printer_session.h"
#include "state.h"

namespace plat {
namespace detail {

// Carries out handle-based drawing calls on the backend's painter or on a printer. A public
// function first resolves its Dc and Gdi handles in tables of the shared state, then takes fonts,
// colours and positions from the DC's record. DcTarget::of then settles where the output goes, and
// the target turns DC coordinates into image coordinates, applies the clip and shows the changed
// part. Targets are made afresh for a call and not kept, because visibility, clip and origin can
// change between calls. Text is measured on the device the DC belongs to, so layout and output
// agree.
GdiObject* gdiObject(Gdi g) { return running() ? state().gdi.get(g.v) : nullptr; }
DcData* dcData(Dc dc) { return running() ? state().dcs.get(dc.v) : nullptr; }

namespace {

gdi::FontDesc stockFontDesc(gdi::StockFont f) {
  using gdi::StockFont;
  switch (f) {
    case StockFont::System:
      return {"System", 0, 700, false, false, gdi::Charset::Ansi};
    case StockFont::SystemFixed:
      return {"Fixedsys", 0, 400, false, true, gdi::Charset::Ansi};
    case StockFont::OemFixed:
      return {"Terminal", 0, 400, false, true, gdi::Charset::Oem};
    case StockFont::AnsiVar:
      return {"Helv", 0, 400, false, false, gdi::Charset::Ansi};
    case StockFont::AnsiFixed:
      return {"Courier", 0, 400, false, true, gdi::Charset::Ansi};
    case StockFont::DeviceDefault:
      return {"System", 0, 400, false, false, gdi::Charset::Ansi};
  }
  return {};
}

// The table takes ownership of the object and callers keep only the handle. The public creators
// test running() before they come here, since this uses the state directly.
Gdi addObject(GdiObject o) {
  return Gdi{state().gdi.add(std::make_unique<GdiObject>(std::move(o)))};
}

// Stock objects are cached by a key: fonts 0..9, pens 100 + colour code, brushes likewise.
Gdi stockCached(int key, const GdiObject& proto) {
  auto& cache = state().stockObjects;
  // A cached handle counts only while it still resolves to an object; otherwise a new object is
  // made and the entry is overwritten.
  if (auto it = cache.find(key); it != cache.end() && gdiObject(it->second)) return it->second;
  GdiObject o = proto;
  // This mark makes deleteObject() refuse the object, which matters because every caller asking
  // for the same key shares one handle.
  o.stock = true;
  Gdi g = addObject(o);
  cache[key] = g;
  return g;
}
// Packs a colour into 24 bits: {1, 2, 3} gives 0x010203. With components of 0 to 255 the result
// stays below 0x1000000, which is what keeps the key ranges of pens and brushes apart.
int colourKey(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// Where the drawing of a DC goes: the image of its window or bitmap, drawn by the backend's
// painter within the DC's clip and shown at once, or the current page of its printer.
// Every drawing call goes through one, so none of them tells screens and printers apart.
class DcTarget {
 public:
  // Nothing when the DC draws nowhere now: a hidden window (as on screen), a memory DC
  // without a bitmap, a printer outside a document.
  static std::optional<DcTarget> of(DcData& dc);

  void fill(Rect r, Rgb colour) const {
    if (page_) return page_->printer().fill(r, colour);
    painter().fillRect(image_, clip_, toImage(r), colour);
    present(toImage(r));
  }
  // Many fills of one colour through one target: the clip is worked out once.
  void fill(std::span<const Rect> rects, Rgb colour) const {
    if (page_) {
      for (const Rect& r : rects) page_->printer().fill(r, colour);
      return;
    }
    // The clip is already in image coordinates, so the rectangles must be converted before the
    // painter can compare the two.
    std::vector<Rect> inImage;
    inImage.reserve(rects.size());
    Rect drawn;
    for (const Rect& r : rects) {
      inImage.push_back(toImage(r));
      drawn = unite(drawn, inImage.back());
    }
    painter().fillRects(image_, clip_, inImage, colour);
    // One present for the union of all rectangles, instead of one for each.
    present(drawn);
  }
  // Text with the top-left of its first cell at `at`; opaque when `back` is set. `within`
  // limits it further (screens only: a page is not clipped).
  void text(Point at, std::string_view bytes, const gdi::FontDesc& font, Rgb fore,
            std::optional<Rgb> back, std::optional<Rect> within = std::nullopt) const {
    // The page takes only position, bytes and font; the colours and `within` play no part there.
    if (page_) {
      page_->printer().text(at.x, at.y, bytes, font);
      page_->pageHasContent = true;
      return;
    }
    // Works on a copy, because `within` narrows the clip for this one call while clip_ must stay
    // whole for the next call on the same target.
    std::vector<Rect> clip = clip_;
    if (within) clip = clippedTo(toImage(*within));
    painter().text(image_, clip, toImage(at), bytes, font, fore, back);
    // The extent of the text is not measured here, so without `within` the whole clip area is
    // shown again.
    present(within ? toImage(*within) : bounds(clip_));
  }
  void line(Point a, Point b, int width, Rgb colour,
            std::optional<Rect> within = std::nullopt) const {
    if (page_) {
      page_->printer().line(a, b, width, colour);
      page_->pageHasContent = true;
      return;
    }
    std::vector<Rect> clip = clip_;
    if (within) clip = clippedTo(toImage(*within));
    painter().line(image_, clip, toImage(a), toImage(b), width, colour);
    // The shown area is widened by the pen on all sides, by at least 1 even for width 0. A line
    // from (0,0) to (10,0) of width 1 gives -1,-1 to 12,2; the further 1 is there because right
    // and bottom edges are exclusive.
    const int pen = std::max(1, width);
    present(toImage(Rect{std::min(a.x, b.x) - pen, std::min(a.y, b.y) - pen,
                         std::max(a.x, b.x) + pen + 1, std::max(a.y, b.y) + pen + 1}));
  }
  // Pixel operations have no meaning on a page; they do nothing there.
  void invert(Rect r) const {
    if (page_) return;
    painter().invertRect(image_, clip_, toImage(r));
    present(toImage(r));
  }
  bool setPixel(Point p, Rgb colour) const {
    if (page_) return false;
    const Point at = toImage(p);
    // The painter's setPixel takes no clip, so the clip is tested here. A point outside all its
    // rectangles leaves the image alone and yields false.
    if (std::none_of(clip_.begin(), clip_.end(), [&](const Rect& r) { return r.contains(at); }))
      return false;
    painter().setPixel(image_, at, colour);
    present(Rect{at.x, at.y, at.x + 1, at.y + 1});
    return true;
  }
  std::optional<Rgb> pixel(Point p) const {
    if (page_) return std::nullopt;
    // Reading does not consult the clip, unlike setPixel().
    return painter().pixel(image_, toImage(p));
  }
  // Copies from `source` (another DC's image; none for the raster operations that need no
  // source) onto `area`.
  bool blit(Rect area, const DcTarget* source, Point sourceOrigin, gdi::Rop rop) const {
    if (page_ || (source && source->page_)) return false;
    const backend::Target from = source ? source->image_ : backend::Target{};
    // Each side is converted with its own origin, as the two DCs may sit at different places in
    // their images. Without a source the point is passed on as it came.
    const Point at = source ? source->toImage(sourceOrigin) : sourceOrigin;
    // Only the destination's clip limits the copy; the source's clip is not applied.
    painter().blit(image_, clip_, toImage(area), from, at, rop);
    present(toImage(area));
    return true;
  }

 private:
  static backend::Painter& painter() { return state().backend->painter(); }
  // With origin_ at (10,30), the DC's point (5,5) lands at (15,35) in the image. Memory DCs leave
  // origin_ at its default.
  Point toImage(Point p) const { return {p.x + origin_.x, p.y + origin_.y}; }
  Rect toImage(Rect r) const { return offset(r, origin_.x, origin_.y); }
  // Pieces that end up empty are dropped, so the list itself is empty when `limit` misses the
  // whole clip.
  std::vector<Rect> clippedTo(Rect limit) const {
    std::vector<Rect> out;
    for (const Rect& c : clip_)
      if (const Rect i = intersect(c, limit); !i.empty()) out.push_back(i);
    return out;
  }
  static Rect bounds(std::span<const Rect> rects) {
    Rect out;
    for (const Rect& r : rects) out = unite(out, r);
    return out;
  }
  // Shows the part of the image that a drawing call may have changed: `drawn` (image
  // coordinates) within the clip. Only that part is shown again, not the whole window.
  void present(Rect drawn) const {
    // Only window targets have a surface. A bitmap's image is not on screen, so there is nothing
    // to show.
    if (!image_.surface) return;
    const Rect area = intersect(drawn, bounds(clip_));
    if (!area.empty()) state().backend->present(image_.surface, area);
  }

  // Holds the surface for a window or the image for a memory DC, and neither for a printer.
  backend::Target image_;
  Point origin_;            // image position of the DC's (0,0)
  std::vector<Rect> clip_;  // image coordinates
  // Not owned: it points at the session held by the DC, so a target must not outlive its DC. When
  // set, the drawing methods above turn to the page before they touch the image or clip.
  PrinterSession* page_ = nullptr;
};

// The DC's kind decides which members are filled in. An empty result means there is nowhere to
// draw, and each caller decides whether that counts as success.
std::optional<DcTarget> DcTarget::of(DcData& dc) {
  DcTarget t;
  switch (dc.kind) {
    case DcData::Kind::Printer:
      if (!dc.printer || !dc.printer->inDocument) return std::nullopt;
      t.page_ = dc.printer.get();
      return t;
    case DcData::Kind::Memory: {
      // Looked up on each call, so a bitmap that was deleted while selected simply gives no
      // target.
      GdiObject* bm = gdiObject(dc.bitmap);
      if (!bm || !bm->image) return std::nullopt;
      t.image_.image = bm->image;
      t.clip_.push_back(Rect{0, 0, bm->bmWidth, bm->bmHeight});
      return t;
    }
    case DcData::Kind::Window:
    case DcData::Kind::Paint: {
      WindowData* d = win(dc.window);
      if (!d || !isVisible(dc.window)) return std::nullopt;
      // Child windows have no surface of their own here: they draw into the image of their
      // top-level window, and origin_ shifts their client area to its place in it.
      WindowData* top = win(topLevel(dc.window));
      if (!top || !top->surface) return std::nullopt;
      t.image_.surface = top->surface;
      t.origin_ = clientOriginInImage(dc.window);
      t.clip_ = clipFor(dc.window, false, dc.paintClip);
      // A window with no visible part left is treated like a hidden one.
      if (t.clip_.empty()) return std::nullopt;
      return t;
    }
  }
  return std::nullopt;
}

// Text measures of a DC's font on its device: the printer's for printer DCs, else the
// display backend's.
gdi::TextMetrics metricsOf(DcData& dc, const gdi::FontDesc& font) {
  gdi::TextMetrics tm;
  if (dc.kind == DcData::Kind::Printer && dc.printer) {
    // The printer reports one set of measures whatever font is asked for; only the charset is
    // taken from the request.
    tm = dc.printer->printer().metrics().font;
    tm.charset = font.charset;
    return tm;
  }
  const backend::FontMetrics m = state().backend->metrics(font);
  tm.height = m.height;
  tm.ascent = m.ascent;
  tm.descent = m.descent;
  tm.internalLeading = m.internalLeading;
  tm.externalLeading = m.externalLeading;
  tm.averageWidth = m.averageWidth;
  tm.maxWidth = m.maxWidth;
  tm.charset = font.charset;
  return tm;
}
// Picks the device by the same test as metricsOf(), so widths and heights used together are in the
// same units.
int widthOf(DcData& dc, const gdi::FontDesc& font, std::string_view bytes) {
  if (dc.kind == DcData::Kind::Printer && dc.printer)
    return dc.printer->printer().textWidth(bytes, font);
  return state().backend->textWidth(font, bytes);
}

// Falls back to the System font when the selected handle no longer names a font, so text calls
// always have a description to work with.
gdi::FontDesc fontOf(const DcData& dc) {
  if (GdiObject* f = gdiObject(dc.font); f && f->kind == GdiObject::Kind::Font) return f->font;
  return stockFontDesc(gdi::StockFont::System);
}

// A handle that no longer resolves is reported as a null brush, so callers that pass `isNull`
// paint nothing with it. The white result matters only to a caller that does not ask.
Rgb brushColor(Gdi brush, bool* isNull = nullptr) {
  GdiObject* b = gdiObject(brush);
  if (isNull) *isNull = !b || b->nullBrush;
  return b ? b->color : Rgb{255, 255, 255};
}

}  // namespace

Gdi defaultFontFor(Window w) {
  WindowData* d = win(w);
  // The window's font may have been deleted since it was set, so the handle is checked before it
  // is handed out.
  if (d && gdiObject(d->font)) return d->font;
  return gdi::stockFont(gdi::StockFont::System);
}

}  // namespace detail

using namespace detail;

namespace gdi {

Gdi stockFont(StockFont f) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Font;
  o.font = stockFontDesc(f);
  return stockCached(static_cast<int>(f), o);
}
Gdi stockPen(Rgb c) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Pen;
  o.color = c;
  // Pen keys run from 0x1000000 (black) to 0x1FFFFFF (white), and brush keys start right after at
  // 0x2000000, so a pen and a brush of one colour never share an entry.
  return stockCached(0x1000000 + colourKey(c), o);
}
Gdi stockBrush(Rgb c) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Brush;
  o.color = c;
  return stockCached(0x2000000 + colourKey(c), o);
}
Gdi hollowBrush() {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Brush;
  o.nullBrush = true;
  // The first key above the highest brush key, 0x2FFFFFF. nullPen() uses the next one.
  return stockCached(0x3000000, o);
}
Gdi nullPen() {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Pen;
  o.nullPen = true;
  return stockCached(0x3000001, o);
}
Gdi createFont(const FontDesc& request) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Font;
  o.font = request;
  return addObject(o);
}
Gdi createPen(int width, Rgb c) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Pen;
  o.color = c;
  // A requested width of 0 or less becomes 1.
  o.width = std::max(1, width);
  return addObject(o);
}
Gdi createSolidBrush(Rgb c) {
  if (!running()) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Brush;
  o.color = c;
  return addObject(o);
}
Gdi createBitmap(int width, int height) {
  // Each side must be from 1 to 8192; anything else gives an empty handle before the backend is
  // asked for an image.
  if (!running() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
  GdiObject o;
  o.kind = GdiObject::Kind::Bitmap;
  o.bmWidth = width;
  o.bmHeight = height;
  o.image = state().backend->createImage(width, height, Rgb{0, 0, 0});
  if (!o.image) return {};
  return addObject(o);
}
Gdi createCompatibleBitmap(Dc, int width, int height) { return createBitmap(width, height); }

bool deleteObject(Gdi g) {
  GdiObject* o = gdiObject(g);
  if (!o || o->stock) return false;
  // The image must go first, since `o` belongs to the table entry that take() removes. A DC may
  // still hold the handle afterwards, which is why handles are resolved again at each use.
  if (o->image) state().backend->destroyImage(o->image);
  state().gdi.take(g.v);
  return true;
}
bool isObject(Gdi g) { return gdiObject(g) != nullptr; }
std::pair<int, int> bitmapSize(Gdi g) {
  GdiObject* o = gdiObject(g);
  return o && o->kind == GdiObject::Kind::Bitmap ? std::pair{o->bmWidth, o->bmHeight}
                                                 : std::pair{0, 0};
}
std::optional<FontDesc> fontDesc(Gdi g) {
  GdiObject* o = gdiObject(g);
  if (!o || o->kind != GdiObject::Kind::Font) return std::nullopt;
  return o->font;
}

// The object's kind chooses the slot, and the handle that was in it is returned so that the caller
// can select it back. An unknown DC or object changes nothing and gives an empty handle.
Gdi selectObject(Dc dc, Gdi g) {
  DcData* d = dcData(dc);
  GdiObject* o = gdiObject(g);
  if (!d || !o) return {};
  switch (o->kind) {
    case GdiObject::Kind::Font:
      return std::exchange(d->font, g);
    case GdiObject::Kind::Pen:
      return std::exchange(d->pen, g);
    case GdiObject::Kind::Brush:
      return std::exchange(d->brush, g);
    case GdiObject::Kind::Bitmap:
      // Other DCs draw to a window or a page and have no use for a bitmap, so the selection is
      // refused.
      if (d->kind != DcData::Kind::Memory) return {};
      return std::exchange(d->bitmap, g);
  }
  return {};
}
Gdi currentFont(Dc dc) {
  DcData* d = dcData(dc);
  return d ? d->font : Gdi{};
}
Rgb setTextColor(Dc dc, Rgb c) {
  DcData* d = dcData(dc);
  return d ? std::exchange(d->text, c) : Rgb{};
}
Rgb setBackColor(Dc dc, Rgb c) {
  DcData* d = dcData(dc);
  return d ? std::exchange(d->back, c) : Rgb{};
}
Rgb textColor(Dc dc) {
  DcData* d = dcData(dc);
  return d ? d->text : Rgb{};
}
Rgb backColor(Dc dc) {
  DcData* d = dcData(dc);
  return d ? d->back : Rgb{};
}
BkMode setBackMode(Dc dc, BkMode m) {
  DcData* d = dcData(dc);
  // The setters return the old value for restoring later; an unknown DC gives a fixed default
  // instead, here Opaque.
  return d ? std::exchange(d->bkMode, m) : BkMode::Opaque;
}
unsigned setTextAlign(Dc dc, unsigned a) {
  DcData* d = dcData(dc);
  return d ? std::exchange(d->align, a) : 0;
}
Point moveTo(Dc dc, Point p) {
  DcData* d = dcData(dc);
  return d ? std::exchange(d->pos, p) : Point{};
}
Point currentPosition(Dc dc) {
  DcData* d = dcData(dc);
  return d ? d->pos : Point{};
}
Point setOrigin(Dc, Point p) { return p; }

TextMetrics textMetrics(Dc dc) {
  DcData* d = dcData(dc);
  return d ? metricsOf(*d, fontOf(*d)) : TextMetrics{};
}
int charWidth(Dc dc, std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  // The view points at a local byte, which lives long enough because the width is computed before
  // this returns.
  return textWidth(dc, std::string_view(&c, 1));
}
int textWidth(Dc dc, std::string_view bytes) {
  DcData* d = dcData(dc);
  return d ? widthOf(*d, fontOf(*d), bytes) : 0;
}
std::pair<int, int> textExtent(Dc dc, std::string_view bytes) {
  return {textWidth(dc, bytes), textMetrics(dc).height};
}

namespace {
// Draws nothing where a DC draws nowhere: true for hidden windows (as on screen), false
// for a printer outside a document.
bool nowhere(const DcData& d) { return d.kind != DcData::Kind::Printer; }

// Shared by textOut() and extTextOut(). The alignment turns the reference point into the top-left
// corner that the target expects.
bool drawTextRun(Dc dc, int x, int y, std::optional<Rect> opaque, std::string_view bytes) {
  DcData* d = dcData(dc);
  if (!d) return false;
  const FontDesc font = fontOf(*d);
  const int width = widthOf(*d, font, bytes);
  const TextMetrics tm = metricsOf(*d, font);
  // In this mode the caller's x and y are ignored and the DC's current position is the reference
  // point.
  if (d->align & UpdateCurrentPos) {
    x = d->pos.x;
    y = d->pos.y;
  }
  const unsigned horizontal = d->align & HorizontalAlignMask;
  const unsigned vertical = d->align & VerticalAlignMask;
  // For x 100 and width 40, Right starts at 60, Center at 80 and the default at 100. Likewise
  // Baseline with y 50 and an ascent of 12 gives top 38.
  const int left = horizontal == Right ? x - width : horizontal == Center ? x - width / 2 : x;
  const int top = vertical == Baseline ? y - tm.ascent : vertical == Bottom ? y - tm.height : y;
  // Done before the target is looked up, so the position advances even when the window is hidden.
  // From 100 with width 40 it moves to 140, or to 60 with Right.
  if (d->align & UpdateCurrentPos) d->pos.x = horizontal == Right ? left : left + width;
  const auto target = DcTarget::of(*d);
  if (!target) return nowhere(*d);
  if (opaque) target->fill(*opaque, d->back);
  std::optional<Rgb> back;
  // With an opaque rectangle the background has just been filled, so the text itself is drawn
  // without one.
  if (d->bkMode == BkMode::Opaque && !opaque) back = d->back;
  target->text(Point{left, top}, bytes, font, d->text, back);
  return true;
}
}  // namespace

bool textOut(Dc dc, int x, int y, std::string_view bytes) {
  return drawTextRun(dc, x, y, std::nullopt, bytes);
}
bool extTextOut(Dc dc, int x, int y, std::optional<Rect> opaqueRect, std::string_view bytes) {
  return drawTextRun(dc, x, y, opaqueRect, bytes);
}

// Returns the height of all lines, also when nothing could be drawn, and 0 for an unknown DC. The
// text is split into lines first, then measured, then drawn line by line.
int drawText(Dc dc, std::string_view bytes, Rect r, unsigned flags) {
  DcData* d = dcData(dc);
  if (!d) return 0;
  const FontDesc font = fontOf(*d);
  const TextMetrics tm = metricsOf(*d, font);
  // Prefix processing: "&x" underlines x, "&&" shows one "&".
  ShownLabel label = (flags & DtNoPrefix) ? ShownLabel{std::string(bytes), -1} : shownLabel(bytes);
  std::string& shown = label.text;
  int underlineAt = label.underline;
  std::vector<controls::WrappedLine> lines;
  // Without word breaking the width of the rectangle plays no part: lines end only at LF, and with
  // DtSingleLine not even there.
  if ((flags & DtSingleLine) || !(flags & DtWordBreak)) {
    std::size_t start = 0;
    for (;;) {
      std::size_t nl = (flags & DtSingleLine) ? std::string::npos : shown.find('\n', start);
      if (nl == std::string::npos) {
        // The rest after the last LF is always a line, even an empty one, so empty text counts as
        // one line and "a\n" as two.
        lines.push_back({start, shown.size() - start});
        break;
      }
      std::size_t len = nl - start;
      // Leaves the CR of a CR LF out of the line: in "ab\r\ncd" the LF is at 3, the length drops
      // from 3 to 2, and the next line starts at 4.
      if (len > 0 && shown[nl - 1] == '\r') --len;
      lines.push_back({start, len});
      start = nl + 1;
    }
  } else {
    std::string crlf;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // A lone LF or a lone CR breaks the line as CR LF does.
      const bool loneLf = shown[i] == '\n' && (i == 0 || shown[i - 1] != '\r');
      const bool loneCr = shown[i] == '\r' && (i + 1 == shown.size() || shown[i + 1] != '\n');
      if (loneLf || loneCr) {
        crlf += "\r\n";
        if (static_cast<int>(i) < underlineAt) ++underlineAt;  // the letter moved one on
      } else {
        crlf.push_back(shown[i]);
      }
    }
    // The text must be replaced before wrapping, because the line starts and lengths are offsets
    // into it and are used on `shown` below.
    shown = crlf;
    lines = controls::wrapLines(shown, r.width(), [&](unsigned char c) {
      const char byte = static_cast<char>(c);
      return widthOf(*d, font, std::string_view(&byte, 1));
    });
  }
  const int lineHeight = tm.height;
  const int total = lineHeight * static_cast<int>(lines.size());
  // The rectangle came by value, so only the height is reported and no width.
  if (flags & DtCalcRect) return total;
  const auto target = DcTarget::of(*d);
  if (!target) return total;
  int y = r.top;
  // Vertical placement applies to single lines only. With top 10, bottom 50 and a line height of
  // 20, DtVCenter starts at 20 and DtBottom at 30.
  if (flags & DtSingleLine) {
    if (flags & DtVCenter)
      y = r.top + (r.height() - lineHeight) / 2;
    else if (flags & DtBottom)
      y = r.bottom - lineHeight;
  }
  // Clipped to the rectangle unless asked not to.
  const std::optional<Rect> within = (flags & DtNoClip) ? std::nullopt : std::optional<Rect>(r);
  const std::optional<Rgb> back =
      d->bkMode == BkMode::Opaque ? std::optional<Rgb>(d->back) : std::nullopt;
  for (const auto& line : lines) {
    const std::string_view text = std::string_view(shown).substr(line.start, line.length);
    const int w = widthOf(*d, font, text);
    int x = r.left;
    // DtCenter wins when both flags are set. Each line is placed by its own width.
    if (flags & DtCenter)
      x = r.left + (r.width() - w) / 2;
    else if (flags & DtRight)
      x = r.right - w;
    target->text(Point{x, y}, text, font, d->text, back, within);
    // A negative index means no letter is underlined. The range test lets the underline appear
    // only on the line that contains the letter.
    if (underlineAt >= 0 && static_cast<std::size_t>(underlineAt) >= line.start &&
        static_cast<std::size_t>(underlineAt) < line.start + line.length) {
      const std::size_t inLine = static_cast<std::size_t>(underlineAt) - line.start;
      // The text before the letter is measured to find its left edge: with 8 units per byte and
      // the letter at index 2, the underline runs from x + 16 to x + 24.
      const int ux = x + widthOf(*d, font, text.substr(0, inLine));
      const int uw = widthOf(*d, font, text.substr(inLine, 1));
      const int uy = y + tm.ascent + 1;
      target->line(Point{ux, uy}, Point{ux + uw, uy}, 1, d->text, within);
    }
    y += lineHeight;
  }
  return total;
}

bool fillRect(Dc dc, Rect r, Gdi brush) {
  DcData* d = dcData(dc);
  if (!d) return false;
  bool isNull = false;
  const Rgb c = brushColor(brush, &isNull);
  // Nothing to paint is a success, and so is a DC that has no target at the moment; only an
  // unknown DC gives false.
  if (isNull) return true;
  if (const auto target = DcTarget::of(*d)) target->fill(r, c);
  return true;
}

bool frameRect(Dc dc, Rect r, Gdi brush) {
  if (r.empty()) return false;
  // Four strips one unit thick, all inside the rectangle, since right and bottom are exclusive:
  // for 0,0 to 10,10 the lower strip covers row 9.
  fillRect(dc, Rect{r.left, r.top, r.right, r.top + 1}, brush);
  fillRect(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, brush);
  fillRect(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, brush);
  fillRect(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, brush);
  return true;
}

namespace {
bool penLine(Dc dc, Point a, Point b) {
  DcData* d = dcData(dc);
  if (!d) return false;
  GdiObject* pen = gdiObject(d->pen);
  if (pen && pen->nullPen) return true;
  if (const auto target = DcTarget::of(*d))
    target->line(a, b, pen ? pen->width : 1, pen ? pen->color : Rgb{});
  return true;
}
}  // namespace

bool rectangle(Dc dc, Rect r) {
  DcData* d = dcData(dc);
  if (!d) return false;
  // The interior is filled first so that the outline is drawn over it. For 0,0 to 10,8 the fill
  // covers 1,1 to 9,7 and the outline passes through (9,7).
  fillRect(dc, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, d->brush);
  const Point pts[] = {{r.left, r.top},
                       {r.right - 1, r.top},
                       {r.right - 1, r.bottom - 1},
                       {r.left, r.bottom - 1},
                       {r.left, r.top}};
  return polyline(dc, pts);
}
bool polyline(Dc dc, std::span<const Point> pts) {
  if (!dcData(dc)) return false;
  // Starts at the second point, so no points or a single one draw nothing and still succeed. The
  // DC's current position is neither used nor moved.
  for (std::size_t i = 1; i < pts.size(); ++i) penLine(dc, pts[i - 1], pts[i]);
  return true;
}
bool lineTo(Dc dc, Point p) {
  DcData* d = dcData(dc);
  if (!d) return false;
  penLine(dc, d->pos, p);
  // The position moves even when the line was not drawn, so a chain of calls keeps its shape.
  d->pos = p;
  return true;
}
bool invertRect(Dc dc, Rect r) {
  DcData* d = dcData(dc);
  if (!d) return false;
  if (const auto target = DcTarget::of(*d)) target->invert(r);
  return true;
}
bool setPixel(Dc dc, Point p, Rgb c) {
  DcData* d = dcData(dc);
  const auto target = d ? DcTarget::of(*d) : std::nullopt;
  // Unlike the fills, this yields false when the DC has no target or the point is clipped away.
  return target && target->setPixel(p, c);
}
std::optional<Rgb> getPixel(Dc dc, Point p) {
  DcData* d = dcData(dc);
  const auto target = d ? DcTarget::of(*d) : std::nullopt;
  return target ? target->pixel(p) : std::nullopt;
}

// The given DC is ignored. The new one has no bitmap selected, so drawing on it goes nowhere until
// selectObject() gives it one.
Dc createCompatibleDc(Dc) {
  if (!running()) return {};
  auto dc = std::make_unique<DcData>();
  dc->kind = DcData::Kind::Memory;
  dc->font = stockFont(StockFont::System);
  dc->pen = stockPen(Rgb{0, 0, 0});
  dc->brush = stockBrush(Rgb{255, 255, 255});
  return Dc{state().dcs.add(std::move(dc))};
}
bool deleteDc(Dc dc) {
  DcData* d = dcData(dc);
  // Window and paint DCs are refused here; only memory and printer DCs can be deleted this way.
  if (!d || d->kind == DcData::Kind::Window || d->kind == DcData::Kind::Paint) return false;
  // An open document is aborted before the DC is removed, while the session can still be reached
  // through it.
  if (d->kind == DcData::Kind::Printer && d->printer && d->printer->inDocument)
    d->printer->printer().abortDocument();
  state().dcs.take(dc.v);
  return true;
}
bool bitBlt(Dc dst, Rect area, Dc src, Point srcOrigin, Rop rop) {
  DcData* d = dcData(dst);
  DcData* s = dcData(src);
  if (!d) return false;
  const auto target = DcTarget::of(*d);
  // A hidden destination counts as done, whereas a known source that has no image makes the copy
  // fail below.
  if (!target) return true;
  // An unresolved source is passed on as none, for the raster operations that work without one.
  if (!s) return target->blit(area, nullptr, srcOrigin, rop);
  const auto source = DcTarget::of(*s);
  return source && target->blit(area, &*source, srcOrigin, rop);
}

int deviceCaps(Dc dc, Cap cap) {
  DcData* d = dcData(dc);
  // Printer DCs answer from their own metrics as monochrome devices. All others, even an unknown
  // DC, get the screen's values below.
  if (d && d->kind == DcData::Kind::Printer && d->printer) {
    const print::PrinterMetrics m = d->printer->printer().metrics();
    switch (cap) {
      case Cap::HorzRes:
        return m.horizontalRes;
      case Cap::VertRes:
        return m.verticalRes;
      case Cap::NumColors:
        return 2;
      case Cap::BitsPixel:
        return 1;
      case Cap::LogPixelsX:
      case Cap::LogPixelsY:
        return m.logPixels;
    }
  }
  if (!running()) return 0;
  const Rect screen = state().backend->screen();
  switch (cap) {
    case Cap::HorzRes:
      return screen.width();
    case Cap::VertRes:
      return screen.height();
    case Cap::NumColors:
      return 256;
    case Cap::BitsPixel:
      return 8;
    case Cap::LogPixelsX:
    case Cap::LogPixelsY:
      return 96;
  }
  return 0;
}

// Sizes come from the backend at each call rather than from a stored copy; only the border is
// fixed at 1. The result is 0 while nothing is running.
int systemMetric(Metric m) {
  if (!running()) return 0;
  const Rect screen = state().backend->screen();
  const backend::FrameMetrics f = state().backend->frame();
  switch (m) {
    case Metric::ScreenWidth:
      return screen.width();
    case Metric::ScreenHeight:
      return screen.height();
    case Metric::MenuBarHeight:
      return f.menuBarHeight;
    case Metric::CaptionHeight:
      return f.captionHeight;
    case Metric::BorderWidth:
    case Metric::BorderHeight:
      return 1;
    case Metric::VScrollWidth:
    case Metric::HScrollHeight:
      return f.scrollBarSize;
    case Metric::FrameWidth:
    case Metric::FrameHeight:
      return f.borderWidth;
  }
  return 0;
}

}  // namespace gdi

// Does the work of many fillRect() calls with one target, so visibility and clip are worked out
// once and the screen is updated once.
bool detail::fillRects(Dc dc, std::span<const Rect> rects, Gdi brush) {
  DcData* d = dcData(dc);
  if (!d) return false;
  bool isNull = false;
  const Rgb c = brushColor(brush, &isNull);
  if (isNull) return true;
  if (const auto target = DcTarget::of(*d)) target->fill(rects, c);
  return true;
}

}  // namespace plat
