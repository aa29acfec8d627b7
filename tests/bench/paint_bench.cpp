// The flood fill at the sizes the pictures use it: the whole screen, a large area closed by lines
// (a colour band) and the small areas the solid view's hidden-line removal fills by the thousand.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

using namespace pc98;

void CleanScreen() {
  SelectGraphicsMode();
  ClearGraphics();
}

void BM_FullScreenFill(benchmark::State& state) {
  CleanScreen();
  for (auto _ : state) Paint(320, 200, 5, 15);
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FullScreenFill)->Unit(benchmark::kMicrosecond);

void BM_FullScreenTileFill(benchmark::State& state) {
  CleanScreen();
  const std::string tile("\x77\x88\x00\x00\xDD\x22\x00\x00\xBB\x44\x00\x00\xEE\x11\x00\x00", 16);
  for (auto _ : state) Paint(320, 200, tile, 15);
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FullScreenTileFill)->Unit(benchmark::kMicrosecond);

// A slanted hexagon of about 110 000 dots, closed by six lines, filled a thousand times.
void BM_ThousandFillsOfARegionBoundedByLines(benchmark::State& state) {
  CleanScreen();
  const double hexagon[][2] = {{120, 40}, {480, 20}, {600, 200}, {500, 380}, {140, 360}, {40, 210}};
  PSet(hexagon[5][0], hexagon[5][1], 15);
  for (const auto& p : hexagon) LineTo(p[0], p[1], 15);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) Paint(320, 200, 1 + i % 7, 15);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandFillsOfARegionBoundedByLines)->Unit(benchmark::kMillisecond);

// A thousand fills of 20 by 20 dot boxes, the size of a cell of a solid view.
void BM_ThousandSmallFills(benchmark::State& state) {
  CleanScreen();
  for (int k = 0; k < 1000; ++k)
    Box(k % 25 * 25, k / 25 % 16 * 25, k % 25 * 25 + 21, k / 25 % 16 * 25 + 21, 10);
  for (auto _ : state) {
    for (int k = 0; k < 1000; ++k) Paint(k % 25 * 25 + 10, k / 25 % 16 * 25 + 10, 0, 10);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSmallFills)->Unit(benchmark::kMicrosecond);

}  // namespace
