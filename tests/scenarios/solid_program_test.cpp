// The solid program run alone, headless, on exchange files the test writes: its title, the
// palette it leaves, the picture, and what it hands back through the state and values files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "tests/scenarios/main_scenario.h"
#include "tests/scenarios/map_scenario.h"

namespace zemo {
namespace {

using map_scenario::Exchange;
using map_scenario::MapRun;
using map_scenario::NewData;

constexpr int kSolidRequest = 15;

// A hill on a 6 by 5 grid, X 0 to 50, Y 0 to 40: values 31 to 75.
Exchange Hill(const char* style) {
  Exchange e = NewData({0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40}, [](int i, int j) {
    return 80.0f - 10.0f * std::abs(i - 3.5f) - 12.0f * std::abs(j - 3.0f);
  });
  ConditionRecord& r = e.record;
  r.requestCode = kSolidRequest;
  r.solidStyle = style;
  r.solidHiddenLine = "Y";
  r.solidDensity = "M";
  r.solidDimensionConversion = "Y";
  r.solidHorizontalAngle = 30;
  r.solidElevationAngle = 30;
  r.solidDivisionCount = 0;
  return e;
}

TEST(SolidProgram, FirstUseFillsTheDefaultsAndHandsThemBack) {
  MapRun m;
  const Exchange e = Hill("W");
  ASSERT_EQ(m.Draw(e, "zemod"), 0);
  const Exchange back = map_scenario::ReadExchange(m.run);
  const ConditionRecord& r = back.record;
  EXPECT_GT(r.solidScale, 0) << "the largest scale replaces 0";
  // The range 31 to 75 is drawn a third as tall as the longer plan side: 50 / 132.
  EXPECT_FLOAT_EQ(r.solidHeightScale, 0.38f);
  EXPECT_FLOAT_EQ(r.solidBaseLevel, 0);  // 75 / 31 > 2
  EXPECT_FLOAT_EQ(r.solidInterval, 5);   // 44 / 7 = 6.3 snaps to 5
  EXPECT_FLOAT_EQ(r.solidStartValue, 35);
  EXPECT_EQ(r.solidDivisionCount, 9);
  // printFrame: the picture's box centred on the screen with 85 and 20 dots around it.
  EXPECT_FLOAT_EQ(r.printFrameX + r.printFrameWidth / 2, 320);
  EXPECT_FLOAT_EQ(r.printFrameY + r.printFrameHeight / 2, 200);
  EXPECT_GT(r.printFrameWidth, 170);
  // Nothing else of the record changes.
  ConditionRecord expected = e.record;
  expected.solidScale = r.solidScale;
  expected.solidHeightScale = r.solidHeightScale;
  expected.solidBaseLevel = r.solidBaseLevel;
  expected.solidInterval = r.solidInterval;
  expected.solidStartValue = r.solidStartValue;
  expected.solidDivisionCount = r.solidDivisionCount;
  expected.printFrameX = r.printFrameX;
  expected.printFrameY = r.printFrameY;
  expected.printFrameWidth = r.printFrameWidth;
  expected.printFrameHeight = r.printFrameHeight;
  EXPECT_TRUE(r == expected);
  EXPECT_TRUE(back.grid == e.grid) << "no conversion: the values file is not rewritten";

  EXPECT_EQ(m.TextRow(1).substr(0, 20), "  ぜもらくⅡ＿立体図");
  EXPECT_EQ(m.TextRow(25), std::string(80, ' '));
  EXPECT_EQ(m.Palette(9), 0xFFF);
  EXPECT_EQ(m.Palette(10), 0xF0F);
  EXPECT_EQ(m.Palette(11), 0xF00);
  EXPECT_GT(m.Count(0, 0, 639, 399, 9), 300);
  EXPECT_GT(m.Count(0, 0, 639, 399, 10), 300);
  EXPECT_GT(m.Count(0, 0, 639, 399, 11), 10) << "the height scale's numbers";
}

// A scale already set is kept, also one above the largest, and the conversion asked for is
// applied to the grid, which goes back in the values file.
TEST(SolidProgram, KeepsItsScaleAndHandsTheConversionBack) {
  MapRun m;
  Exchange e = Hill("W");
  e.record.solidScale = 25;
  e.record.solidHeightScale = 0.5f;
  e.record.valueConversion = 1;
  e.record.referenceValue = 10;
  ASSERT_EQ(m.Draw(e, "zemod"), 0);
  const Exchange back = map_scenario::ReadExchange(m.run);
  EXPECT_FLOAT_EQ(back.record.solidScale, 25);
  EXPECT_FLOAT_EQ(back.record.solidHeightScale, 0.5f);
  EXPECT_EQ(back.record.appliedValueConversion, 1);
  EXPECT_FLOAT_EQ(back.record.appliedReferenceValue, 10);
  EXPECT_FLOAT_EQ(back.record.gridMax, 65);
  EXPECT_FLOAT_EQ(back.grid(4, 3), e.grid(4, 3) - 10);
  // Scale 25 on a 50 by 40 plan: a picture wider than the screen, clipped.
  EXPECT_GT(back.record.printFrameWidth, 640);
}

TEST(SolidProgram, WithoutDataDrawsNothingAndWritesTheStateBack) {
  MapRun m;
  Exchange e;
  e.record.requestCode = kSolidRequest;
  e.grid.Resize(0, 0);
  e.xCoord.Resize(1, 0);
  e.yCoord.Resize(1, 0);
  e.columnMean.Resize(1, 0);
  e.rowMean.Resize(1, 0);
  ASSERT_EQ(m.Draw(e, "zemod"), 0);
  EXPECT_EQ(m.Painted(0, 0, 639, 399), 0);
  const main_scenario::State s = main_scenario::ReadState(m.run);
  EXPECT_TRUE(s.record == e.record);
}

// The banded surface: nothing of the fill border (entry 9) is left, the legend stands beside the
// picture, and a division count the colours do not allow is replaced before drawing.
TEST(SolidProgram, SurfaceLeavesNoBorderDotsAndAnAllowedCount) {
  MapRun m;
  Exchange e = Hill("S");
  e.record.solidScale = 7;
  e.record.solidHeightScale = 0.3f;
  e.record.solidInterval = 10;
  e.record.solidStartValue = 20;
  e.record.solidDivisionCount = 10;  // not one of 5, 9, 17, 33 for five colours
  ASSERT_EQ(m.Draw(e, "zemod"), 0);
  const Exchange back = map_scenario::ReadExchange(m.run);
  EXPECT_EQ(back.record.solidDivisionCount, 17);
  EXPECT_EQ(m.Count(0, 0, 639, 399, 9), 0);
  for (int entry = 1; entry <= 5; ++entry) {
    EXPECT_GT(m.Count(0, 0, 639, 399, entry), 50) << "division colour " << entry;
  }
  EXPECT_EQ(m.Count(0, 0, 639, 399, 6) + m.Count(0, 0, 639, 399, 7), 0);
  EXPECT_EQ(m.Palette(9), 0x000);
  EXPECT_EQ(m.Palette(15), 0x000);  // boundary colour 0
  EXPECT_EQ(m.Palette(1), 0x00F);
  EXPECT_EQ(m.Palette(5), 0x0FF);
}

}  // namespace
}  // namespace zemo
