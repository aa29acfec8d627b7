// The grids and exchange files a test hands to a program or reads back from it, and the program
// state of an in-process test: the grid builder, the exchange files, the state reset.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "tests/harness/harness.h"

namespace harness {

// A file of the exchange directory by its name, relative to a run's root (drive B: is the
// exchange directory).
inline std::string InExchange(std::string_view name) {
  return "b/" + std::string(name);
}

// The exchange files of a run.
inline const std::string kStateFile = InExchange(zemo::kStateFileName);
inline const std::string kValuesFile = InExchange(zemo::kValuesFileName);

// The normal colour table of the start-up, written out here so that a test does not take it
// from the code it checks.
constexpr zemo::ColourTable kNormalColours = {15, 3, 7, 2, 5, 2, 3, 1, 11, 11, 9, 10, 6};

// What the exchange files hold: the record, the colours and the grid arrays.
struct Exchange {
  zemo::ConditionRecord record;
  zemo::ColourTable colours = kNormalColours;
  zemo::RealArray xCoord;
  zemo::RealArray yCoord;
  zemo::RealArray columnMean;
  zemo::RealArray rowMean;
  zemo::RealArray grid;
};

// Coordinates 0, step, 2 step, ...
inline std::vector<float> Steps(int count, float step) {
  std::vector<float> v;
  for (int i = 0; i < count; ++i) v.push_back(static_cast<float>(i) * step);
  return v;
}

// The grid xs by ys with values z(i, j) as the grid editor leaves it: coordinates (row 1 the
// distance from the first point), the grid, both rows of the means and the statistics. The
// record's other fields are left alone.
template <class Z>
void SetGrid(Exchange& e, const std::vector<float>& xs, const std::vector<float>& ys, Z z) {
  zemo::ConditionRecord& r = e.record;
  const int nx = static_cast<int>(xs.size());
  const int ny = static_cast<int>(ys.size());
  r.xPointCount = static_cast<int16_t>(nx);
  r.yPointCount = static_cast<int16_t>(ny);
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
  std::vector<double> columnSums(nx + 1, 0.0);
  std::vector<double> rowSums(ny + 1, 0.0);
  r.gridMax = -1e30f;
  r.gridMin = 1e30f;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const float v = z(i, j);
      e.grid(i, j) = v;
      sum += v;
      squares += static_cast<double>(v) * v;
      columnSums[i] += v;
      rowSums[j] += v;
      r.gridMax = std::max(r.gridMax, v);
      r.gridMin = std::min(r.gridMin, v);
    }
  }
  for (int i = 1; i <= nx; ++i) {
    e.columnMean(0, i) = e.columnMean(1, i) = static_cast<float>(columnSums[i] / ny);
  }
  for (int j = 1; j <= ny; ++j) {
    e.rowMean(0, j) = e.rowMean(1, j) = static_cast<float>(rowSums[j] / nx);
  }
  const double n = static_cast<double>(nx) * ny;
  r.gridMean = static_cast<float>(sum / n);
  r.gridStdDev = static_cast<float>(std::sqrt(std::max(0.0, squares / n - sum * sum / n / n)));
  r.enteredMean = r.gridMean;
  r.enteredStdDev = r.gridStdDev;
  r.enteredMax = r.gridMax;
  r.enteredMin = r.gridMin;
}

// The grid from a table: values[j - 1][i - 1] is the value of X point i and Y point j.
inline void SetGrid(Exchange& e, const std::vector<float>& xs, const std::vector<float>& ys,
                    const std::vector<std::vector<float>>& values) {
  SetGrid(e, xs, ys, [&values](int i, int j) { return values[j - 1][i - 1]; });
}

// The record of brand-new data before a drawing: every drawing condition at its new-data value.
inline zemo::ConditionRecord NewDataRecord() {
  zemo::ConditionRecord r;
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
  return r;
}

// Brand-new data on the grid xs by ys with values z(i, j), as the grid editor leaves it before a
// drawing.
template <class Z>
Exchange NewData(const std::vector<float>& xs, const std::vector<float>& ys, Z z) {
  Exchange e;
  e.record = NewDataRecord();
  SetGrid(e, xs, ys, z);
  return e;
}

inline void WriteExchange(const Run& run, const Exchange& e) {
  run.Write(kStateFile,
            zemo::StateFileBytes(e.colours, e.record, e.xCoord, e.yCoord, e.columnMean, e.rowMean));
  run.Write(kValuesFile, zemo::ValuesFileBytes(e.record.xPointCount, e.record.yPointCount, e.grid));
}

inline Exchange ReadExchange(const Run& run) {
  Exchange e;
  EXPECT_TRUE(zemo::ParseStateFile(run.Read(kStateFile), e.colours, e.record, e.xCoord, e.yCoord,
                                   e.columnMean, e.rowMean));
  EXPECT_TRUE(zemo::ParseValuesFile(run.Read(kValuesFile), e.record.xPointCount,
                                    e.record.yPointCount, e.grid));
  return e;
}

// The program's state as a program starts: an empty record, no colours, no error, no exchange
// directory, the arrays at their smallest.
inline void ResetState() {
  zemo::conditionRecord = zemo::ConditionRecord{};
  zemo::colourTable.fill(0);
  for (zemo::RealArray* a :
       {&zemo::gridValue, &zemo::xCoord, &zemo::yCoord, &zemo::columnMean, &zemo::rowMean}) {
    a->Resize(1, 1);
  }
  zemo::tempDir.clear();
  zemo::errorFlag = 0;
  zemo::errorCode = 0;
}

// The grid arrays of an exchange put into the program's own state, as a child's load leaves them.
inline void LoadGrid(const Exchange& e) {
  zemo::xCoord = e.xCoord;
  zemo::yCoord = e.yCoord;
  zemo::columnMean = e.columnMean;
  zemo::rowMean = e.rowMean;
  zemo::gridValue = e.grid;
}

// The grid xs by ys with values z(i, j) put into the program's own state as the grid editor
// leaves it, the rest of the record kept: what an in-process drawing test starts from.
template <class Z>
void SetProgramGrid(const std::vector<float>& xs, const std::vector<float>& ys, Z z) {
  Exchange e;
  e.record = zemo::conditionRecord;
  SetGrid(e, xs, ys, z);
  zemo::conditionRecord = e.record;
  LoadGrid(e);
}

// The same from a table: values[j - 1][i - 1] is the value of X point i and Y point j.
inline void SetProgramGrid(const std::vector<float>& xs, const std::vector<float>& ys,
                           const std::vector<std::vector<float>>& values) {
  SetProgramGrid(xs, ys, [&values](int i, int j) { return values[j - 1][i - 1]; });
}

// The whole exchange put into the program's own state: record, colours and grid.
inline void LoadIntoProgram(const Exchange& e) {
  zemo::conditionRecord = e.record;
  zemo::colourTable = e.colours;
  LoadGrid(e);
}

}  // namespace harness
