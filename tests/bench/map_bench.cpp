// The map program's whole request on a 50 by 50 grid: zemos started headless on exchange files,
// from its start to its exit, as the main program runs it (on the screen it already has, cleared),
// for the contour map in each style, the colour map and the stereogram; and the drawing alone,
// in process.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include <sys/resource.h>

#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "platform/graphics.h"
#include "tests/bench/in_process.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {

namespace {

constexpr int kPoints = 50;

float Hills(int i, int j) {
  return 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
}

map_scenario::Exchange BenchGrid(int request, const char* style) {
  const std::vector<float> axis = harness::Steps(kPoints, 1);
  map_scenario::Exchange e = map_scenario::NewData(axis, axis, Hills);
  e.record.requestCode = static_cast<int16_t>(request);
  e.record.contourStyle = style;
  return e;
}

// The processor time of the children that ended, in milliseconds.
double ChildCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// Besides the wall time, "child_cpu" counts the child's own processor time, which a loaded
// machine disturbs less.
void WholeRequest(benchmark::State& state, int request, const char* style) {
  map_scenario::MapRun m;
  const map_scenario::Exchange e = BenchGrid(request, style);
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(m.run.machine()->pages[0], 0, sizeof m.run.machine()->pages[0]);
    map_scenario::WriteExchange(m.run, e);
    const double before = ChildCpuMs();
    state.ResumeTiming();
    if (m.run.Start("zemos", "", {"B:\\"}) != 0) state.SkipWithError("zemos failed");
    cpu += ChildCpuMs() - before;
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_ContourMapRequestN(benchmark::State& s) {
  WholeRequest(s, kContourMapRequest, "N");
}
void BM_ContourMapRequestD(benchmark::State& s) {
  WholeRequest(s, kContourMapRequest, "D");
}
void BM_ContourMapRequestF(benchmark::State& s) {
  WholeRequest(s, kContourMapRequest, "F");
}
void BM_ColourMapRequest(benchmark::State& s) {
  WholeRequest(s, kColourMapRequest, "N");
}
// 1000 dots over 15 depth levels, the new data's stereogram.
void BM_StereogramRequest(benchmark::State& s) {
  WholeRequest(s, kStereogramRequest, "N");
}
// The child's start, loading and saving without a picture: what the drawing adds is the rest.
void BM_NoPictureRequest(benchmark::State& s) {
  WholeRequest(s, 2, "N");
}

BENCHMARK(BM_ContourMapRequestN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourMapRequestD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourMapRequestF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourMapRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StereogramRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoPictureRequest)->Unit(benchmark::kMillisecond);

// The drawing alone, in this process, on a cleared page, first use every time.
void InProcess(benchmark::State& state, void (*draw)()) {
  bench::DrawEachRun(state, BenchGrid(kColourMapRequest, "N"), draw);
}

void BM_DrawContourMap(benchmark::State& s) {
  InProcess(s, DrawContourMap);
}
void BM_DrawColourMap(benchmark::State& s) {
  InProcess(s, DrawColourMap);
}
void BM_DrawRds(benchmark::State& s) {
  InProcess(s, DrawRds);
}

BENCHMARK(BM_DrawContourMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawColourMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRds)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zemo
