// The largest map and solid scales, their first-use defaults and the recommended levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gen2_number.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace {

// Axis coordinates: row 0 the coordinate, row 1 the distance from the first one.
void SetAxis(RealArray& axis, const std::vector<float>& coords) {
  const int n = static_cast<int>(coords.size());
  axis.Resize(1, n);
  for (int i = 1; i <= n; ++i) {
    axis(0, i) = coords[i - 1];
    axis(1, i) = std::abs(coords[i - 1] - coords[0]);
  }
}

// An nx by ny grid of zeros over the given coordinates, with the statistics given.
void SetGrid(const std::vector<float>& xs, const std::vector<float>& ys, float minimum,
             float maximum) {
  conditionRecord = ConditionRecord{};
  conditionRecord.xPointCount = static_cast<int16_t>(xs.size());
  conditionRecord.yPointCount = static_cast<int16_t>(ys.size());
  SetAxis(xCoord, xs);
  SetAxis(yCoord, ys);
  gridValue.Resize(static_cast<int>(xs.size()), static_cast<int>(ys.size()));
  conditionRecord.gridMin = minimum;
  conditionRecord.gridMax = maximum;
}

std::string RowBytes(int row, int column, int length) {
  return harness::TextRow(pc98::machine(), row).substr(column - 1, length);
}

// ---- CalcMapMaxScale

struct MapFirstUseCase {
  const char* name;
  float minimum, maximum;
  float interval, start;
  int divisions;
};

const MapFirstUseCase kMapFirstUseCases[] = {
    {"From37To137", 37, 137, 10, 40, 17},
    {"From33To100", 33, 100, 5, 35, 17},
    {"FromMinus37To20", -37, 20, 5, -35, 17},
    {"FromMinus51ToMinus11MovesUpOnce", -51, -11, 4, -48, 17},
    {"FromMinus52ToMinus12StaysOnTheMinimum", -52, -12, 4, -52, 17},
    {"From0To5", 0, 5, 0.5f, 0, 17},
    {"From0To3SnapsTheDigit", 0, 3, 0.2f, 0, 17},
    {"FlatGridTakesARangeOf1", 20, 20, 0.1f, 20, 9},
    {"From5000To5001CountsBeyond16Bits", 5000, 5001, 0.1f, 5000, 17},
    {"MaximumBelowMinimumKeepsAPositiveInterval", -50, -100, 5, -50, 9},
};

TEST(CalcMapMaxScale, FirstUseFillsIntervalStartAndDivisionCount) {
  for (const MapFirstUseCase& tc : kMapFirstUseCases) {
    SCOPED_TRACE(tc.name);
    SetGrid({0, 100}, {0, 50}, tc.minimum, tc.maximum);
    float maxScale = 0;
    CalcMapMaxScale(maxScale);
    EXPECT_FLOAT_EQ(maxScale, 4.5f);
    EXPECT_FLOAT_EQ(conditionRecord.mapScale, 4.5f);
    EXPECT_FLOAT_EQ(conditionRecord.mapInterval, tc.interval);
    EXPECT_FLOAT_EQ(conditionRecord.mapStartValue, tc.start);
    EXPECT_EQ(conditionRecord.mapDivisionCount, tc.divisions);
  }
}

struct MapFitCase {
  const char* name;
  std::vector<float> xs, ys;
  float maxScale;
};

const std::vector<MapFitCase> kMapFitCases = {
    {"WiderThanHigh", {0, 100}, {0, 50}, 4.5f},
    {"RoundsToTwoDigitsAboveTheExactFit", {0, 7}, {0, 1}, 65},
    {"DescendingYCountsItsExtent", {0, 10}, {50, 40, 0}, 5.8f},
    {"EqualXCoordinatesTakeAnExtentOf1", {3, 3}, {0, 50}, 5.8f},
    {"EqualCoordinatesOnBothAxes", {3, 3}, {1, 1}, 290},
};

TEST(CalcMapMaxScale, FitsThePlanIntoTheMapRectangle) {
  for (const MapFitCase& tc : kMapFitCases) {
    SCOPED_TRACE(tc.name);
    SetGrid(tc.xs, tc.ys, 0, 100);
    conditionRecord.mapScale = 1;  // not the first use: only the fit is computed
    conditionRecord.mapDivisionCount = 9;
    float maxScale = 0;
    CalcMapMaxScale(maxScale);
    EXPECT_FLOAT_EQ(maxScale, tc.maxScale);
    EXPECT_EQ(conditionRecord.mapScale, 1);
    EXPECT_EQ(conditionRecord.mapInterval, 0);
  }
}

