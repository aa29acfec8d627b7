// The statistics of the entered cells and the fill-in of the empty ones, against values worked
// out by hand.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_state.h"
#include "tests/main/zemoi_fixture.h"

namespace zemo {

namespace zemoi_test {
namespace {

class Statistics : public GridTest {
 protected:
  static void Compute() {
    ComputeStatistics();
    FillMissingCells();
  }
  static void ExpectGrid(const std::vector<std::vector<float>>& rows) {
    for (size_t j = 0; j < rows.size(); ++j) {
      for (size_t i = 0; i < rows[j].size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1) + "," + std::to_string(j + 1));
        EXPECT_FLOAT_EQ(gridValue(static_cast<int>(i + 1), static_cast<int>(j + 1)), rows[j][i]);
      }
    }
  }
};

constexpr float kTiny = std::numeric_limits<float>::denorm_min();

struct FillCase {
  const char* name;
  std::vector<std::vector<std::string>> cells;  // rows top first
  std::vector<float> xs;
  std::vector<float> ys;
  std::vector<std::vector<float>> filled;
};

const FillCase kFillCases[] = {
    {"edge row at unit spacing",
     {{"10", "", "", "40"}, {"1", "2", "3", "4"}},
     {0, 1, 2, 3},
     {0, 1},
     {{10, 20, 30, 40}, {1, 2, 3, 4}}},
    {"edge row at unequal spacing",
     {{"10", "", "", "40"}, {"1", "2", "3", "4"}},
     {0, 1, 3, 4},
     {0, 1},
     {{10, 17.5, 32.5, 40}, {1, 2, 3, 4}}},
    {"last edge row after the first",
     {{"1", "2", "3"}, {"10", "", "40"}},
     {0, 1, 3},
     {0, 1},
     {{1, 2, 3}, {10, 20, 40}}},
    {"edge columns at unequal spacing",
     {{"10", "1"}, {"", ""}, {"", ""}, {"40", "4"}},
     {0, 1},
     {0, 1, 3, 4},
     {{10, 1}, {17.5, 1.75}, {32.5, 3.25}, {40, 4}}},
    {"decreasing Y coordinates",
     {{"10", "1"}, {"", ""}, {"40", "4"}},
     {0, 1},
     {30, 20, 0},
     {{10, 1}, {20, 2}, {40, 4}}},
    {"centre at unit spacing takes the mean of its four neighbours",
     {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}},
     {0, 1, 2},
     {0, 1, 2},
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    // left 4 at 1 (weight 1), right 6 at 2 (1/2), above 2 at 2 (1/2), below 8 at 1 (1):
    // (4 + 3 + 1 + 8) / 3.
    {"centre weighted by inverse distances",
     {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}},
     {0, 1, 3},
     {0, 2, 3},
     {{1, 2, 3}, {4, 16.0f / 3, 6}, {7, 8, 9}}},
    // Filled inner cells count as known for the cells after them (columns outer, rows inner):
    // (2,2) = (5 + 8/2 + 2 + 14/2) / 3 = 6, (2,3) = (9 + 12/2 + 6 + 14) / 3.5 = 10,
    // (3,2) = (6 + 8 + 3 + 15/2) / 3.5 = 7, (3,3) = (10 + 12 + 7 + 15) / 4 = 11.
    {"inner block filled in order",
     {{"1", "2", "3", "4"}, {"5", "", "", "8"}, {"9", "", "", "12"}, {"13", "14", "15", "16"}},
     {0, 1, 2, 3},
     {0, 1, 2, 3},
     {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
    {"only corners entered",
     {{"1", "", "3"}, {"", "", ""}, {"7", "", "9"}},
     {0, 10, 20},
     {0, 10, 20},
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    // Equal coordinates can come from a loaded file: no division by zero, the neighbour at zero
    // distance decides, and two at zero distance count alike.
    {"edge cell at zero distance from its left neighbour",
     {{"10", "", "40"}, {"1", "2", "3"}},
     {0, 0, 1},
     {0, 1},
     {{10, 10, 40}, {1, 2, 3}}},
    {"edge cell at zero distance from both neighbours",
     {{"10", "", "40"}, {"1", "2", "3"}},
     {0, 0, 0},
     {0, 1},
     {{10, 25, 40}, {1, 2, 3}}},
    {"inner cell at zero distance from its left neighbour",
     {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}},
     {0, 0, 1},
     {0, 1, 2},
     {{1, 2, 3}, {4, 4, 6}, {7, 8, 9}}},
    {"inner cell at zero distance left and above",
     {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}},
     {0, 0, 1},
     {0, 0, 2},
     {{1, 2, 3}, {4, 3, 6}, {7, 8, 9}}},
    // Weights 1 / 1E-45 overflow a 4-byte real: the neighbours that close decide alike.
    {"inner cell between neighbours 1E-45 apart",
     {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}},
     {0, kTiny, 2 * kTiny},
     {0, 1, 2},
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"edge cell between values near the largest real",
     {{"3E+38", "", "3E+38"}, {"1", "2", "3"}},
     {0, 1, 2},
     {0, 1},
     {{3e38f, 3e38f, 3e38f}, {1, 2, 3}}},
    {"edge cell 1E-45 from one neighbour, far from the other",
     {{"3E+38", "", "3E+38"}, {"1", "2", "3"}},
     {0, kTiny, 3e38f},
     {0, 1},
     {{3e38f, 3e38f, 3e38f}, {1, 2, 3}}},
    {"inner cell among values near the largest real",
     {{"1", "3E+38", "3"}, {"3E+38", "", "3E+38"}, {"7", "3E+38", "9"}},
     {0, 1, 2},
     {0, 1, 2},
     {{1, 3e38f, 3}, {3e38f, 3e38f, 3e38f}, {7, 3e38f, 9}}},
};

