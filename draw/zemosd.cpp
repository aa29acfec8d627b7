// ZEMOSD: fill tiles, glyph fonts, the colour legend and glyph text.
#include "draw/zemosd.h"

#include <algorithm>
#include <span>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

// Shared with the legend code: DrawColourLegend empties and refills this array on each call, while
// FillLevels works from the tiles in its own BandFill.
FillTileArray fillTiles;
// Holds one font at a time, and its size is what tells DrawGlyphText which one, so change it
// through LoadGlyphFont.
GlyphImageArray glyphImages;

namespace {

// The graded set: tile 8m + j mixes entries m + 1 and m + 2, 4j of its 32 dots in entry m + 2.
// Sixteen bytes a tile, row by row, plane 0 first.
constexpr char kGradedTiles[49][17] = {
    "\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00",  // 0
    "\x77\x88\x00\x00\xFF\x00\x00\x00\xDD\x22\x00\x00\xFF\x00\x00\x00",  // 1
    "\x77\x88\x00\x00\xDD\x22\x00\x00\xBB\x44\x00\x00\xEE\x11\x00\x00",  // 2
    "\x77\x88\x00\x00\xAA\x55\x00\x00\xDD\x22\x00\x00\xAA\x55\x00\x00",  // 3
    "\xAA\x55\x00\x00\x55\xAA\x00\x00\xAA\x55\x00\x00\x55\xAA\x00\x00",  // 4
    "\x88\x77\x00\x00\x55\xAA\x00\x00\x22\xDD\x00\x00\x55\xAA\x00\x00",  // 5
    "\x88\x77\x00\x00\x22\xDD\x00\x00\x44\xBB\x00\x00\x11\xEE\x00\x00",  // 6
    "\x88\x77\x00\x00\x00\xFF\x00\x00\x22\xDD\x00\x00\x00\xFF\x00\x00",  // 7
    "\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00",  // 8
    "\x88\xFF\x00\x00\x00\xFF\x00\x00\x22\xFF\x00\x00\x00\xFF\x00\x00",  // 9
    "\x88\xFF\x00\x00\x22\xFF\x00\x00\x44\xFF\x00\x00\x11\xFF\x00\x00",  // 10
    "\x88\xFF\x00\x00\x55\xFF\x00\x00\x22\xFF\x00\x00\x55\xFF\x00\x00",  // 11
    "\x55\xFF\x00\x00\xAA\xFF\x00\x00\x55\xFF\x00\x00\xAA\xFF\x00\x00",  // 12
    "\x77\xFF\x00\x00\xAA\xFF\x00\x00\xDD\xFF\x00\x00\xAA\xFF\x00\x00",  // 13
    "\x77\xFF\x00\x00\xDD\xFF\x00\x00\xBB\xFF\x00\x00\xEE\xFF\x00\x00",  // 14
    "\x77\xFF\x00\x00\xFF\xFF\x00\x00\xDD\xFF\x00\x00\xFF\xFF\x00\x00",  // 15
    "\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00",  // 16
    "\x77\x77\x88\x00\xFF\xFF\x00\x00\xDD\xDD\x22\x00\xFF\xFF\x00\x00",  // 17
    "\x77\x77\x88\x00\xDD\xDD\x22\x00\xBB\xBB\x44\x00\xEE\xEE\x11\x00",  // 18
    "\x77\x77\x88\x00\xAA\xAA\x55\x00\xDD\xDD\x22\x00\xAA\xAA\x55\x00",  // 19
    "\x55\x55\xAA\x00\xAA\xAA\x55\x00\x55\x55\xAA\x00\xAA\xAA\x55\x00",  // 20
    "\x88\x88\x77\x00\x55\x55\xAA\x00\x22\x22\xDD\x00\x55\x55\xAA\x00",  // 21
    "\x88\x88\x77\x00\x22\x22\xDD\x00\x44\x44\xBB\x00\x11\x11\xEE\x00",  // 22
    "\x88\x88\x77\x00\x00\x00\xFF\x00\x22\x22\xDD\x00\x00\x00\xFF\x00",  // 23
    "\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00",  // 24
    "\x88\x00\xFF\x00\x00\x00\xFF\x00\x22\x00\xFF\x00\x00\x00\xFF\x00",  // 25
    "\x88\x00\xFF\x00\x22\x00\xFF\x00\x44\x00\xFF\x00\x11\x00\xFF\x00",  // 26
    "\x88\x00\xFF\x00\x55\x00\xFF\x00\x22\x00\xFF\x00\x55\x00\xFF\x00",  // 27
    "\x55\x00\xFF\x00\xAA\x00\xFF\x00\x55\x00\xFF\x00\xAA\x00\xFF\x00",  // 28
    "\x77\x00\xFF\x00\xAA\x00\xFF\x00\xDD\x00\xFF\x00\xAA\x00\xFF\x00",  // 29
    "\x77\x00\xFF\x00\xDD\x00\xFF\x00\xBB\x00\xFF\x00\xEE\x00\xFF\x00",  // 30
    "\x77\x00\xFF\x00\xFF\x00\xFF\x00\xDD\x00\xFF\x00\xFF\x00\xFF\x00",  // 31
    "\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00",  // 32
    "\x77\x88\xFF\x00\xFF\x00\xFF\x00\xDD\x22\xFF\x00\xFF\x00\xFF\x00",  // 33
    "\x77\x88\xFF\x00\xDD\x22\xFF\x00\xBB\x44\xFF\x00\xEE\x11\xFF\x00",  // 34
    "\x77\x88\xFF\x00\xAA\x55\xFF\x00\xDD\x22\xFF\x00\xAA\x55\xFF\x00",  // 35
    "\x55\xAA\xFF\x00\xAA\x55\xFF\x00\x55\xAA\xFF\x00\xAA\x55\xFF\x00",  // 36
    "\x88\x77\xFF\x00\x55\xAA\xFF\x00\x22\xDD\xFF\x00\x55\xAA\xFF\x00",  // 37
    "\x88\x77\xFF\x00\x22\xDD\xFF\x00\x44\xBB\xFF\x00\x11\xEE\xFF\x00",  // 38
    "\x88\x77\xFF\x00\x00\xFF\xFF\x00\x22\xDD\xFF\x00\x00\xFF\xFF\x00",  // 39
    "\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00",  // 40
    "\x88\xFF\xFF\x00\x00\xFF\xFF\x00\x22\xFF\xFF\x00\x00\xFF\xFF\x00",  // 41
    "\x88\xFF\xFF\x00\x22\xFF\xFF\x00\x44\xFF\xFF\x00\x11\xFF\xFF\x00",  // 42
    "\x88\xFF\xFF\x00\x55\xFF\xFF\x00\x22\xFF\xFF\x00\x55\xFF\xFF\x00",  // 43
    "\x55\xFF\xFF\x00\xAA\xFF\xFF\x00\x55\xFF\xFF\x00\xAA\xFF\xFF\x00",  // 44
    "\x77\xFF\xFF\x00\xAA\xFF\xFF\x00\xDD\xFF\xFF\x00\xAA\xFF\xFF\x00",  // 45
    "\x77\xFF\xFF\x00\xDD\xFF\xFF\x00\xBB\xFF\xFF\x00\xEE\xFF\xFF\x00",  // 46
    "\x77\xFF\xFF\x00\xFF\xFF\xFF\x00\xDD\xFF\xFF\x00\xFF\xFF\xFF\x00",  // 47
    "\xFF\xFF\xFF\x00\xFF\xFF\xFF\x00\xFF\xFF\xFF\x00\xFF\xFF\xFF\x00",  // 48
};

// The two-colour set: tile i has i of its 32 dots in entry 2. Plane 0 and plane 1 of each row;
// planes 2 and 3 are zero.
constexpr char kTwoColourTiles[33][9] = {
    "\xFF\x00\xFF\x00\xFF\x00\xFF\x00",  // 0
    "\xF7\x08\xFF\x00\xFF\x00\xFF\x00",  // 1
    "\x77\x88\xFF\x00\xFF\x00\xFF\x00",  // 2
    "\x77\x88\xFF\x00\xFD\x02\xFF\x00",  // 3
    "\x77\x88\xFF\x00\xDD\x22\xFF\x00",  // 4
    "\x77\x88\xFD\x02\xDB\x24\xFF\x00",  // 5
    "\x77\x88\xDD\x22\xBB\x44\xFF\x00",  // 6
    "\x77\x88\xDD\x22\xBB\x44\xFE\x01",  // 7
    "\x77\x88\xDD\x22\xBB\x44\xEE\x11",  // 8
    "\x7F\x80\xDA\x25\xBD\x42\xEA\x15",  // 9
    "\xFF\x00\xAA\x55\xDD\x22\xAA\x55",  // 10
    "\xF7\x08\xAA\x55\xDD\x22\xAA\x55",  // 11
    "\x77\x88\xAA\x55\xDD\x22\xAA\x55",  // 12
    "\x75\x8A\xAA\x55\xDD\x22\xAA\x55",  // 13
    "\x55\xAA\xAA\x55\xDD\x22\xAA\x55",  // 14
    "\x55\xAA\xAA\x55\xD5\x2A\xAA\x55",  // 15
    "\x55\xAA\xAA\x55\x55\xAA\xAA\x55",  // 16
    "\xAA\x55\x55\xAA\xA2\x5D\x55\xAA",  // 17
    "\xAA\x55\x55\xAA\x22\xDD\x55\xAA",  // 18
    "\xA8\x57\x55\xAA\x22\xDD\x55\xAA",  // 19
    "\x88\x77\x55\xAA\x22\xDD\x55\xAA",  // 20
    "\x80\x7F\x55\xAA\x22\xDD\x55\xAA",  // 21
    "\x00\xFF\x55\xAA\x22\xDD\x55\xAA",  // 22
    "\x08\xF7\x52\xAD\x24\xDB\x51\xAE",  // 23
    "\x88\x77\x22\xDD\x44\xBB\x11\xEE",  // 24
    "\x88\x77\x22\xDD\x44\xBB\x10\xEF",  // 25
    "\x88\x77\x22\xDD\x44\xBB\x00\xFF",  // 26
    "\x88\x77\x40\xBF\x22\xDD\x00\xFF",  // 27
    "\x88\x77\x00\xFF\x22\xDD\x00\xFF",  // 28
    "\x88\x77\x00\xFF\x20\xDF\x00\xFF",  // 29
    "\x88\x77\x00\xFF\x00\xFF\x00\xFF",  // 30
    "\x80\x7F\x00\xFF\x00\xFF\x00\xFF",  // 31
    "\x00\xFF\x00\xFF\x00\xFF\x00\xFF",  // 32
};

// Glyph rows of "(" to "9", bit 7 the leftmost dot.
constexpr uint8_t kGlyphRows8x8[kGlyphCount][8] = {
    {0x08, 0x10, 0x20, 0x20, 0x20, 0x10, 0x08, 0x00},  // "("
    {0x10, 0x08, 0x04, 0x04, 0x04, 0x08, 0x10, 0x00},  // ")"
    {0x00, 0x2A, 0x1C, 0x3E, 0x1C, 0x2A, 0x08, 0x00},  // "*"
    {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00, 0x00},  // "+"
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x10},  // ","
    {0x00, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00},  // "-"
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00},  // "."
    {0x00, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00},  // "/"
    {0x3C, 0x42, 0x46, 0x5A, 0x62, 0x42, 0x3C, 0x00},  // "0"
    {0x08, 0x18, 0x28, 0x08, 0x08, 0x08, 0x3E, 0x00},  // "1"
    {0x3C, 0x42, 0x02, 0x0C, 0x30, 0x40, 0x7E, 0x00},  // "2"
    {0x3C, 0x42, 0x02, 0x1C, 0x02, 0x42, 0x3C, 0x00},  // "3"
    {0x04, 0x0C, 0x14, 0x24, 0x7E, 0x04, 0x04, 0x00},  // "4"
    {0x7E, 0x40, 0x78, 0x04, 0x02, 0x44, 0x38, 0x00},  // "5"
    {0x1C, 0x20, 0x40, 0x7C, 0x42, 0x42, 0x3C, 0x00},  // "6"
    {0x7E, 0x42, 0x04, 0x08, 0x08, 0x08, 0x08, 0x00},  // "7"
    {0x3C, 0x42, 0x42, 0x3C, 0x42, 0x42, 0x3C, 0x00},  // "8"
    {0x3C, 0x42, 0x42, 0x3E, 0x02, 0x04, 0x38, 0x00},  // "9"
};
// The 8x14 font's drawn rows 4 to 14; rows 1 to 3 are empty.
constexpr uint8_t kGlyphRows8x14[kGlyphCount][11] = {
    {0x02, 0x04, 0x04, 0x08, 0x08, 0x08, 0x08, 0x08, 0x04, 0x04, 0x02},  // "("
    {0x40, 0x20, 0x20, 0x10, 0x10, 0x10, 0x10, 0x10, 0x20, 0x20, 0x40},  // ")"
    {0x00, 0x00, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x00, 0x00},  // "*"
    {0x00, 0x00, 0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08, 0x00, 0x00},  // "+"
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x08, 0x10},  // ","
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00},  // "-"
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18},  // "."
    {0x00, 0x00, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x00, 0x00},  // "/"
    {0x3E, 0x43, 0x43, 0x45, 0x45, 0x49, 0x51, 0x51, 0x61, 0x61, 0x3E},  // "0"
    {0x08, 0x18, 0x28, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x1C},  // "1"
    {0x1C, 0x22, 0x41, 0x41, 0x01, 0x06, 0x18, 0x20, 0x40, 0x40, 0x7F},  // "2"
    {0x1C, 0x22, 0x41, 0x41, 0x02, 0x1C, 0x02, 0x41, 0x41, 0x22, 0x1C},  // "3"
    {0x02, 0x06, 0x0A, 0x0A, 0x12, 0x12, 0x22, 0x22, 0x7F, 0x02, 0x02},  // "4"
    {0x7E, 0x40, 0x40, 0x40, 0x5C, 0x62, 0x01, 0x01, 0x41, 0x22, 0x1C},  // "5"
    {0x1C, 0x22, 0x41, 0x40, 0x5C, 0x62, 0x41, 0x41, 0x41, 0x22, 0x1C},  // "6"
    {0x7F, 0x41, 0x42, 0x04, 0x04, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // "7"
    {0x1C, 0x22, 0x41, 0x41, 0x22, 0x1C, 0x22, 0x41, 0x41, 0x22, 0x1C},  // "8"
    {0x1C, 0x22, 0x41, 0x41, 0x41, 0x23, 0x1D, 0x01, 0x41, 0x22, 0x1C},  // "9"
};
// Added to the table row when the font is built: 3 empty rows and 11 drawn rows give the 14 of the
// glyph.
constexpr int kEmptyRows8x14 = 3;

