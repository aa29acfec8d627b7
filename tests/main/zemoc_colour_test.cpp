// The colour-map dialog run in-process on queued keys: its fields' rules and navigation, the
// recalculations of the heading fields, the colour-list and count rules, and what it stores.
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

using ::zemo::EditColourMapConditions;

class ColourMapDialog : public DialogTest {
 protected:
  static uint32_t Run(std::initializer_list<std::string> keys) {
    return DialogTest::Run(EditColourMapConditions, keys);
  }
};

// From the conversion field (letter V, reference hidden) to each field below it.
const std::string kToScale = kRet;
std::string ToField(int downs) {
  std::string keys;
  for (int i = 0; i < downs; ++i) keys += kDown;
  return keys;
}

// The first use of brand-new data fills scale 9.7 (the largest), interval 5 from 10 and 17
// divisions; f.1 at once stores them as they are and changes no data.
TEST_F(ColourMapDialog, ExecutingAtOnceRequestsTheMapAndChangesNothing) {
  EXPECT_EQ(Run({F(1)}), 0u);
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.requestCode, 14);
  EXPECT_EQ(dialogCancelled, 0);
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_FLOAT_EQ(r.mapScale, 9.7f);
  EXPECT_FLOAT_EQ(r.mapInterval, 5);
  EXPECT_FLOAT_EQ(r.mapStartValue, 10);
  EXPECT_EQ(r.mapDivisionCount, 17);
  EXPECT_EQ(r.mapColours, "12645  ");
}

TEST_F(ColourMapDialog, FieldsRefuseInvalidValuesUntilMended) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    float scale;
    float start;
    float interval;
  } cases[] = {
      {"a scale equal to Max= is taken", {kToScale, Clear8(), "9.7", F(5)}, 0, 9.7f, 10, 5},
      {"a scale above Max= beeps, even ESC cannot leave",
       {kToScale, Clear8(), "9.8", kEsc, Clear8(), "2", F(5)},
       1,
       2,
       10,
       5},
      {"a scale of 0 beeps", {kToScale, Clear8(), "0", kRet, Clear8(), "3", F(5)}, 1, 3, 10, 5},
      {"a negative scale beeps",
       {kToScale, Clear8(), "-1", F(1), Clear8(), "3", F(5)},
       1,
       3,
       10,
       5},
      {"a scale beyond a 4-byte real beeps",
       {kToScale, Clear8(), "1E39", kUp, Clear8(), "3", F(5)},
       1,
       3,
       10,
       5},
      {"any first level is taken", {kToScale, kRet, Clear8(), "-1E30", F(5)}, 0, 9.7f, -1e30f, 5},
      {"an interval of 0 beeps",
       {kToScale, kRet, kRet, Clear8(), "0", kUp, Clear8(), "2.5", F(5)},
       1,
       9.7f,
       10,
       2.5f},
      {"up from the scale skips the hidden reference",
       {kToScale, Clear8(), "4", kUp, kRet, kRet, Clear8(), "7", F(5)},
       0,
       4,
       7,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(EditColourMapConditions, c.keys), c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_FLOAT_EQ(r.mapScale, c.scale);
    EXPECT_FLOAT_EQ(r.mapStartValue, c.start);
    EXPECT_FLOAT_EQ(r.mapInterval, c.interval);
    EXPECT_EQ(r.requestCode, 2) << "f.5 goes back to the editor";
    EXPECT_EQ(dialogCancelled, -1);
  }
}

TEST_F(ColourMapDialog, SingleKeyFieldsTakeOnlyTheirKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    const char* boundary;
    int conversion;
  } cases[] = {
      {"up and other keys beep in the conversion field", {kUp, "x", "1", F(5)}, 3, "0", 0},
      {"half-width kana are no letters", {"\xCB", F(5)}, 1, "0", 0},  // the kana on the V key
      {"a lower-case letter chooses", {"d", F(5)}, 0, "0", 1},
      {"the boundary colour takes a lower-case code as its capital",
       {ToField(6), "a", F(5)},
       0,
       "A",
       0},
      {"no boundary lines", {ToField(6), "-", F(5)}, 0, "-", 0},
      {"RETURN, down and other keys beep in the boundary field",
       {ToField(6), kRet, kDown, "G", "7", F(5)},
       3,
       "7",
       0},
      {"up leaves the boundary field", {ToField(6), kUp, ToField(1), "9", F(5)}, 0, "9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(EditColourMapConditions, c.keys), c.beeps);
    EXPECT_EQ(conditionRecord.mapBoundaryColour, c.boundary);
    EXPECT_EQ(conditionRecord.valueConversion, c.conversion);
  }
}

