// The map program run alone headless on exchange files a test writes, on a machine the test keeps
// so that the picture can be read after the program ended.
#pragma once

#include <string>

#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace map_scenario {

using harness::Exchange;
using harness::kNormalColours;
using harness::kStateFile;
using harness::kValuesFile;
using harness::NewData;
using harness::ReadExchange;
using harness::WriteExchange;

// The map program's picture on the machine the run keeps.
struct MapRun {
  harness::Run run;
  MapRun() { run.KeepMachine(); }

  // Runs zemos (or zemod) on the exchange files as the main program would ("ZEMOS.EXE B:\").
  int Draw(const Exchange& e, const std::string& program = "zemos") {
    WriteExchange(run, e);
    return run.Start(program, "", {"B:\\"});
  }

  int Palette(int entry) const { return run.machine()->palette[entry]; }
  int Dot(int x, int y) const { return harness::Dot(*run.machine(), x, y); }

  // The dots of the rectangle, both corners included, that hold the colour.
  int Count(int x1, int y1, int x2, int y2, int colour) const {
    return harness::CountDots(*run.machine(), x1, y1, x2, y2, colour);
  }
  int Painted(int x1, int y1, int x2, int y2) const {
    return (x2 - x1 + 1) * (y2 - y1 + 1) - Count(x1, y1, x2, y2, 0);
  }

  // Text row (1-based) of the machine's text plane: the bytes of its cells.
  std::string TextRow(int row) const { return harness::TextRow(*run.machine(), row); }
};

}  // namespace map_scenario

}  // namespace zemo
