#pragma once
// Fonts of the window layer as Qt fonts. Every font description maps to a DejaVu face
// at a fixed pixel size; per-byte widths and glyphs are computed once per font, so text
// extents are plain sums and drawing places every character exactly where they say.
#include <QFont>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/win/backend.h"
#include "platform/win/gdi.h"

namespace plat::qt {

struct ResolvedFont {
  QFont font;
  QRawFont raw;
  gdi::Charset charset = gdi::Charset::Ansi;
  backend::FontMetrics metrics;
  std::array<int, 256> widths{};
  std::array<quint32, 256> glyphs{};  // 0 = nothing drawn (controls, missing glyphs)
  // Pixels a glyph is drawn above the font's baseline. Small screen fonts lift their
  // letters by one so that underscores and descenders end above the cell's last row
  // and stay visible against a highlight; glyphs that fill the cell from top to bottom
  // (box drawing, blocks, shades) keep their place so they join the rows next to them.
  std::array<std::uint8_t, 256> lift{};

  int textWidth(std::string_view bytes) const;
};

// The family and pixel size a description resolves to (exposed for tests).
struct FontChoice {
  QString family;
  int pixelSize = 13;
  bool bold = false;
  bool italic = false;
  gdi::Charset charset = gdi::Charset::Ansi;
};
FontChoice chooseFont(const gdi::FontDesc& request);

class FontTable {
 public:
  const ResolvedFont& get(const gdi::FontDesc& request);
  void clear() { fonts_.clear(); }

 private:
  using Key = std::tuple<std::string, int, int, bool, bool, int>;
  std::map<Key, std::unique_ptr<ResolvedFont>> fonts_;
};

}  // namespace plat::qt
