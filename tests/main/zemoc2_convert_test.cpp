// The value conversion of the grid and the statistics line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/gen2_number.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/dos.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace {

// The text of a row as the bytes its cells hold.
std::string RowBytes(int row) {
  return harness::TextRow(pc98::machine(), row);
}

// Texts laid into a row of 80 blanks at their columns.
std::string RowOf(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line(80, ' ');
  for (const auto& [column, text] : items) line.replace(column - 1, text.size(), text);
  return line;
}

// A 2 by 2 grid with its statistics, an exchange directory of its own, and the screen's two
// bottom rows marked so that a conversion that shows nothing can be told from one that ran.
class ValueConversion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/zemoc2-convert-XXXXXX";
    exchange_ = mkdtemp(pattern);
    setenv("PC98_DRIVE_B", exchange_.c_str(), 1);
    pc98::InitDos(nullptr);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(exchange_); }

  void SetUp() override { Reset(); }

  void Reset() {
    tempDir = "B:\\";
    pc98::DeleteFiles("B:\\~ZEMO_V.*");  // may be gone already
    conditionRecord = ConditionRecord{};
    ConditionRecord& r = conditionRecord;
    r.xPointCount = 2;
    r.yPointCount = 2;
    gridValue.Resize(2, 2);
    columnMean.Resize(1, 2);
    rowMean.Resize(1, 2);
    // The cells 25, 35 over 15, 45 in the applied conversion given by the case.
    gridValue(1, 1) = 25;
    gridValue(2, 1) = 35;
    gridValue(1, 2) = 15;
    gridValue(2, 2) = 45;
    columnMean(1, 1) = 20;
    columnMean(1, 2) = 40;
    rowMean(1, 1) = 30;
    rowMean(1, 2) = 30;
    columnMean(0, 1) = 20;  // input values, never converted
    rowMean(0, 1) = 30;
    r.gridMax = 45;
    r.gridMin = 15;
    r.gridMean = 30;
    r.gridStdDev = 10;
    pc98::SetScrollWindow(1, 25);
    pc98::SetColour(7);
    pc98::Locate(25, 1);
    pc98::Print("marker");
  }

  static bool ValuesFileWritten() { return !pc98::FindFiles("B:\\~ZEMO_V.$$$", 0).empty(); }

  static std::string exchange_;
};
std::string ValueConversion::exchange_;

struct ConversionCase {
  const char* name;
  int applied;
  float appliedReference;
  int requested;
  float requestedReference;
  bool converts;
  float k;  // expected factor: a cell x becomes k * x + c
  float c;
};

// The nine applied-to-requested pairs and the requests that need no conversion. The factors are
// exact in binary, so every converted value is exact too.
const ConversionCase kConversionCases[] = {
    {"VToVWithOtherReference", 0, 10, 0, 20, false, 1, 0},
    {"VToD", 0, 0, 1, 10, true, 1, -10},
    {"VToP", 0, 0, 2, 50, true, 2, 0},
    {"DToV", 1, 10, 0, 0, true, 1, 10},
    {"DToDSameReference", 1, 10, 1, 10, false, 1, 0},
    {"DToDOtherReference", 1, 10, 1, 4, true, 1, 6},
    {"DToP", 1, 10, 2, 50, true, 2, 20},
    {"PToV", 2, 50, 0, 0, true, 0.5f, 0},
    {"PToD", 2, 50, 1, 10, true, 0.5f, -10},
    {"PToPSameReference", 2, 50, 2, 50, false, 1, 0},
    {"PToPOtherReference", 2, 50, 2, 25, true, 2, 0},
    {"VToPNegativeReference", 0, 0, 2, -50, true, -2, 0},
    {"VToPZeroReference", 0, 0, 2, 0, false, 1, 0},
    {"DToPZeroReference", 1, 10, 2, 0, false, 1, 0},
};

