// The shared drawing module: the two tile sets, the two glyph fonts, glyph text and the legend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/gen2_number.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemosd.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "tests/draw/map_fixture.h"

namespace zemo {

namespace {

// How many of a tile's 32 dots take each palette index.
std::vector<int> TileCounts(const std::string& tile) {
  // The index is the palette entry, 0 to 15, and the sixteen counts add up to the 32 dots of the
  // tile.
  std::vector<int> counts(16, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) ++counts[TileDot(tile, x, y)];
  }
  return counts;
}

TEST(FillTiles, GradedTileMixesNeighbouringEntries) {
  FillTileArray tiles;
  // Five colours reach only tile 8 * 4 = 32, yet the graded set is loaded up to its last tile
  // whatever the count, as long as there are more than two colours in this case.
  LoadFillTiles(tiles, 5);
  for (int t = 0; t <= kLastGradedTile; ++t) {
    SCOPED_TRACE("tile " + std::to_string(t));
    ASSERT_EQ(tiles[t].size(), 16u);
    // Eight tiles lead from one entry to the next. Tile 11 gives m = 1 and j = 3, so 20 dots are
    // in entry 2 and 12 in entry 3.
    const int m = t / 8;
    const int j = t % 8;
    std::vector<int> expected(16, 0);
    expected[m + 1] += 32 - 4 * j;
    if (j > 0) expected[m + 2] += 4 * j;
    EXPECT_EQ(TileCounts(tiles[t]), expected);
    // A tile has four bytes for each line, one for each plane. Plane 3 stands for the value 8,
    // which entries 1 to 7 do not use.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(tiles[t][4 * row + 3], '\0') << "plane 3";
  }
}

TEST(FillTiles, TwoColourTileHasItsNumberOfDotsInEntryTwo) {
  FillTileArray tiles;
  LoadFillTiles(tiles, 2);
  for (int i = 0; i <= kLastTwoColourTile; ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    ASSERT_EQ(tiles[i].size(), 16u);
    std::vector<int> expected(16, 0);
    // Tile 0 is plain entry 1, tile 32 plain entry 2, and each step between them turns one more
    // dot over.
    expected[1] = 32 - i;
    expected[2] += i;
    EXPECT_EQ(TileCounts(tiles[i]), expected);
    for (int row = 0; row < 4; ++row) {
      // Planes 0 and 1 must be complements, so that a dot is entry 1 or 2 but not 0 or 3. The cast
      // drops the sign bits that the XOR of two chars can carry after promotion to int.
      EXPECT_EQ(static_cast<unsigned char>(tiles[i][4 * row] ^ tiles[i][4 * row + 1]), 0xFF);
      EXPECT_EQ(tiles[i][4 * row + 2], '\0');
      EXPECT_EQ(tiles[i][4 * row + 3], '\0');
    }
  }
  // The two-colour set is shorter, and the places after it stay empty, so a tile number past
  // kLastTwoColourTile would find no pattern.
  for (int i = kLastTwoColourTile + 1; i <= kLastGradedTile; ++i) EXPECT_TRUE(tiles[i].empty());
}

// levelsPerColour and tileStep for every allowed count: the last division lands on the set's
// plain last colour.
TEST(TileSteps, LastDivisionIsThePlainLastColour) {
  for (int c = 2; c <= 7; ++c) {
    // The lists start at two colours, hence c - 2. Each is a text of counts separated by commas.
    std::istringstream list(std::string(divisionCountLists[c - 2]));
    std::string item;
    while (std::getline(list, item, ',')) {
      // Some items open with a bracket, which has to be skipped because atoi would return 0 for
      // it. A bracket at the end does no harm, since atoi stops at the first character that is not
      // a digit.
      const int n = std::atoi(item.c_str() + (item[0] == '(' ? 1 : 0));
      SCOPED_TRACE(std::to_string(c) + " colours, " + std::to_string(n) + " divisions");
      EXPECT_EQ(AllowedDivisionCount(n, c), n);
      const int step = TileStep(n, c);
      // The steps must divide the set without a remainder: five colours and nine divisions give 8
      // * 4 = 32, exactly the tile of the fifth colour.
      EXPECT_EQ((n - 1) * step, c == 2 ? 32 : 8 * (c - 1));
      EXPECT_EQ(DivisionTile(n - 1, step, c), c == 2 ? 32 : 8 * (c - 1));
    }
  }
}

// The levels are (divisions - 1) / (colours - 1), and the step is 8 divided by the levels, or 32
// divided by them for two colours. Nine divisions in five colours give 8 / 4 = 2 levels and a step
// of 8 / 2 = 4.
TEST(TileSteps, WorkedExamples) {
  struct Case {
    const char* name;
    int colours;
    int divisions;
    int levelsPerColour;
    int tileStep;
  };
  const Case cases[] = {
      {"five colours, nine divisions", 5, 9, 2, 4},
      {"two colours, thirty-three divisions", 2, 33, 32, 1},
      {"two colours, nine divisions", 2, 9, 8, 4},
      {"seven colours, forty-nine divisions", 7, 49, 8, 1},
      {"two colours, two divisions", 2, 2, 1, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelsPerColour(c.divisions, c.colours), c.levelsPerColour);
    EXPECT_EQ(TileStep(c.divisions, c.colours), c.tileStep);
  }
}

// The product of division and step is held within the set: 40 becomes 32 for two colours, 60
// becomes 48 for five, and -4 becomes 0.
TEST(TileSteps, DivisionTileNeverPassesTheSet) {
  EXPECT_EQ(DivisionTile(40, 1, 2), kLastTwoColourTile);
  EXPECT_EQ(DivisionTile(60, 1, 5), kLastGradedTile);
  EXPECT_EQ(DivisionTile(-1, 4, 5), 0);
}

// The replacements in the table equal 4 * (colours - 1) + 1, four levels for each colour: 13 for
// four colours, 17 for five. Counts that the colours allow come back unchanged.
TEST(DivisionCounts, ReplacementForCountsTheColoursDoNotAllow) {
  struct Case {
    int count;
    int colours;
    int expected;
  };
  const Case cases[] = {
      {33, 3, 9},
      {17, 3, 17},
      {9, 2, 9},
      {9, 4, 13},
      {0, 5, 17},
      {13, 5, 17},
      {49, 7, 49},
      {1, 2, 5},
      {33, 6, 21},
      {7, 4, 7},
      {9, 8, 9},
      {9, 1, 9},
      // Counts of three digits end like allowed ones but are not.
      {117, 3, 9},
      {733, 2, 5},
      {-33, 2, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllowedDivisionCount(c.count, c.colours), c.expected)
        << c.count << " divisions, " << c.colours << " colours";
  }
}

// The font tables as the glyph rows read, bit 7 the leftmost dot.
struct GlyphRows {
  char ch;
  // Eight bytes in hexadecimal, from the top row down.
  const char* rows8x8;
  const char* rows8x14;  // rows 4 to 14
};
constexpr GlyphRows kGlyphTable[] = {
    {'(', "08 10 20 20 20 10 08 00", "02 04 04 08 08 08 08 08 04 04 02"},
    {')', "10 08 04 04 04 08 10 00", "40 20 20 10 10 10 10 10 20 20 40"},
    {'*', "00 2A 1C 3E 1C 2A 08 00", "00 00 41 22 14 08 14 22 41 00 00"},
    {'+', "00 08 08 3E 08 08 00 00", "00 00 08 08 08 7F 08 08 08 00 00"},
    {',', "00 00 00 00 00 08 08 10", "00 00 00 00 00 00 00 18 18 08 10"},
    {'-', "00 00 00 7E 00 00 00 00", "00 00 00 00 00 7F 00 00 00 00 00"},
    {'.', "00 00 00 00 00 18 18 00", "00 00 00 00 00 00 00 00 00 18 18"},
    {'/', "00 02 04 08 10 20 40 00", "00 00 41 22 14 08 14 22 41 00 00"},
    {'0', "3C 42 46 5A 62 42 3C 00", "3E 43 43 45 45 49 51 51 61 61 3E"},
    {'1', "08 18 28 08 08 08 3E 00", "08 18 28 08 08 08 08 08 08 08 1C"},
    {'2', "3C 42 02 0C 30 40 7E 00", "1C 22 41 41 01 06 18 20 40 40 7F"},
    {'3', "3C 42 02 1C 02 42 3C 00", "1C 22 41 41 02 1C 02 41 41 22 1C"},
    {'4', "04 0C 14 24 7E 04 04 00", "02 06 0A 0A 12 12 22 22 7F 02 02"},
    {'5', "7E 40 78 04 02 44 38 00", "7E 40 40 40 5C 62 01 01 41 22 1C"},
    {'6', "1C 20 40 7C 42 42 3C 00", "1C 22 41 40 5C 62 41 41 41 22 1C"},
    {'7', "7E 42 04 08 08 08 08 00", "7F 41 42 04 04 08 08 08 08 08 08"},
    {'8', "3C 42 42 3C 42 42 3C 00", "1C 22 41 41 22 1C 22 41 41 22 1C"},
    {'9', "3C 42 42 3E 02 04 38 00", "1C 22 41 41 41 23 1D 01 41 22 1C"},
};

// Splits at blanks and reads each piece in base 16, so "08 10" gives 8 and 16.
std::vector<int> HexBytes(const char* text) {
  std::istringstream in(text);
  std::vector<int> bytes;
  for (std::string b; in >> b;) bytes.push_back(std::stoi(b, nullptr, 16));
  return bytes;
}

// Joins two plane bytes into one 16-bit word, low byte first. The cast to int16_t makes the result
// signed, so a high byte of 0x80 or more would come out negative.
int Word(int low, int high) {
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

// Entry 10 is binary 1010, so a glyph's dots are set in planes 1 and 3 only. Each plane pair has
// the lower plane in its low byte, which therefore stays 0.
TEST(GlyphFont, EightByFourteenInEntryTen) {
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x14, images);
  // A glyph takes 31 elements: width, height, two words for each of 14 rows and a closing 0.
  // Eighteen glyphs make 558.
  ASSERT_EQ(images.size(), 558u);
  for (int g = 0; g < kGlyphCount; ++g) {
    const GlyphRows& glyph = kGlyphTable[g];
    SCOPED_TRACE(std::string("glyph ") + glyph.ch);
    // The characters must follow one another without a gap from '(' on, because a glyph is found
    // by its distance from '('.
    ASSERT_EQ(glyph.ch, '(' + g);
    const int e = g * 31;
    EXPECT_EQ(images[e], 8);
    EXPECT_EQ(images[e + 1], 14);
    // The table leaves out the three empty rows at the top, so they are put in front before the
    // rows are compared.
    std::vector<int> rows(3, 0);
    for (int b : HexBytes(glyph.rows8x14)) rows.push_back(b);
    ASSERT_EQ(rows.size(), 14u);
    for (int r = 0; r < 14; ++r) {
      EXPECT_EQ(images[e + 2 + 2 * r], Word(0, rows[r])) << "row " << r + 1 << ", planes 0 and 1";
      EXPECT_EQ(images[e + 3 + 2 * r], Word(0, rows[r])) << "row " << r + 1 << ", planes 2 and 3";
    }
    EXPECT_EQ(images[e + 30], 0);
  }
}

// Entry 11 is binary 1011, which sets planes 0, 1 and 3: both bytes of the first word hold the
// row, but only the high byte of the second does.
TEST(GlyphFont, EightByEightInEntryEleven) {
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x8, images);
  ASSERT_EQ(images.size(), 342u);
  for (int g = 0; g < kGlyphCount; ++g) {
    const GlyphRows& glyph = kGlyphTable[g];
    SCOPED_TRACE(std::string("glyph ") + glyph.ch);
    // Here a glyph takes 2 + 2 * 8 + 1 = 19 elements, and 18 * 19 = 342.
    const int e = g * 19;
    EXPECT_EQ(images[e], 8);
    EXPECT_EQ(images[e + 1], 8);
    const std::vector<int> rows = HexBytes(glyph.rows8x8);
    ASSERT_EQ(rows.size(), 8u);
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(images[e + 2 + 2 * r], Word(rows[r], rows[r])) << "row " << r + 1;
      EXPECT_EQ(images[e + 3 + 2 * r], Word(0, rows[r])) << "row " << r + 1;
    }
    EXPECT_EQ(images[e + 18], 0);
  }
  // Loading the other font replaces the array whole.
  LoadGlyphFont(kGlyphSet8x14, images);
  EXPECT_EQ(images.size(), 558u);
}

