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

Gdi addObject(GdiObject o) {
  return Gdi{state().gdi.add(std::make_unique<GdiObject>(std::move(o)))};
}

// Stock objects are cached by a key: fonts 0..9, pens 100 + colour code, brushes likewise.
Gdi stockCached(int key, const GdiObject& proto) {
  auto& cache = state().stockObjects;
  if (auto it = cache.find(key); it != cache.end() && gdiObject(it->second)) return it->second;
  GdiObject o = proto;
  o.stock = true;
  Gdi g = addObject(o);
  cache[key] = g;
  return g;
}
int colourKey(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

struct Surface {
  backend::Target target;
  Point origin;            // image position of the DC's (0,0)
  std::vector<Rect> clip;  // image coordinates
  Rect imageArea;          // for present()
};

// Where a DC draws and what it may touch.
std::optional<Surface> surfaceOf(DcData& dc) {
  Surface s;
  if (dc.kind == DcData::Kind::Memory) {
    GdiObject* bm = gdiObject(dc.bitmap);
    if (!bm || !bm->image) return std::nullopt;
    s.target.image = bm->image;
    s.clip.push_back(Rect{0, 0, bm->bmWidth, bm->bmHeight});
    return s;
  }
  if (dc.kind == DcData::Kind::Printer) return std::nullopt;
  WindowData* d = win(dc.window);
  if (!d || !isVisible(dc.window)) return std::nullopt;
  WindowData* top = win(topLevel(dc.window));
  if (!top || !top->surface) return std::nullopt;
  s.target.surface = top->surface;
  s.origin = clientOriginInImage(dc.window);
  s.clip = clipFor(dc.window, false, dc.paintClip);
  if (s.clip.empty()) return std::nullopt;
  return s;
}

void presentOf(const Surface& s) {
  if (s.target.surface) state().backend->present(s.target.surface, {});
}

gdi::FontDesc fontOf(const DcData& dc) {
  if (GdiObject* f = gdiObject(dc.font); f && f->kind == GdiObject::Kind::Font) return f->font;
  return stockFontDesc(gdi::StockFont::System);
}

Rgb brushColor(Gdi brush, bool* isNull = nullptr) {
  GdiObject* b = gdiObject(brush);
  if (isNull) *isNull = !b || b->nullBrush;
  return b ? b->color : Rgb{255, 255, 255};
}

}  // namespace

Gdi defaultFontFor(Window w) {
  WindowData* d = win(w);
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
  TextMetrics tm;
  if (!d) return tm;
  const FontDesc f = fontOf(*d);
  if (d->kind == DcData::Kind::Printer && d->printer) {
    tm = d->printer->printer().metrics().font;
    tm.charset = f.charset;
    return tm;
  }
  const backend::FontMetrics m = state().backend->metrics(f);
  tm.height = m.height;
  tm.ascent = m.ascent;
  tm.descent = m.descent;
  tm.internalLeading = m.internalLeading;
  tm.externalLeading = m.externalLeading;
  tm.averageWidth = m.averageWidth;
  tm.maxWidth = m.maxWidth;
  tm.charset = f.charset;
  return tm;
}
int charWidth(Dc dc, std::uint8_t byte) {
  DcData* d = dcData(dc);
  if (!d) return 0;
  if (d->kind == DcData::Kind::Printer && d->printer)
    return d->printer->printer().textWidth(std::string(1, static_cast<char>(byte)), fontOf(*d));
  return state().backend->charWidth(fontOf(*d), byte);
}
int textWidth(Dc dc, std::string_view bytes) {
  DcData* d = dcData(dc);
  if (!d) return 0;
  if (d->kind == DcData::Kind::Printer && d->printer)
    return d->printer->printer().textWidth(bytes, fontOf(*d));
  return state().backend->textWidth(fontOf(*d), bytes);
}
std::pair<int, int> textExtent(Dc dc, std::string_view bytes) {
  return {textWidth(dc, bytes), textMetrics(dc).height};
}