TEST(CalcMapMaxScale, StoredScaleWithoutDivisionCountGetsOneFromStoredLevels) {
  SetGrid({0, 100}, {0, 50}, 0, 100);
  conditionRecord.mapScale = 3;
  conditionRecord.mapStartValue = 0;
  conditionRecord.mapInterval = 2;
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  EXPECT_EQ(conditionRecord.mapScale, 3);
  EXPECT_EQ(conditionRecord.mapInterval, 2);
  EXPECT_EQ(conditionRecord.mapDivisionCount, 33);  // (100 - 0) / 2 = 50 intervals

  conditionRecord.mapDivisionCount = 0;
  conditionRecord.mapInterval = 0;  // never stored by the dialogs; still no division by zero
  CalcMapMaxScale(maxScale);
  EXPECT_EQ(conditionRecord.mapDivisionCount, 33);
}

TEST(CalcMapMaxScale, DefaultDivisionCountByIntervalsAboveTheStart) {
  const struct {
    float maximum;
    int divisions;
  } cases[] = {{8, 9}, {8.4f, 9}, {9, 17}, {17, 17}, {17.4f, 17}, {18, 33}, {-5, 9}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.maximum);
    SetGrid({0, 100}, {0, 50}, 0, tc.maximum);
    conditionRecord.mapScale = 3;
    conditionRecord.mapStartValue = 0;
    conditionRecord.mapInterval = 1;
    float maxScale = 0;
    CalcMapMaxScale(maxScale);
    EXPECT_EQ(conditionRecord.mapDivisionCount, tc.divisions);
  }
}

// ---- CalcSolidMaxScale

// A 2 by 2 grid 100 by 100 whose corners hold distinct values, so that the corner that enters
// the height can be told from the fit: at an elevation of 90 degrees the height binds, and the
// fit is 340 / (corner value x height scale 1).
class SolidFit : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGrid({0, 100}, {0, 100}, 125, 1000);
    gridValue(1, 1) = 125;   // 340 / 125 = 2.72
    gridValue(2, 1) = 250;   // 1.36
    gridValue(2, 2) = 500;   // 0.68
    gridValue(1, 2) = 1000;  // 0.34
    conditionRecord.solidScale = 1;
    conditionRecord.solidDivisionCount = 9;
  }
  float Fit(float angle, float elevation, const char* letter = "V", float reference = 0,
            const char* dimension = "Y") {
    float maxScale = 0;
    float heightScale = 1;
    float baseLevel = 0;
    CalcSolidMaxScale(letter, reference, maxScale, heightScale, angle, elevation, baseLevel,
                      dimension);
    return maxScale;
  }
};

TEST_F(SolidFit, HorizontalAngleChoosesTheCornerOfTheHeight) {
  const struct {
    float angle;
    float maxScale;
  } cases[] = {
      {180, 0.68f}, {135, 0.68f}, {90.5f, 0.68f}, {90, 1.4f},    {45, 1.4f},    {0, 1.4f},
      {-45, 2.7f},  {-89, 2.7f},  {-90, 0.34f},   {-135, 0.34f}, {-180, 0.34f},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.angle);
    EXPECT_FLOAT_EQ(Fit(tc.angle, 90), tc.maxScale);
  }
}

TEST_F(SolidFit, DepthOrWidthBindsWhenTheHeightDoesNot) {
  // Angle 0 at elevation 0: the plan's depth H x sin 90 degrees binds, 340 / 100.
  EXPECT_FLOAT_EQ(Fit(0, 0), 3.4f);
  // The corner below the base level: the vertical extent is negative, and the width alone binds,
  // W x cos 0 + H x cos 90 degrees: 440 / 100.
  gridValue(2, 1) = -250;
  EXPECT_FLOAT_EQ(Fit(0, 90), 4.4f);
}

TEST_F(SolidFit, CornerIsTakenIntoTheArgumentsConversion) {
  // The corner 250 as a difference from 100 is 150: 340 / 150 = 2.27.
  EXPECT_FLOAT_EQ(Fit(0, 90, "D", 100), 2.3f);
  // As a percentage of 125 it is 200: 1.7.
  EXPECT_FLOAT_EQ(Fit(0, 90, "P", 125), 1.7f);
  // A percentage of 0 converts nothing.
  EXPECT_FLOAT_EQ(Fit(0, 90, "P", 0), 1.4f);
  // The grid holds differences from 50: the corner's input value is 300, shown as entered.
  conditionRecord.appliedValueConversion = 1;
  conditionRecord.appliedReferenceValue = 50;
  EXPECT_FLOAT_EQ(Fit(0, 90, "V"), 1.1f);
}

TEST_F(SolidFit, DimensionConversionNUsesFullElevationTerms) {
  // Angle 0 at elevation 45: with "Y" the height is (100 + 250) x 0.7071, fit 1.37; with "N"
  // both terms count whole, 100 + 250, fit 0.97.
  EXPECT_FLOAT_EQ(Fit(0, 45, "V", 0, "Y"), 1.4f);
  EXPECT_FLOAT_EQ(Fit(0, 45, "V", 0, "N"), 0.97f);
}

