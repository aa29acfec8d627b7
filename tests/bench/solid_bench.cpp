// The solid program on a 50 by 50 grid: the hidden-line mesh erased literally (an outline and a
// flood fill for every cell) against the program's own erase, on the same picture; and the whole
// request headless, zemod's start to exit, for the wire frame with hidden lines and for the
// banded surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/draw/solid_fixture.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {
namespace {

constexpr int kPoints = 50;
constexpr int kSolidRequest = 15;

float Hills(int i, int j) {
  return 50 + 30 * std::sin(i / 7.0f) * std::cos(j / 5.0f) + 0.2f * i;
}

map_scenario::Exchange BenchGrid(const char* style) {
  const std::vector<float> axis = harness::Steps(kPoints, 1);
  map_scenario::Exchange e = map_scenario::NewData(axis, axis, Hills);
  ConditionRecord& r = e.record;
  r.requestCode = kSolidRequest;
  r.solidStyle = style;
  r.solidHiddenLine = "Y";
  r.solidDensity = "L";
  r.solidDimensionConversion = "Y";
  r.solidHorizontalAngle = 45;
  r.solidElevationAngle = 30;
  return e;
}

void WholeRequest(benchmark::State& state, const char* style) {
  map_scenario::MapRun m;
  const map_scenario::Exchange e = BenchGrid(style);
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(m.run.machine()->pages[0], 0, sizeof m.run.machine()->pages[0]);
    map_scenario::WriteExchange(m.run, e);
    state.ResumeTiming();
    if (m.run.Start("zemod", "", {"B:\\"}) != 0) state.SkipWithError("zemod failed");
  }
}

void BM_WireFrameHiddenRequest(benchmark::State& s) {
  WholeRequest(s, "W");
}
void BM_SurfaceRequest(benchmark::State& s) {
  WholeRequest(s, "S");
}
BENCHMARK(BM_WireFrameHiddenRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceRequest)->Unit(benchmark::kMillisecond);

// A rough grid (values 0 to 100 at random) seen at the elevation.
map_scenario::Exchange RoughGrid(float angle, float elevation) {
  map_scenario::Exchange e = BenchGrid("W");
  const std::vector<float> axis = harness::Steps(kPoints, 1);
  harness::SetGrid(e, axis, axis,
                   solid_test::ShapeValues(solid_test::Shape::kRandom, kPoints, kPoints, 7));
  e.record.solidHorizontalAngle = angle;
  e.record.solidElevationAngle = elevation;
  return e;
}

// The mesh alone, in this process, from the picture the back outline and base frame leave.
void Mesh(benchmark::State& state, void (*mesh)(), const map_scenario::Exchange& e) {
  harness::LoadIntoProgram(e);
  pc98::SelectGraphicsMode();
  pc98::SetActivePage(0);
  pc98::ClearGraphics();
  float maxScale = 0;
  ConditionRecord& r = conditionRecord;
  CalcSolidMaxScale("V", 0, maxScale, r.solidHeightScale, r.solidHorizontalAngle,
                    r.solidElevationAngle, r.solidBaseLevel, r.solidDimensionConversion);
  r.solidScale = maxScale;
  solid_test::SolidTest::StartWireFrame();
  const std::vector<uint8_t> start = solid_test::SolidTest::Page();
  for (auto _ : state) {
    state.PauseTiming();
    solid_test::SolidTest::SetPage(start);
    state.ResumeTiming();
    mesh();
  }
}

void BM_LiteralHiddenMesh(benchmark::State& s) {
  Mesh(s, solid_test::LiteralWireMesh, BenchGrid("W"));
}
void BM_ProgramHiddenMesh(benchmark::State& s) {
  Mesh(s, DrawWireMesh, BenchGrid("W"));
}
BENCHMARK(BM_LiteralHiddenMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramHiddenMesh)->Unit(benchmark::kMillisecond);

// Rough ground at steep views, along the axes (where one plan direction stands on a single
// column) and across: the erase's hardest pictures.
void RoughArguments(benchmark::internal::Benchmark* b) {
  for (int angle : {0, 90, 45, -135}) {
    for (int elevation : {60, 89}) b->Args({angle, elevation});
  }
}
void BM_LiteralHiddenMeshRough(benchmark::State& s) {
  Mesh(s, solid_test::LiteralWireMesh,
       RoughGrid(static_cast<float>(s.range(0)), static_cast<float>(s.range(1))));
}
void BM_ProgramHiddenMeshRough(benchmark::State& s) {
  Mesh(s, DrawWireMesh, RoughGrid(static_cast<float>(s.range(0)), static_cast<float>(s.range(1))));
}
BENCHMARK(BM_LiteralHiddenMeshRough)->Apply(RoughArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramHiddenMeshRough)->Apply(RoughArguments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zemo
