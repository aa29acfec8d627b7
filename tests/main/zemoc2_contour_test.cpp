// The contour-line renderer and the legend lines, on small grids whose crossings lie well away
// from half dots, so that the expected dots follow from the surfaces alone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace {

constexpr int kX0 = 100;  // the plot area's top-left corner on the screen
constexpr int kY0 = 60;

// The dot of the active page, read without the window and viewport.
int ScreenDot(int x, int y) {
  return harness::Dot(pc98::machine(), x, y);
}

class ContourLines : public ::testing::Test {
 public:
  void SetUp() override {
    pc98::SelectGraphicsMode();
    pc98::SetActivePage(0);
    pc98::ClearGraphics();
    harness::ResetState();
    conditionRecord.mapScale = 1;
    conditionRecord.contourStyle = "N";
    conditionRecord.mapColours = "12345";
    conditionRecord.mapDivisionCount = 9;
  }

  // A grid over the coordinates (in dots at scale 1), values[j - 1][i - 1] the value of X point
  // i and Y point j, with its statistics.
  static void SetGrid(const std::vector<float>& xs, const std::vector<float>& ys,
                      const std::vector<std::vector<float>>& values) {
    harness::SetProgramGrid(xs, ys, values);
  }

  static void SetLevels(float start, float interval) {
    conditionRecord.mapStartValue = start;
    conditionRecord.mapInterval = interval;
  }

  // Every dot set inside the rectangle, by its offset from the plot's corner.
  static std::map<std::pair<int, int>, int> Dots(int width, int height) {
    std::map<std::pair<int, int>, int> dots;
    for (int y = 0; y <= height; ++y) {
      for (int x = 0; x <= width; ++x) {
        if (int d = ScreenDot(kX0 + x, kY0 + y)) dots[{x, y}] = d;
      }
    }
    return dots;
  }

  // The entries of the dots in each plot column that has any.
  static std::map<int, std::set<int>> ColumnEntries(int width, int height) {
    std::map<int, std::set<int>> columns;
    for (const auto& [at, entry] : Dots(width, height)) columns[at.first].insert(entry);
    return columns;
  }
};

// A ramp from 0 at the left to 101 at the right over 101 dots: eps is 1, and level v crosses
// every dot row at x = 101 x (v - 1) / 101 = v - 1.
void SetRamp() {
  ContourLines::SetGrid({0, 101}, {0, 4}, {{0, 101}, {0, 101}});
}

TEST_F(ContourLines, LevelBetweenLeftAndRightCornersIsAColumnOfDots) {
  // Left corners 0, right corners 101, eps 1 and the level 51: the row scan finds
  // 10 x (51 - 1) / 101 = 4.95 in every dot row; the column scan never solves.
  SetGrid({0, 10}, {0, 10}, {{0, 101}, {0, 101}});
  SetLevels(51, 100);
  DrawContourLines(kContourPlain, kX0, kY0);
  std::map<std::pair<int, int>, int> expected;
  for (int y = 0; y <= 10; ++y) expected[{5, y}] = 9;
  EXPECT_EQ(Dots(10, 10), expected);
}

struct LevelsCase {
  const char* name;
  ContourLineMode mode;
  int divisions;
  std::vector<int> columns;  // x = level - 1 of every level drawn
  std::set<int> entries;
};

const std::vector<LevelsCase> kLevelsCases = {
    // Levels 10 to 100: 100 is not above 101 x 0.999 (level 0 lies below the raised minimum).
    {"PlainUpToTheMaximum", kContourPlain, 9, {9, 19, 29, 39, 49, 59, 69, 79, 89, 99}, {9}},
    // Nine divisions have eight boundaries, 0 to 70.
    {"BoundariesStopBelowTheLastDivision",
     kContourBoundaries,
     9,
     {9, 19, 29, 39, 49, 59, 69},
     {15}},
    // 0 + 15 x 10 is not below the maximum: the plain top level stays.
    {"BoundariesBeyondTheMaximum",
     kContourBoundaries,
     17,
     {9, 19, 29, 39, 49, 59, 69, 79, 89, 99},
     {15}},
    {"ReliefUpToTheMaximum", kContourRelief, 9, {9, 19, 29, 39, 49, 59, 69, 79, 89, 99}, {4}},
};

