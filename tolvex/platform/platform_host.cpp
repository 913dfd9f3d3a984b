// tolvex::Host over plat:: (windows, GDI, dialogs, printing) and plat::dos
// (WIN.INI, the clock, DOS paths).
#include "platform/platform_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>

#include "platform/dos/clock.h"
#include "platform/dos/error.h"
#include "platform/dos/path.h"
#include "platform/dos/profile.h"
#include "platform/resources.h"
#include "platform/win/winapi.h"

namespace tolvex {
namespace {

// TXCOLORREF keeps red in the low byte, so 0x0080FF gives red 255, green 128, blue 0. Bits above
// the third byte are dropped.
plat::Rgb rgbOf(TXCOLORREF c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}
plat::Rect rectOf(const TolvexRect& r) { return {r.left, r.top, r.right, r.bottom}; }
// A null pointer becomes an empty optional, which keeps "no rectangle given" apart from a real
// rectangle whose sides are all 0.
std::optional<plat::Rect> optionalRect(const TolvexRect* r) {
  return r ? std::optional<plat::Rect>(rectOf(*r)) : std::nullopt;
}
plat::Window win(TXHWND w) { return plat::Window{w}; }
plat::Dc dcOf(TXHDC d) { return plat::Dc{d}; }

// The library's window procedures reached through plat's procedure type.
constexpr int kProcSlots = 8;
// Slot N holds the library procedure that trampoline<N> calls. registerClass fills slots from 0
// upwards and nothing here clears one, so a class's trampoline keeps its target even after
// unregisterClass.
std::array<Host::WindowProc, kProcSlots> procedures{};

// plat's procedure type has no room to say which library procedure is meant, so the slot number is
// compiled into the function: one instance per slot. The message number is cut to the 16 bits the
// library's procedures take.
template <int N>
plat::Result trampoline(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return procedures[N](w.v, static_cast<std::uint16_t>(m), wp, lp);
}
// Must list one trampoline per slot, in slot order. If kProcSlots grows and this list does not,
// the remaining entries are null pointers and still compile.
constexpr std::array<plat::WindowProc, kProcSlots> kTrampolines = {
    &trampoline<0>, &trampoline<1>, &trampoline<2>, &trampoline<3>,
    &trampoline<4>, &trampoline<5>, &trampoline<6>, &trampoline<7>};

plat::Result errorDialogProc(plat::Window w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
  return ERRORDLG(w.v, static_cast<std::uint16_t>(m), wp, lp);
}

// A missing path, or a path component that is not a directory, gives 3 and all else gives 5. So
// making a directory that already exists (EEXIST) and removing one that is not empty (ENOTEMPTY)
// both return 5.
int dosErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 3;
    default:
      return 5;
  }
}

// Most methods just rewrap the 16-bit handles and forward to plat. The state kept here is the
// module, the paints in progress and a brush cache, so those are the parts with rules about order
// and lifetime.
class PlatformHost final : public Host {
 public:
  // Set by installPlatformHost before the host is published with setHost. Window creation, class
  // registration and the error dialog all pass it on.
  plat::Module module;

