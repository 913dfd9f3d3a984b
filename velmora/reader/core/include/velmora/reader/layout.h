#pragma once
// Where the header band, the ten buttons and the message text sit in the main
// window's client area, and where the window opens.
#include <array>
#include <optional>

namespace velmora::reader {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Box&) const = default;
};

inline constexpr int kHeaderLines = 5;
inline constexpr int kEditInsetLeft = 5, kEditInsetRight = 20;

struct MainLayout {
  Box header;
  std::array<Box, 10> buttons;
  Box edit;      // in the client area
  Box editText;  // the edit control's text rectangle, in its own coordinates
};

// `lineHeight` is the header's line height fixed at start-up; `buttonLineHeight`
// the line height the buttons take theirs from (7/4 of it).
MainLayout ComputeMainLayout(int clientWidth, int clientHeight, int lineHeight,
                             int buttonLineHeight);

// The window keys of the settings file; 0x8000 means "the platform's default".
inline constexpr int kDefaultPlace = 0x8000;
struct WindowPlace {
  int x = kDefaultPlace, y = kDefaultPlace, width = kDefaultPlace, height = kDefaultPlace;
  bool operator==(const WindowPlace&) const = default;
};
// A stored place whose right edge passes the screen keeps its position and
// takes the default size.
WindowPlace ChooseWindowPlace(WindowPlace stored, int screenWidth);

}  // namespace velmora::reader
