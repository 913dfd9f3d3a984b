#pragma once
// A record of what was drawn: a backend that passes every call to another one and keeps
// the text runs, fills, inversions and scrolls in order, so tests can check what appeared
// where and in which colours.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/backend.h"

namespace plat::testing {

struct DrawnOp {
  enum class Kind { Text, Fill, Invert, Scroll, Blit, Line } kind = Kind::Text;
  std::uint32_t surface = 0;  // 0 for drawing into bitmaps
  Point at;                   // text: top-left; line: from
  Rect area;                  // fill / invert / scroll / blit area
  std::string bytes;          // text
  Rgb fore, back;             // text colours (back only when opaque); fill colour in fore
  bool opaque = false;
  gdi::FontDesc font;
  int dx = 0, dy = 0;  // scroll
  Point to;            // line
};

class DrawingLog {
 public:
  const std::vector<DrawnOp>& ops() const { return ops_; }
  void clear() { ops_.clear(); }
  // Text runs drawn into a window, in its client coordinates.
  std::vector<DrawnOp> textIn(Window) const;
  void add(DrawnOp op) { ops_.push_back(std::move(op)); }

 private:
  std::vector<DrawnOp> ops_;
};

// Wraps a backend so that everything drawn through it is also added to `log`.
std::unique_ptr<backend::Backend> recordDrawing(std::unique_ptr<backend::Backend> inner,
                                                std::shared_ptr<DrawingLog> log);

}  // namespace plat::testing
