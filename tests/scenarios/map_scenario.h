// The map program run alone headless on exchange files a test writes, on a machine the test keeps
// so that the picture can be read after the program ended.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace map_scenario {

// The normal colour table of the start-up.
constexpr ColourTable kNormalColours = {15, 3, 7, 2, 5, 2, 3, 1, 11, 11, 9, 10, 6};

// What the exchange files hold: the record, the colours and the grid arrays.
struct Exchange {
  ConditionRecord record;
  ColourTable colours = kNormalColours;
  RealArray xCoord;
  RealArray yCoord;
  RealArray columnMean;
  RealArray rowMean;
  RealArray grid;
};

// Brand-new data on the grid xs by ys with values z(i, j), as the grid editor leaves it before a
// drawing: statistics and means computed, every drawing condition at its new-data value.
template <class Z>
Exchange NewData(const std::vector<float>& xs, const std::vector<float>& ys, Z z) {
  Exchange e;
  ConditionRecord& r = e.record;
  const int nx = static_cast<int>(xs.size());
  const int ny = static_cast<int>(ys.size());
  r.xPointCount = static_cast<int16_t>(nx);
  r.yPointCount = static_cast<int16_t>(ny);
  r.screenContent = 2;
  r.dataDrive = "A:";
  r.dataPath = "\\";
  r.fileMask = "*.*";
  r.listColumns = 3;
  r.dataName = "NEW_FILE.ZE2";
  r.printFlags = 7;
  r.printerType = 1;
  r.mapInterval = 10;
  r.mapColours = "12645  ";
  r.mapBoundaryColour = "0";
  r.contourStyle = "N";
  r.rdsDotCount = 1000;
  r.rdsLevels = 15;
  r.solidInterval = 10;
  r.solidColours = "12645  ";
  r.solidBoundaryColour = "0";
  r.solidStyle = "W";
  e.xCoord.Resize(1, nx);
  e.columnMean.Resize(1, nx);
  e.yCoord.Resize(1, ny);
  e.rowMean.Resize(1, ny);
  e.grid.Resize(nx, ny);
  for (int i = 1; i <= nx; ++i) {
    e.xCoord(0, i) = xs[i - 1];
    e.xCoord(1, i) = std::abs(xs[i - 1] - xs[0]);
  }
  for (int j = 1; j <= ny; ++j) {
    e.yCoord(0, j) = ys[j - 1];
    e.yCoord(1, j) = std::abs(ys[j - 1] - ys[0]);
  }
  double sum = 0;
  double squares = 0;
  r.gridMax = -1e30f;
  r.gridMin = 1e30f;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const float v = z(i, j);
      e.grid(i, j) = v;
      sum += v;
      squares += static_cast<double>(v) * v;
      r.gridMax = std::max(r.gridMax, v);
      r.gridMin = std::min(r.gridMin, v);
      e.columnMean(0, i) += v / ny;
      e.columnMean(1, i) += v / ny;
      e.rowMean(0, j) += v / nx;
      e.rowMean(1, j) += v / nx;
    }
  }
  const double n = static_cast<double>(nx) * ny;
  r.gridMean = static_cast<float>(sum / n);
  r.gridStdDev = static_cast<float>(std::sqrt(std::max(0.0, squares / n - sum * sum / n / n)));
  r.enteredMean = r.gridMean;
  r.enteredStdDev = r.gridStdDev;
  r.enteredMax = r.gridMax;
  r.enteredMin = r.gridMin;
  return e;
}

inline const std::string kStateFile = "b/~zemo_c.$$$";
inline const std::string kValuesFile = "b/~zemo_v.$$$";

inline void WriteExchange(const harness::Run& run, const Exchange& e) {
  run.Write(kStateFile,
            StateFileBytes(e.colours, e.record, e.xCoord, e.yCoord, e.columnMean, e.rowMean));
  run.Write(kValuesFile, ValuesFileBytes(e.record.xPointCount, e.record.yPointCount, e.grid));
}

inline Exchange ReadExchange(const harness::Run& run) {
  Exchange e;
  EXPECT_TRUE(ParseStateFile(run.Read(kStateFile), e.colours, e.record, e.xCoord, e.yCoord,
                             e.columnMean, e.rowMean));
  EXPECT_TRUE(
      ParseValuesFile(run.Read(kValuesFile), e.record.xPointCount, e.record.yPointCount, e.grid));
  return e;
}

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
  int Dot(int x, int y) const { return run.machine()->pages[0][y][x]; }

  // The dots of the rectangle, both corners included, that hold the colour.
  int Count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += Dot(x, y) == colour;
    }
    return n;
  }
  int Painted(int x1, int y1, int x2, int y2) const {
    return (x2 - x1 + 1) * (y2 - y1 + 1) - Count(x1, y1, x2, y2, 0);
  }

  // Text row (1-based) of the machine's text plane: the bytes of its cells.
  std::string TextRow(int row) const {
    std::string text;
    for (const pc98::Cell& c : run.machine()->text[row - 1])
      text.push_back(static_cast<char>(c.byte));
    return text;
  }
};

}  // namespace map_scenario

}  // namespace zemo