TEST_F(ColourMapDialog, ColourListAndCountFollowTheAllowedCounts) {
  const std::string clear = kDel + kDel + kDel + kDel + kDel + kDel + kDel;
  struct Case {
    const char* name;
    int storedCount;  // 0 keeps the first-use 17
    std::vector<std::string> keys;
    uint32_t beeps;
    const char* colours;
    int count;
  } cases[] = {
      {"17 is allowed for five colours", 0, {ToField(5), "17", F(5)}, 0, "12645  ", 17},
      {"13 is not", 0, {ToField(5), "13", kRet, "33", F(5)}, 1, "12645  ", 33},
      {"a count without a number beeps",
       0,
       {ToField(5), kDel, kDel, F(5), "9", F(5)},
       1,
       "12645  ",
       9},
      {"a negative count beeps",
       0,
       {ToField(5), "-9", kRet, kDel, kDel, "5", F(5)},
       1,
       "12645  ",
       5},
      {"three colours keep 17", 0, {ToField(4), clear, "123", F(5)}, 0, "123    ", 17},
      {"three colours replace 33 by 9", 33, {ToField(4), clear, "123", F(5)}, 0, "123    ", 9},
      {"two colours keep 9", 9, {ToField(4), clear, "12", F(5)}, 0, "12     ", 9},
      {"four colours replace 9 by 13", 9, {ToField(4), clear, "1234", F(5)}, 0, "1234   ", 13},
      {"leading blanks are dropped", 0, {ToField(4), clear, "  21", F(5)}, 0, "21     ", 17},
      {"one colour beeps and is edited again",
       0,
       {ToField(4), clear, "1", kRet, kRight, "2", F(5)},
       1,
       "12     ",
       17},
      // The cursor stays in the last column; seven colours allow ( 7,13,25,49): 17 gives way
      // to 25.
      {"an eighth colour takes the place of the seventh",
       0,
       {ToField(4), clear, "12345678", F(5)},
       0,
       "1234568",
       25},
      {"lower-case codes are stored as typed",
       0,
       {ToField(4), clear, "abc", F(5)},
       0,
       "abc    ",
       17},
      {"the count field checks the new list",
       0,
       {ToField(4), clear, "1234", kRet, "17", kRet, "25", F(5)},
       1,
       "1234   ",
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t beeps = RunCase(EditColourMapConditions, c.keys, [&c] {
      if (c.storedCount) conditionRecord.mapDivisionCount = static_cast<int16_t>(c.storedCount);
    });
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(conditionRecord.mapColours, c.colours);
    EXPECT_EQ(conditionRecord.mapDivisionCount, c.count);
  }
}

// A list the pictures could not use gives way to the first-use colours and their count, which
// the commit then stores as a change.
TEST_F(ColourMapDialog, UnusableStoredListsAreReplaced) {
  struct Case {
    const char* name;
    const char* colours;
    int count;
  } cases[] = {
      {"one colour", "1      ", 5},
      {"no colour", "       ", 9},
      {"a list of zero bytes", "\0\0\0\0\0\0\0", 9},
      {"a count outside the list", "1234   ", 9},
      {"a count of three digits", "12645  ", 117},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    conditionRecord.mapColours = std::string_view(c.colours, 7);
    conditionRecord.mapDivisionCount = static_cast<int16_t>(c.count);
    Run({F(1)});
    EXPECT_EQ(conditionRecord.mapColours, "12645  ");
    EXPECT_EQ(conditionRecord.mapDivisionCount, 17);
    EXPECT_EQ(conditionRecord.unsavedChanges, -1);
  }
}

// The heading fields: what a change of conversion recalculates (first level and interval become
// the recommendations for the range in the new conversion) and what is stored.
TEST_F(ColourMapDialog, ConversionRecalculatesFirstLevelAndInterval) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    int conversion;
    float reference;
    float start;
    float interval;
  } cases[] = {
      // Converted range 0 to 60 (D, reference 10): interval 60/17 -> 4, start 0 + 4.
      {"D recalculates when the reference field is left",
       {"D", kRet, Clear8(), "10", kRet, F(5)},
       0,
       1,
       10,
       4,
       4},
      {"D and f.1 at once recalculate nothing", {"D", F(1)}, 0, 1, 0, 10, 5},
      // P presets the reference to the entered maximum 70: range 14.3 to 100.
      {"P presets the reference to the entered maximum", {"P", kRet, kRet, F(5)}, 0, 2, 70, 20, 5},
      {"P with a reference of 0 beeps, not even ESC leaves",
       {"P", kRet, Clear8(), "0", kEsc, Clear8(), "50", F(5)},
       1,
       2,
       50,
       20,
       5},
      {"back to V recalculates at once from the entered range",
       {"D", kRet, Clear8(), "10", kUp, "V", F(5)},
       0,
       0,
       0,
       10,
       4},
      // The letter at the last recalculation follows every recalculation, the one on V too.
      {"V, D, D keeps the recalculation pending", {"D", "D", kRet, kRet, F(5)}, 0, 1, 0, 10, 4},
      {"P twice keeps it pending", {"P", "P", kRet, kRet, F(5)}, 0, 2, 70, 20, 5},
      {"D after V after D recalculates again",
       {"D", kRet, Clear8(), "10", kUp, "V", "D", kRet, kRet, F(5)},
       0,
       1,
       10,
       4,
       4},
      {"passing through the reference without a change recalculates nothing more",
       {"D", kRet, Clear8(), "10", kRet, kRet, Clear8(), "1", kUp, kUp, kRet, F(5)},
       0,
       1,
       10,
       1,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(EditColourMapConditions, c.keys), c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_EQ(r.valueConversion, c.conversion);
    EXPECT_FLOAT_EQ(r.referenceValue, c.reference);
    EXPECT_FLOAT_EQ(r.mapStartValue, c.start);
    EXPECT_FLOAT_EQ(r.mapInterval, c.interval);
    EXPECT_EQ(r.appliedValueConversion, 0) << "the grid stays in the conversion applied";
  }
}