// The box borders stand at x and x + 24, which leaves columns x + 1 to x + 23 for the tile and the
// divider.
constexpr int kLegendBoxWidth = 24;
// Above this many divisions only every second divider is labelled.
constexpr int kLegendAllLabels = 41;

// A glyph is pasted only where all of it lies on the screen.
constexpr int kGlyphMaxX = 632;
// One limit serves both fonts: a 14-row glyph placed at 384 ends on row 397 of the 400.
constexpr int kGlyphMaxY = 384;

// Two plane bytes in one integer, the first in the low byte.
int16_t PlaneWord(uint8_t low, uint8_t high) {
  // The shift is done in int, and the step through uint16_t keeps the bit pattern when the high
  // byte has bit 7 set: (0, 0x80) gives 0x8000, a negative int16_t.
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

// The conditions a legend shows, by LegendKind.
struct LegendConditions {
  // A view and not a copy, so the text behind it has to stay unchanged while the legend is being
  // drawn.
  std::string_view colours;
  // The first byte of the colour field; '-' stands for no boundary colour and makes the legend
  // draw its dividers in band colours.
  char boundary;
  int divisionCount;
  float start;
  float interval;
};

// Any kind other than kSolidLegend gets the map conditions, so a new kind with conditions of its
// own needs a branch here.
LegendConditions ConditionsOf(int kind) {
  const ConditionRecord& r = conditionRecord;
  if (kind == kSolidLegend) {
    return {r.solidColours, r.solidBoundaryColour.bytes[0], r.solidDivisionCount, r.solidStartValue,
            r.solidInterval};
  }
  return {r.mapColours, r.mapBoundaryColour.bytes[0], r.mapDivisionCount, r.mapStartValue,
          r.mapInterval};
}

// The divider between box k - 1 and box k in the band colours of level k, as the boundary
// lines of a map without boundary colour are.
void BandDivider(int x, int yk, int level, int levelsPerColour) {
  // The solid line in the first colour has to come before the styled line in the second, which
  // leaves part of it showing; the other way round the solid line would cover the mix. Both stop
  // one dot short of the box sides, so the side borders stay whole.
  const PalettePair p = BandColourPair(level, levelsPerColour);
  pc98::Line(x + 1, yk, x + kLegendBoxWidth - 1, yk, p.first);
  pc98::Line(x + 1, yk, x + kLegendBoxWidth - 1, yk, p.second, kMixStyle);
}

// The tick and the label of the level at the lower edge of box k.
void LevelLabel(int x, int yk, int k, const LegendConditions& lc) {
  // The tick starts at x + 25, on the column of the outer frame and in the same entry, so the two
  // join.
  pc98::Line(x + kLegendBoxWidth + 1, yk, x + kLegendBoxWidth + 3, yk, kFrameEntry);
  // Box k begins at start + (k - 1) * interval, which matches BandIndex: with start 10 and
  // interval 5, box 1 begins at 10 and box 3 at 20. Box 0 holds the values below start and has no
  // lower level to label.
  const float level = lc.start + static_cast<float>(k - 1) * lc.interval;
  // DrawGlyphText moves the x it is given, so it needs a variable; the end position is not used
  // here.
  int lx = x + kLegendBoxWidth + 5;
  // Starting 4 rows higher centres the 8-row glyph on the tick.
  DrawGlyphText(lx, yk - 4, WrittenNumber(RoundSignificant(level, 3)), glyphImages);
}

}  // namespace

