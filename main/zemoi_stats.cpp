// ZEMOI: the numbers behind the cells. gridValue, the means and the statistics are rebuilt from
// rowText, and the empty cells are filled. Every sum, mean and filled value is held in a 4-byte
// real at every step, so that a grid gives the same numbers in every program that shows them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "common/gen2_line.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "main/zemoi.h"

namespace zemo {

namespace {

// Counted by ComputeStatistics, counted down by FillMissingCells.
int missingCellCount = 0;

bool Known(int i, int j) {
  return gridValue(i, j) != MissingValue;
}

float x(int i) {
  return xCoord(0, i);
}
float y(int j) {
  return yCoord(0, j);
}

// The value of a cell text as a 4-byte real; a loaded file may hold one beyond its range.
float CellValue(const std::string& cell) {
  const double value = TextValue(cell);
  return static_cast<float>(
      std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

float SquareRootOrZero(float variance) {
  return variance > 0 ? std::sqrt(variance) : 0.0f;
}

// The mean and the population spread of count values from their sum and sum of squares, in
// 4-byte reals as the sums were held; when a sum left the range (values near the largest real)
// the same from the sums in 8-byte reals, which lie inside it.
struct Spread {
  float mean;
  float stdDev;
};
Spread SpreadOf(float sum, float squares, double exactSum, double exactSquares, int count) {
  if (count <= 0) return {0, 0};
  const float mean = sum / static_cast<float>(count);
  const float variance = (squares - mean * sum) / static_cast<float>(count);
  if (std::isfinite(mean) && std::isfinite(variance)) return {mean, SquareRootOrZero(variance)};
  const double exactMean = exactSum / count;
  const double exactVariance = (exactSquares - exactMean * exactSum) / count;
  const double exactStdDev = exactVariance > 0 ? std::sqrt(exactVariance) : 0;
  // The 4-byte spread is of no use then: the 8-byte one stands, held in the range.
  return {HeldReal(mean, exactMean), HeldReal(NAN, exactStdDev)};
}

// The nearest known cell from column i (row j) in steps of step; 0 when there is none.
int KnownColumn(int i, int j, int step) {
  for (int k = i + step; k >= 1 && k <= conditionRecord.xPointCount; k += step) {
    if (Known(k, j)) return k;
  }
  return 0;
}
int KnownRow(int i, int j, int step) {
  for (int k = j + step; k >= 1 && k <= conditionRecord.yPointCount; k += step) {
    if (Known(i, k)) return k;
  }
  return 0;
}

// A filled value is the 4-byte mean of its neighbours; only when one of its sums or weights leaves
// the range (neighbours 1E-45 apart, values near the largest real) does the cell take the same
// mean worked in 8-byte reals, which lies between the neighbours' values.
// The distance between two coordinates; as an 8-byte real it is exact.
double Distance(float a, float b) {
  return std::fabs(static_cast<double>(a) - b);
}

// Linear interpolation between a known value a at distance da and b at distance db. Points at a
// zero distance on both sides (equal coordinates in a loaded file) count with equal weight.
float Interpolate(float a, double da, float b, double db) {
  const float fa = static_cast<float>(da);
  const float fb = static_cast<float>(db);
  const float distance = fa + fb;
  if (distance == 0) return HeldReal((a + b) / 2, (static_cast<double>(a) + b) / 2);
  float cell = a * fb;
  cell = cell + b * fa;
  return HeldReal(cell / distance, (a * db + b * da) / (da + db));
}

// Fills cell (i, j) of an edge from its known neighbours before (lower index) and after it.
void FillEdgeCell(int i, int j, int before, int after, double dBefore, double dAfter, bool alongX) {
  const auto value = [&](int k) { return alongX ? gridValue(k, j) : gridValue(i, k); };
  float& cell = gridValue(i, j);
  if (before == 0 && after == 0) return;
  if (before == 0) {
    cell = value(after);
  } else if (after == 0) {
    cell = value(before);
  } else {
    cell = Interpolate(value(before), dBefore, value(after), dAfter);
  }
  --missingCellCount;
}

void FillEdgeRow(int j) {
  for (int i = 2; i < conditionRecord.xPointCount && missingCellCount > 0; ++i) {
    if (Known(i, j)) continue;
    const int left = KnownColumn(i, j, -1);
    const int right = KnownColumn(i, j, +1);
    FillEdgeCell(i, j, left, right, Distance(x(i), x(left ? left : i)),
                 Distance(x(right ? right : i), x(i)), true);
  }
}

void FillEdgeColumn(int i) {
  for (int j = 2; j < conditionRecord.yPointCount && missingCellCount > 0; ++j) {
    if (Known(i, j)) continue;
    const int above = KnownRow(i, j, -1);
    const int below = KnownRow(i, j, +1);
    FillEdgeCell(i, j, above, below, Distance(y(j), y(above ? above : j)),
                 Distance(y(below ? below : j), y(j)), false);
  }
}

// An inner cell: the known values nearest to it left, right, above and below, each weighted by
// the inverse of its distance along the axis, summed in that order.
void FillInnerCell(int i, int j) {
  struct Neighbour {
    int index;
    double distance;
    float value;
  };
  const int left = KnownColumn(i, j, -1);
  const int right = KnownColumn(i, j, +1);
  const int above = KnownRow(i, j, -1);
  const int below = KnownRow(i, j, +1);
  const Neighbour neighbours[] = {
      {left, left ? Distance(x(i), x(left)) : 0, left ? gridValue(left, j) : 0},
      {right, right ? Distance(x(right), x(i)) : 0, right ? gridValue(right, j) : 0},
      {above, above ? Distance(y(j), y(above)) : 0, above ? gridValue(i, above) : 0},
      {below, below ? Distance(y(below), y(j)) : 0, below ? gridValue(i, below) : 0},
  };
  // A neighbour at a zero distance would take an infinite weight: the neighbours at zero distance
  // then decide the cell alone, with equal weight.
  float atZero = 0;
  double exactAtZero = 0;
  int atZeroCount = 0;
  for (const Neighbour& n : neighbours) {
    if (n.index != 0 && n.distance == 0) {
      atZero = atZero + n.value;
      exactAtZero += n.value;
      ++atZeroCount;
    }
  }
  float& cell = gridValue(i, j);
  if (atZeroCount > 0) {
    cell = HeldReal(atZero / atZeroCount, exactAtZero / atZeroCount);
    --missingCellCount;
    return;
  }
  float weights = 0;
  float sum = 0;
  double exactWeights = 0;
  double exactSum = 0;
  for (const Neighbour& n : neighbours) {
    if (n.index == 0) continue;
    const float weight = 1 / static_cast<float>(n.distance);
    sum = sum + n.value * weight;
    weights = weights + weight;
    exactSum += n.value / n.distance;
    exactWeights += 1 / n.distance;
  }
  if (exactWeights == 0) return;
  cell = HeldReal(sum / weights, exactSum / exactWeights);
  --missingCellCount;
}

}  // namespace

void ComputeStatistics() {
  auto& r = conditionRecord;
  const int nx = r.xPointCount;
  const int ny = r.yPointCount;
  missingCellCount = 0;
  r.appliedValueConversion = 0;
  std::string status = "計  算  中";
  ShowStatus(status, colourTable[kStatusColour]);
  gridValue.Resize(nx, ny);

  float minimum = 999999;
  float maximum = -999999;
  float sum = 0;
  float squares = 0;
  double exactSum = 0;
  double exactSquares = 0;
  int count = 0;
  for (int i = 1; i <= nx; ++i) {
    float columnSum = 0;
    float columnSquares = 0;
    double exactColumnSum = 0;
    double exactColumnSquares = 0;
    int columnCount = 0;
    for (int j = 1; j <= ny; ++j) {
      const std::string cell = CellText(i, j);
      if (TrimRight(cell).empty()) {
        ++missingCellCount;
        gridValue(i, j) = MissingValue;
        continue;
      }
      const float v = CellValue(cell);
      gridValue(i, j) = v;
      if (v > maximum) maximum = v;
      if (v < minimum) minimum = v;
      columnSum = columnSum + v;
      columnSquares = columnSquares + v * v;
      exactColumnSum += v;
      exactColumnSquares += static_cast<double>(v) * v;
      ++columnCount;
    }
    sum = sum + columnSum;
    squares = squares + columnSquares;
    exactSum += exactColumnSum;
    exactSquares += exactColumnSquares;
    count += columnCount;
    columnMean(0, i) = columnCount > 0
                           ? HeldReal(columnSum / columnCount, exactColumnSum / columnCount)
                           : MissingValue;
    columnMean(1, i) = columnMean(0, i);
  }
  r.enteredMax = r.gridMax = maximum;
  r.enteredMin = r.gridMin = minimum;

  const Spread spread = SpreadOf(sum, squares, exactSum, exactSquares, count);
  r.enteredMean = r.gridMean = spread.mean;
  r.enteredStdDev = r.gridStdDev = spread.stdDev;

  for (int j = 1; j <= ny; ++j) {
    float rowSum = 0;
    double exactRowSum = 0;
    int rowCount = 0;
    for (int i = 1; i <= nx; ++i) {
      if (!Known(i, j)) continue;
      rowSum = rowSum + gridValue(i, j);
      exactRowSum += gridValue(i, j);
      ++rowCount;
    }
    rowMean(0, j) =
        rowCount > 0 ? HeldReal(rowSum / rowCount, exactRowSum / rowCount) : MissingValue;
    rowMean(1, j) = rowMean(0, j);
  }
}

void FillMissingCells() {
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  const int missingBefore = missingCellCount;
  if (nx > 2 && missingCellCount > 0) {
    FillEdgeRow(1);
    FillEdgeRow(ny);
  }
  if (ny > 2 && missingCellCount > 0) {
    FillEdgeColumn(1);
    FillEdgeColumn(nx);
  }
  if (nx > 2 && ny > 2) {
    for (int i = 2; i < nx && missingCellCount > 0; ++i) {
      for (int j = 2; j < ny && missingCellCount > 0; ++j) {
        if (!Known(i, j)) FillInnerCell(i, j);
      }
    }
  }
  if (missingCellCount < missingBefore) RecomputeFullStatistics();
}

void RecomputeFullStatistics() {
  auto& r = conditionRecord;
  const int nx = r.xPointCount;
  const int ny = r.yPointCount;
  float sum = 0;
  float squares = 0;
  double exactSum = 0;
  double exactSquares = 0;
  for (int i = 1; i <= nx; ++i) {
    float columnSum = 0;
    float columnSquares = 0;
    double exactColumnSum = 0;
    for (int j = 1; j <= ny; ++j) {
      const float v = gridValue(i, j);
      columnSum = columnSum + v;
      columnSquares = columnSquares + v * v;
      exactColumnSum += v;
      exactSquares += static_cast<double>(v) * v;
    }
    sum = sum + columnSum;
    squares = squares + columnSquares;
    exactSum += exactColumnSum;
    columnMean(1, i) = HeldReal(columnSum / ny, exactColumnSum / ny);
  }
  const Spread spread = SpreadOf(sum, squares, exactSum, exactSquares, nx * ny);
  r.gridMean = spread.mean;
  r.gridStdDev = spread.stdDev;
  for (int j = 1; j <= ny; ++j) {
    float rowSum = 0;
    double exactRowSum = 0;
    for (int i = 1; i <= nx; ++i) {
      rowSum = rowSum + gridValue(i, j);
      exactRowSum += gridValue(i, j);
    }
    rowMean(1, j) = HeldReal(rowSum / nx, exactRowSum / nx);
  }
}

}  // namespace zemo
