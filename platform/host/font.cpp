#include "platform/host/font.h"

namespace pc98 {
namespace fontdata {
// Generated at build time by tools/fontgen: indexed by byte, and by JIS X 0208 row and cell.
extern const uint8_t kHalf[256][16];
extern const uint16_t kFull[94 * 94][16];
}  // namespace fontdata

namespace {

constexpr uint16_t kBlank[kGlyphHeight] = {};
constexpr uint16_t kFirstLineDrawing = 0x86A2;
constexpr uint16_t kLastLineDrawing = 0x86FC;

// The table index of a Shift-JIS code through its JIS X 0208 row and cell, -1 for none.
int JisIndex(uint16_t sjis) {
  int lead = sjis >> 8, trail = sjis & 0xFF;
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return -1;
  int base;
  if (lead >= 0x81 && lead <= 0x9F) {
    base = lead - 0x81;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    base = lead - 0xC1;
  } else {
    return -1;  // user-defined and extension rows have no JIS X 0208 place
  }
  int row, cell;
  if (trail >= 0x9F) {
    row = base * 2 + 2;
    cell = trail - 0x9E;
  } else {
    row = base * 2 + 1;
    cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
  }
  return (row - 1) * 94 + (cell - 1);
}

}  // namespace

const uint8_t* HalfGlyph(uint8_t byte) {
  return fontdata::kHalf[byte];
}

const uint16_t* FullGlyph(uint16_t sjis) {
  int index = JisIndex(sjis);
  return index < 0 ? kBlank : fontdata::kFull[index];
}

bool IsLineDrawing(uint16_t sjis) {
  return sjis >= kFirstLineDrawing && sjis <= kLastLineDrawing;
}

}  // namespace pc98