// Fills tiles from index 0 up to the last tile of the chosen set and leaves later entries as they
// were, so callers pass an empty array. Two colours take the fine set of 33 tiles; any other count
// takes the graded set.
void LoadFillTiles(FillTileArray& tiles, int colourCount) {
  if (colourCount == 2) {
    for (int i = 0; i <= kLastTwoColourTile; ++i) {
      std::string tile;
      for (int row = 0; row < 4; ++row) {
        // The length is given because the patterns contain zero bytes, at which a plain C string
        // would end. Each row grows from two bytes to four, so FF 00 becomes FF 00 00 00 and the
        // tile reaches 16 bytes.
        tile += std::string(kTwoColourTiles[i] + 2 * row, 2);
        tile += std::string(2, '\0');
      }
      tiles[i] = tile;
    }
    return;
  }
  // The length of 16 keeps the embedded zero bytes and drops the terminator that the 17th element
  // holds.
  for (int i = 0; i <= kLastGradedTile; ++i) tiles[i] = std::string(kGradedTiles[i], 16);
}

// Builds paste images: width, height, then two words of plane bytes for each row. Any set other
// than kGlyphSet8x14 gives the 8x8 font. The previous font is replaced, and the new size of the
// array identifies the new one.
void LoadGlyphFont(int glyphSet, GlyphImageArray& images) {
  if (glyphSet == kGlyphSet8x14) {
    // Zeroing the whole array also supplies the three empty top rows, which the loop below never
    // writes.
    images.assign(kGlyphCount * kGlyphStride8x14, 0);
    for (int g = 0; g < kGlyphCount; ++g) {
      int16_t* e = images.data() + g * kGlyphStride8x14;
      e[0] = 8;
      e[1] = 14;
      for (int row = 0; row < 11; ++row) {
        const uint8_t b = kGlyphRows8x14[g][row];
        // The first drawn row lands in words 8 and 9, after the two size words and three empty
        // rows. With the byte in planes 1 and 3, the dots come out in entry 2 + 8 = 10.
        e[2 + 2 * (kEmptyRows8x14 + row)] = PlaneWord(0, b);
        e[3 + 2 * (kEmptyRows8x14 + row)] = PlaneWord(0, b);
      }
    }
    return;
  }
  images.assign(kGlyphCount * kGlyphStride8x8, 0);
  for (int g = 0; g < kGlyphCount; ++g) {
    int16_t* e = images.data() + g * kGlyphStride8x8;
    e[0] = 8;
    e[1] = 8;
    for (int row = 0; row < 8; ++row) {
      const uint8_t b = kGlyphRows8x8[g][row];
      // The byte goes into planes 0, 1 and 3, so this font draws in entry 1 + 2 + 8 = 11.
      e[2 + 2 * row] = PlaneWord(b, b);
      e[3 + 2 * row] = PlaneWord(0, b);
    }
  }
}

