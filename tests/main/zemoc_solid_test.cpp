// The solid-view dialog run in-process on queued keys: its limits, the recalculation of height
// and base level, the largest scale that follows the view, both lower parts, the colour list
// carrying the count's position, and what it stores.
#include <cmath>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "tests/main/zemoc_fixture.h"

namespace zemo {
namespace zemoi_test {
namespace {

using ::zemo::EditSolidConditions;

class SolidDialog : public DialogTest {
 protected:
  uint32_t RunCase(
      const std::vector<std::string>& keys, const std::function<void()>& prepare = [] {}) {
    return DialogTest::RunCase(EditSolidConditions, keys, prepare);
  }
  static void Surface() { conditionRecord.solidStyle = "S"; }
};

// From the conversion field (letter V) down to field k of the panel (3 the scale ... 9 the
// style; below it the lower part of the style in force).
std::string Down(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += kDown;
  return keys;
}

// Brand-new data: the first use fills height 0.22 (range 60, extent 40), base 0 (70 / 10 > 2),
// interval 10 from 10, 9 divisions; the opening sets the scale to the largest, 8.9.
TEST_F(SolidDialog, OpeningFillsTheFirstUseViewAndKeepsTheScaleEvenOnEscape) {
  EXPECT_EQ(RunCase({kEsc}), 0u);
  const ConditionRecord& r = conditionRecord;
  EXPECT_FLOAT_EQ(r.solidScale, 8.9f);
  EXPECT_FLOAT_EQ(r.solidHeightScale, 0.22f);
  EXPECT_FLOAT_EQ(r.solidBaseLevel, 0);
  EXPECT_FLOAT_EQ(r.solidInterval, 10);
  EXPECT_FLOAT_EQ(r.solidStartValue, 10);
  EXPECT_EQ(r.solidDivisionCount, 9);
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(dialogCancelled, -1);
  EXPECT_EQ(r.requestCode, 2);
}

TEST_F(SolidDialog, ViewFieldsKeepToTheirLimits) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    float height;
    float base;
    float horizontal;
    float elevation;
  } cases[] = {
      {"a height of 0 beeps", {Down(2), Clear8(), "0", kRet, Clear8(), "1", F(5)}, 1, 1, 0, 30, 45},
      // The base may not lie above the minimum rounded to 3 digits, 10.
      {"a base above the minimum beeps",
       {Down(3), Clear8(), "10.5", kUp, Clear8(), "10", F(5)},
       1,
       0.22f,
       10,
       30,
       45},
      {"180.5 beeps, 180 is taken",
       {Down(4), Clear8(), "180.5", kRet, Clear8(), "180", F(5)},
       1,
       0.22f,
       0,
       180,
       45},
      {"-180 is taken", {Down(4), Clear8(), "-180", F(5)}, 0, 0.22f, 0, -180, 45},
      {"an elevation of -1 beeps, 90 is taken",
       {Down(5), Clear8(), "-1", F(1), Clear8(), "90", F(5)},
       1,
       0.22f,
       0,
       30,
       90},
      {"an elevation of 90.5 beeps",
       {Down(5), Clear8(), "90.5", kRet, Clear8(), "0", F(5)},
       1,
       0.22f,
       0,
       30,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(c.keys), c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_FLOAT_EQ(r.solidHeightScale, c.height);
    EXPECT_FLOAT_EQ(r.solidBaseLevel, c.base);
    EXPECT_FLOAT_EQ(r.solidHorizontalAngle, c.horizontal);
    EXPECT_FLOAT_EQ(r.solidElevationAngle, c.elevation);
  }
}

TEST_F(SolidDialog, ScaleFollowsTheLargestScaleOfTheView) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
  } cases[] = {
      {"a scale above Max= beeps", {kRet, Clear8(), "9", kRet, Clear8(), "8.9", F(5)}, 1},
      {"a taller view pulls the scale down", {Down(2), Clear8(), "5", F(5)}, 0},
      {"a side view pulls it down too", {Down(5), Clear8(), "90", F(5)}, 0},
      {"so does a dimension conversion", {Down(6), "N", F(5)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(c.keys), c.beeps);
    ConditionRecord& r = conditionRecord;
    // The largest scale for the view as stored, from the same routine the dialog uses.
    float maxScale = 0;
    float height = r.solidHeightScale;
    float base = r.solidBaseLevel;
    CalcSolidMaxScale("V", 0, maxScale, height, r.solidHorizontalAngle, r.solidElevationAngle, base,
                      r.solidDimensionConversion);
    EXPECT_LE(r.solidScale, maxScale);
    EXPECT_FLOAT_EQ(r.solidScale, std::fmin(8.9f, maxScale));
  }
}

// Entered values 10 to 50 on X 0 to 100 and Y 0 to 50, a view already set up (height 2, base
// 3): a change of conversion recalculates height and base level from the new range.
TEST_F(SolidDialog, ConversionRecalculatesHeightAndBase) {
  struct Case {
    const char* name;
    int conversion;  // stored, with the reference 5
    bool decreasingX;
    std::vector<std::string> keys;
    float height;
    float base;
  } cases[] = {
      // Range 10 to 50: base 0 (50 / 10 > 2), height 100 / (40 * 3) to two digits.
      {"back to V from D", 1, false, {"V", F(5)}, 0.83f, 0},
      // Range -20 to 20 in D with reference 30: the minimum to 3 digits, the same height.
      {"D when the reference is left",
       0,
       false,
       {"D", kRet, Clear8(), "30", kRet, F(5)},
       0.83f,
       -20},
      // Range 20 to 100 in P with reference 50: base 0 (100 / 20 > 2), height 100 / 240.
      {"P when the reference is left", 0, false, {"P", kRet, Clear8(), "50", kRet, F(5)}, 0.42f, 0},
      {"D and f.5 at once recalculate nothing", 0, false, {"D", F(5)}, 2, 3},
      // The letter at the last recalculation follows every recalculation: D pressed twice and
      // P pressed twice still recalculate when the reference field is left. Range 5 to 45 in D.
      {"V, D, D keeps the recalculation pending", 0, false, {"D", "D", kRet, kRet, F(5)}, 0.83f, 0},
      // Range 200 to 1000 in P: height 100 / 2400 to two digits.
      {"P twice keeps it pending", 0, false, {"P", "P", kRet, kRet, F(5)}, 0.042f, 0},
      // X from 100 down to 0: the signed X extent is -100, so the Y extent 50 decides.
      {"decreasing X coordinates", 0, true, {"D", "V", F(5)}, 0.42f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(c.keys, [&c] {
      UseGrid({{"10", "30", "50"}, {"20", "40", "50"}});
      const float xs[] = {0, 50, 100};
      for (int i = 1; i <= 3; ++i) xCoord(0, i) = c.decreasingX ? xs[3 - i] : xs[i - 1];
      yCoord(0, 2) = 50;
      ConditionRecord& r = conditionRecord;
      r.solidScale = 1;
      r.solidHeightScale = 2;
      r.solidBaseLevel = 3;
      r.valueConversion = static_cast<int16_t>(c.conversion);
      r.referenceValue = 5;
    });
    EXPECT_FLOAT_EQ(conditionRecord.solidHeightScale, c.height);
    EXPECT_FLOAT_EQ(conditionRecord.solidBaseLevel, c.base);
  }
}

TEST_F(SolidDialog, StyleChoosesTheLowerPartAndBothKeepTheirValues) {
  struct Case {
    const char* name;
    bool surface;
    std::vector<std::string> keys;
    uint32_t beeps;
    const char* style;
    const char* density;
    const char* hidden;
    float start;
  } cases[] = {
      {"RETURN from the style goes to the density",
       false,
       {Down(7), kRet, "H", F(5)},
       0,
       "W",
       "H",
       "Y",
       10},
      {"the hidden lines take M", false, {Down(8), kRet, "M", F(5)}, 0, "W", "M", "M", 10},
      {"the last field ignores RETURN and other keys without a beep",
       false,
       {Down(8), kRet, kRet, kDown, "x", "N", F(5)},
       0,
       "W",
       "M",
       "N",
       10},
      {"up from the density returns to the style",
       false,
       {Down(7), kRet, kUp, "S", F(5)},
       0,
       "S",
       "M",
       "Y",
       10},
      {"the density refuses other keys",
       false,
       {Down(7), kRet, "Y", "L", F(5)},
       1,
       "W",
       "L",
       "Y",
       10},
      {"RETURN from the style goes to the first level",
       true,
       {Down(7), kRet, Clear8(), "15", F(5)},
       0,
       "S",
       "M",
       "Y",
       15},
      {"back to the wire frame keeps the surface's values",
       true,
       {Down(7), kRet, Clear8(), "15", kUp, "W", kRet, "L", kUp, "S", F(5)},
       0,
       "S",
       "L",
       "Y",
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(c.keys,
                      [&c] {
                        if (c.surface) Surface();
                      }),
              c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_EQ(r.solidStyle, c.style);
    EXPECT_EQ(r.solidDensity, c.density);
    EXPECT_EQ(r.solidHiddenLine, c.hidden);
    EXPECT_FLOAT_EQ(r.solidStartValue, c.start);
  }
}

TEST_F(SolidDialog, SurfaceColoursCarryTheCountsPosition) {
  const std::string clear = kDel + kDel + kDel + kDel + kDel + kDel + kDel;
  // From the conversion field: the style, then the surface's first level, interval, colours.
  const std::string toColours = Down(7) + kRet + kRet + kRet;
  struct Case {
    const char* name;
    int count;
    std::vector<std::string> keys;
    uint32_t beeps;
    const char* colours;
    int stored;
  } cases[] = {
      {"5 colours with 9 to 4 colours give 7",
       9,
       {toColours, clear, "1234", F(5)},
       0,
       "1234   ",
       7},
      {"5 colours with 17 to 4 colours give 13",
       17,
       {toColours, clear, "1234", F(5)},
       0,
       "1234   ",
       13},
      {"2 colours with 33 to 3 take the fourth count",
       33,
       {toColours, clear, "123", F(5)},
       0,
       "123    ",
       17},
      {"a count the new list has stays", 9, {toColours, clear, "12", F(5)}, 0, "12     ", 9},
      {"one colour beeps", 9, {toColours, clear, "1", kRet, kRight, "2", F(5)}, 1, "12     ", 9},
      // The place is that of the count in the list before the refused edit, not in the list
      // of the refused text.
      {"a refused list keeps the count's place",
       17,
       {toColours, clear, "1", kRet, kRight, "234", F(5)},
       1,
       "1234   ",
       13},
      {"a count of 8 with 5 colours beeps, 17 is taken",
       9,
       {toColours, kRet, "8 ", kRet, "17", F(5)},
       1,
       "12645  ",
       17},
      {"the boundary colour beeps on RETURN",
       9,
       {toColours, kRet, kRet, kRet, "-", F(5)},
       1,
       "12645  ",
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = RunCase(c.keys, [&c] {
      Surface();
      conditionRecord.solidDivisionCount = static_cast<int16_t>(c.count);
      if (c.count == 33) conditionRecord.solidColours = "12     ";
    });
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(conditionRecord.solidColours, c.colours);
    EXPECT_EQ(conditionRecord.solidDivisionCount, c.stored);
  }
}

TEST_F(SolidDialog, StoredListsAreCountedTrimmedAndUnusableOnesReplaced) {
  struct Case {
    const char* name;
    const char* colours;
    int count;
    const char* stored;
    int storedCount;
    int unsaved;
  } cases[] = {
      {"five colours allow 17", "12645  ", 17, "12645  ", 17, 0},
      {"leading blanks are not colours", "  1234 ", 13, "  1234 ", 13, 0},
      {"one colour", "1      ", 9, "12645  ", 17, -1},
      {"a count outside the list", "12645  ", 13, "12645  ", 17, -1},
      {"zero bytes", "\0\0\0\0\0\0\0", 9, "12645  ", 17, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase({F(1)}, [&c] {
      conditionRecord.solidColours = std::string_view(c.colours, 7);
      conditionRecord.solidDivisionCount = static_cast<int16_t>(c.count);
    });
    EXPECT_EQ(conditionRecord.solidColours, c.stored);
    EXPECT_EQ(conditionRecord.solidDivisionCount, c.storedCount);
    EXPECT_EQ(conditionRecord.unsavedChanges, c.unsaved);
    EXPECT_EQ(conditionRecord.requestCode, 15);
  }
}

TEST_F(SolidDialog, CommitStoresEachFieldAndMarksChanges) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int unsaved;
  } cases[] = {
      {"f.1 at once", {F(1)}, 0},
      {"only the dimension conversion", {Down(6), "N", F(1)}, -1},
      // The colour list comes back without its trailing blanks: always a change.
      {"passing through the colours", {Down(7), "S", kRet, kRet, kRet, kRet, F(1)}, -1},
      {"ESC after edits", {Down(6), "N", kEsc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(c.keys);
    EXPECT_EQ(conditionRecord.unsavedChanges, c.unsaved);
  }
  EXPECT_EQ(conditionRecord.solidDimensionConversion, "Y") << "ESC stored nothing";
  RunCase({Down(6), "n", F(1)});
  EXPECT_EQ(conditionRecord.solidDimensionConversion, "N");
  EXPECT_EQ(conditionRecord.requestCode, 15);
  EXPECT_EQ(dialogCancelled, 0);
}

TEST_F(SolidDialog, FlatGridNeverDividesByZero) {
  RunCase({"D", kRet, Clear8(), "1", kRet, kUp, kUp, "V", Down(7), "S", F(5)}, [] {
    UseGrid({{"5", "5"}, {"5", "5"}});
  });
  const ConditionRecord& r = conditionRecord;
  for (float v :
       {r.solidHeightScale, r.solidBaseLevel, r.solidScale, r.solidInterval, r.solidStartValue}) {
    EXPECT_TRUE(std::isfinite(v));
  }
  EXPECT_GT(r.solidHeightScale, 0);
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
