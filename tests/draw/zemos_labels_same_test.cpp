// The edge labels stand exactly where, and say exactly what, they did when every level of every
// border cell edge was tried in turn: over random grids, coordinates, scales, starts and
// intervals down to a ten-thousandth, with texts that change width, descending edges, crossings
// on exact dot halves, and numbers that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "tests/draw/zemos_labels_oracle.h"
#include "tests/harness/exchange.h"
#include "tests/main/zemoc2_random_grid.h"

namespace zemo {

// Written by the edge-label tests' printer (zemos_test.cpp).
void PrintTo(const PlacedLabel& l, std::ostream* os);

namespace {

struct LabelSetUp {
  int x0;
  int y0;
  int w;
  int h;
  double work;  // crossings the labels before tried: the case's cost
};

// Values whose labels change width as the levels pass a power of ten or zero: waves around a
// random middle, of a random size, now and then whole or in quarters.
LabelSetUp RandomLabelSetUp(std::mt19937& rng) {
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<>(lo, hi)(rng);
  };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  ConditionRecord& r = conditionRecord;
  int nx = 0, ny = 0;
  NewRandomGrid(rng, 20, nx, ny);
  const bool binary = pick(0, 3) == 0;
  auto axis = [&](RealArray& a, int n) {
    float at = 0;
    for (int k = 1; k <= n; ++k) {
      a(0, k) = at;
      a(1, k) = at;
      const int kind = pick(0, 19);
      // Steps of no length, backward (a damaged file's) and tiny ones now and then.
      at += binary      ? static_cast<float>(1 << pick(0, 3))
            : kind == 0 ? 0.0f
            : kind == 1 ? -1.0f
            : kind == 2 ? 1e-3f
                        : static_cast<float>(uniform(0.3, 3));
    }
  };
  axis(xCoord, nx);
  axis(yCoord, ny);
  const double middles[] = {0, 5, 50, 995, -40, 1e5, 1e-3};
  const double middle = middles[pick(0, 6)];
  const double size = binary ? 8 : std::max(std::fabs(middle), 1.0) * uniform(0.01, 1);
  const bool whole = pick(0, 2) == 0;
  const double fx = uniform(0.2, 1.5), fy = uniform(0.2, 1.5);
  FillWaves(rng, fx, fy, 0, [&](double z) {
    const double v = middle + (z - 50) / 40 * size;
    if (binary) return std::round(v * 4) / 4;
    return whole ? std::round(v) : v;
  });
  if (binary) {
    // The range 101 quarters: eps is a quarter, so crossings fall on exact dots and halves.
    gridValue(1, 1) = r.gridMin = static_cast<float>(middle - 12);
    gridValue(nx, ny) = r.gridMax = r.gridMin + 25.25f;
  }
  r.mapScale = binary ? static_cast<float>(1 << pick(0, 4)) : static_cast<float>(uniform(1, 40));
  const float intervals[] = {1e-4f, 3e-4f, 1e-3f, 1.0f / 1024, 1.0f / 128, 0.01f, 0.1f, 1, 5};
  const float range = r.gridMax - r.gridMin;
  r.mapInterval = std::max(intervals[pick(0, 8)] * range, 1e-30f);
  if (binary) r.mapInterval = 1.0f / static_cast<float>(1 << pick(0, 10));
  r.mapStartValue = r.gridMin + static_cast<float>(uniform(-0.2, 0.5)) * range;
  if (binary || whole) r.mapStartValue = std::round(r.mapStartValue);
  // Now and then a value, a coordinate or the scale that is not finite.
  const float inf = std::numeric_limits<float>::infinity();
  switch (pick(0, 24)) {
    case 0:
      gridValue(pick(1, nx), 1) = inf;
      break;
    case 1:
      gridValue(1, pick(1, ny)) = std::numeric_limits<float>::quiet_NaN();
      break;
    case 2:
      xCoord(1, pick(1, nx)) = -inf;
      break;
    case 3:
      r.mapScale = inf;
      break;
    default:
      break;
  }
  LabelSetUp c{};
  const PlotArea p = CalcPlotArea();
  c.w = p.w;
  c.h = p.h;
  c.x0 = pick(-200, 600);
  c.y0 = pick(-200, 380);
  c.work = (r.gridMax - r.mapStartValue) / r.mapInterval * 2 * (nx + ny);
  return c;
}

TEST(EdgeLabelsAsBefore, SameLabelsOverRandomSetUps) {
  std::mt19937 rng(20261230);
  int compared = 0;
  for (int attempt = 0; compared < 1500 && attempt < 20000; ++attempt) {
    const LabelSetUp c = RandomLabelSetUp(rng);
    if (!(c.work < 2e6)) continue;
    ++compared;
    const ConditionRecord& r = conditionRecord;
    ASSERT_EQ(PlaceEdgeLabels(c.x0, c.y0, c.w, c.h),
              labels_oracle::PlaceEdgeLabels(c.x0, c.y0, c.w, c.h))
        << "case " << attempt << " start " << r.mapStartValue << " interval " << r.mapInterval
        << " values " << r.gridMin << " to " << r.gridMax << " scale " << r.mapScale;
  }
  EXPECT_EQ(compared, 1500);
}

// The map of the benchmark: 50 by 50 points one unit apart at scale 8, values some 20 to 80,
// levels 1e-4 apart from 20, each border cell edge crossing thousands of them.
TEST(EdgeLabelsAsBefore, SameLabelsWithATenThousandthInterval) {
  SetHillsWithATenThousandthInterval(50);
  const PlotArea p = CalcPlotArea();
  const std::vector<PlacedLabel> labels = PlaceEdgeLabels(p.x0, p.y0, p.w, p.h);
  EXPECT_GT(labels.size(), 40u);
  EXPECT_EQ(labels, labels_oracle::PlaceEdgeLabels(p.x0, p.y0, p.w, p.h));
}

}  // namespace
}  // namespace zemo
