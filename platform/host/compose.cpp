#include "platform/host/compose.h"

#include <algorithm>

#include "platform/host/font.h"

namespace pc98 {
namespace {

// Text colours are the fixed full-intensity ones: bit 0 blue, bit 1 green, bit 2 red.
constexpr uint32_t kTextRgb[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                  0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

constexpr int kCellWidth = 8;

struct RowLayout {
  int rows;      // text rows shown
  int height;    // dots per row
  int glyphTop;  // first line of the glyph in the row
};

RowLayout Layout(const Machine& m) {
  if (m.rowCount == 20) return {20, 20, 2};
  return {kRows, kGlyphHeight, 0};
}

// The eight columns of glyph rows one cell shows, and whether its lines run to the cell's edges.
struct CellGlyph {
  uint8_t rows[kGlyphHeight];
  bool toEdges;
};

CellGlyph GlyphOf(const Cell* row, int col) {
  CellGlyph g{};
  const Cell& cell = row[col];
  if (cell.half == Half::kSingle) {
    std::copy_n(HalfGlyph(cell.byte), kGlyphHeight, g.rows);
    return g;
  }
  // A half without its partner (never left so by printing) shows nothing.
  int left = cell.half == Half::kLeft ? col : col - 1;
  if (left < 0 || left + 1 >= kColumns || row[left].half != Half::kLeft ||
      row[left + 1].half != Half::kRight) {
    return g;
  }
  uint16_t code = static_cast<uint16_t>(row[left].byte << 8 | row[left + 1].byte);
  const uint16_t* full = FullGlyph(code);
  int shift = cell.half == Half::kLeft ? 8 : 0;
  for (int y = 0; y < kGlyphHeight; ++y) g.rows[y] = static_cast<uint8_t>(full[y] >> shift);
  g.toEdges = IsLineDrawing(code);
  return g;
}

// The glyph row on a line of the text row; in 20-dot rows the lines above and below the glyph
// are blank, except that line-drawing characters carry their edge rows there so frames join.
uint8_t LineBits(const CellGlyph& g, int line, const RowLayout& layout) {
  int y = line - layout.glyphTop;
  if (y >= 0 && y < kGlyphHeight) return g.rows[y];
  if (!g.toEdges) return 0;
  return g.rows[y < 0 ? 0 : kGlyphHeight - 1];
}

void DrawCell(const Machine& m, int r, int c, const RowLayout& layout, uint32_t* rgb) {
  const Cell& cell = m.text[r][c];
  CellGlyph g = GlyphOf(m.text[r], c);
  uint32_t colour = kTextRgb[cell.attr & 7];
  bool reverse = (cell.attr & 8) != 0;
  uint32_t* top = rgb + static_cast<size_t>(r) * layout.height * kScreenWidth + c * kCellWidth;
  for (int line = 0; line < layout.height; ++line) {
    uint8_t bits = LineBits(g, line, layout);
    if (reverse) bits = static_cast<uint8_t>(~bits);
    if (!bits) continue;
    uint32_t* p = top + static_cast<size_t>(line) * kScreenWidth;
    for (int x = 0; x < kCellWidth; ++x) {
      if (bits & (0x80 >> x)) p[x] = colour;
    }
  }
}

void DrawCursor(const Machine& m, const RowLayout& layout, uint32_t* rgb) {
  int r = m.cursorRow - 1, c = m.cursorCol - 1;
  if (r < 0 || r >= layout.rows || c < 0 || c >= kColumns) return;
  int from = std::clamp<int>(m.cursorFrom, 0, kGlyphHeight - 1);
  int to = std::clamp<int>(m.cursorTo, 0, kGlyphHeight - 1);
  for (int line = from; line <= to; ++line) {
    uint32_t* p = rgb +
                  static_cast<size_t>(r * layout.height + layout.glyphTop + line) * kScreenWidth +
                  c * kCellWidth;
    for (int x = 0; x < kCellWidth; ++x) p[x] ^= 0xFFFFFF;
  }
}

}  // namespace

uint32_t PaletteRgb(uint16_t grb) {
  uint32_t g = (grb >> 8) & 15, r = (grb >> 4) & 15, b = grb & 15;
  return (r * 17) << 16 | (g * 17) << 8 | b * 17;
}

void ComposeScreen(const Machine& m, uint32_t* rgb, bool blinkOn, bool cursorOn) {
  uint32_t palette[16];
  for (int n = 0; n < 16; ++n) palette[n] = PaletteRgb(m.palette[n]);
  const uint8_t* page = &m.pages[m.displayedPage & 1][0][0];
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) rgb[i] = palette[page[i] & 15];

  RowLayout layout = Layout(m);
  for (int r = 0; r < layout.rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (!blinkOn && (m.text[r][c].attr & 16)) continue;
      DrawCell(m, r, c, layout, rgb);
    }
  }
  if (cursorOn && m.cursorVisible) DrawCursor(m, layout, rgb);
}

}  // namespace pc98
