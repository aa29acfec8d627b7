// The colour map and the level fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "draw/zemosd.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "tests/draw/map_fixture.h"

namespace zemo {

namespace {

TEST(BandIndex, ValuesBetweenTheLevels) {
  struct Case {
    float z;
    int band;
  };
  // Start 10, interval 5.
  const Case cases[] = {{-100, 0}, {9.9f, 0}, {10, 1}, {14.9f, 1}, {15, 2}, {1e30f, 1000000000}};
  for (const Case& c : cases) EXPECT_EQ(BandIndex(c.z, 10, 5), c.band) << c.z;
  EXPECT_EQ(BandIndex(12, 10, 0), 1000000000) << "no interval";
}

// Grids of every shape the tests draw: each cell value from a formula over the grid.
struct Surface {
  const char* name;
  int nx;
  int ny;
  float dx;
  float dy;
  float (*z)(int i, int j);
};

void PrintTo(const Surface& s, std::ostream* os) {
  *os << s.name;
}

void SetSurface(const Surface& s) {
  harness::SetProgramGrid(harness::Steps(s.nx, s.dx), harness::Steps(s.ny, s.dy), s.z);
}

class ColourMapFill : public MapTest, public ::testing::WithParamInterface<Surface> {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    ConditionRecord& r = conditionRecord;
    r.mapColours = "12645  ";
    r.mapBoundaryColour = "0";
    r.requestCode = kColourMapRequest;
  }
};

TEST_P(ColourMapFill, EveryRegionOfThePlotIsFilled) {
  SetSurface(GetParam());
  DrawColourMap();
  const PlotArea p = CalcPlotArea();
  ASSERT_GT(p.w, 0);
  const int unfilled = Count(p.x0, p.y0, p.x0 + p.w, p.y0 + p.h, 0);
  EXPECT_EQ(unfilled, 0);
  if (unfilled > 0) {
    // The picture with the unfilled dots in magenta and the boundaries white, to look at.
    const std::string name = std::string(GetParam().name) + "-ACTUAL";
    pc98::SetPalette(0, 0x0FF);
    pc98::SetPalette(15, 0xFFF);
    pc98::WriteSnapshot(::testing::TempDir(), name);
    ADD_FAILURE() << "see " << ::testing::TempDir() << name << "-graphics.png";
  }
  // The regions take division colours only, the boundaries entry 15.
  for (int e = 8; e <= 14; ++e) EXPECT_EQ(Count(p.x0, p.y0, p.x0 + p.w, p.y0 + p.h, e), 0) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ColourMapFill,
    ::testing::Values(
        Surface{"FiveByFourRamp", 5, 4, 10, 10,
                [](int i, int j) { return static_cast<float>(10 * i + 3 * j); }},
        Surface{"FiveByFourPeak", 5, 4, 10, 10,
                [](int i, int j) {
                  return 100.0f - 20.0f * std::abs(i - 3.0f) - 25.0f * std::abs(j - 2.5f);
                }},
        Surface{"FiftyByFiftyHills", 50, 50, 1, 1,
                [](int i, int j) {
                  return 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
                }},
        Surface{"SaddleWideCells", 3, 3, 40, 5,
                [](int i, int j) { return static_cast<float>((i - 2) * (j - 2) * 10 + i); }},
        Surface{"RoughTwentyByTen", 20, 10, 3, 7,
                [](int i, int j) { return static_cast<float>((i * 37 + j * 91) % 23); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A ramp from 0 at the left to 200 at the right of a plot 400 by 200 at (120, 100): level v
// crosses at u = 2 (v - eps), eps = 200 / 101.
class LevelFill : public MapTest {
 public:
  void SetUp() override {
    MapTest::SetUp();
    SetGrid({0, 100}, {0, 50}, {{0, 200}, {0, 200}});
    ConditionRecord& r = conditionRecord;
    r.mapScale = 4;
    r.mapStartValue = 10;
    r.mapInterval = 10;
    r.mapDivisionCount = 9;
    r.mapColours = "12645";
    r.mapBoundaryColour = "0";
  }

  // The plot with its boundaries, filled in the mode.
  static void Fill(int mode) {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    PlotFrame(mode == kFillTiles ? kColourMapFrame : kPlotBoxOnly, x0, y0, w, h);
    ASSERT_EQ((PlotArea{x0, y0, w, h}), (PlotArea{120, 100, 400, 200}));
    DrawContourLines(kContourBoundaries, x0, y0);
    FillLevels(mode, x0, y0);
  }

  // Dot u of the plot's row 150, well away from the boundaries.
  static int At(int u) { return Dot(120 + u, 150); }
};

TEST_F(LevelFill, BandsTakeTheTilesOfTheirDivisions) {
  struct Case {
    const char* name;
    const char* colours;
    int u;     // z = u / 2 + eps
    int tile;  // expected
  };
  const Case cases[] = {
      {"below the start: band 0", "12645", 5, 0},
      {"band 1: tile 4", "12645", 26, 4},
      {"band 4: tile 16, plain entry 3", "12645", 86, 16},
      {"above the last level: the last division", "12645", 300, 32},
      {"two colours, band 1: tile 4 of the two-colour set", "12", 26, 4},
      {"two colours, band 7: tile 28", "12", 146, 28},
      {"two colours, above: tile 32", "12", 300, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    conditionRecord.mapColours = c.colours;
    Fill(kFillTiles);
    FillTileArray tiles;
    LoadFillTiles(tiles, ColourCount(c.colours));
    for (int y = 140; y < 148; ++y) {
      for (int u = c.u; u < c.u + 8; ++u) {
        ASSERT_EQ(Dot(120 + u, y), TileDot(tiles[c.tile], 120 + u, y)) << u << "," << y;
      }
    }
    EXPECT_EQ(Count(120, 100, 520, 300, 0), 0);
  }
}

TEST_F(LevelFill, ColourModePaintsBandPlusOneUpToFifteen) {
  conditionRecord.mapDivisionCount = 15;  // levels 10 to 140
  Fill(kFillColours);
  EXPECT_EQ(At(5), 1);
  EXPECT_EQ(At(26), 2);
  EXPECT_EQ(At(86), 5);
  EXPECT_EQ(At(270), 14);
  EXPECT_EQ(At(300), 15);
  EXPECT_EQ(Count(120, 100, 520, 300, 0), 0);
}

TEST_F(LevelFill, CellsCloserThanADotAreSkipped) {
  SetGrid({0, 0.1f, 0.2f, 100}, {0, 0.1f, 50}, {{0, 0, 0, 200}, {0, 0, 0, 200}, {0, 0, 0, 200}});
  Fill(kFillTiles);
  EXPECT_EQ(Count(120, 100, 520, 300, 0), 0);
  EXPECT_EQ(At(5), 1);
}

// Without boundaries the plot is one region, painted by the first seed of the walk that finds
// entry 0: the walk runs along the longer side and rounds halves to even, so its first seeds
// off the plot box are (3, 1) of a wide cell and (1, 3) of a tall one. z = 3 + eps lies in band
// 1 (colour 2); the neighbouring seeds lie in bands 0 and 2.
TEST_F(MapTest, FirstSeedOfTheWalkPaintsAnUnbrokenPlot) {
  struct Case {
    const char* name;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<std::vector<float>> values;  // z rising by 1 a dot along the longer side
  };
  const Case cases[] = {
      {"cell 40 wide, 10 high: u = 1 to 40", {0, 40}, {0, 10}, {{0, 40}, {0, 40}}},
      {"cell 10 wide, 40 high: v = 1 to 40", {0, 10}, {0, 40}, {{0, 0}, {40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetGrid(c.xs, c.ys, c.values);
    ConditionRecord& r = conditionRecord;
    r.mapScale = 1;
    r.mapStartValue = 3;
    r.mapInterval = 1;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    PlotFrame(kPlotBoxOnly, x0, y0, w, h);
    FillLevels(kFillColours, x0, y0);
    EXPECT_EQ(Count(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, 2), (w - 1) * (h - 1));
  }
}

// The colour map as request 14 draws it.
class ColourMapTest : public LevelFill {};

TEST_F(ColourMapTest, PaletteLegendAndPrintFrame) {
  ConditionRecord& r = conditionRecord;
  r.mapColours = "1C6  ";
  r.mapBoundaryColour = "4";
  r.mapDivisionCount = 33;  // not allowed for three colours: becomes 9
  for (int e = 0; e < 16; ++e) pc98::SetPalette(e, 0x123);
  DrawColourMap();
  EXPECT_EQ(r.mapDivisionCount, 9);
  EXPECT_EQ(pc98::Palette(1), PaletteValue('1'));
  EXPECT_EQ(pc98::Palette(2), PaletteValue('C'));
  EXPECT_EQ(pc98::Palette(3), PaletteValue('6'));
  EXPECT_EQ(pc98::Palette(4), 0x123);
  EXPECT_EQ(pc98::Palette(10), 0xF0F);
  EXPECT_EQ(pc98::Palette(11), 0xF00);
  EXPECT_EQ(pc98::Palette(14), 0xFFF);
  EXPECT_EQ(pc98::Palette(15), 0x0F0);  // boundary colour 4, red
  EXPECT_FLOAT_EQ(r.printFrameX, 120 - 85);
  EXPECT_FLOAT_EQ(r.printFrameY, 100 - 20);
  EXPECT_FLOAT_EQ(r.printFrameWidth, 400 + 170);
  EXPECT_FLOAT_EQ(r.printFrameHeight, 200 + 40);
  // The legend 16 dots right of the plot, 9 boxes of 16 dots from the plot's top; its top box
  // plain entry 3.
  const int lx = 520 + 16;
  EXPECT_EQ(Count(lx, 100, lx, 244, 15), 145);
  EXPECT_EQ(Count(lx + 1, 101, lx + 23, 115, 3), 23 * 15);
  // The boundaries stay in entry 15; the corner labels stand above and below the plot.
  EXPECT_GT(Count(121, 101, 519, 299, 15), 0);
  EXPECT_EQ(ReadGlyphs(120 - 20, 80, 5, kGlyphSet8x14), "(0,0)");
  EXPECT_EQ(ReadGlyphs(520 - 32, 304, 8, kGlyphSet8x14), "(100,50)");
  // With these labels everything stands within printFrame.
  EXPECT_EQ(Painted(0, 0, 639, 399), Painted(35, 80, 605, 320));
}

TEST_F(ColourMapTest, NoBoundaryColourHidesTheBoundaries) {
  ConditionRecord& r = conditionRecord;
  r.mapBoundaryColour = "-";
  DrawColourMap();
  EXPECT_EQ(pc98::Palette(15), 0x000);
  EXPECT_EQ(Count(121, 101, 519, 299, 15), 0);
  EXPECT_EQ(Count(120, 100, 520, 300, 0), 0);
  // The plot box keeps entry 15, which is black now, but where a boundary meets it: the eight
  // boundaries cross the top and the bottom side.
  EXPECT_EQ(Count(120, 100, 520, 100, 15), 401 - 8);
  EXPECT_EQ(Count(120, 100, 120, 300, 15), 201);
  // Legend divider above box 1 (line 228) in the band pair of level 1: entries 1 and 2 mixed.
  EXPECT_EQ(Dot(537, 228), 2);
  EXPECT_EQ(Dot(538, 228), 1);
}

TEST_F(ColourMapTest, TallLegendIsRecentredAndMovesTheRightLabel) {
  ConditionRecord& r = conditionRecord;
  SetGrid({0, 100}, {0, 25}, {{0, 200}, {0, 200}});  // plot 400 by 100 at (120, 150)
  r.mapDivisionCount = 33;
  DrawColourMap();
  // 100 / 33 rounds to 3, raised to 8: 264 dots, centred on line 200.
  EXPECT_EQ(Count(536, 68, 536, 332, 15), 265);
  EXPECT_EQ(ReadGlyphs(120 + 400 - 64 + 8, 254, 8, kGlyphSet8x14), "(100,25)");
}

}  // namespace

}  // namespace zemo