TEST_F(ContourLines, ModeDecidesTheLevelsDrawnAndTheirEntries) {
  for (const LevelsCase& tc : kLevelsCases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    SetRamp();
    SetLevels(0, 10);
    conditionRecord.mapDivisionCount = static_cast<int16_t>(tc.divisions);
    DrawContourLines(tc.mode, kX0, kY0);
    const std::map<int, std::set<int>> columns = ColumnEntries(101, 4);
    std::vector<int> drawn;
    for (const auto& [x, entries] : columns) {
      drawn.push_back(x);
      EXPECT_EQ(entries, tc.entries) << "column " << x;
    }
    EXPECT_EQ(drawn, tc.columns);
    for (int x : tc.columns) {
      for (int y = 0; y <= 4; ++y) EXPECT_NE(ScreenDot(kX0 + x, kY0 + y), 0) << x << "," << y;
    }
  }
}

TEST_F(ContourLines, HalfDotCrossingGoesToTheEvenScreenDot) {
  // Level 5.5 on a ramp of 101 over 101 dots (eps 1) crosses at exactly 4.5 dots from the ramp's
  // start. The half is rounded on the screen: to the even screen dot, so an odd plot corner moves
  // it the other way. A plot running off the screen keeps its scale; only its part on the screen
  // is drawn.
  const struct {
    const char* name;
    bool downward;  // the ramp rises down the plot (column scan) instead of across (row scan)
    int x0, y0;
    int dot;  // the screen column (or row) of the crossing
  } cases[] = {
      {"AcrossFromAnEvenCorner", false, 100, 60, 104},
      {"AcrossFromAnOddCorner", false, 101, 60, 106},
      {"DownFromAnEvenCorner", true, 100, 60, 64},
      {"DownFromAnOddCorner", true, 100, 61, 66},
      {"AcrossOffTheScreen", false, 600, 60, 604},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    if (tc.downward) {
      SetGrid({0, 4}, {0, 101}, {{0, 0}, {101, 101}});
    } else {
      SetRamp();
    }
    SetLevels(5.5f, 1000);
    DrawContourLines(kContourPlain, tc.x0, tc.y0);
    for (int d = 0; d <= 4; ++d) {
      const int x = tc.downward ? tc.x0 + d : tc.dot;
      const int y = tc.downward ? tc.dot : tc.y0 + d;
      EXPECT_EQ(ScreenDot(x, y), 9) << d;
      EXPECT_EQ(ScreenDot(tc.downward ? x : x - 1, tc.downward ? y - 1 : y), 0) << d;
      EXPECT_EQ(ScreenDot(tc.downward ? x : x + 1, tc.downward ? y + 1 : y), 0) << d;
    }
  }
}

TEST_F(ContourLines, NoLevelWithoutAPositiveInterval) {
  for (float interval : {0.0f, -10.0f}) {
    SetUp();
    SetRamp();
    SetLevels(0, interval);
    DrawContourLines(kContourPlain, kX0, kY0);
    EXPECT_TRUE(Dots(101, 4).empty()) << interval;
  }
}

TEST_F(ContourLines, IntervalLostAgainstTheLevelsEndsTheLevels) {
  // 1e-9 added to 1e8 gives 1e8 again: one level, then the sequence stops.
  SetGrid({0, 10}, {0, 4}, {{1e8f, 3e8f}, {1e8f, 3e8f}});
  SetLevels(2e8f, 1e-9f);
  DrawContourLines(kContourPlain, kX0, kY0);
  EXPECT_EQ(ColumnEntries(10, 4).size(), 1u);
}