using GlyphText = MapTest;

TEST_F(GlyphText, PastesEachGlyphAtItsCell) {
  GlyphImageArray tall;
  LoadGlyphFont(kGlyphSet8x14, tall);
  int x = 100;
  DrawGlyphText(x, 50, "(1.5,-20)", tall);
  // The position is passed by reference and moves 8 dots for each character, so nine characters
  // take it from 100 to 172 and a further text could follow on.
  EXPECT_EQ(x, 172);
  EXPECT_EQ(ReadGlyphs(100, 50, 9, kGlyphSet8x14), "(1.5,-20)");
  // The 8x14 glyph's first three rows are empty.
  EXPECT_EQ(Painted(100, 50, 171, 52), 0);
  EXPECT_EQ(Painted(100, 50, 171, 63), Count(100, 50, 171, 63, 10));

  GlyphImageArray small;
  LoadGlyphFont(kGlyphSet8x8, small);
  x = 300;
  DrawGlyphText(x, 200, "0", small);
  // The picture shows each dot as a hexadecimal digit, B for entry 11 and a point for an empty
  // dot. It matches the table's rows: 3C is ..BBBB.. at the top.
  EXPECT_EQ(Picture(300, 200, 8, 8), (std::vector<std::string>{
                                         "..BBBB..",
                                         ".B....B.",
                                         ".B...BB.",
                                         ".B.BB.B.",
                                         ".BB...B.",
                                         ".B....B.",
                                         "..BBBB..",
                                         "........",
                                     }));
}

