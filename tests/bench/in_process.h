// The benchmarks that draw in their own process: each run from the exchange as a child's load
// leaves it, on a cleared graphics page 0, only the drawing timed.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "tests/harness/exchange.h"

namespace zemo::bench {

inline void DrawEachRun(benchmark::State& state, const harness::Exchange& e, void (*draw)()) {
  for (auto _ : state) {
    state.PauseTiming();
    harness::LoadIntoProgram(e);
    pc98::SelectGraphicsMode();
    pc98::SetActivePage(0);
    pc98::ClearGraphics();
    state.ResumeTiming();
    draw();
  }
}

}  // namespace zemo::bench