// Draws the text from x and leaves x just behind it, so a caller can go on from there. The window
// and view are reset first, making x and y screen dots, and they stay reset afterwards.
void DrawGlyphText(int& x, int y, std::string_view text, const GlyphImageArray& images) {
  pc98::ResetWindow();
  pc98::ResetView();
  // Any size but that of the full 8x14 font is read with the 8x8 stride, including an empty array.
  const size_t stride =
      images.size() == kGlyphCount * kGlyphStride8x14 ? kGlyphStride8x14 : kGlyphStride8x8;
  for (char ch : text) {
    // '5' is code 53 and '(' is 40, giving glyph 13. A space gives -8 and 'E' gives 29; both are
    // outside the 18 glyphs and leave a gap.
    const int g = static_cast<unsigned char>(ch) - '(';
    // The sign test must come first, because the product is unsigned. The size test keeps an array
    // with no font loaded from being read.
    const bool hasGlyph = g >= 0 && g < kGlyphCount && (g + 1) * stride <= images.size();
    if (hasGlyph && x >= 0 && x <= kGlyphMaxX && y >= 0 && y <= kGlyphMaxY) {
      const std::span<const int16_t> image(images.data() + g * stride, stride);
      // OR adds the glyph's planes to the dots already there, so the entries named in
      // LoadGlyphFont appear as such on an entry 0 background.
      pc98::Paste(x, y, image, pc98::PasteMode::kOr);
    }
    // Characters that were not drawn advance too, which keeps the rest of the text in its columns.
    x += 8;
  }
}

