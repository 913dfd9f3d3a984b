#pragma once
// The layer's tables: windows, classes, queue, timers, focus, GDI objects and DCs.
// One instance lives between host::start() and host::stop(); stop() clears it so tests
// start from nothing.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handle_table.h"
#include "platform/win/backend.h"
#include "platform/win/gdi.h"
#include "platform/win/host.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

namespace plat::detail {

// Per-control model (edit buffer, list rows, ...); each control file defines its own.
struct ControlData {
  virtual ~ControlData() = default;
};

struct ScrollInfo {
  int min = 0, max = 0, pos = 0;
};

struct WindowData {
  std::string cls;
  WindowProc proc = nullptr;
  std::uint32_t classStyle = 0;
  Gdi background;
  Cursor cursor = Cursor::Arrow;
  std::uint32_t style = 0;
  Window self, parent, owner;
  std::uint16_t id = 0;
  std::string text;
  Rect outer;  // children: parent client coordinates; top-level: screen
  std::vector<LParam> slots;
  std::vector<std::pair<PropKey, LParam>> props;
  std::vector<Window> children;
  Menu menu, sysMenu;
  int openBarItem = -1;  // the bar item whose popup is open (shown inverted)
  bool minimized = false, maximized = false;
  std::optional<Rect> invalid;  // client coordinates
  bool erase = false;
  bool destroying = false;
  bool redraw = true;
  backend::SurfaceId surface = 0;
  std::unique_ptr<ControlData> control;
  ScrollInfo hbar, vbar;
  Gdi font;
  Module module;
  bool dialog = false;
};

struct GdiObject {
  enum class Kind { Font, Pen, Brush, Bitmap } kind = Kind::Brush;
  gdi::FontDesc font;
  Rgb color;
  int width = 1;
  int bmWidth = 0, bmHeight = 0;
  backend::ImageId image = 0;
  bool stock = false;
  bool nullPen = false, nullBrush = false;
};

class PrinterSession;

struct DcData {
  enum class Kind { Window, Paint, Memory, Printer } kind = Kind::Window;
  Window window;
  Gdi font, pen, brush, bitmap;
  Rgb text{0, 0, 0}, back{255, 255, 255};
  gdi::BkMode bkMode = gdi::BkMode::Opaque;
  unsigned align = 0;
  Point pos;
  std::optional<Rect> paintClip;  // during beginPaint: the update area (client coordinates)
  std::shared_ptr<PrinterSession> printer;
};

struct Timer {
  Window window;
  std::uint16_t id = 0;
  std::uint32_t interval = 0;
  std::uint32_t last = 0;  // tick of the last firing or of setting
  bool pending = false;    // a Timer message waits to be made
};

// Input waits in the queue raw and finds its window when it is taken, as the focus and
// capture then are.
struct QueuedMessage {
  Message m;
  enum class Raw { None, Key, Mouse } raw = Raw::None;
  backend::InputEvent event;  // Mouse: the event as the backend reported it
};

// The window scroll bar held down with the mouse: its thumb being dragged (code -1) or an
// arrow or page part repeating while the pointer stays on it.
struct BarTracking {
  Window window;
  bool vertical = true;
  int code = -1;                 // sb code of the part held, -1 for the thumb
  int grab = 0;                  // pointer offset from the thumb's centre along the bar
  int trackPos = 0;              // last position sent while dragging
  bool inside = true;            // the pointer is over the part held
  std::uint32_t nextRepeat = 0;  // tick of the next repeat
};

struct CaretData {
  Window owner;
  Point pos;
  int width = 0, height = 0;
  int hideCount = 1;             // shown when 0
  bool drawn = false;            // its pixels are inverted in the image now
  bool blinkOff = false;         // shown, but in the dark half of a blink
  std::uint32_t phaseStart = 0;  // when the current blink half began
};
inline constexpr std::uint32_t CaretBlinkMs = 530;

struct MenuItem;
struct MenuData {
  std::vector<MenuItem> items;
  bool popup = false;
};
struct MenuItem {
  std::string text;
  std::uint16_t id = 0;
  std::uint16_t flags = 0;
  Menu popup;
};

struct ModuleData {
  std::string name;
  ResourceSet resources;
};

struct State {
  std::unique_ptr<backend::Backend> backend;
  std::map<std::string, WindowClass> classes;  // key: upper-case name
  HandleTable<WindowData> windows;
  HandleTable<GdiObject> gdi;
  HandleTable<DcData> dcs;
  HandleTable<MenuData> menus;
  HandleTable<ModuleData> modules;
  HandleTable<std::vector<Accel>> accels;
  std::deque<QueuedMessage> queue;
  std::vector<Timer> timers;
  Window focus, active, capture;
  std::uint8_t keys[256] = {};
  CaretData caret;
  std::optional<BarTracking> barTracking;
  Cursor cursor = Cursor::Arrow;
  int modalDepth = 0;
  bool quitPosted = false;
  int quitCode = 0;
  std::map<int, Gdi> stockObjects;  // key: kind tag
  unsigned beeps = 0;
  std::vector<Window> tops;  // top-level windows in creation order
  int cascade = 0;           // next default position of a top-level window
  Window lastClickWindow;
  std::uint32_t lastClickTime = 0;
  Point lastClickPos;
  int lastClickButton = -1;
};

State& state();
bool running();

WindowData* win(Window);  // nullptr for dead handles
GdiObject* gdiObject(Gdi);
DcData* dcData(Dc);

std::string upper(std::string_view);
bool equalNoCase(std::string_view, std::string_view);

// Geometry helpers (window.cpp).
Rect clientArea(const WindowData&);     // client rect relative to the outer rect's origin
Point insideOffset(const WindowData&);  // image origin relative to a top-level outer rect
Rect insideRect(const WindowData&);
Point clientOriginInImage(Window);  // where client (0,0) lies in the top-level image
Window topLevel(Window);
std::vector<Rect> clipFor(Window, bool clipChildren,
                          std::optional<Rect> within);  // image coordinates

// Paint bookkeeping (paint.cpp).
void invalidateInternal(Window, std::optional<Rect>, bool erase, bool children);
void drawNonClient(Window);  // border and scroll bars of a child or frame
// Turns the caret's pixels on or off after the blink interval (paint.cpp); the loop calls
// it when the queue is empty.
void blinkCaret();

// A click on the painted menu bar at image x (menu.cpp).
void menuBarClick(Window top, int x);
// Alt+letter or F10 on a window with a menu bar; true when it opened or chose an item.
bool menuKey(Window top, std::uint16_t key);
// Opens a popup of the bar under it and runs it until an item is chosen or it closes.
void trackPopup(Window top, Menu popup, int barPosition, Point imageAt, bool systemMenu = false);

// Control registration (controls.cpp), called by start().
void registerStandardClasses();
void registerDialogClasses();

// Queue (message_loop.cpp).
void enqueue(const Message&);
void deliverInput(const backend::InputEvent&);
void removeWindowMessages(Window);

// The font a window draws with: its own (WM_SETFONT) or the system font (gdi.cpp).
Gdi defaultFontFor(Window);

std::uint32_t now();    // the plat::dos clock
void resetClipboard();  // host::stop

}  // namespace plat::detail