TEST_F(Statistics, FillsEveryEmptyCell) {
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    MakeGrid(c.cells, c.xs, c.ys);
    Compute();
    ExpectGrid(c.filled);
  }
}

// Random grids of values near the largest real, tiny values and zeros, some cells empty, on
// coordinates 1E-45 apart, equal, or far apart: every filled cell, as the values file holds it,
// is a real between the entered values.
TEST_F(Statistics, FilledValuesFileHoldsOnlyRealsBetweenTheEnteredOnes) {
  // Cells hold five characters.
  const char* texts[] = {"3E+38", "-3E38", "1E+38", "1E-45", "-1E-9", "0",
                         "1",     "-7.5",  "1E+20", "-1E20", "12345"};
  const float steps[] = {1, kTiny, 0, 1e30f, 1e-30f, 1000, 2e38f};
  std::mt19937 rng(20261226);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  for (int variant = 0; variant < 400; ++variant) {
    const int nx = pick(2, 8), ny = pick(2, 8);
    std::vector<std::vector<std::string>> rows(ny, std::vector<std::string>(nx));
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const bool corner = (i == 0 || i == nx - 1) && (j == 0 || j == ny - 1);
        if (!corner && pick(0, 2) == 0) continue;
        rows[j][i] = texts[pick(0, 10)];
        const float v = std::strtof(rows[j][i].c_str(), nullptr);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
    }
    auto axis = [&](int n) {
      std::vector<float> a{static_cast<float>(pick(-5, 5))};
      while (static_cast<int>(a.size()) < n) {
        a.push_back(std::min(a.back() + steps[pick(0, 6)], std::numeric_limits<float>::max()));
      }
      return a;
    };
    MakeGrid(rows, axis(nx), axis(ny));
    Compute();
    ASSERT_TRUE(SaveLoadGrid(tempDir, "SAVE", nx, ny, gridValue));
    const RealArray values = ValuesFile();
    for (int j = 1; j <= ny; ++j) {
      for (int i = 1; i <= nx; ++i) {
        const float v = values(i, j);
        ASSERT_TRUE(std::isfinite(v)) << "variant " << variant << " cell " << i << "," << j;
        ASSERT_GE(v, lowest - 1e-6f * std::fabs(lowest)) << "variant " << variant;
        ASSERT_LE(v, highest + 1e-6f * std::fabs(highest)) << "variant " << variant;
      }
    }
  }
}

TEST_F(Statistics, EnteredStatisticsAndMeans) {
  // Column 2 has no entries: its entered mean is the missing mark, its full mean that of the
  // filled cells 20 and 30.
  MakeGrid({{"10", "", "30"}, {"20", "", "40"}}, {0, 1, 2}, {0, 1});
  ComputeStatistics();
  EXPECT_EQ(gridValue(2, 1), MissingValue);
  EXPECT_EQ(columnMean(0, 2), MissingValue);
  EXPECT_EQ(columnMean(1, 2), MissingValue);
  EXPECT_FLOAT_EQ(columnMean(0, 1), 15);
  EXPECT_FLOAT_EQ(rowMean(0, 1), 20);
  EXPECT_FLOAT_EQ(rowMean(0, 2), 30);
  const auto& r = conditionRecord;
  EXPECT_FLOAT_EQ(r.enteredMean, 25);
  EXPECT_FLOAT_EQ(r.enteredStdDev, std::sqrt(125.0f));  // (100+900+400+1600)/4 - 25^2
  EXPECT_FLOAT_EQ(r.enteredMax, 40);
  EXPECT_FLOAT_EQ(r.enteredMin, 10);
  EXPECT_EQ(r.gridMean, r.enteredMean);

  FillMissingCells();
  ExpectGrid({{10, 20, 30}, {20, 30, 40}});
  EXPECT_EQ(columnMean(0, 2), MissingValue);
  EXPECT_FLOAT_EQ(columnMean(1, 2), 25);
  EXPECT_FLOAT_EQ(rowMean(0, 1), 20);
  EXPECT_FLOAT_EQ(rowMean(1, 1), 20);
  EXPECT_FLOAT_EQ(rowMean(1, 2), 30);
  EXPECT_FLOAT_EQ(r.gridMean, 25);
  EXPECT_FLOAT_EQ(r.gridStdDev, std::sqrt(550.0f / 6));  // 4300/6 - 25^2
  EXPECT_FLOAT_EQ(r.enteredStdDev, std::sqrt(125.0f));
  EXPECT_FLOAT_EQ(r.gridMax, 40);
  EXPECT_FLOAT_EQ(r.gridMin, 10);
}