// Tiles to move on per division: the graded set has 8 steps from one pure colour to the next, the
// two-colour set 32. The division is done in float so that it can round: 3 levels per colour give
// 8 / 3 = 2.67 and a step of 3, where integers would give 2.
int TileStep(int divisionCount, int colourCount) {
  const float perColour = static_cast<float>(LevelsPerColour(divisionCount, colourCount));
  const float tiles = colourCount == 2 ? 32.0f : 8.0f;
  return static_cast<int>(RoundHalfEven(tiles / perColour));
}

// The map fill and the legend both choose their tile here, so a band and its box match. With step
// 2, graded division 3 takes tile 6, which has 24 of 32 dots in entry 2. A rounded-up step can
// overshoot: two-colour division 12 with step 3 asks for tile 36 and gets the last one.
int DivisionTile(int division, int tileStep, int colourCount) {
  const int last = colourCount == 2 ? kLastTwoColourTile : kLastGradedTile;
  return std::clamp(division * tileStep, 0, last);
}

// Returns the count itself when the list for this number of colours contains it, otherwise the
// list's default. Lists exist for 2 to 7 colours; outside that range the count passes unchanged.
int AllowedDivisionCount(int divisionCount, int colourCount) {
  if (colourCount < 2 || colourCount > 7) return divisionCount;
  const std::string_view list = divisionCountLists[colourCount - 2];
  // The lists judge a count by its last two characters; a count of more digits than the dialog's
  // field holds (only a damaged data file has one) would pass as 117 or 733 and squash the legend.
  const std::string text = NumberText(divisionCount);
  // The range is tested before the text is cut. The cut needs at least two characters from
  // NumberText even for a one-digit count, since substr throws when its start lies past the end.
  const bool fitsField = divisionCount >= 2 && divisionCount <= 99;
  if (fitsField && list.find(text.substr(text.size() - 2)) != std::string_view::npos) {
    return divisionCount;
  }
  // The fallback is the number written at characters 8 and 9 of the list, so an edited list must
  // keep its default in that place.
  return static_cast<int>(TextValue(list.substr(7, 2)));
}

