// The contour-map and stereogram dialogs run in-process on queued keys: their own fields, the
// contour map's recalculation, the stereogram's limits and first-use defaults, and where each
// goes afterwards.
#include <string>
#include <utility>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "tests/main/zemoc_fixture.h"

namespace zemo {
namespace zemoi_test {
namespace {

using ::zemo::EditContourConditions;
using ::zemo::EditRdsConditions;

class ContourDialog : public DialogTest {};

TEST_F(ContourDialog, FieldsStyleAndRecalculation) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    float scale;
    float start;
    float interval;
    const char* style;
    int conversion;
  } cases[] = {
      {"f.1 at once keeps the first-use conditions", {F(1)}, 0, 9.7f, 10, 5, "N", 0},
      {"relief thick and another interval",
       {kRet, kRet, kRet, Clear8(), "10", kRet, "F", F(1)},
       0,
       9.7f,
       10,
       10,
       "F",
       0},
      {"the style takes lower case, RETURN and down beep there",
       {kDown, kDown, kDown, kDown, "d", kRet, kDown, "x", F(1)},
       3,
       9.7f,
       10,
       5,
       "D",
       0},
      {"a scale above Max= or of 0 beeps",
       {kRet, Clear8(), "10", kRet, Clear8(), "0", kRet, Clear8(), "9.7", F(1)},
       2,
       9.7f,
       10,
       5,
       "N",
       0},
      {"an interval of 0 or below beeps",
       {kRet, kRet, kRet, Clear8(), "-2", kUp, Clear8(), "0", kRet, Clear8(), "3", F(1)},
       2,
       9.7f,
       10,
       3,
       "N",
       0},
      // Range 0 to 60 in D with reference 10: a sixteenth, 3.75, gives 4; first level 0 + 4.
      {"D recalculates when the reference is left",
       {"D", kRet, Clear8(), "10", kRet, F(1)},
       0,
       9.7f,
       4,
       4,
       "N",
       1},
      // Back to V: the entered range 10 to 70 gives interval 4 and first level 14.
      {"V recalculates at once", {"D", "V", F(1)}, 0, 9.7f, 14, 4, "N", 0},
      {"D and f.1 at once recalculate nothing", {"D", F(1)}, 0, 9.7f, 10, 5, "N", 1},
      // The letter at the last recalculation follows every recalculation: D pressed twice and
      // P pressed twice still recalculate when the reference field is left.
      {"V, D, D keeps the recalculation pending",
       {"D", "D", kRet, kRet, F(1)},
       0,
       9.7f,
       14,
       4,
       "N",
       1},
      // P presets the reference 70: range 14.29 to 100, a sixteenth 5.36 gives 5, first level
      // 19.29 to 2 digits.
      {"P twice keeps it pending", {"P", "P", kRet, kRet, F(1)}, 0, 9.7f, 19, 5, "N", 2},
      // Range 20 to 140 in P with reference 50: a sixteenth 7.5 gives 10, first level 30.
      {"P with a reference of 0 beeps, not even ESC leaves",
       {"P", kRet, Clear8(), "0", kEsc, Clear8(), "50", F(1)},
       1,
       9.7f,
       30,
       10,
       "N",
       2},
      // D with the reference 0 has the entered range: 10 + 4 to 2 digits.
      {"up from the scale skips the hidden reference",
       {kRet, kUp, "D", kRet, kRet, F(1)},
       0,
       9.7f,
       14,
       4,
       "N",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunCase(EditContourConditions, c.keys), c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_EQ(r.requestCode, 13);
    EXPECT_FLOAT_EQ(r.mapScale, c.scale);
    EXPECT_FLOAT_EQ(r.mapStartValue, c.start);
    EXPECT_FLOAT_EQ(r.mapInterval, c.interval);
    EXPECT_EQ(r.contourStyle, c.style);
    EXPECT_EQ(r.valueConversion, c.conversion);
  }
}

TEST_F(ContourDialog, ChangedConversionOrReferenceMarksTheDataChanged) {
  struct Case {
    const char* name;
    bool storedD;  // D with reference 10, applied to the grid
    std::vector<std::string> keys;
    int unsaved;
    float reference;
    float appliedReference;
  } cases[] = {
      {"nothing changed", false, {F(5)}, 0, 0, 0},
      {"a conversion", false, {"D", F(5)}, -1, 0, 0},
      {"only the style", false, {kDown, kDown, kDown, kDown, "F", F(5)}, -1, 0, 0},
      {"the same conversion and reference", true, {kRet, kRet, F(5)}, 0, 10, 10},
      {"a new reference", true, {kRet, Clear8(), "20", F(5)}, -1, 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(EditContourConditions, c.keys, [&c] {
      if (!c.storedD) return;
      ConditionRecord& r = conditionRecord;
      r.valueConversion = r.appliedValueConversion = 1;
      r.referenceValue = r.appliedReferenceValue = 10;
    });
    EXPECT_EQ(conditionRecord.unsavedChanges, c.unsaved);
    EXPECT_FLOAT_EQ(conditionRecord.referenceValue, c.reference);
    EXPECT_FLOAT_EQ(conditionRecord.appliedReferenceValue, c.appliedReference);
    EXPECT_EQ(conditionRecord.requestCode, 2) << "f.5 back to the editor";
    EXPECT_EQ(dialogCancelled, -1);
  }
}

TEST_F(ContourDialog, EscapeStoresNothingButTheOpeningStays) {
  ConditionRecord opened = AsTheMapDialogsOpenIt();
  const uint32_t beeps =
      Run(EditContourConditions, {"D", kRet, Clear8(), "10", kRet, Clear8(), "3", kRet, Clear8(),
                                  "1", kRet, Clear8(), "2", kRet, "F", kEsc});
  EXPECT_EQ(beeps, 0u);
  opened.requestCode = 2;
  EXPECT_EQ(conditionRecord, opened);
  EXPECT_EQ(dialogCancelled, -1);
}

// Values all equal: 1 stands in for the range, whose sixteenth 0.0625 gives the interval 0.05;
// the first level is the minimum plus that to 2 digits, for D and back for V.
TEST_F(ContourDialog, FlatGridNeverDividesByZero) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    float start;
  } cases[] = {
      {"D with reference 1", {"D", kRet, Clear8(), "1", kRet, F(5)}, 4},
      {"back to V", {"D", kRet, Clear8(), "1", kRet, kUp, kUp, "V", F(5)}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(EditContourConditions, c.keys, [] { UseGrid({{"5", "5"}, {"5", "5"}}); });
    EXPECT_FLOAT_EQ(conditionRecord.mapInterval, 0.05f);
    EXPECT_FLOAT_EQ(conditionRecord.mapStartValue, c.start);
  }
}

class RdsDialog : public DialogTest {};

TEST_F(RdsDialog, FieldsKeepToTheirLimits) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    int method;
    int levels;
    int dots;
  } cases[] = {
      {"the first-use values", {F(5)}, 0, 0, 15, 1000},
      {"cross viewing, 2 levels, 1 dot",
       {"1", kRet, "2 ", kRet, kDel, kDel, kDel, kDel, "1", F(5)},
       0,
       1,
       2,
       1},
      {"the method takes only 0 and 1", {"2", kRet, "1", F(5)}, 1, 1, 15, 1000},
      {"1 and 16 levels beep", {kRet, "1 ", kRet, "16", kUp, "15", F(5)}, 2, 0, 15, 1000},
      {"0 dots beep, even f.1 cannot leave",
       {kDown, kDown, "0   ", F(1), "9999", F(5)},
       1,
       0,
       15,
       9999},
      {"a count beyond 16 bits beeps", {kDown, kDown, "1E5 ", kRet, "5   ", F(5)}, 1, 0, 15, 5},
      {"a real is rounded", {kDown, kDown, "12.5", F(5)}, 0, 0, 15, 12},
      {"RETURN stays on the dots, up on the method",
       {kUp, kRet, kRet, kRet, "2000", kUp, kUp, kUp, "1", F(5)},
       0,
       1,
       15,
       2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Never set: the first-use values come first.
    EXPECT_EQ(RunCase(EditRdsConditions, c.keys, [] { conditionRecord.rdsDotCount = 0; }), c.beeps);
    const ConditionRecord& r = conditionRecord;
    EXPECT_EQ(r.rdsMethod, c.method);
    EXPECT_EQ(r.rdsLevels, c.levels);
    EXPECT_EQ(r.rdsDotCount, c.dots);
    EXPECT_EQ(r.unsavedChanges, 0) << "no part of a data file";
    EXPECT_EQ(r.requestCode, 2);
  }
}

TEST_F(RdsDialog, FirstUseDefaultsStayAfterEscape) {
  conditionRecord.rdsDotCount = 0;
  conditionRecord.rdsMethod = 1;
  conditionRecord.rdsLevels = 3;
  Run(EditRdsConditions, {"1", kRet, "9 ", kEsc});
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.rdsMethod, 0);
  EXPECT_EQ(r.rdsLevels, 15);
  EXPECT_EQ(r.rdsDotCount, 1000);
  EXPECT_EQ(dialogCancelled, -1);
  EXPECT_EQ(r.unsavedChanges, 0);
}

TEST_F(RdsDialog, ExecutingRequestsTheStereogramAndClearsItsRows) {
  conditionRecord.rdsMethod = 1;
  conditionRecord.rdsLevels = 7;
  conditionRecord.rdsDotCount = 500;
  Run(EditRdsConditions, {kRet, "8 ", F(1)});
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.requestCode, 18);
  EXPECT_EQ(dialogCancelled, 0);
  EXPECT_EQ(r.rdsLevels, 8);
  EXPECT_EQ(r.rdsMethod, 1);
  EXPECT_EQ(r.rdsDotCount, 500);
  for (int row = 16; row <= 21; ++row) EXPECT_EQ(Cells(row, 16, 39), std::string(39, ' '));
  EXPECT_EQ(ScreenRow(25), std::string(80, ' ')) << "the stereogram dialog blanks row 25";
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