TEST_F(ValueConversion, ConvertsGridMeansAndStatisticsByTheAppliedAndRequestedPair) {
  for (const ConversionCase& tc : kConversionCases) {
    SCOPED_TRACE(tc.name);
    Reset();
    ConditionRecord& r = conditionRecord;
    r.appliedValueConversion = static_cast<int16_t>(tc.applied);
    r.appliedReferenceValue = tc.appliedReference;
    r.valueConversion = static_cast<int16_t>(tc.requested);
    r.referenceValue = tc.requestedReference;

    ApplyValueConversion();

    auto conv = [&](float x) { return tc.k * x + tc.c; };
    EXPECT_EQ(gridValue(1, 1), conv(25));
    EXPECT_EQ(gridValue(2, 2), conv(45));
    EXPECT_EQ(columnMean(1, 2), conv(40));
    EXPECT_EQ(rowMean(1, 1), conv(30));
    EXPECT_EQ(r.gridMax, conv(45));
    EXPECT_EQ(r.gridMin, conv(15));
    EXPECT_EQ(r.gridMean, conv(30));
    EXPECT_EQ(r.gridStdDev, std::fabs(tc.k) * 10);
    // Index 0 carries no data; row 0 of the means holds input values.
    EXPECT_EQ(gridValue(0, 1), 0);
    EXPECT_EQ(gridValue(1, 0), 0);
    EXPECT_EQ(columnMean(1, 0), 0);
    EXPECT_EQ(rowMean(1, 0), 0);
    EXPECT_EQ(columnMean(0, 1), 20);
    EXPECT_EQ(rowMean(0, 1), 30);

    EXPECT_EQ(ValuesFileWritten(), tc.converts);
    if (tc.converts) {
      EXPECT_EQ(r.appliedValueConversion, tc.requested);
      EXPECT_EQ(r.appliedReferenceValue, tc.requestedReference);
      EXPECT_EQ(RowBytes(25), std::string(80, ' '));
      RealArray written;
      SaveLoadGrid(tempDir, "LOAD", 2, 2, written);
      EXPECT_EQ(written, gridValue);
    } else {
      EXPECT_EQ(r.appliedValueConversion, tc.applied);
      EXPECT_EQ(r.appliedReferenceValue, tc.appliedReference);
      EXPECT_EQ(RowBytes(25).substr(0, 6), "marker");  // no status was shown
    }
  }
}

TEST_F(ValueConversion, NegativePercentageReferenceTurnsMaximumBelowMinimum) {
  conditionRecord.valueConversion = 2;
  conditionRecord.referenceValue = -50;
  ApplyValueConversion();
  EXPECT_EQ(conditionRecord.gridMax, -90);
  EXPECT_EQ(conditionRecord.gridMin, -30);
  EXPECT_LT(conditionRecord.gridMax, conditionRecord.gridMin);
  EXPECT_EQ(conditionRecord.gridStdDev, 20);
}

TEST_F(ValueConversion, FactorsOfTheConversionTable) {
  // D (reference 10) to P with reference 50: 100 / 50 * 15 + 100 * 10 / 50 = 50.
  const ConversionMap m = ConversionFactors(1, 10, 2, 50);
  EXPECT_EQ(m.k * 15 + m.c, 50);
  // P (reference 50) to P with reference 25: every value doubles.
  EXPECT_EQ(ConversionFactors(2, 50, 2, 25).k, 2);
  EXPECT_EQ(ConversionFactors(2, 50, 2, 25).c, 0);
}

struct StatisticsCase {
  const char* name;
  const char* letter;
  float reference;
  int row;
  const char* label;
  float mean, max, min;
};

const StatisticsCase kStatisticsCases[] = {
    {"Entered", "V", 0, 25, "       入力値  : ", 30, 50, 10},
    {"Difference", "D", 20, 24, "       差分値  : ", 10, 30, -10},
    {"PercentageOf200", "P", 200, 24, "       百分率  : ", 15, 25, 5},
    {"PercentageOfZeroConvertsNothing", "P", 0, 24, "       百分率  : ", 30, 50, 10},
};

