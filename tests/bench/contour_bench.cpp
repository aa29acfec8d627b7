// DrawContourLines on a full 50 by 50 grid with 33 levels, at the largest map scale, in the
// plain mode and the relief modes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"

namespace zemo {

namespace {

constexpr int kPoints = 50;
constexpr int kLevels = 33;

// A smooth surface of hills and hollows over coordinates 0 to 49, its statistics, the largest
// scale and 33 levels spread over its range.
void SetUpGrid(const char* style) {
  ConditionRecord& r = conditionRecord;
  r = ConditionRecord{};
  r.xPointCount = kPoints;
  r.yPointCount = kPoints;
  xCoord.Resize(1, kPoints);
  yCoord.Resize(1, kPoints);
  gridValue.Resize(kPoints, kPoints);
  for (int i = 1; i <= kPoints; ++i) {
    xCoord(0, i) = static_cast<float>(i - 1);
    xCoord(1, i) = static_cast<float>(i - 1);
    yCoord(0, i) = static_cast<float>(i - 1);
    yCoord(1, i) = static_cast<float>(i - 1);
  }
  r.gridMax = -1e30f;
  r.gridMin = 1e30f;
  for (int i = 1; i <= kPoints; ++i) {
    for (int j = 1; j <= kPoints; ++j) {
      const float z = 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
      gridValue(i, j) = z;
      r.gridMax = std::max(r.gridMax, z);
      r.gridMin = std::min(r.gridMin, z);
    }
  }
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  r.mapInterval = (r.gridMax - r.gridMin) / (kLevels + 1);
  r.mapStartValue = r.gridMin + r.mapInterval;
  r.contourStyle = style;
  pc98::SelectGraphicsMode();
  pc98::ClearGraphics();
}

void Draw(benchmark::State& state, ContourLineMode mode, const char* style) {
  SetUpGrid(style);
  for (auto _ : state) DrawContourLines(mode, 80, 50);
  state.SetLabel(style);
}

void BM_ContourPlain(benchmark::State& state) {
  Draw(state, kContourPlain, "N");
}
void BM_ContourReliefThin(benchmark::State& state) {
  Draw(state, kContourRelief, "D");
}
void BM_ContourReliefThick(benchmark::State& state) {
  Draw(state, kContourRelief, "F");
}

BENCHMARK(BM_ContourPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourReliefThin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourReliefThick)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zemo