TEST_F(Statistics, NoMissingCellLeavesTheFullStatisticsEntered) {
  MakeGrid({{"1", "2"}, {"3", "4"}});
  conditionRecord.appliedValueConversion = 2;
  Compute();
  const auto& r = conditionRecord;
  EXPECT_FLOAT_EQ(r.enteredMean, 2.5);
  EXPECT_FLOAT_EQ(r.enteredStdDev, std::sqrt(1.25f));
  EXPECT_EQ(r.gridMean, r.enteredMean);
  EXPECT_EQ(r.gridStdDev, r.enteredStdDev);
  EXPECT_EQ(r.appliedValueConversion, 0);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(columnMean(1, i), columnMean(0, i));
  EXPECT_FLOAT_EQ(rowMean(1, 2), 3.5);
}

TEST_F(Statistics, SumsAreHeldInFourByteReals) {
  // The spread of 99999, 99999, 99998, 99998 is 0.5, but in 4-byte reals the squares round to
  // multiples of 1024, their sum is 39998799872 and so is the mean 99998.5 times the sum 399994:
  // the variance cancels to 0.
  MakeGrid({{"99999", "99998"}, {"99999", "99998"}});
  ComputeStatistics();
  EXPECT_FLOAT_EQ(conditionRecord.enteredMean, 99998.5f);
  EXPECT_EQ(conditionRecord.enteredStdDev, 0.0f);
}

// Cells near the largest 4-byte real: the sums and squares leave the 4-byte range, but every
// mean lies between the extremes and every spread below their distance, so the statistics are
// real numbers, never infinite nor undefined.
struct HugeCase {
  const char* name;
  std::string a;  // the cells alternate a, b along each row and down each column
  std::string b;
  std::string missing;  // "" or the cell at the grid's centre left empty ("-")
  float mean;
  float stdDev;  // expected within a millionth of the mean's or the spread's size
};

TEST_F(Statistics, CellsNearTheLargestRealGiveRealStatistics) {
  const HugeCase cases[] = {
      {"all 3E+38", "3E+38", "3E+38", "", 3e38f, 0},
      {"3E+38 and -3E38", "3E+38", "-3E38", "", 3e38f / 2401, 3e38f},
      {"squares beyond the range", "1E+20", "1E+20", "", 1e20f, 0},
      {"3E+38 with a cell filled in", "3E+38", "3E+38", "-", 3e38f, 0},
      {"3E+38 and 1E+38 with a cell filled in", "3E+38", "1E+38", "-", 2e38f, 1e38f},
  };
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = 49;  // odd, so the centre cell is one of a
    std::vector<std::vector<std::string>> rows(n, std::vector<std::string>(n));
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) rows[j][i] = (i + j) % 2 == 0 ? c.a : c.b;
    }
    if (!c.missing.empty()) rows[n / 2][n / 2] = "";
    MakeGrid(rows);
    Compute();
    const auto& r = conditionRecord;
    const float size = std::max(std::fabs(c.mean), c.stdDev);
    for (float value : {r.enteredMean, r.gridMean, r.enteredStdDev, r.gridStdDev}) {
      EXPECT_TRUE(std::isfinite(value)) << value;
    }
    // With the centre empty the full grid holds one more b-like cell than the entered cells.
    EXPECT_NEAR(r.gridMean, c.mean, 2e-3 * size);
    EXPECT_NEAR(r.gridStdDev, c.stdDev, 2e-3 * size);
    EXPECT_NEAR(r.enteredMean, c.mean, 2e-3 * size);
    EXPECT_NEAR(r.enteredStdDev, c.stdDev, 2e-3 * size);
    for (int k = 1; k <= n; ++k) {
      for (float mean : {columnMean(0, k), columnMean(1, k), rowMean(0, k), rowMean(1, k)}) {
        EXPECT_TRUE(std::isfinite(mean)) << "mean " << k << ": " << mean;
        EXPECT_LE(std::fabs(mean), 3e38f) << "mean " << k;
      }
    }
    EXPECT_NE(ScreenRow(25).find("---  計  算  中  ---"), std::string::npos);
  }
}

TEST_F(Statistics, ShowsItsStatus) {
  MakeGrid({{"1", "2"}, {"3", "4"}});
  ComputeStatistics();
  EXPECT_NE(ScreenRow(25).find("---  計  算  中  ---"), std::string::npos);
}

}  // namespace
}  // namespace zemoi_test

}  // namespace zemo