  bool isWindow(TXHWND w) override { return w != 0 && plat::isWindow(win(w)); }
  TXHWND parentOf(TXHWND w) override { return plat::parentOf(win(w)).v; }
  // Slot 0 of the frame window must hold the address of its TolvexSession, because the value is
  // cast without a check. Window 0 gives null.
  TolvexSession* sessionOfFrame(TXHWND w) override {
    return w ? reinterpret_cast<TolvexSession*>(plat::windowSlot(win(w), 0)) : nullptr;
  }
  TXHWND createWindow(std::string_view cls, std::uint32_t style, int x, int y, int w, int h,
                      TXHWND parent) override {
    plat::CreateParams request;
    request.cls = cls;
    request.style = style;
    request.x = x;
    request.y = y;
    request.width = w;
    request.height = h;
    request.parent = win(parent);
    request.module = module;
    return plat::createWindow(request).v;
  }
  TXLRESULT defWindowProc(TXHWND w, std::uint16_t m, TXWPARAM wp, TXLPARAM lp) override {
    return plat::defWindowProc(win(w), m, static_cast<plat::WParam>(wp), lp);
  }
  TXHDC beginPaint(TXHWND w) override {
    const plat::PaintScope scope = plat::beginPaint(win(w));
    // The library gets back just the DC handle, but plat::endPaint needs the whole scope, so it is
    // kept here under that handle until endPaint.
    paints_[scope.dc.v] = scope;
    return scope.dc.v;
  }
  void endPaint(TXHWND w, TXHDC dc) override {
    auto it = paints_.find(dc);
    // A DC with no paint in progress is ignored, so a second endPaint for the same DC does
    // nothing.
    if (it == paints_.end()) return;
    plat::endPaint(win(w), it->second);
    paints_.erase(it);
  }
  TXHDC getDC(TXHWND w) override { return isWindow(w) ? plat::getDc(win(w)).v : 0; }
  void releaseDC(TXHWND w, TXHDC dc) override { plat::releaseDc(win(w), dcOf(dc)); }
  // Returns the previous mode as an int, in the form restoreBkMode takes back.
  int setBkModeOpaque(TXHDC dc, bool opaque) override {
    return static_cast<int>(plat::gdi::setBackMode(
        dcOf(dc), opaque ? plat::gdi::BkMode::Opaque : plat::gdi::BkMode::Transparent));
  }
  void restoreBkMode(TXHDC dc, int old) override {
    // An old mode of 0 means there is nothing to restore.
    if (old) plat::gdi::setBackMode(dcOf(dc), static_cast<plat::gdi::BkMode>(old));
  }
  TXHFONT selectFont(TXHDC dc, TXHFONT font) override {
    // Font 0 leaves the DC's font alone and returns 0. Passing that result back to restore the old
    // font is then a no-op as well.
    if (font == 0) return 0;
    return plat::gdi::selectObject(dcOf(dc), plat::Gdi{font}).v;
  }
  void setTextColor(TXHDC dc, TXCOLORREF c) override {
    plat::gdi::setTextColor(dcOf(dc), rgbOf(c));
  }
  void setBkColor(TXHDC dc, TXCOLORREF c) override { plat::gdi::setBackColor(dcOf(dc), rgbOf(c)); }
  void textOut(TXHDC dc, int x, int y, std::span<const std::uint8_t> text) override {
    plat::gdi::textOut(dcOf(dc), x, y, {reinterpret_cast<const char*>(text.data()), text.size()});
  }
  void fillRect(TXHDC dc, const TolvexRect& r, TXCOLORREF c) override {
    // The brush belongs to the cache and must not be deleted here.
    plat::gdi::fillRect(dcOf(dc), rectOf(r), brush(c));
  }
  void invertRect(TXHDC dc, const TolvexRect& r) override {
    plat::gdi::invertRect(dcOf(dc), rectOf(r));
  }
  int charWidth(TXHDC dc, std::uint8_t c) override { return plat::gdi::charWidth(dcOf(dc), c); }
  void scrollWindow(TXHWND w, int dx, int dy, const TolvexRect* area,
                    const TolvexRect* clip) override {
    plat::scrollWindow(win(w), dx, dy, optionalRect(area), optionalRect(clip));
  }
  void validateRect(TXHWND w, const TolvexRect* r) override {
    if (isWindow(w)) plat::validateRect(win(w), optionalRect(r));
  }
  void invalidateRect(TXHWND w, const TolvexRect* r, bool erase) override {
    if (isWindow(w)) plat::invalidateRect(win(w), optionalRect(r), erase);
  }
  void setCapture(TXHWND w) override { plat::setCapture(win(w)); }
  void releaseCapture() override { plat::releaseCapture(); }
  TXHWND capture() override { return plat::capture().v; }
  void postMessage(TXHWND w, std::uint16_t m, TXWPARAM wp, TXLPARAM lp) override {
    // A message for window 0 is dropped, as happens with a zero-filled session whose frameWindow
    // has not been set.
    if (w) plat::postMessage(win(w), m, static_cast<plat::WParam>(wp), lp);
  }
  TXLRESULT sendDlgItemMessage(TXHWND dlg, int id, std::uint16_t m, TXWPARAM wp,
                               TXLPARAM lp) override {
    return plat::sendDialogItemMessage(win(dlg), static_cast<std::uint16_t>(id), m,
                                       static_cast<plat::WParam>(wp), lp);
  }
  void setDlgItemText(TXHWND dlg, int id, std::string_view text) override {
    plat::setDialogItemText(win(dlg), static_cast<std::uint16_t>(id), text);
  }
  void centreOnScreen(TXHWND dlg) override {
    const plat::Rect r = plat::windowRect(win(dlg));
    const int sw = plat::gdi::systemMetric(plat::gdi::Metric::ScreenWidth);
    const int sh = plat::gdi::systemMetric(plat::gdi::Metric::ScreenHeight);
    // Keeps the size and moves the dialog: 200 wide on a 640 wide screen puts its left edge at
    // 220. A dialog larger than the screen gets a negative position, so it overhangs both sides
    // equally.
    plat::moveWindow(win(dlg), (sw - r.width()) / 2, (sh - r.height()) / 2, r.width(), r.height(),
                     false);
  }
  void endDialog(TXHWND dlg, int result) override { plat::endDialog(win(dlg), result); }
  bool registerClass(std::string_view name, WindowProc proc, bool hasBackground,
                     TXCOLORREF background) override {
    // Stops at the slot that already holds this procedure, or else at the first free one.
    // Registering the same procedure again therefore takes no new slot, while a ninth different
    // procedure finds none and the call fails.
    int slot = 0;
    while (slot < kProcSlots && procedures[slot] && procedures[slot] != proc) ++slot;
    if (slot == kProcSlots) return false;
    procedures[slot] = proc;
    plat::WindowClass request;
    request.name = std::string(name);
    request.style = plat::cs::HRedraw | plat::cs::VRedraw;
    request.proc = kTrampolines[slot];
    request.cursor = plat::Cursor::Arrow;
    // Made separately rather than taken from brush(), because that cache may be emptied while the
    // class still uses its background.
    if (hasBackground) request.background = plat::gdi::createSolidBrush(rgbOf(background));
    request.module = module;
    return plat::registerClass(request);
  }
  void unregisterClass(std::string_view name) override { plat::unregisterClass(name, module); }