TEST_F(GlyphText, OrsOverWhatIsThere) {
  GlyphImageArray small;
  LoadGlyphFont(kGlyphSet8x8, small);
  // Entry 4 is the one bit that entry 11 lacks, so ORing gives 15, while plain overwriting would
  // give 11 and be noticed.
  pc98::BoxFill(300, 200, 307, 207, 4);
  int x = 300;
  DrawGlyphText(x, 200, "-", small);
  // The 8x8 minus sign is the single row 7E, six dots, which leaves 64 - 6 = 58 of the background.
  EXPECT_EQ(Count(300, 200, 307, 207, 15), 6);  // 4 OR 11
  EXPECT_EQ(Count(300, 200, 307, 207, 4), 58);
}

// A character that is not drawn still moves the position by 8, whether it is off the screen or has
// no glyph, so the characters after it keep their columns.
TEST_F(GlyphText, EdgesAndCharactersWithoutGlyph) {
  struct Case {
    const char* name;
    int x;
    int y;
    const char* text;
    int xAfter;
    int painted;  // cells holding a glyph
  };
  const Case cases[] = {
      {"last cell that fits at 632", 630, 100, "12", 646, 1},
      {"left of the screen", -4, 100, "12", 12, 1},
      {"above the screen", 100, -1, "12", 116, 0},
      {"below line 384", 100, 385, "12", 116, 0},
      {"exponent letter leaves its cell empty", 100, 100, "1E+05", 140, 4},
      {"characters outside the font", 100, 100, "a ~'", 132, 0},
  };
  GlyphImageArray tall;
  LoadGlyphFont(kGlyphSet8x14, tall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases use the same place, so dots of the one before would be counted again without
    // this.
    pc98::ClearGraphics();
    int x = c.x;
    DrawGlyphText(x, c.y, c.text, tall);
    EXPECT_EQ(x, c.xAfter);
    int cells = 0;
    for (int k = 0; k < static_cast<int>(std::string(c.text).size()); ++k) {
      const int cx = c.x + 8 * k;
      // These are the limits for the start of a cell: 632 + 8 reaches the right side of the
      // screen. Text at 630 therefore shows its first character and drops the second at 638.
      if (cx < 0 || cx > 632 || c.y < 0 || c.y > 384) continue;
      // The comparison adds 1 for a cell with dots in it, however many there are.
      cells += Painted(cx, c.y, cx + 7, c.y + 13) > 0;
    }
    EXPECT_EQ(cells, c.painted);
  }
  pc98::ClearGraphics();
  int x = 100;
  DrawGlyphText(x, 100, "1E+05", tall);
  // The cell of the letter without a glyph is read back as a blank.
  EXPECT_EQ(ReadGlyphs(100, 100, 5, kGlyphSet8x14), "1 +05");
}

