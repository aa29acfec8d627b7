// The maps at settings only a state or data file brings: a 50 by 50 contour map with a tiny level
// interval, a colour map far larger than the screen, and a grid whose coordinates lie so close
// that the map scale is infinite. Each drawing in this process, on a cleared page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "platform/graphics.h"
#include "tests/bench/in_process.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {
namespace {

float Hills(int i, int j) {
  return 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
}

map_scenario::Exchange Grid(int points, float step) {
  const std::vector<float> axis = harness::Steps(points, step);
  return map_scenario::NewData(axis, axis, Hills);
}

// Interval 1e-4 over values 20 to 80: some 600,000 levels, of which each cell crosses a few
// thousand.
void BM_ContourMapInterval1e4(benchmark::State& s) {
  map_scenario::Exchange e = Grid(50, 1);
  e.record.mapScale = 8;
  e.record.mapInterval = 1e-4f;
  e.record.mapStartValue = 20;
  const char* styles[] = {"N", "D", "F"};
  e.record.contourStyle = styles[s.range(0)];
  bench::DrawEachRun(s, e, DrawContourMap);
}

void BM_ColourMapScale(benchmark::State& s) {
  map_scenario::Exchange e = Grid(50, 1);
  e.record.mapScale = static_cast<float>(s.range(0));
  bench::DrawEachRun(s, e, DrawColourMap);
}

void BM_ContourMapScale(benchmark::State& s) {
  map_scenario::Exchange e = Grid(50, 1);
  e.record.mapScale = static_cast<float>(s.range(0));
  e.record.contourStyle = s.range(1) == 0 ? "N" : "F";
  bench::DrawEachRun(s, e, DrawContourMap);
}

// Coordinates 1E-37 apart: the largest scale is infinite.
map_scenario::Exchange Tiny() {
  return Grid(3, 1e-37f);
}
void BM_ColourMapTinyCoordinates(benchmark::State& s) {
  bench::DrawEachRun(s, Tiny(), DrawColourMap);
}
void BM_ContourMapTinyCoordinates(benchmark::State& s) {
  map_scenario::Exchange e = Tiny();
  e.record.contourStyle = s.range(0) == 0 ? "N" : "F";
  bench::DrawEachRun(s, e, DrawContourMap);
}

BENCHMARK(BM_ContourMapInterval1e4)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ColourMapScale)->Arg(8)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourMapScale)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourMapTinyCoordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourMapTinyCoordinates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zemo
