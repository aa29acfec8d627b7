// The glyphs of the text screen, compiled in from the installed Japanese bitmap fonts.
#pragma once

#include <cstdint>

namespace pc98 {

constexpr int kGlyphHeight = 16;

// The 8x16 glyph of a single-byte character: 16 rows, the leftmost dot in bit 7. Bytes with no
// character (control bytes, lead bytes on their own) are blank.
const uint8_t* HalfGlyph(uint8_t byte);

// The 16x16 glyph of a double-byte Shift-JIS character: 16 rows, the leftmost dot in bit 15.
// Codes with no glyph are blank.
const uint16_t* FullGlyph(uint16_t sjis);

// True for the PC-9801 line-drawing characters (86A2h on), whose lines run to the cell's edges.
bool IsLineDrawing(uint16_t sjis);

}  // namespace pc98