struct SolidFirstUseCase {
  const char* name;
  float minimum, maximum;
  float heightScale, baseLevel, interval, start;
};

const SolidFirstUseCase kSolidFirstUseCases[] = {
    {"From10To50StandsOnZero", 10, 50, 0.83f, 0, 5, 10},
    {"From10To15StandsOnTheMinimum", 10, 15, 6.7f, 10, 0.5f, 10},
    {"FlatGridTakesARangeOf1", 20, 20, 33, 20, 0.1f, 20},
    {"NegativeValues", -70, -7, 0.53f, -70, 10, -70},
    {"MaximumBelowMinimumKeepsAPositiveInterval", -50, -100, -0.67f, -50, 5, -50},
};

TEST(CalcSolidMaxScale, FirstUseFillsTheSolidDefaultsAndTheArguments) {
  for (const SolidFirstUseCase& tc : kSolidFirstUseCases) {
    SCOPED_TRACE(tc.name);
    SetGrid({0, 100}, {0, 100}, tc.minimum, tc.maximum);
    float maxScale = 0;
    float heightScale = 99;
    float baseLevel = 99;
    CalcSolidMaxScale("V", 0, maxScale, heightScale, 30, 45, baseLevel, "Y");
    const ConditionRecord& r = conditionRecord;
    EXPECT_FLOAT_EQ(r.solidHeightScale, tc.heightScale);
    EXPECT_FLOAT_EQ(r.solidBaseLevel, tc.baseLevel);
    EXPECT_FLOAT_EQ(r.solidInterval, tc.interval);
    EXPECT_FLOAT_EQ(r.solidStartValue, tc.start);
    EXPECT_EQ(heightScale, r.solidHeightScale);
    EXPECT_EQ(baseLevel, r.solidBaseLevel);
    EXPECT_EQ(r.solidDivisionCount, 9);
    EXPECT_EQ(r.solidScale, 0);  // left to the caller
    EXPECT_GT(maxScale, 0);
  }
}

TEST(CalcSolidMaxScale, HalfTurnEitherWayFoldsAlikeButTakesItsOwnCornerRow) {
  // 180 and -180 both give alpha 90 degrees and beta 0; 180 takes the row A > 90 (q = H, p = W),
  // -180 the row A <= -90 (q = W, p = H), as do 90 and -90 in theirs. Grid 100 by 50, elevation
  // 0: the fit is the smaller of 440 / p and 340 / q.
  const struct {
    float angle;
    float maxScale;
  } cases[] = {{180, 4.4f}, {-180, 3.4f}, {90, 3.4f}, {-90, 3.4f}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.angle);
    SetGrid({0, 100}, {0, 50}, 0, 0);
    conditionRecord.solidScale = 1;
    float maxScale = 0, heightScale = 1, baseLevel = 0;
    CalcSolidMaxScale("V", 0, maxScale, heightScale, tc.angle, 0, baseLevel, "Y");
    EXPECT_FLOAT_EQ(maxScale, tc.maxScale);
  }
}

// ---- ShowRecommendedLevels

struct RecommendationCase {
  const char* name;
  float minimum, maximum;
  int divisions;
  float start, interval;
};

const RecommendationCase kRecommendationCases[] = {
    {"From1000To1010", 1000, 1010, 10, 1000, 1},
    {"From0To50SignsDiffer", 0, 50, 10, 5, 5},
    {"NegativeRangeRoundsTheStartHalfToEven", -50, -10, 8, -40, 5},
    {"From5000To5001FiveDigits", 5000, 5001, 10, 5000.1f, 0.1f},
    {"FlatRangeTakes1", 20, 20, 10, 20, 0.1f},
    {"FlatRangeFarFromZeroKeepsItsDigits", 3e9f, 3e9f, 10, 3e9f, 0.1f},
};

TEST(ShowRecommendedLevels, RecommendsStartAndIntervalAndPrintsThem) {
  for (const RecommendationCase& tc : kRecommendationCases) {
    SCOPED_TRACE(tc.name);
    ColourTable colours{};
    colours[8] = 6;
    float start = 0;
    float interval = 0;
    ShowRecommendedLevels(14, 37, tc.maximum, tc.minimum, tc.divisions, start, interval, colours);
    EXPECT_FLOAT_EQ(start, tc.start);
    EXPECT_FLOAT_EQ(interval, tc.interval);
    const std::string startText = PrintedNumber(start) + "   ";
    const std::string intervalText = PrintedNumber(interval) + "   ";
    EXPECT_EQ(RowBytes(14, 37, static_cast<int>(startText.size())), startText);
    EXPECT_EQ(RowBytes(15, 37, static_cast<int>(intervalText.size())), intervalText);
    EXPECT_EQ(pc98::ReadCell(14, 38).attr, 6);
  }
}

}  // namespace

}  // namespace zemo