namespace {
bool drawTextRun(Dc dc, int x, int y, std::optional<Rect> opaque, std::string_view bytes) {
  DcData* d = dcData(dc);
  if (!d) return false;
  const int width = textWidth(dc, bytes);
  const TextMetrics tm = textMetrics(dc);
  if (d->align & UpdateCurrentPos) {
    x = d->pos.x;
    y = d->pos.y;
  }
  int left = x;
  const unsigned h = d->align & 6;
  if (h == Right)
    left = x - width;
  else if (h == Center)
    left = x - width / 2;
  int top = y;
  if ((d->align & 24) == Baseline)
    top = y - tm.ascent;
  else if ((d->align & 24) == Bottom)
    top = y - tm.height;
  if (d->align & UpdateCurrentPos) d->pos.x = (h == Right) ? left : left + width;
  if (d->kind == DcData::Kind::Printer) {
    if (!d->printer || !d->printer->inDocument) return false;
    d->printer->printer().text(left, top, bytes, fontOf(*d));
    d->printer->pageHasContent = true;
    return true;
  }
  auto s = surfaceOf(*d);
  if (!s) return true;  // hidden windows draw nothing, as on screen
  auto& p = state().backend->painter();
  if (opaque) {
    p.fillRect(s->target, s->clip, offset(*opaque, s->origin.x, s->origin.y), d->back);
  }
  std::optional<Rgb> back;
  if (d->bkMode == BkMode::Opaque && !opaque) back = d->back;
  p.text(s->target, s->clip, Point{left + s->origin.x, top + s->origin.y}, bytes, fontOf(*d),
         d->text, back);
  presentOf(*s);
  return true;
}
}  // namespace

bool textOut(Dc dc, int x, int y, std::string_view bytes) {
  return drawTextRun(dc, x, y, std::nullopt, bytes);
}
bool extTextOut(Dc dc, int x, int y, std::optional<Rect> opaqueRect, std::string_view bytes) {
  return drawTextRun(dc, x, y, opaqueRect, bytes);
}

int drawText(Dc dc, std::string_view bytes, Rect r, unsigned flags) {
  DcData* d = dcData(dc);
  if (!d) return 0;
  const TextMetrics tm = textMetrics(dc);
  // Prefix processing: "&x" underlines x, "&&" shows one "&".
  ShownLabel label = (flags & DtNoPrefix) ? ShownLabel{std::string(bytes), -1} : shownLabel(bytes);
  std::string& shown = label.text;
  int underlineAt = label.underline;
  std::vector<controls::WrappedLine> lines;
  if ((flags & DtSingleLine) || !(flags & DtWordBreak)) {
    std::size_t start = 0;
    for (;;) {
      std::size_t nl = (flags & DtSingleLine) ? std::string::npos : shown.find('\n', start);
      if (nl == std::string::npos) {
        lines.push_back({start, shown.size() - start});
        break;
      }
      std::size_t len = nl - start;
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
    shown = crlf;
    lines =
        controls::wrapLines(shown, r.width(), [&](unsigned char c) { return charWidth(dc, c); });
  }
  const int lineHeight = tm.height;
  const int total = lineHeight * static_cast<int>(lines.size());
  if (flags & DtCalcRect) return total;
  int y = r.top;
  if (flags & DtSingleLine) {
    if (flags & DtVCenter)
      y = r.top + (r.height() - lineHeight) / 2;
    else if (flags & DtBottom)
      y = r.bottom - lineHeight;
  }
  const unsigned oldAlign = std::exchange(d->align, 0u);
  for (const auto& line : lines) {
    const std::string_view text = std::string_view(shown).substr(line.start, line.length);
    const int w = textWidth(dc, text);
    int x = r.left;
    if (flags & DtCenter)
      x = r.left + (r.width() - w) / 2;
    else if (flags & DtRight)
      x = r.right - w;
    // Clip to the rectangle unless asked not to.
    if (!(flags & DtNoClip) && d->kind != DcData::Kind::Printer) {
      auto s = surfaceOf(*d);
      if (s) {
        std::vector<Rect> clip;
        for (const Rect& c : s->clip) {
          const Rect i = intersect(c, offset(r, s->origin.x, s->origin.y));
          if (!i.empty()) clip.push_back(i);
        }
        std::optional<Rgb> back;
        if (d->bkMode == BkMode::Opaque) back = d->back;
        state().backend->painter().text(s->target, clip, Point{x + s->origin.x, y + s->origin.y},
                                        text, fontOf(*d), d->text, back);
        if (underlineAt >= 0 && static_cast<std::size_t>(underlineAt) >= line.start &&
            static_cast<std::size_t>(underlineAt) < line.start + line.length) {
          const int ux =
              x + textWidth(dc, text.substr(0, static_cast<std::size_t>(underlineAt) - line.start));
          const int uw = charWidth(
              dc, static_cast<std::uint8_t>(shown[static_cast<std::size_t>(underlineAt)]));
          const int uy = y + tm.ascent + 1;
          state().backend->painter().line(s->target, clip, {ux + s->origin.x, uy + s->origin.y},
                                          {ux + uw + s->origin.x, uy + s->origin.y}, 1, d->text);
        }
        presentOf(*s);
      }
    } else {
      drawTextRun(dc, x, y, std::nullopt, text);
    }
    y += lineHeight;
  }
  d->align = oldAlign;
  return total;
}

bool fillRect(Dc dc, Rect r, Gdi brush) {
  DcData* d = dcData(dc);
  if (!d) return false;
  bool isNull = false;
  const Rgb c = brushColor(brush, &isNull);
  if (isNull) return true;
  if (d->kind == DcData::Kind::Printer) {
    if (d->printer && d->printer->inDocument) d->printer->printer().fill(r, c);
    return true;
  }
  auto s = surfaceOf(*d);
  if (!s) return true;
  state().backend->painter().fillRect(s->target, s->clip, offset(r, s->origin.x, s->origin.y), c);
  presentOf(*s);
  return true;
}

bool frameRect(Dc dc, Rect r, Gdi brush) {
  if (r.empty()) return false;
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
  const Rgb c = pen ? pen->color : Rgb{};
  const int w = pen ? pen->width : 1;
  if (d->kind == DcData::Kind::Printer) {
    if (d->printer && d->printer->inDocument) {
      d->printer->printer().line(a, b, w, c);
      d->printer->pageHasContent = true;
    }
    return true;
  }
  auto s = surfaceOf(*d);
  if (!s) return true;
  state().backend->painter().line(s->target, s->clip, {a.x + s->origin.x, a.y + s->origin.y},
                                  {b.x + s->origin.x, b.y + s->origin.y}, w, c);
  presentOf(*s);
  return true;
}
}  // namespace

