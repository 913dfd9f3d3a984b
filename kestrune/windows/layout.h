#pragma once
// The main window's layout: the six child windows and the 55 controls placed
// from the control table, all computed from the client width W, height H and
// the line height lh taken once at start. A horizontal table value x stands for
// x * W / 640, a vertical one y for y * H / 320.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/handles.h"

namespace kestrune::windows {

enum class ChildWindow : std::uint16_t {
  Directory = 1,
  Terminal = 2,
  EnquiryDetails = 3,
  CallStatus = 4,
  Dialogue = 5,
  Batch = 6,
};
inline constexpr int kChildWindowCount = 6;

struct Layout {
  int width = 640;   // W
  int height = 320;  // H
  int lineHeight = 16;
  int x(int tableX) const {
    return static_cast<int>(static_cast<std::int64_t>(tableX) * width / 640);
  }
  int y(int tableY) const {
    return static_cast<int>(static_cast<std::int64_t>(tableY) * height / 320);
  }
  int half() const { return lineHeight / 2; }
  int quarter() const { return lineHeight / 4; }
  int lineAndHalf() const { return lineHeight + lineHeight / 2; }
  int headerHeight() const { return lineHeight + 4; }
};

plat::Rect childWindowRect(const Layout& layout, ChildWindow window);

enum class ControlKind { Static, Button, Edit, List };

struct ControlPlacement {
  ChildWindow window;
  ControlKind kind;
  std::string text;
  std::uint32_t style = 0;  // besides child and visible
  std::uint16_t id = 0;
  plat::Rect rect;  // in the client area of its window
  bool hidden = false;
  bool disabled = false;
};

// The 55 controls in creation order: enquiry details (10), dialogue/results (2),
// batch (3), call status (1), directory (39).
std::vector<ControlPlacement> controlTable(const Layout& layout);

}  // namespace kestrune::windows