// Draws the boxes from the bottom up, band 0 lowest. moved is set to -1 when a legend other than
// the solid one was recentred and is otherwise left alone, so the caller must clear it first.
void DrawColourLegend(int kind, int x, int y, int availableHeight, int& moved) {
  pc98::ResetWindow();
  pc98::ResetView();
  const LegendConditions lc = ConditionsOf(kind);
  const int n = lc.divisionCount;
  const int c = ColourCount(lc.colours);
  const int perColour = LevelsPerColour(n, c);
  const int step = TileStep(n, c);

  // Without this, tiles 33 to 48 of an earlier graded set would stay behind the 33 two-colour
  // tiles.
  fillTiles = FillTileArray{};
  LoadFillTiles(fillTiles, c);
  LoadGlyphFont(kGlyphSet8x8, glyphImages);

  const LegendGeometry g = CalcLegendGeometry(kind, y, availableHeight, n);
  if (kind != kSolidLegend && g.recentred) moved = -1;
  const int h = g.boxHeight;
  for (int k = 0; k < n; ++k) {
    // Neighbouring boxes share an edge row: with bottom 300 and height 10, box 2 runs from 280 up
    // to 270, where box 3 begins.
    const int yk = g.bottom - k * h;
    // The border has to be closed before the fill, which stops at kBoundaryEntry; a gap would let
    // the tile run out of the box.
    pc98::Box(x, yk, x + kLegendBoxWidth, yk - h, kBoundaryEntry);
    // The seed lies near the upper right corner, and a box must be at least 3 dots high for it to
    // fall inside the border.
    pc98::Paint(x + 22, yk - h + 2, fillTiles[DivisionTile(k, step, c)], kBoundaryEntry);
    // Drawn after the fill because it replaces the lower border that held the fill in. The next
    // box starts at the upper edge and does not draw over this row.
    if (lc.boundary == '-' && k > 0) BandDivider(x, yk, k, perColour);
    // With more than 41 divisions the odd k keep their labels, beginning with the start value at k
    // = 1.
    if (k > 0 && (n <= kLegendAllLabels || k % 2 == 1)) LevelLabel(x, yk, k, lc);
  }
  // One dot outside the boxes on all four sides, so the box borders remain visible within it.
  pc98::Box(x - 1, g.bottom + 1, x + kLegendBoxWidth + 1, g.bottom - n * h - 1, kFrameEntry);
}

