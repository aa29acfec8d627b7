// The level fill paints exactly the picture of the fill that seeded every dot of every cell
// through Point(), over random grids on the screen, partly off it and mostly off it; and the
// colour map of a grid whose scale is infinite (coordinates 1E-37 apart) ends at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/draw/zemos_fill_oracle.h"
#include "tests/harness/harness.h"
#include "tests/main/zemoc2_random_grid.h"

namespace zemo {
namespace {

using Page = uint8_t[400][640];

TEST(LevelFillAsBefore, SamePictureOverRandomSetUps) {
  std::mt19937 rng(1226);
  int compared = 0;
  for (int attempt = 0; compared < 300 && attempt < 5000; ++attempt) {
    const SetUpCase c = RandomSetUp(rng);
    if (static_cast<double>(c.w) * c.h > 1.5e6 || c.work > 4e6) continue;
    ++compared;
    const int mode = attempt % 3 == 0 ? kFillColours : kFillTiles;
    pc98::SelectGraphicsMode();
    pc98::SetActivePage(0);
    Page& page = pc98::machine().pages[0];
    std::memset(page, 0, sizeof(Page));
    // The plot box and the band boundaries in entry 15, as the colour map draws them first.
    pc98::Box(c.x0, c.y0, c.x0 + c.w, c.y0 + c.h, 15);
    DrawContourLines(kContourBoundaries, c.x0, c.y0);
    const std::vector<uint8_t> bounded = harness::PageDots(pc98::machine());
    fill_oracle::FillLevels(mode, c.x0, c.y0);
    const std::vector<uint8_t> expected = harness::PageDots(pc98::machine());
    harness::SetPageDots(pc98::machine(), bounded);
    FillLevels(mode, c.x0, c.y0);
    const std::vector<uint8_t> painted = harness::PageDots(pc98::machine());
    ASSERT_EQ(harness::DotDifferences(painted, expected), "")
        << "case " << attempt << " at " << c.x0 << "," << c.y0 << " size " << c.w << "x" << c.h;
  }
  EXPECT_EQ(compared, 300);
}

// Coordinates 1E-37 apart are taken by the coordinate dialog (they are above 0), and the largest
// scale is then infinite: the plot spans two million dots each way around the screen.
TEST(LevelFillAsBefore, InfiniteScaleColourMapEndsAtOnce) {
  ConditionRecord& r = conditionRecord;
  SetTinyCoordinateGrid();
  r.mapColours = "12645  ";
  r.mapBoundaryColour = "-";
  r.requestCode = kColourMapRequest;
  EXPECT_EXIT(
      {
        alarm(20);
        pc98::SelectGraphicsMode();
        DrawColourMap();
        std::exit(std::isinf(conditionRecord.mapScale) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zemo
