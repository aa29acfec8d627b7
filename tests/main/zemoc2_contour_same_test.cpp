// The contour-line renderer draws exactly the dots and palette of the renderer that solved every
// level of every cell at every dot, over random grids, levels, modes, scales and plot places: on
// the screen, partly off it and mostly off it; and a plot far larger than the screen (a grid of
// coordinates 1E-37 apart, whose scale is infinite) is drawn at once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"
#include "tests/main/zemoc2_contour_oracle.h"
#include "tests/main/zemoc2_random_grid.h"

namespace zemo {
namespace {

using Page = uint8_t[400][640];

void Clear(Page& page) {
  std::memset(page, 0, sizeof(Page));
}

// Draws with one renderer from a page holding a few dots already; the picture and palette.
template <class Draw>
std::vector<uint8_t> Picture(const SetUpCase& c, Draw draw, std::vector<int>& palette) {
  pc98::SelectGraphicsMode();
  pc98::SetActivePage(0);
  Page& page = pc98::machine().pages[0];
  Clear(page);
  for (int k = 0; k < 400; ++k) page[(k * 37) % 400][(k * 101) % 640] = 15;
  for (int e = 0; e < 16; ++e) pc98::SetPalette(e, 0x111 * (e % 15));
  draw(static_cast<ContourLineMode>(c.mode), c.x0, c.y0);
  palette.clear();
  for (int e = 0; e < 16; ++e) palette.push_back(pc98::Palette(e));
  return harness::PageDots(pc98::machine());
}

// Compares the renderers over the set-ups that `setUp` makes whose work stays below `mostWork`.
void CompareOverRandomSetUps(unsigned seed, SetUpCase (*setUp)(std::mt19937&), int count,
                             double mostWork) {
  std::mt19937 rng(seed);
  int compared = 0;
  for (int attempt = 0; compared < count && attempt < 20 * count; ++attempt) {
    const SetUpCase c = setUp(rng);
    if (c.work > mostWork) continue;
    ++compared;
    std::vector<int> before, after;
    const std::vector<uint8_t> expected = Picture(c, contour_oracle::DrawContourLines, before);
    const std::vector<uint8_t> drawn = Picture(c, DrawContourLines, after);
    ASSERT_EQ(harness::DotDifferences(drawn, expected), "")
        << "case " << attempt << " mode " << c.mode << " style "
        << conditionRecord.contourStyle.Text() << " interval " << conditionRecord.mapInterval
        << " at " << c.x0 << "," << c.y0 << " scale " << conditionRecord.mapScale;
    ASSERT_EQ(after, before) << "case " << attempt;
  }
  EXPECT_EQ(compared, count);
}

TEST(ContourLinesAsBefore, SameDotsOverRandomSetUps) {
  CompareOverRandomSetUps(20261226, RandomSetUp, 600, 4e6);
}

// Relief lines with hundreds to thousands of levels to a cell, most of them drawn over by the
// next: the selection each level leaves still decides the colours of the dots that stay.
TEST(ContourLinesAsBefore, SameReliefDotsWithManyLevelsToACell) {
  CompareOverRandomSetUps(
      20261227, [](std::mt19937& rng) { return RandomReliefSetUp(rng); }, 600, 3e6);
}

// The same with binary values only, on cells whose sums vanish at inner steps and whose crossings
// fall on dot edges and half dots: where the selection that a skipped level leaves decides
// a dot that stays.
TEST(ContourLinesAsBefore, SameReliefDotsOnBinaryGridsWithManyLevelsToACell) {
  CompareOverRandomSetUps(
      20261229, [](std::mt19937& rng) { return RandomReliefSetUp(rng, true); }, 3000, 1e6);
}

// Relief cells shaped so that what a level drawn over by the next leaves behind shows: the sum
// across vanishing at the second dot column (the first crossing keeps the selection the scan came
// with), and a saddle whose level runs along its first dot column (that level's column scan ends
// there, while the levels just below go on to the saddle's other branch). A second cell sets the
// grid's range so that eps is binary and the levels meet the corners exactly.
struct ShapedCell {
  const char* name;
  // The corners z00, z10, z01, z11 of a cell cw by ch dots.
  void (*corners)(std::mt19937& rng, int cw, float z[4]);
};

float Quarters(std::mt19937& rng, int lo, int hi) {
  return static_cast<float>(std::uniform_int_distribution<>(lo, hi)(rng)) / 4;
}

const ShapedCell kShapedCells[] = {
    {"SumAcrossVanishesAtTheSecondColumn",
     [](std::mt19937& rng, int cw, float z[4]) {
       float b = Quarters(rng, 1, 12) * (rng() % 2 ? 1 : -1);
       const float a = Quarters(rng, -16, 16);
       z[0] = 10;
       z[1] = 10 + a;
       z[2] = 10 + b;
       z[3] = 10 + b + a - static_cast<float>(cw) * b;
     }},
    {"LevelAlongTheFirstColumnOfASaddle",
     [](std::mt19937& rng, int, float z[4]) {
       z[0] = z[2] = 10;
       z[1] = 10 + Quarters(rng, 1, 24);
       z[3] = 10 - Quarters(rng, 1, 24);
       if (rng() % 2) std::swap(z[1], z[3]);
     }},
};

class ReliefShapedCells : public ::testing::TestWithParam<ShapedCell> {};

TEST_P(ReliefShapedCells, SameDotsAsBefore) {
  std::mt19937 rng(20261228);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  for (int variant = 0; variant < 150; ++variant) {
    harness::ResetState();
    ConditionRecord& r = conditionRecord;
    const int cw = 1 << pick(2, 4);
    const int ch = pick(2, 12);
    float z[4];
    GetParam().corners(rng, cw, z);
    // The second cell spans 101 quarters (or a power of two times that) from the lowest corner.
    const float lowest = std::min({z[0], z[1], z[2], z[3]});
    const float highest = std::max({z[0], z[1], z[2], z[3]});
    float range = 25.25f;
    while (range < highest - lowest) range *= 2;
    const std::vector<std::vector<float>> values = {{z[0], z[1], lowest},
                                                    {z[2], z[3], lowest + range}};
    const float xs[] = {0, static_cast<float>(cw), static_cast<float>(cw + pick(1, 6))};
    harness::SetProgramGrid({xs[0], xs[1], xs[2]}, {0, static_cast<float>(ch)}, values);
    r.mapScale = 1;
    r.contourStyle = pick(0, 1) == 0 ? "D" : "F";
    r.monochrome = static_cast<int16_t>(pick(0, 1));
    r.mapStartValue = std::floor(lowest) - static_cast<float>(pick(0, 2));
    r.mapInterval = 1.0f / static_cast<float>(1 << pick(3, 6));
    SetUpCase c{};
    c.mode = kContourRelief;
    c.x0 = pick(0, 600);
    c.y0 = pick(0, 380);
    std::vector<int> before, after;
    const std::vector<uint8_t> expected = Picture(c, contour_oracle::DrawContourLines, before);
    const std::vector<uint8_t> drawn = Picture(c, DrawContourLines, after);
    ASSERT_EQ(harness::DotDifferences(drawn, expected), "")
        << "variant " << variant << " corners " << z[0] << " " << z[1] << " " << z[2] << " " << z[3]
        << " cell " << cw << "x" << ch << " style " << r.contourStyle.Text() << " interval "
        << r.mapInterval;
    ASSERT_EQ(after, before) << "variant " << variant;
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, ReliefShapedCells, ::testing::ValuesIn(kShapedCells),
                         [](const auto& info) { return std::string(info.param.name); });

// The hills of the map benchmark, levels 1e-4 apart: thousands of levels to every cell, of
// which only those whose dots stay are drawn, in both relief styles and in one colour. The
// whole 50 by 50 map when ZEMO_WHOLE_MAP is set (it takes the renderer before a minute).
TEST(ContourLinesAsBefore, SameDotsWithATenThousandthInterval) {
  const int points = std::getenv("ZEMO_WHOLE_MAP") ? 50 : 10;
  for (const char* style : {"N", "D", "F"}) {
    SCOPED_TRACE(style);
    SetHillsWithATenThousandthInterval(points);
    conditionRecord.contourStyle = style;
    SetUpCase c{};
    c.mode = style[0] == 'N' ? kContourPlain : kContourRelief;
    c.x0 = 120;
    c.y0 = 4;
    std::vector<int> before, after;
    const std::vector<uint8_t> expected = Picture(c, contour_oracle::DrawContourLines, before);
    const std::vector<uint8_t> drawn = Picture(c, DrawContourLines, after);
    ASSERT_EQ(harness::DotDifferences(drawn, expected), "");
    ASSERT_EQ(after, before);
  }
}

// Coordinates 1E-37 apart make the largest scale infinite: the plot reaches a million dots past
// the screen's edges on every side, and only what lies on the screen is solved.
TEST(ContourLinesAsBefore, InfiniteScaleEndsAtOnce) {
  ConditionRecord& r = conditionRecord;
  for (int mode : {kContourPlain, kContourBandBoundaries, kContourRelief}) {
    SCOPED_TRACE(mode);
    SetTinyCoordinateGrid();
    r.mapScale = std::numeric_limits<float>::infinity();
    r.mapStartValue = 15;
    r.mapInterval = 2;
    r.mapDivisionCount = 9;
    r.mapColours = "12645  ";
    r.contourStyle = "F";
    EXPECT_EXIT(
        {
          alarm(20);
          pc98::SelectGraphicsMode();
          DrawContourLines(static_cast<ContourLineMode>(mode), -499680, -499800);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace zemo