TEST_F(ColourMapDialog, StatisticsRowsFollowTheConversion) {
  // Row 24 carries the converted statistics while the dialog runs and is blank after it; row 25
  // keeps the entered ones.
  Run({"D", kRet, Clear8(), "10", F(5)});
  EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
  EXPECT_NE(ScreenRow(25).find("入力値"), std::string::npos);
  EXPECT_NE(ScreenRow(25).find("最大値 =70"), std::string::npos);
}

TEST_F(ColourMapDialog, CommitMarksChangesAndKeepsTheAppliedConversion) {
  struct Case {
    const char* name;
    bool storedD;  // D with reference 10, applied to the grid
    std::vector<std::string> keys;
    int unsaved;
    int conversion;
    float reference;
    int applied;
    float appliedReference;
  } cases[] = {
      {"f.5 without a change", false, {F(5)}, 0, 0, 0, 0, 0},
      {"a changed scale", false, {kRet, Clear8(), "3", F(5)}, -1, 0, 0, 0, 0},
      {"a new conversion", false, {"D", F(5)}, -1, 1, 0, 0, 0},
      {"back to V keeps the reference", true, {"V", F(5)}, -1, 0, 10, 1, 10},
      // The recalculations changed the interval (5 to 4): that is a change.
      {"V after a new reference stores no reference",
       false,
       {"D", kRet, Clear8(), "10", kUp, "V", F(5)},
       -1,
       0,
       0,
       0,
       0},
      {"a new conversion and reference over an applied one",
       true,
       {"P", kRet, Clear8(), "50", F(5)},
       -1,
       2,
       50,
       1,
       10},
      {"the same conversion and reference", true, {kRet, kRet, F(5)}, 0, 1, 10, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConditionRecord& r = conditionRecord;
    RunCase(EditColourMapConditions, c.keys, [&] {
      if (c.storedD) {
        r.valueConversion = r.appliedValueConversion = 1;
        r.referenceValue = r.appliedReferenceValue = 10;
      }
    });
    EXPECT_EQ(r.unsavedChanges, c.unsaved);
    EXPECT_EQ(r.valueConversion, c.conversion);
    EXPECT_FLOAT_EQ(r.referenceValue, c.reference);
    EXPECT_EQ(r.appliedValueConversion, c.applied);
    EXPECT_FLOAT_EQ(r.appliedReferenceValue, c.appliedReference);
  }
}

TEST_F(ColourMapDialog, EscapeStoresNothingButTheOpeningStays) {
  ConditionRecord opened = AsTheMapDialogsOpenIt();
  const uint32_t beeps = Run({"D",  kRet,  Clear8(), "10", kRet, Clear8(), "3",  kRet, Clear8(),
                              "1",  kDown, kDown,    kDel, kDel, kDel,     kDel, kDel, "12",
                              kRet, kDel,  kDel,     "9",  kRet, "-",      kEsc});
  EXPECT_EQ(beeps, 0u);
  opened.requestCode = 2;
  EXPECT_EQ(conditionRecord, opened);
  EXPECT_EQ(dialogCancelled, -1);
}

// A conversion chosen before (D with reference 10) and not yet applied: the opening applies it
// to the grid, its statistics and the values file, and ESC leaves it applied.
TEST_F(ColourMapDialog, EscapeKeepsTheConversionTheOpeningApplied) {
  conditionRecord.valueConversion = 1;
  conditionRecord.referenceValue = 10;
  Run({"V", kEsc});
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.appliedValueConversion, 1);
  EXPECT_FLOAT_EQ(r.appliedReferenceValue, 10);
  EXPECT_EQ(r.valueConversion, 1) << "ESC stored no V";
  EXPECT_FLOAT_EQ(r.gridMax, 60);
  EXPECT_FLOAT_EQ(r.gridMin, 0);
  EXPECT_FLOAT_EQ(gridValue(3, 3), 60) << "the cell 70";
  EXPECT_FLOAT_EQ(ValuesFile()(3, 3), 60);
  EXPECT_EQ(r.unsavedChanges, 0);
}

