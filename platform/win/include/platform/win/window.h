#pragma once
// Window classes, the window tree, per-window data, focus, capture and key state.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/win/handles.h"
#include "platform/win/messages.h"

namespace plat {

enum class Cursor { Arrow, Wait, IBeam };

// Filled by field name: WindowClass{.name = "Main", .style = cs::DoubleClicks, .proc = mainProc}.
struct WindowClass {
  std::string name{};
  std::uint32_t style = 0;  // cs:: bits
  WindowProc proc = nullptr;
  int extraSlots = 0;  // pointer-sized extra window words
  std::string icon{};
  Cursor cursor = Cursor::Arrow;
  Gdi background{};    // brush; none = the window erases itself
  std::string menu{};  // menu resource name in `module`
  Module module{};
};
bool registerClass(const WindowClass&);  // false if the name is taken
bool unregisterClass(std::string_view name, Module);
bool classExists(std::string_view name);
std::string className(Window);

inline constexpr int UseDefault = static_cast<int>(0x8000);

// Filled by field name: CreateParams{.cls = "EDIT", .style = ws::Child, .parent = dialog, .id = 7}.
struct CreateParams {
  std::string_view cls{};
  std::string_view title{};
  std::uint32_t style = 0;  // ws:: plus the bits of the class itself
  int x = UseDefault, y = UseDefault, width = UseDefault, height = UseDefault;
  Window parent{};       // parent for children, owner for top-level windows
  std::uint16_t id = 0;  // child id
  Menu menu{};
  Module module{};
  LParam param = 0;  // creation parameter, seen in msg::Create as l
};
// The creation record whose address msg::Create carries in its long parameter.
struct CreateRecord {
  LParam param;
  Module module;
  Menu menu;
  Window parent;
  int x, y, width, height;
  std::uint32_t style;
  std::string_view title;
  std::string_view cls;
};

Window createWindow(
    const CreateParams&);  // {} on failure (unknown class, no handles, Create returned -1)
bool destroyWindow(Window);
bool isWindow(Window);

Window parentOf(Window);  // {} for top-level windows
Window ownerOf(Window);
Window topLevelOf(Window);
Window childById(Window parent, std::uint16_t id);
std::uint16_t idOf(Window);
std::vector<Window> children(Window parent);  // in creation (z) order
std::vector<Window> topLevelWindows();
std::uint32_t styleOf(Window);
void setStyle(Window, std::uint32_t);
bool isChild(Window parent, Window descendant);

void showWindow(Window, int showCommand);  // sw:: values
bool isVisible(Window);                    // itself and every ancestor visible
bool isMinimized(Window);
bool isMaximized(Window);
bool enableWindow(Window, bool enable);  // returns true if it was disabled before
bool isEnabled(Window);
void moveWindow(Window, int x, int y, int width, int height, bool repaint);
void bringToTop(Window);

Rect windowRect(Window);  // outer rectangle, screen coordinates
Rect clientRect(Window);  // (0, 0, width, height)
Point clientToScreen(Window, Point);
Point screenToClient(Window, Point);
Window windowFromPoint(
    Point screen);  // deepest visible, enabled-or-not window; statics are transparent

bool setWindowText(Window, std::string_view bytes);
// At most maxBytes bytes of the text (all of it by default).
std::string windowText(Window, std::size_t maxBytes = static_cast<std::size_t>(-1));
// Copies the text into a caller's buffer: at most buffer.size() - 1 bytes and a NUL.
// Returns the bytes copied (0 for an empty buffer).
std::size_t getWindowText(Window, std::span<char> buffer);
int windowTextLength(Window);

// Pointer-sized extra window words (index 0 .. extraSlots - 1). Out of range reads 0.
LParam windowSlot(Window, int index);
LParam setWindowSlot(Window, int index, LParam value);  // returns the previous value

// Window procedure replacement; the replacement chains with callWindowProc(previous, ...).
WindowProc windowProc(Window);
WindowProc subclassWindow(Window, WindowProc replacement);  // returns the previous procedure
Result callWindowProc(WindowProc, Window, MessageId, WParam, LParam);
Result defWindowProc(Window, MessageId, WParam, LParam);

// Properties by integer atom or by name.
using PropKey = std::variant<std::uint16_t, std::string>;
bool setProp(Window, const PropKey&, LParam value);
LParam getProp(Window, const PropKey&);
LParam removeProp(Window, const PropKey&);

// Focus, activation and capture are owned by the layer; changes notify synchronously.
Window setFocus(Window);  // returns the previous focus
Window focus();
Window activeWindow();
Window setCapture(Window);
void releaseCapture();
Window capture();

// Key state as the layer saw the input so far (also valid inside kill-focus).
bool isKeyDown(std::uint16_t vk);
void setKeyDown(std::uint16_t vk, bool down);  // the input path and tests keep it

// Cursor: the hourglass and the arrow.
void setCursor(Cursor);
Cursor currentCursor();
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Cursor previous_;
};

// The caret: one per thread, owned by a window.
bool createCaret(Window owner, int width, int height);
bool destroyCaret();
bool showCaret(Window);
bool hideCaret(Window);
void setCaretPos(Point);
struct CaretState {
  Window owner;
  Point pos;
  int width = 0, height = 0;
  bool shown = false;
};
CaretState caret();

// Window scroll bars (ws::HScroll / ws::VScroll) and scroll-bar controls (sb::Bar::Control).
// A bar only moves when its owner sets it.
void setScrollRange(Window, sb::Bar, int min, int max, bool redraw);
int setScrollPos(Window, sb::Bar, int pos, bool redraw);  // returns the previous position
int scrollPos(Window, sb::Bar);
std::pair<int, int> scrollRange(Window, sb::Bar);

}  // namespace plat