  void createCaret(TXHWND w, int width, int height) override {
    plat::createCaret(win(w), width, height);
  }
  void destroyCaret() override { plat::destroyCaret(); }
  void showCaret(TXHWND w) override { plat::showCaret(win(w)); }
  void hideCaret(TXHWND w) override { plat::hideCaret(win(w)); }
  void setCaretPos(int x, int y) override { plat::setCaretPos({x, y}); }
  int verticalBorderWidth() override {
    return plat::gdi::systemMetric(plat::gdi::Metric::BorderWidth);
  }
  void setScrollRange(TXHWND w, ScrollBar bar, int min, int max, bool redraw) override {
    plat::setScrollRange(win(w), barOf(bar), min, max, redraw);
  }
  void setScrollPos(TXHWND w, ScrollBar bar, int pos, bool redraw) override {
    if (isWindow(w)) plat::setScrollPos(win(w), barOf(bar), pos, redraw);
  }
  int scrollPos(TXHWND w, ScrollBar bar) override { return plat::scrollPos(win(w), barOf(bar)); }

  void messageBeep(unsigned kind) override { plat::messageBeep(kind); }
  int messageBox(TXHWND owner, std::string_view text, std::string_view caption) override {
    return plat::messageBox(win(owner), text, caption, plat::mb::OkCancel | plat::mb::IconQuestion);
  }
  [[noreturn]] void fatalExit(int code) override { plat::fatalExit(code); }
  int runErrorDialog(TXHWND owner, TXLPARAM param) override {
    return static_cast<int>(plat::dialogBox(module, plat::ResId{std::uint16_t{TOLVEX_DLG_ERROR}},
                                            win(owner), &errorDialogProc, param));
  }
  std::string loadString(TXHINSTANCE instance, unsigned id) override {
    // A string that cannot be loaded comes back as empty text, so callers see no separate failure.
    return plat::loadString(plat::Module{instance}, static_cast<std::uint16_t>(id))
        .value_or(std::string{});
  }
  void pumpMessages() override { plat::pumpPending(); }

  std::string profileString(std::string_view section, std::string_view key,
                            std::string_view fallback, std::size_t maxBytes) override {
    return plat::dos::getProfileString("WIN.INI", section, key, fallback, maxBytes);
  }
  int profileInt(std::string_view section, std::string_view key, int fallback) override {
    return plat::dos::getProfileInt("WIN.INI", section, key, fallback);
  }
  LocalClockTime localTime() override {
    const plat::dos::LocalTime t = plat::dos::localTime();
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
  }

