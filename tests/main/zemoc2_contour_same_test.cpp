// The contour-line renderer draws exactly the dots and palette of the renderer that solved every
// level of every cell at every dot, over random grids, levels, modes, scales and plot places: on
// the screen, partly off it and mostly off it; and a plot far larger than the screen (a grid of
// coordinates 1E-37 apart, whose scale is infinite) is drawn at once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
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
        << "case " << attempt << " mode " << c.mode << " style " << conditionRecord.contourStyle.Text()
        << " interval " << conditionRecord.mapInterval << " at " << c.x0 << "," << c.y0 << " scale "
        << conditionRecord.mapScale;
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
  CompareOverRandomSetUps(20261227, RandomReliefSetUp, 600, 3e6);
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