// Only the blanks in front are dropped; the closing backslash stays, and an empty tail gives an
// empty result.
TEST(ChildTempDir, CommandTailWithoutLeadingBlanksInCapitals) {
  EXPECT_EQ(ChildTempDir("B:\\"), "B:\\");
  EXPECT_EQ(ChildTempDir("   a:\\temp\\"), "A:\\TEMP\\");
  EXPECT_EQ(ChildTempDir(""), "");
}

// ---- The colour legend

struct LegendCase {
  const char* name;
  int kind;
  const char* colours;
  int divisions;
  int availableHeight;
  int y;
  // '-' asks for dividers in the colours of the bands; the cases with '0' expect them in entry 15.
  char boundary;
  // The room divided by the divisions, within limits: 292 / 9 would be 32 but is held at 16, while
  // 300 / 33 gives 9.
  int boxHeight;  // expected
  int bottom;
  // -1 if the column did not fit beside the plot and was centred on the screen instead. The solid
  // surface's legend is centred as well but leaves this at 0.
  int moved;
};

void PrintTo(const LegendCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourLegend : public MapTest, public ::testing::WithParamInterface<LegendCase> {};

constexpr int kLegendX = 440;

TEST_P(ColourLegend, BoxesTilesTicksAndLabels) {
  const LegendCase& c = GetParam();
  ConditionRecord& r = conditionRecord;
  // The two kinds of legend read separate fields of the record, so the case's values go into those
  // of its own kind.
  if (c.kind == kSolidLegend) {
    r.solidColours = c.colours;
    r.solidDivisionCount = static_cast<int16_t>(c.divisions);
    r.solidStartValue = 10;
    r.solidInterval = 5;
    r.solidBoundaryColour = std::string(1, c.boundary);
  } else {
    r.mapColours = c.colours;
    r.mapDivisionCount = static_cast<int16_t>(c.divisions);
    r.mapStartValue = 10;
    r.mapInterval = 5;
    r.mapBoundaryColour = std::string(1, c.boundary);
  }
  int moved = 0;
  DrawColourLegend(c.kind, kLegendX, c.y, c.availableHeight, moved);
  EXPECT_EQ(moved, c.moved);

  const int n = c.divisions;
  const int h = c.boxHeight;
  const int colourCount = ColourCount(c.colours);
  const int step = TileStep(n, colourCount);
  const int perColour = LevelsPerColour(n, colourCount);
  FillTileArray tiles;
  // The tiles depend on the number of colours and not on the digits in the list, so the entries
  // expected in the boxes are places in the list, counted from 1.
  LoadFillTiles(tiles, colourCount);
  const int x = kLegendX;
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("box " + std::to_string(k));
    // Boxes are stacked upwards from the bottom, so box k has its lower line k heights above that
    // of box 0.
    const int yk = c.bottom - k * h;
    // Outline: the sides and the top; the bottom is a divider above box 0.
    EXPECT_EQ(Count(x, yk - h, x, yk, 15), h + 1);
    EXPECT_EQ(Count(x + 24, yk - h, x + 24, yk, 15), h + 1);
    // Only the top box has its upper line checked here. The upper line of a lower box is the
    // divider of the next one and is tested with that box.
    if (k == n - 1) {
      EXPECT_EQ(Count(x, yk - h, x + 24, yk - h, 15), 25);
    }
    for (int m = 1; m <= 23; ++m) {
      int expected = 15;
      if (c.boundary == '-' && k > 0) {
        const PalettePair p = BandColourPair(k, perColour);
        // Without a boundary colour the divider alternates between the two colours of its band,
        // the second on odd dots and the first on even ones.
        expected = m % 2 == 1 ? p.second : p.first;
      }
      ASSERT_EQ(Dot(x + m, yk), expected) << "divider dot " << m;
    }
    const std::string& tile = tiles[k * step];
    for (int yy = yk - h + 1; yy < yk; ++yy) {
      for (int xx = x + 1; xx < x + 24; ++xx) {
        // The tile is looked up by screen position and not from the box's corner, so the pattern
        // runs on evenly from one box to the next.
        ASSERT_EQ(Dot(xx, yy), TileDot(tile, xx, yy))
            << "tile " << k * step << " at " << xx << "," << yy;
      }
    }
    // Box 0 has no lower limit and so no label. Above 41 divisions only odd boxes are labelled;
    // with 49 the boxes are 7 dots high, too low for the 8-dot font on each line.
    const bool labelled = k > 0 && (n <= 41 || k % 2 == 1);
    // The tick starts on the frame's right side.
    EXPECT_EQ(Count(x + 26, yk, x + 27, yk, 14), labelled ? 2 : 0);
    if (labelled) {
      // The start value belongs to the line between boxes 0 and 1, hence k - 1: with start 10 and
      // interval 5 the line below box 2 reads 15.
      const std::string text = WrittenNumber(RoundSignificant(10.0f + 5.0f * (k - 1), 3));
      EXPECT_EQ(ReadGlyphs(x + 29, yk - 4, static_cast<int>(text.size()), kGlyphSet8x8), text);
    }
  }
  // The column's frame in entry 14.
  const int top = c.bottom - n * h - 1;
  EXPECT_EQ(Count(x - 1, top, x + 25, top, 14), 27);
  EXPECT_EQ(Count(x - 1, c.bottom + 1, x + 25, c.bottom + 1, 14), 27);
  EXPECT_EQ(Count(x - 1, top, x - 1, c.bottom + 1, 14), c.bottom - top + 2);
  // Nothing above or below the frame.
  EXPECT_EQ(Painted(x - 1, 0, x + 100, top - 1), 0);
  EXPECT_EQ(Painted(x - 1, c.bottom + 2, x + 100, 399), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourLegend,
    ::testing::Values(
        LegendCase{"FiveColoursNineDivisionsBesideA292DotPlot", 1, "12645", 9, 292, 54, '0', 16,
                   54 + 144, 0},
        LegendCase{"TwoColoursThirtyThreeDivisions", 1, "12", 33, 300, 50, '0', 9, 50 + 297, 0},
        LegendCase{"SevenColoursFortyNineDivisionsReCentred", 1, "1234567", 49, 292, 54, '0', 7,
                   372, -1},
        LegendCase{"ThirtyThreeBesideA200DotPlotReCentred", 1, "12645", 33, 200, 100, '0', 8, 332,
                   -1},
        LegendCase{"ThirtyThreeInFullHeightLimitAppliedOnce", 1, "12645", 33, 400, 10, '0', 11, 373,
                   0},
        LegendCase{"NoBoundaryDividersInBandColours", 1, "12645", 17, 292, 54, '-', 16, 54 + 272,
                   0},
        LegendCase{"TwoColoursNoBoundary", 1, "42", 9, 292, 54, '-', 16, 54 + 144, 0},
        LegendCase{"SolidSurfaceAlwaysCentred", 2, "12645", 9, 300, 20, '0', 12, 254, 0}),
    [](const ::testing::TestParamInfo<LegendCase>& info) { return info.param.name; });

TEST_F(MapTest, LegendTopBoxIsPlainLastColour) {
  conditionRecord.mapColours = "12645";
  conditionRecord.mapDivisionCount = 9;
  conditionRecord.mapInterval = 10;
  conditionRecord.mapBoundaryColour = "0";
  int moved = 0;
  DrawColourLegend(kColourMapLegend, 400, 54, 292, moved);
  // Box 8 spans lines 54 to 70; box 0 lines 182 to 198.
  EXPECT_EQ(Count(401, 55, 423, 69, 5), 23 * 15);
  EXPECT_EQ(Count(401, 183, 423, 197, 1), 23 * 15);
  // The module's arrays hold the graded tiles and the 8x8 font afterwards.
  EXPECT_EQ(glyphImages.size(), 342u);
  // A loaded tile 48 shows that the graded set is there, since the two-colour set leaves that
  // place empty.
  EXPECT_EQ(fillTiles[48].size(), 16u);
}

}  // namespace

}  // namespace zemo