std::string ChildTempDir(std::string_view commandTail) {
  // The whole tail counts as the directory: leading blanks go, blanks inside or behind it stay.
  return UpperCase(TrimLeft(commandTail));
}

// Run this before any drawing: it clears the shared tables, sets up the screen and reads the state
// handed over in the temporary directory.
void StartDrawingProgram() {
  colourTable = ColourTable{};
  gridValue = RealArray();
  xCoord = RealArray();
  yCoord = RealArray();
  columnMean = RealArray();
  rowMean = RealArray();

  pc98::SelectGraphicsMode();
  pc98::SetActivePage(0);
  pc98::ResetWindow();
  pc98::ResetView();
  pc98::SetCursorVisible(false);

  // Must be set before the loads below, and EndDrawingProgram saves to the same place.
  tempDir = ChildTempDir(pc98::CommandTail());

  ConditionRecord& r = conditionRecord;
  SaveLoadState(tempDir, "LOAD", colourTable, r, xCoord, yCoord, columnMean, rowMean);
  // The grid comes after the state because its dimensions are the point counts that the state load
  // has just put in the record.
  SaveLoadGrid(tempDir, "LOAD", r.xPointCount, r.yPointCount, gridValue);
}

// Hands the record back with what drawing changed in it, such as the print frame and the corrected
// division count. The grid is not written, and tempDir must still be the one set at the start.
void EndDrawingProgram() {
  SaveLoadState(tempDir, "SAVE", colourTable, conditionRecord, xCoord, yCoord, columnMean, rowMean);
}

// A cell needs two neighbouring points on each axis; with fewer, ForEachCell would find nothing to
// fill.
bool HasGrid() {
  return conditionRecord.xPointCount >= 2 && conditionRecord.yPointCount >= 2;
}

}  // namespace zemo