TEST(BandColourPair, PairsOfLevelIndexAndLevelsPerColour) {
  const struct {
    int k, perColour;
    PalettePair band, flat;
  } cases[] = {
      {1, 2, {1, 2}, {1, 2}}, {2, 2, {2, 2}, {2, 2}}, {3, 2, {2, 3}, {2, 3}},
      {1, 4, {1, 1}, {1, 2}}, {4, 4, {2, 2}, {2, 2}}, {3, 1, {4, 4}, {4, 4}},
      {8, 2, {5, 5}, {5, 5}}, {2, 8, {1, 1}, {1, 2}}, {3, 8, {1, 2}, {1, 2}},
      {7, 8, {2, 2}, {2, 2}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << "k " << tc.k << " L " << tc.perColour);
    EXPECT_EQ(BandColourPair(tc.k, tc.perColour), tc.band);
    EXPECT_EQ(FlatCellPair(tc.k, tc.perColour), tc.flat);
  }
  EXPECT_EQ(LevelsPerColour(9, 5), 2);
  EXPECT_EQ(LevelsPerColour(33, 2), 32);
  EXPECT_EQ(LevelsPerColour(49, 7), 8);
  EXPECT_EQ(LevelsPerColour(9, 1), 8);  // one colour: no division by zero
  EXPECT_EQ(ColourCount("12645  "), 5);
}