// Values all equal: no range to divide; the recalculations and the recommendations still give
// finite values and the dialog goes on.
TEST_F(ColourMapDialog, FlatGridNeverDividesByZero) {
  UseGrid({{"5", "5"}, {"5", "5"}});
  Run({"D", kRet, Clear8(), "1", kRet, kUp, kUp, "V", F(5)});
  const ConditionRecord& r = conditionRecord;
  EXPECT_TRUE(std::isfinite(r.mapStartValue));
  EXPECT_TRUE(std::isfinite(r.mapInterval));
  EXPECT_GT(r.mapInterval, 0);
}

// A grid whose entered maximum is 0: P presets the reference to 0, which may never be stored.
TEST_F(ColourMapDialog, PercentOfZeroIsNeverStored) {
  UseGrid({{"-10", "0"}, {"-5", "-2"}});
  const uint32_t beeps = Run({"P", F(1), F(5), Clear8(), "-5", F(1)});
  EXPECT_EQ(beeps, 2u) << "f.1 and f.5 beep and go to the reference field";
  EXPECT_EQ(conditionRecord.valueConversion, 2);
  EXPECT_FLOAT_EQ(conditionRecord.referenceValue, -5);
  EXPECT_EQ(conditionRecord.requestCode, 14);
}

TEST_F(ColourMapDialog, UntouchedNumbersKeepTheirStoredValues) {
  conditionRecord.mapScale = 0.123456789f;  // its text is longer than the field
  conditionRecord.mapStartValue = 12345678;
  conditionRecord.mapInterval = 1.5e-7f;
  conditionRecord.mapDivisionCount = 17;
  Run({kRet, kRet, kRet, kRet, kUp, kUp, kUp, F(5)});
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.mapScale, 0.123456789f);
  EXPECT_EQ(r.mapStartValue, 12345678.0f);
  EXPECT_EQ(r.mapInterval, 1.5e-7f);
  EXPECT_EQ(r.unsavedChanges, 0);
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