TEST_F(ValueConversion, StatisticsLineShowsTheEnteredValuesInTheLettersConversion) {
  for (const StatisticsCase& tc : kStatisticsCases) {
    SCOPED_TRACE(tc.name);
    conditionRecord.enteredMean = 30;
    conditionRecord.enteredMax = 50;
    conditionRecord.enteredMin = 10;
    colourTable[11] = 2;
    pc98::SetScrollWindow(24, 25);
    pc98::Locate(24, 1);
    pc98::Print("old row 24");
    float mean = 0, max = 0, min = 0;

    ShowValueStatistics(tc.letter, mean, max, min, tc.reference);

    EXPECT_EQ(mean, tc.mean);
    EXPECT_EQ(max, tc.max);
    EXPECT_EQ(min, tc.min);
    EXPECT_EQ(pc98::ScrollTop(), 1);
    EXPECT_EQ(pc98::ScrollBottom(), 25);
    const std::string line = RowOf({{1, tc.label},
                                    {23, "平均値 =" + FormatReal(tc.mean, 5)},
                                    {40, "最大値 =" + FormatReal(tc.max, 5)},
                                    {57, "最小値 =" + FormatReal(tc.min, 5)}});
    EXPECT_EQ(RowBytes(tc.row), line);
    EXPECT_EQ(pc98::ReadCell(tc.row, 23).attr, 2);
    if (tc.row == 25) {
      EXPECT_EQ(RowBytes(24), std::string(80, ' '));
    }
  }
}

// Entered values and reference values near the largest 4-byte real: a converted value beyond the
// range is held at the largest real of its sign, and one whose factor alone leaves the range
// (a percentage of a reference below 1E-36) is worked out in 8-byte reals. The line never shows
// an infinite or undefined number.
struct HugeStatisticsCase {
  const char* name;
  const char* letter;
  float reference;
  float enteredMean, enteredMax, enteredMin;
  float mean, max, min;
};

TEST_F(ValueConversion, StatisticsLineHoldsConvertedValuesInTheRange) {
  constexpr float kLargest = 3.40282347e38f;
  const HugeStatisticsCase cases[] = {
      {"DifferenceBeyondTheLargest", "D", -3e38f, 1e38f, 3e38f, -1e38f, kLargest, kLargest, 2e38f},
      {"DifferenceBelowTheSmallest", "D", 3e38f, 0, 1e38f, -3e38f, -3e38f, -2e38f, -kLargest},
      {"PercentageOfATinyReference", "P", 1e-37f, 1e-3f, 2e-3f, 0, 1e36f, 2e36f, 0},
      {"PercentageBeyondTheLargest", "P", 1, 3e37f, 3e38f, -3e38f, kLargest, kLargest, -kLargest},
  };
  for (const HugeStatisticsCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    conditionRecord.enteredMean = tc.enteredMean;
    conditionRecord.enteredMax = tc.enteredMax;
    conditionRecord.enteredMin = tc.enteredMin;
    float mean = 0, max = 0, min = 0;
    ShowValueStatistics(tc.letter, mean, max, min, tc.reference);
    EXPECT_FLOAT_EQ(mean, tc.mean);
    EXPECT_FLOAT_EQ(max, tc.max);
    EXPECT_FLOAT_EQ(min, tc.min);
    const std::string line = RowBytes(24);
    EXPECT_EQ(line.find("INF"), std::string::npos) << line;
    EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
    EXPECT_EQ(line.substr(39, 8 + 5), "最大値 =" + FormatReal(tc.max, 5));
  }
}

// The grid converted to differences from a reference far below its values: what leaves the range
// is held at the largest real, the spread stays.
TEST_F(ValueConversion, ConversionBeyondTheRangeHoldsTheLargestReal) {
  constexpr float kLargest = 3.40282347e38f;
  ConditionRecord& r = conditionRecord;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) gridValue(i, j) = i == 1 ? 3e38f : 1e38f;
    columnMean(1, i) = i == 1 ? 3e38f : 1e38f;
    rowMean(1, i) = 2e38f;
  }
  r.gridMax = 3e38f;
  r.gridMin = 1e38f;
  r.gridMean = 2e38f;
  r.gridStdDev = 1e38f;
  r.valueConversion = 1;
  r.referenceValue = -2e38f;
  ApplyValueConversion();
  EXPECT_FLOAT_EQ(gridValue(1, 1), kLargest);
  EXPECT_FLOAT_EQ(gridValue(2, 2), 3e38f);
  EXPECT_FLOAT_EQ(columnMean(1, 1), kLargest);
  EXPECT_FLOAT_EQ(rowMean(1, 2), kLargest);
  EXPECT_FLOAT_EQ(r.gridMax, kLargest);
  EXPECT_FLOAT_EQ(r.gridMin, 3e38f);
  EXPECT_FLOAT_EQ(r.gridMean, kLargest);
  EXPECT_FLOAT_EQ(r.gridStdDev, 1e38f);
  EXPECT_EQ(r.appliedValueConversion, 1);
}

}  // namespace

}  // namespace zemo