TEST_F(ContourLines, BandAndLevelColoursFollowTheLevelIndex) {
  // Levels 1.25 + 10 (k - 1) cross the ramp at x = 10 (k - 1) + 0.25; nine divisions give the
  // eight boundaries k = 1 to 8. Mode 3 with five colours: L = 2; mode 5: L = 1.
  const struct {
    const char* name;
    ContourLineMode mode;
    std::vector<std::set<int>> entries;  // of k = 1 to 8
  } cases[] = {
      {"BandColours", kContourBandBoundaries, {{1, 2}, {2}, {2, 3}, {3}, {3, 4}, {4}, {4, 5}, {5}}},
      {"LevelColours", kContourLevelColours, {{2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    SetRamp();
    SetLevels(1.25f, 10);
    DrawContourLines(tc.mode, kX0, kY0);
    std::map<int, std::set<int>> expected;
    for (int k = 1; k <= 8; ++k) expected[10 * (k - 1)] = tc.entries[k - 1];
    EXPECT_EQ(ColumnEntries(101, 4), expected);
  }
}

// A flat cell at 20 beside a ramp from 20 to 121: eps = 1, the flat cell's raised value is 21.
void SetFlatBesideRamp() {
  ContourLines::SetGrid({0, 8, 16}, {0, 8}, {{20, 20, 121}, {20, 20, 121}});
}

TEST_F(ContourLines, FlatCellIsOutlinedOnlyAtTheLevelOfItsRaisedValue) {
  const struct {
    const char* name;
    float start;
    bool outlined;
  } cases[] = {
      {"LevelEqualsRaisedValue", 21, true},
      {"SecondLevelEqualsIt", 11, true},
      {"LevelAboveIt", 22, false},
      {"LevelsBetween", 20.5f, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    SetFlatBesideRamp();
    SetLevels(tc.start, 10);
    DrawContourLines(kContourPlain, kX0, kY0);
    for (int d = 0; d < 8; ++d) {
      EXPECT_EQ(ScreenDot(kX0 + d, kY0), tc.outlined ? 9 : 0) << "top " << d;
      EXPECT_EQ(ScreenDot(kX0 + d, kY0 + 8), tc.outlined ? 9 : 0) << "bottom " << d;
      EXPECT_EQ(ScreenDot(kX0, kY0 + d), tc.outlined ? 9 : 0) << "left " << d;
    }
    EXPECT_EQ(ScreenDot(kX0 + 4, kY0 + 4), 0);
  }
}

TEST_F(ContourLines, FlatCellOutlineTakesTheFlatPairInBandColours) {
  // Level index 1 with L = 2: the flat pair is (1, 2); the dashed second entry takes every other
  // dot from the first corner on.
  SetFlatBesideRamp();
  SetLevels(21, 10);
  DrawContourLines(kContourBandBoundaries, kX0, kY0);
  for (int d = 0; d < 8; ++d) EXPECT_EQ(ScreenDot(kX0 + d, kY0), d % 2 == 0 ? 2 : 1) << d;
}

struct ReliefCase {
  const char* name;
  std::vector<float> row;  // the left and right corners of both rows
  const char* style;
  int monochrome;
  std::vector<int> columns;
  int entry;
};

const std::vector<ReliefCase> kReliefCases = {
    {"RisingIsLit", {0, 101}, "D", 0, {5}, 4},
    {"FallingIsShaded", {101, 0}, "D", 0, {5}, 8},
    {"ThickRisingDoublesEveryDot", {0, 101}, "F", 0, {5, 6}, 4},
    {"ThickFallingDoublesEveryDot", {101, 0}, "F", 0, {5, 6}, 8},
    {"MonochromeKeepsTheSides", {0, 101}, "D", -1, {5}, 4},
};

TEST_F(ContourLines, ReliefShadesBySlopeAndSetsItsPalette) {
  for (const ReliefCase& tc : kReliefCases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    pc98::SetPalette(4, 0x123);
    pc98::SetPalette(8, 0x123);
    SetGrid({0, 10}, {0, 4}, {tc.row, tc.row});
    SetLevels(51, 100);
    conditionRecord.contourStyle = tc.style;
    conditionRecord.monochrome = static_cast<int16_t>(tc.monochrome);
    DrawContourLines(kContourRelief, kX0, kY0);
    std::map<std::pair<int, int>, int> expected;
    for (int x : tc.columns) {
      for (int y = 0; y <= 4; ++y) expected[{x, y}] = tc.entry;
    }
    EXPECT_EQ(Dots(10, 4), expected);
    EXPECT_EQ(pc98::Palette(4), tc.monochrome ? 0x000 : 0xFFF);
    EXPECT_EQ(pc98::Palette(8), tc.monochrome ? 0xFFF : 0x000);
  }
}

TEST_F(ContourLines, ReliefDiagonalOfSlopeOneTakesTheSideOfItsRise) {
  // A plane over an 8 by 8 cell crossed by level 1.5 along the diagonal, one dot per column and
  // per row (eps is 1 through the far corner 85). Rising to the bottom left it is lit; mirrored,
  // falling to the bottom left, shaded. A slope of exactly 1 is steep for the row scan only.
  const struct {
    const char* name;
    std::vector<std::vector<float>> values;
    int entry;
  } cases[] = {
      {"RisingDownwardIsLit", {{0, -16, 85}, {16, 0, 85}}, 4},
      {"FallingDownwardIsShaded", {{0, 16, 85}, {-16, 0, 85}}, 8},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    SetGrid({0, 8, 16}, {0, 8}, tc.values);
    SetLevels(1.5f, 100);
    conditionRecord.contourStyle = "D";
    DrawContourLines(kContourRelief, kX0, kY0);
    std::map<std::pair<int, int>, int> expected;
    for (int d = 0; d < 8; ++d) expected[{d, d}] = tc.entry;
    std::map<std::pair<int, int>, int> firstCell;
    for (const auto& [at, entry] : Dots(7, 8)) firstCell[at] = entry;
    EXPECT_EQ(firstCell, expected);
  }
}

TEST_F(ContourLines, ReliefSaddleBranchesTakeOppositeSides) {
  // A saddle crossed by its middle level: each scan meets the two branches of the level curve
  // on either side of the cell's middle dot, where the crossing jumps back. The jump turns the
  // side: the first branch of each scan is lit, the second shaded.
  SetGrid({0, 10}, {0, 10}, {{0, 101}, {101, 0}});
  SetLevels(51, 100);
  conditionRecord.contourStyle = "D";
  DrawContourLines(kContourRelief, kX0, kY0);
  std::map<std::pair<int, int>, int> expected;
  for (int d = 0; d <= 10; ++d) {
    if (d == 5) continue;
    expected[{d, 5}] = d < 5 ? 4 : 8;
    expected[{5, d}] = d < 5 ? 4 : 8;
  }
  EXPECT_EQ(Dots(10, 10), expected);
}

TEST_F(ContourLines, CellOfNoWidthOrHeightFindsItsCrossingOnce) {
  // Two coordinates 0.2 apart at scale 1 lie on one dot. Such a cell is a line of dots: only the
  // scan along it solves the level (51, eps 1: 10 x 50 / 101 = 4.95 dots from its start); the
  // scan across it would put every crossing on its one dot row or column.
  const struct {
    const char* name;
    std::vector<float> xs, ys;
    std::vector<std::vector<float>> values;
    std::pair<int, int> dot;
  } cases[] = {
      {"NoHeight", {0, 10}, {0, 0.2f}, {{0, 101}, {20, 101}}, {5, 0}},
      {"NoWidth", {0, 0.2f}, {0, 10}, {{0, 20}, {101, 101}}, {0, 5}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    SetGrid(tc.xs, tc.ys, tc.values);
    SetLevels(51, 100);
    DrawContourLines(kContourPlain, kX0, kY0);
    const std::map<std::pair<int, int>, int> expected = {{tc.dot, 9}};
    EXPECT_EQ(Dots(10, 10), expected);
  }
}

TEST_F(ContourLines, LevelAlongAWholeDotRowIsOneMixedLine) {
  // Top corners 101, bottom corners 0: level 1 lies exactly on the bottom dot row, which is drawn
  // as one line in the second entry of the pair (1, 2) and again dashed in the first.
  SetGrid({0, 10, 20}, {0, 10}, {{101, 101, 60}, {0, 0, 101}});
  SetLevels(1, 10);
  DrawContourLines(kContourBandBoundaries, kX0, kY0);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(ScreenDot(kX0 + d, kY0 + 10), d % 2 == 0 ? 1 : 2) << d;
}

TEST_F(ContourLines, NothingIsDrawnOutsideThePlotArea) {
  // Top corners 101, bottom corners 0, level 1: the crossing lies on the bottom edge, where the
  // thick relief adds dots (and a whole second line) one dot below the plot.
  const struct {
    const char* name;
    ContourLineMode mode;
    const char* style;
  } cases[] = {
      {"Plain", kContourPlain, "N"},
      {"ThickRelief", kContourRelief, "F"},
      {"BandColours", kContourBandBoundaries, "N"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetUp();
    pc98::BoxFill(0, 0, 639, 399, 3);
    pc98::BoxFill(kX0, kY0, kX0 + 20, kY0 + 10, 0);
    SetGrid({0, 10, 20}, {0, 10}, {{101, 101, 60}, {0, 0, 101}});
    SetLevels(1, 10);
    conditionRecord.contourStyle = tc.style;
    DrawContourLines(tc.mode, kX0, kY0);
    int inside = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inPlot = x >= kX0 && x <= kX0 + 20 && y >= kY0 && y <= kY0 + 10;
        if (inPlot) {
          inside += ScreenDot(x, y) != 0;
        } else {
          ASSERT_EQ(ScreenDot(x, y), 3) << x << "," << y;
        }
      }
    }
    EXPECT_NE(ScreenDot(kX0 + 5, kY0 + 10), 0);  // the level on the bottom edge
    EXPECT_GT(inside, 20);
    // The window and the viewport are the whole screen again.
    pc98::PSet(1, 1, 7);
    EXPECT_EQ(ScreenDot(1, 1), 7);
  }
}

// ---- The legend

TEST(CalcLegendGeometry, BoxHeightBottomAndCentring) {
  const struct {
    const char* name;
    int kind, y, available, divisions;
    LegendGeometry expected;
  } cases[] = {
      {"NineBesideATallPlot", 1, 54, 292, 9, {16, 198, false}},
      {"SeventeenBesideATallPlot", 1, 54, 292, 17, {16, 326, false}},
      {"ThirtyThreeRaisedTo8AndCentred", 1, 100, 200, 33, {8, 332, true}},
      {"ThirtyThreeLimitedOnceTo350", 1, 0, 400, 33, {11, 363, false}},
      {"FortyNineBelow8", 1, 0, 400, 49, {7, 343, false}},
      {"OddHeightCentresHalfUpToEven", 1, 150, 95, 9, {11, 250, true}},
      {"OddHeightCentresHalfDownToEven", 1, 150, 77, 9, {9, 240, true}},
      {"SolidSurfaceAlwaysCentredAtMost12", 2, 10, 300, 9, {12, 254, false}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(CalcLegendGeometry(tc.kind, tc.y, tc.available, tc.divisions), tc.expected);
  }
}

// The two palette entries of legend band k with perColour levels to a colour: the whole parts of
// k / perColour + 1.23 and of k / perColour + 1.73, worked out here apart from the renderer.
PalettePair ExpectedBandPair(int k, int perColour) {
  const double at = static_cast<double>(k) / perColour;
  return {static_cast<int>(at + 1.23), static_cast<int>(at + 1.73)};
}

TEST(DrawLegendLines, OutlinesDividersAndFrameOnTheLegendsGeometry) {
  const struct {
    const char* name;
    int divisions, available;
    const char* boundary;
    int boxHeight, bottom, moved;
  } cases[] = {
      {"NineWithBoundaryLines", 9, 292, "0", 16, 54 + 144, 0},
      {"NineBandDividers", 9, 292, "-", 16, 54 + 144, 0},
      {"SeventeenBandDividers", 17, 292, "-", 16, 54 + 272, 0},
      {"ThirtyThreeRecentred", 33, 200, "-", 8, 332, -1},
      {"OddHeightRecentred", 9, 95, "-", 11, 250, -1},
  };
  constexpr int x = 500;
  constexpr int y = 54;
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    pc98::SelectGraphicsMode();
    pc98::ClearGraphics();
    conditionRecord = ConditionRecord{};
    conditionRecord.mapDivisionCount = static_cast<int16_t>(tc.divisions);
    conditionRecord.mapColours = "12645";
    conditionRecord.mapBoundaryColour = tc.boundary;
    const int perColour = (tc.divisions - 1) / 4;
    int moved = 0;

    DrawLegendLines(0, x, y, tc.available, moved);

    EXPECT_EQ(moved, tc.moved);
    const int top = tc.bottom - tc.divisions * tc.boxHeight;
    for (int k = 0; k <= tc.divisions; ++k) {
      const int yk = tc.bottom - k * tc.boxHeight;
      SCOPED_TRACE(k);
      EXPECT_EQ(ScreenDot(x, yk), 15);
      EXPECT_EQ(ScreenDot(x + 24, yk), 15);
      EXPECT_EQ(ScreenDot(x, yk - 1), k == tc.divisions ? 14 : 15);
      const bool band = tc.boundary[0] == '-' && k > 0 && k < tc.divisions;
      const PalettePair p = ExpectedBandPair(k, perColour);
      for (int d = 1; d <= 23; ++d) {
        const int want = band ? (d % 2 == 1 ? p.second : p.first) : 15;
        ASSERT_EQ(ScreenDot(x + d, yk), want) << "dot " << d;
      }
    }
    EXPECT_EQ(ScreenDot(x - 1, tc.bottom + 1), 14);
    EXPECT_EQ(ScreenDot(x + 25, top - 1), 14);
    EXPECT_EQ(ScreenDot(x + 12, top - 1), 14);
    EXPECT_EQ(ScreenDot(x + 12, top - 2), 0);
    EXPECT_EQ(ScreenDot(x + 12, tc.bottom + 2), 0);
    EXPECT_EQ(ScreenDot(x + 12, tc.bottom - tc.boxHeight / 2), 0);  // the fill is not touched
  }
}

}  // namespace

}  // namespace zemo