bool rectangle(Dc dc, Rect r) {
  DcData* d = dcData(dc);
  if (!d) return false;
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
  for (std::size_t i = 1; i < pts.size(); ++i) penLine(dc, pts[i - 1], pts[i]);
  return true;
}
bool lineTo(Dc dc, Point p) {
  DcData* d = dcData(dc);
  if (!d) return false;
  penLine(dc, d->pos, p);
  d->pos = p;
  return true;
}
bool invertRect(Dc dc, Rect r) {
  DcData* d = dcData(dc);
  if (!d) return false;
  auto s = surfaceOf(*d);
  if (!s) return true;
  state().backend->painter().invertRect(s->target, s->clip, offset(r, s->origin.x, s->origin.y));
  presentOf(*s);
  return true;
}
bool setPixel(Dc dc, Point p, Rgb c) {
  DcData* d = dcData(dc);
  if (!d) return false;
  auto s = surfaceOf(*d);
  if (!s) return false;
  const Point at{p.x + s->origin.x, p.y + s->origin.y};
  if (std::none_of(s->clip.begin(), s->clip.end(), [&](const Rect& r) { return r.contains(at); }))
    return false;
  state().backend->painter().setPixel(s->target, at, c);
  return true;
}
std::optional<Rgb> getPixel(Dc dc, Point p) {
  DcData* d = dcData(dc);
  if (!d) return std::nullopt;
  auto s = surfaceOf(*d);
  if (!s) return std::nullopt;
  return state().backend->painter().pixel(s->target, Point{p.x + s->origin.x, p.y + s->origin.y});
}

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
  if (!d || d->kind == DcData::Kind::Window || d->kind == DcData::Kind::Paint) return false;
  if (d->kind == DcData::Kind::Printer && d->printer && d->printer->inDocument)
    d->printer->printer().abortDocument();
  state().dcs.take(dc.v);
  return true;
}
bool bitBlt(Dc dst, Rect area, Dc src, Point srcOrigin, Rop rop) {
  DcData* d = dcData(dst);
  DcData* s = dcData(src);
  if (!d) return false;
  auto ds = surfaceOf(*d);
  if (!ds) return true;
  backend::Target srcTarget;
  Point so = srcOrigin;
  if (s) {
    auto ss = surfaceOf(*s);
    if (!ss) return false;
    srcTarget = ss->target;
    so = Point{srcOrigin.x + ss->origin.x, srcOrigin.y + ss->origin.y};
  }
  state().backend->painter().blit(ds->target, ds->clip, offset(area, ds->origin.x, ds->origin.y),
                                  srcTarget, so, rop);
  presentOf(*ds);
  return true;
}

int deviceCaps(Dc dc, Cap cap) {
  DcData* d = dcData(dc);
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
}  // namespace plat