  // Returns 0 on success. 15 means the DOS path has no host equivalent, 3 that it is missing or
  // not a directory; otherwise the platform's last DOS error is returned.
  int changeDirectory(std::string_view dosPath) override {
    const auto path = plat::dos::toHostPath(dosPath);
    if (!path) return 15;
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) return 3;
    if (!S_ISDIR(st.st_mode)) return 3;
    // Takes the DOS path, not the translated one, which served just for the checks above.
    if (!plat::dos::setCurrentDirectory(dosPath)) {
      const int e = static_cast<int>(plat::dos::lastError());
      // The call has failed, so a last error of 0 is replaced by 3; returning it would report
      // success.
      return e ? e : 3;
    }
    return 0;
  }
  int makeDirectory(std::string_view dosPath) override {
    const auto path = plat::dos::toHostPath(dosPath);
    if (!path) return 15;
    // Mode 0777 is still narrowed by the process's umask. errno is read straight after the failing
    // call, before anything can change it.
    return ::mkdir(path->c_str(), 0777) == 0 ? 0 : dosErrorOfErrno(errno);
  }
  int removeDirectory(std::string_view dosPath) override {
    const auto path = plat::dos::toHostPath(dosPath);
    if (!path) return 15;
    return ::rmdir(path->c_str()) == 0 ? 0 : dosErrorOfErrno(errno);
  }

  TXHDC createPrinterDC(std::string_view driver, std::string_view device,
                        std::string_view output) override {
    return plat::print::createPrinterDc(driver, device, output).v;
  }
  FontMetrics fontMetrics(TXHDC dc) override {
    const plat::gdi::TextMetrics m = plat::gdi::textMetrics(dcOf(dc));
    return {m.height, m.externalLeading, m.averageWidth};
  }
  PrinterCaps printerCaps(TXHDC dc) override {
    return {plat::gdi::deviceCaps(dcOf(dc), plat::gdi::Cap::HorzRes),
            plat::gdi::deviceCaps(dcOf(dc), plat::gdi::Cap::VertRes)};
  }
  // Only StartDoc uses data. The abort procedure is wrapped in a lambda that turns ABORTPROC's
  // int16_t result into a bool, nonzero being true.
  int printerEscape(TXHDC dc, PrinterEscape e, std::string_view data) override {
    switch (e) {
      case PrinterEscape::SetAbortProc:
        return plat::print::setAbortProc(dcOf(dc), [](plat::Dc d, int code) {
          return ABORTPROC(d.v, static_cast<int16_t>(code)) != 0;
        });
      case PrinterEscape::StartDoc:
        return plat::print::startDoc(dcOf(dc), data);
      case PrinterEscape::NewFrame:
        return plat::print::newFrame(dcOf(dc));
      case PrinterEscape::EndDoc:
        return plat::print::endDoc(dcOf(dc));
      case PrinterEscape::AbortDoc:
        return plat::print::abortDoc(dcOf(dc));
    }
    return 1;
  }
  void deleteDC(TXHDC dc) override { plat::gdi::deleteDc(dcOf(dc)); }

  // Public because removePlatformHost calls it too. Clearing the map along with the objects keeps
  // later lookups from returning deleted brushes.
  void freeBrushes() {
    for (auto& [colour, b] : brushes_) plat::gdi::deleteObject(b);
    brushes_.clear();
  }

 private:
  static plat::sb::Bar barOf(ScrollBar bar) {
    return bar == ScrollBar::Vertical ? plat::sb::Bar::Vertical : plat::sb::Bar::Horizontal;
  }
  // Returns the cached brush for a colour, making it on first use. The result is good until a
  // later call with a new colour, which may empty the cache, so use it at once and do not store
  // it.
  plat::Gdi brush(TXCOLORREF c) {
    auto it = brushes_.find(c);
    if (it != brushes_.end()) return it->second;
    // Checked before adding, so the cache can reach 65 brushes; the next new colour deletes them
    // all and starts again at one. The new brush is created afterwards and so is not among those
    // deleted.
    if (brushes_.size() > 64) freeBrushes();
    const plat::Gdi b = plat::gdi::createSolidBrush(rgbOf(c));
    brushes_[c] = b;
    return b;
  }
  std::map<TXHDC, plat::PaintScope> paints_;
  std::map<TXCOLORREF, plat::Gdi> brushes_;
};

// Holds the one host; it is empty before installPlatformHost and again after removePlatformHost.
std::unique_ptr<PlatformHost>& platformHost() {
  static std::unique_ptr<PlatformHost> instance;
  return instance;
}

}  // namespace

// Creates the host if there is none, registers the library's module with its resources and returns
// the module handle. setHost gets a plain pointer; ownership stays with platformHost().
TXHINSTANCE installPlatformHost() {
  auto& h = platformHost();
  if (!h) h = std::make_unique<PlatformHost>();
  h->module = plat::registerModule("tolvex", libraryResources());
  setHost(h.get());
  return h->module.v;
}

// Does nothing when no host is installed. The order matters: brushes go while the host still
// exists, and setHost(nullptr) comes before reset so that the library is not left pointing at a
// destroyed object.
void removePlatformHost() {
  auto& h = platformHost();
  if (!h) return;
  h->freeBrushes();
  plat::unregisterModule(h->module);
  setHost(nullptr);
  h.reset();
}

}  // namespace tolvex
