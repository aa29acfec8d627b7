// The banded surface: the cut of a triangle into band polygons, the fill and the band colours of
// each polygon, the level lines, and a whole surface that leaves no fill border behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "draw/zemosd.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "tests/draw/solid_fixture.h"

namespace zemo {
namespace {

using solid_test::SolidTest;

class SurfaceTest : public SolidTest {
 public:
  // The surface's band conditions, as DrawSurface takes them, on a 2 by 2 grid.
  static void Bands(float start, float interval, int count, const char* colours,
                    const char* boundary = "0") {
    SetGrid({0, 10}, {0, 10}, {{0, 0}, {0, 0}});
    ConditionRecord& r = conditionRecord;
    r.solidStartValue = start;
    r.solidInterval = interval;
    r.solidDivisionCount = static_cast<int16_t>(count);
    r.solidColours = colours;
    r.solidBoundaryColour = boundary;
    r.solidStyle = "S";
    r.solidScale = 1;
    r.solidHorizontalAngle = 0;
    zemo::ProjectGrid();
    pc98::ResetWindow();
    pc98::ResetView();
    // Loads the bands; the 2 by 2 grid's own triangles are too small to draw anything.
    DrawSurface();
    SetUpPage();
  }
};

BandPoint Along(const SurfaceVertex& a, const SurfaceVertex& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void ExpectNear(const BandPoint& actual, const BandPoint& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Z0 = 0, Z1 = 5, Z2 = 25 with start 0, interval 10 and 4 divisions: bands 1 to 3.
TEST_F(SurfaceTest, TriangleZeroFiveTwentyFiveCutsIntoThreeBands) {
  Bands(0, 10, 4, "12     ");
  const SurfaceVertex v0{100, 300, 0}, v1{300, 320, 5}, v2{200, 100, 25};
  triangleVertex = {v0, v1, v2};
  std::vector<BandPiece> pieces;
  CutTriangleBands(pieces);
  ASSERT_EQ(pieces.size(), 3u);
  // Band 1: the pentagon V0, 0.4 of the long edge, 0.25 of V1 to V2, V1, V0.
  EXPECT_EQ(pieces[0].band, 1);
  ExpectNear(pieces[0].polygon[0], Along(v0, v2, 0), "band 1 P0");
  ExpectNear(pieces[0].polygon[1], Along(v0, v2, 0.4f), "band 1 P1");
  ExpectNear(pieces[0].polygon[2], Along(v1, v2, 0.25f), "band 1 P2");
  ExpectNear(pieces[0].polygon[3], Along(v1, v2, 0), "band 1 P3");
  ExpectNear(pieces[0].polygon[4], Along(v0, v2, 0), "band 1 P4");
  EXPECT_FALSE(pieces[0].lowerLevel);
  EXPECT_TRUE(pieces[0].upperLevel);  // level 10
  // Band 2: the quadrilateral between 0.4 and 0.8 of the long edge, 0.25 and 0.75 of V1 to V2.
  EXPECT_EQ(pieces[1].band, 2);
  ExpectNear(pieces[1].polygon[0], Along(v0, v2, 0.4f), "band 2 P0");
  ExpectNear(pieces[1].polygon[1], Along(v0, v2, 0.8f), "band 2 P1");
  ExpectNear(pieces[1].polygon[2], Along(v1, v2, 0.75f), "band 2 P2");
  ExpectNear(pieces[1].polygon[3], Along(v1, v2, 0.25f), "band 2 P3");
  ExpectNear(pieces[1].polygon[4], Along(v1, v2, 0.25f), "band 2 P4");
  EXPECT_TRUE(pieces[1].lowerLevel);  // level 10 again
  EXPECT_TRUE(pieces[1].upperLevel);  // level 20
  // Band 3: the triangle from 0.8 of the long edge to V2 and back to 0.75 of V1 to V2.
  EXPECT_EQ(pieces[2].band, 3);
  ExpectNear(pieces[2].polygon[0], Along(v0, v2, 0.8f), "band 3 P0");
  ExpectNear(pieces[2].polygon[1], Along(v0, v2, 1), "band 3 P1");
  ExpectNear(pieces[2].polygon[2], Along(v0, v2, 1), "band 3 P2");
  ExpectNear(pieces[2].polygon[3], Along(v1, v2, 0.75f), "band 3 P3");
  ExpectNear(pieces[2].polygon[4], Along(v1, v2, 0.75f), "band 3 P4");
  EXPECT_TRUE(pieces[2].lowerLevel);  // level 20
  EXPECT_FALSE(pieces[2].upperLevel);
}

// An edge whose range is smaller than one interval is divided as if it were one interval long.
TEST_F(SurfaceTest, ShortRangeEdgeIsStretchedToOneInterval) {
  Bands(0, 10, 4, "12     ");
  const SurfaceVertex v0{0, 0, 8}, v1{100, 0, 9}, v2{0, 100, 12};
  triangleVertex = {v0, v1, v2};
  std::vector<BandPiece> pieces;
  CutTriangleBands(pieces);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectNear(pieces[0].polygon[1], Along(v0, v2, 0.2f), "level 10 at (10 - 8) / 10 of the edge");
}

TEST_F(SurfaceTest, OneBandIsTheWholeTriangle) {
  Bands(0, 10, 4, "12     ");
  const SurfaceVertex v0{0, 0, 12}, v1{100, 0, 15}, v2{0, 100, 19};
  triangleVertex = {v0, v1, v2};
  std::vector<BandPiece> pieces;
  CutTriangleBands(pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].band, 2);
  const std::array<BandPoint, 5> expected = {BandPoint{0, 0}, {100, 0}, {100, 0}, {0, 100}, {0, 0}};
  EXPECT_EQ(pieces[0].polygon, expected);
  EXPECT_FALSE(pieces[0].lowerLevel || pieces[0].upperLevel);
}

struct BandCase {
  const char* name;
  float z;
  int band;
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class SurfaceBands : public SurfaceTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SurfaceBands, OfAValue) {
  Bands(10, 5, 9, "12645  ");
  EXPECT_EQ(SurfaceBand(GetParam().z), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SurfaceBands,
    ::testing::Values(BandCase{"BelowStart", 9.9f, 0}, BandCase{"FarBelow", -1e30f, 0},
                      BandCase{"AtStart", 10, 1}, BandCase{"InFirstInterval", 14.9f, 1},
                      BandCase{"AtSecondLevel", 15, 2}, BandCase{"LastBandStarts", 10 + 7 * 5, 8},
                      BandCase{"FarAbove", 1e30f, 8}, BandCase{"NotANumber", NAN, 0}),
    [](const auto& info) { return info.param.name; });

// A band polygon is filled with its division's tile up to its outline and edged in its band
// colour pair: the first entry solid, the second over every other dot.
struct PairCase {
  const char* colours;
  int count;
  int band;
  int first;
  int second;
  int tile;
};

class BandColours : public SurfaceTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(BandColours, FillAndEdges) {
  const PairCase& c = GetParam();
  Bands(0, 10, c.count, c.colours);
  FillTileArray tiles;
  LoadFillTiles(tiles, ColourCount(c.colours));
  // A right triangle with its long legs along a row and a column.
  bandPolygon = {BandPoint{100, 300}, {300, 300}, {300, 300}, {100, 100}, {100, 300}};
  FillBandPolygon(c.band);
  // The bottom edge, x 100 to 300 on row 300, from its first dot.
  int first = 0, second = 0;
  for (int x = 101; x < 300; ++x) {
    const int dot = Dot(x, 300);
    first += dot == c.first;
    second += dot == c.second && c.second != c.first;
    EXPECT_TRUE(dot == c.first || dot == c.second) << x;
  }
  if (c.first != c.second) {
    EXPECT_NEAR(first, 100, 1);
    EXPECT_NEAR(second, 100, 1);
  }
  // Inside: the tile, dot for dot.
  for (int y = 200; y < 204; ++y) {
    for (int x = 150; x < 158; ++x) {
      EXPECT_EQ(Dot(x, y), TileDot(tiles[c.tile], x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(CountAll(kMeshEntry), 0) << "the outline's entry 9 is replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BandColours,
    ::testing::Values(
        // Five colours and 9 divisions: levelsPerColour 2, tileStep 4.
        PairCase{"12645  ", 9, 0, 1, 1, 0}, PairCase{"12645  ", 9, 1, 1, 2, 4},
        PairCase{"12645  ", 9, 2, 2, 2, 8}, PairCase{"12645  ", 9, 3, 2, 3, 12},
        PairCase{"12645  ", 9, 8, 5, 5, 32},
        // Two colours and 9 divisions: levelsPerColour 8, tiles 0, 4, ..., 32 of their own set.
        PairCase{"12     ", 9, 0, 1, 1, 0}, PairCase{"12     ", 9, 4, 1, 2, 16},
        PairCase{"12     ", 9, 8, 2, 2, 32}),
    [](const auto& info) {
      return std::to_string(info.param.count) + "of" +
             std::to_string(ColourCount(info.param.colours)) + "Band" +
             std::to_string(info.param.band);
    });

// A polygon whose seed triangle is too thin is not filled but still gets its edges.
TEST_F(SurfaceTest, ThinPolygonGetsItsEdgesOnly) {
  Bands(0, 10, 9, "12645  ");
  bandPolygon = {BandPoint{100, 300}, {300, 301}, {300, 301}, {100, 301}, {100, 300}};
  FillBandPolygon(3);
  EXPECT_EQ(CountAll(kMeshEntry), 0);
  EXPECT_GT(CountAll(2) + CountAll(3), 150);
  EXPECT_EQ(Count(0, 0, 639, 299, 2) + Count(0, 0, 639, 299, 3), 0) << "no fill leaked";
}

// The surface of a hill: every polygon's entry-9 outline gave way to its band colours, and level
// lines stand in entry 15 unless the boundary colour is "-".
TEST_F(SurfaceTest, SurfaceLeavesNoBorderAndLevelLinesOnlyWithABoundaryColour) {
  for (const char* boundary : {"0", "-"}) {
    SetUpPage();
    SetGrid(Steps(12, 10), Steps(9, 10),
            solid_test::ShapeValues(solid_test::Shape::kHill, 12, 9, 1));
    ConditionRecord& r = conditionRecord;
    r.solidStyle = "S";
    r.solidBoundaryColour = boundary;
    FitView(30, 40, "Y");
    r.solidStartValue = 10;
    r.solidInterval = 8;
    r.solidDivisionCount = 9;
    zemo::ProjectGrid();
    SetPictureCoordinates();
    SetSurfacePalette();
    DrawSurface();
    EXPECT_EQ(CountAll(kMeshEntry), 0) << boundary;
    if (boundary[0] == '-') {
      EXPECT_EQ(CountAll(kBoundaryEntry), 0);
    } else {
      EXPECT_GT(CountAll(kBoundaryEntry), 200);
    }
    for (int entry = 1; entry <= 5; ++entry) EXPECT_GT(CountAll(entry), 20) << entry;
    // The front walls' area below the front edges was cleared for the walls.
    const SolidView& v = solidView;
    const int x = ScreenX(v.X(1, v.Q)) + 3;
    EXPECT_EQ(Dot(x, v.originY + v.frontBaseY), 0);
  }
}

// The whole surface of rough ground, drawn as the program draws it.
void RoughSurface(const char* colours, int divisionCount, float interval) {
  SolidTest::SetGrid(SolidTest::Steps(9, 10), SolidTest::Steps(7, 10),
                     solid_test::ShapeValues(solid_test::Shape::kRandom, 9, 7, 4));
  ConditionRecord& r = conditionRecord;
  r.solidStyle = "S";
  r.solidColours = colours;
  r.solidDivisionCount = static_cast<int16_t>(divisionCount);
  r.solidStartValue = 10;
  r.solidInterval = interval;
  SolidTest::FitView(30, 40, "Y");
  DrawSolidView();
}

// The legend column stands at legendX beside the picture, its frame centred on dot line 200.
TEST_F(SurfaceTest, LegendStandsBesideThePicture) {
  RoughSurface("12645  ", 9, 10);
  const SolidView& v = solidView;
  int left = 640, top = 400, bottom = -1;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (Dot(x, y) != kFrameEntry) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, v.legendX - 1);
  EXPECT_NEAR((top + bottom) / 2.0, 200, 1);
  // Nine boxes of at most 12 dots, the frame a dot outside them.
  EXPECT_LE(bottom - top, 9 * 12 + 2);
  EXPECT_GT(Count(v.legendX, top, v.legendX + 20, bottom, 1), 0) << "the lowest division's tile";
}

// Whatever the division count, the bands take only the loaded colours: entries 1 to c for the
// tiles and colour pairs, besides the frame (10), the legend's labels (11) and frame (14) and the
// boundary colour (15); never entry 9, the fill border.
struct LoadedSetCase {
  const char* name;
  const char* colours;
  int divisionCount;
};

void PrintTo(const LoadedSetCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadedSet : public SurfaceTest, public ::testing::WithParamInterface<LoadedSetCase> {};

TEST_P(LoadedSet, BandsStayInTheirColours) {
  const LoadedSetCase& c = GetParam();
  const int colourCount = ColourCount(c.colours);
  // The bands spread over the values, 0 to 100.
  const int drawn = AllowedDivisionCount(c.divisionCount, colourCount);
  RoughSurface(c.colours, c.divisionCount, 90.0f / static_cast<float>(drawn));
  std::array<int, 16> dots{};
  for (uint8_t d : Page()) ++dots[d];
  for (int entry = colourCount + 1; entry <= 9; ++entry) {
    EXPECT_EQ(dots[entry], 0) << "entry " << entry;
  }
  EXPECT_EQ(dots[12] + dots[13], 0);
  EXPECT_GT(dots[colourCount], 0) << "the top bands reach the last colour";
  EXPECT_EQ(conditionRecord.solidDivisionCount, drawn);
}

INSTANTIATE_TEST_SUITE_P(Counts, LoadedSet,
                         ::testing::Values(LoadedSetCase{"TwoColoursAllowed", "12     ", 33},
                                           LoadedSetCase{"TwoColoursTooMany", "12     ", 99},
                                           LoadedSetCase{"ThreeColoursNotInTheList", "126    ", 4},
                                           LoadedSetCase{"FiveColoursNotInTheList", "12645  ", 10},
                                           LoadedSetCase{"SixColoursThreeDigits", "126453 ", 117},
                                           LoadedSetCase{"SevenColoursAllowed", "1264537", 49},
                                           LoadedSetCase{"SevenColoursTooFew", "1264537", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The palette of the surface: the division colours, the fill border black, the boundary colour
// ("-" as black).
TEST_F(SurfaceTest, SurfacePalette) {
  conditionRecord.solidColours = "1264   ";
  conditionRecord.solidBoundaryColour = "E";
  SetSurfacePalette();
  EXPECT_EQ(pc98::Palette(1), 0x00F);
  EXPECT_EQ(pc98::Palette(2), 0xF00);
  EXPECT_EQ(pc98::Palette(3), 0xFF0);
  EXPECT_EQ(pc98::Palette(4), 0x0F0);
  EXPECT_EQ(pc98::Palette(9), 0x000);
  EXPECT_EQ(pc98::Palette(10), 0xF0F);
  EXPECT_EQ(pc98::Palette(11), 0xF00);
  EXPECT_EQ(pc98::Palette(15), 0xAA0);  // dark yellow
  conditionRecord.solidBoundaryColour = "-";
  SetSurfacePalette();
  EXPECT_EQ(pc98::Palette(15), 0x000);
}

}  // namespace
}  // namespace zemo
