// The form unit: the field loop over shown fields, the number field and the single-key field.
#include <cfloat>
#include <string>
#include <vector>

#include "common/gen_zemo_state.h"
#include "main/zemoc2_form.h"
#include "tests/main/zemoi_fixture.h"

namespace zemo {

namespace zemoi_test {
namespace {

using zemo::FormStep;

// Function and control keys reach StepOfKey as strings, just as letters do. The storeKey flag
// decides what f.5 gives: kStore with it, kStay without. A key with no step of its own, such as
// TAB, f.2 or a letter, gives kStay.
TEST(FormKeys, KeysGiveTheirSteps) {
  struct Case {
    const char* name;
    std::string key;
    bool storeKey;
    FormStep step;
  } cases[] = {
      {"f.1 executes", F(1), true, FormStep::kExecute},
      {"f.5 stores", F(5), true, FormStep::kStore},
      {"f.5 stays in a form without the store key", F(5), false, FormStep::kStay},
      {"ESC cancels", kEsc, false, FormStep::kCancel},
      {"RETURN goes on", kRet, true, FormStep::kNext},
      {"down goes on", kDown, true, FormStep::kNext},
      {"up goes back", kUp, true, FormStep::kPrevious},
      {"TAB stays", kTab, true, FormStep::kStay},
      {"f.2 stays", F(2), true, FormStep::kStay},
      {"a letter stays", "A", true, FormStep::kStay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zemo::StepOfKey(c.key, c.storeKey), c.step);
  }
}

// Runs a five-field form whose fields answer the given steps in turn; returns the fields
// edited and the step that ended the form.
struct FormRun {
  // In order of editing; a field edited again is recorded again, so a step that does not move
  // shows up as a repeat.
  std::vector<int> visited;
  FormStep end;
};
// The loop under test gets three callbacks: one edits a field and returns the next scripted step,
// one tells whether a field is shown, one accepts or refuses an end. shown needs five entries, as
// it is indexed unchecked.
FormRun RunSteps(std::vector<FormStep> steps, std::vector<bool> shown, int first = 0,
                 bool refuseFirstEnd = false) {
  FormRun run;
  size_t next = 0;
  bool refused = false;
  run.end = zemo::RunFormFields(
      5, first,
      [&](int field) {
        run.visited.push_back(field);
        // at() throws once the script is used up, so a loop that runs past its expected end fails
        // the test instead of reading beyond the vector.
        return steps.at(next++);
      },
      [&](int field) { return static_cast<bool>(shown[field]); },
      [&](FormStep, int& field) {
        // With refuseFirstEnd only the first end is turned down. The field set to 4 is where
        // editing resumes: from field 1, two kExecute steps visit 1 and 4.
        if (!refuseFirstEnd || refused) return true;
        refused = true;
        field = 4;
        return false;
      });
  return run;
}

// A move with no shown field in its direction edits the same field again: from field 3 with field
// 4 hidden, kNext gives 3, 3.
TEST(FormLoop, MovesOverShownFieldsAndEndsOnlyWhenAllowed) {
  using enum FormStep;
  const std::vector<bool> all(5, true);
  const std::vector<bool> oneAndThreeHidden = {true, false, true, false, true};
  const std::vector<bool> lastHidden = {true, true, true, true, false};
  struct Case {
    const char* name;
    std::vector<FormStep> steps;
    std::vector<bool> shown;
    int first;
    bool refuseFirstEnd;
    std::vector<int> visited;
    FormStep end;
  } cases[] = {
      {"down through every field",
       {kNext, kNext, kNext, kNext, kExecute},
       all,
       0,
       false,
       {0, 1, 2, 3, 4},
       kExecute},
      {"no next from the last field", {kNext, kNext, kStore}, all, 4, false, {4, 4, 4}, kStore},
      {"no previous from the first field", {kPrevious, kCancel}, all, 0, false, {0, 0}, kCancel},
      {"hidden fields are skipped both ways",
       {kNext, kNext, kPrevious, kPrevious, kCancel},
       oneAndThreeHidden,
       0,
       false,
       {0, 2, 4, 2, 0},
       kCancel},
      {"no next when only hidden fields follow",
       {kNext, kExecute},
       lastHidden,
       3,
       false,
       {3, 3},
       kExecute},
      {"a field that stays is edited again",
       {kStay, kStay, kExecute},
       all,
       2,
       false,
       {2, 2, 2},
       kExecute},
      {"a refused end goes to the field it names",
       {kExecute, kExecute},
       all,
       1,
       true,
       {1, 4},
       kExecute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormRun run = RunSteps(c.steps, c.shown, c.first, c.refuseFirstEnd);
    EXPECT_EQ(run.visited, c.visited);
    EXPECT_EQ(run.end, c.end);
  }
}

class NumberField : public GridTest {};

// 12345678 does not fit the eight columns and shows as 1.234568, so reading that text back on a
// mere pass would destroy the value. A refused number leaves the stored value and its display in
// place, yet the ending key is still handed back.
TEST_F(NumberField, ReadsTheEditedTextAndKeepsAnUntouchedValue) {
  struct Case {
    const char* name;
    float stored;
    std::vector<std::string> keys;
    bool valid;
    float value;
    std::string shown;
    std::string key;
  } cases[] = {
      {"a typed value", 5, {"2.5", kRet}, true, 2.5f, "2.5     ", kRet},
      {"passing through keeps a value cut in the field",
       12345678,
       {kDown},
       true,
       12345678.0f,
       "1.234568",
       kDown},
      {"an emptied field reads as 0", 7, {kDel, F(1)}, true, 0, "0       ", F(1)},
      {"a text without a number reads as 0", 7, {"x", kEsc}, true, 0, "0       ", kEsc},
      {"blanks inside the number are ignored", 0, {"1 2", kRet}, true, 12, "12      ", kRet},
      {"beyond a 4-byte real is refused", 3, {"1E39", kRet}, false, 3, "3       ", kRet},
      {"beyond it below zero too", 3, {"-4E38", kUp}, false, 3, "3       ", kUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Queued before the edit, which takes its input from them; the last one ends the field.
    for (const std::string& k : c.keys) Keys({k});
    float value = c.stored;
    std::string key;
    const bool valid = zemo::EditNumberField(value, 8, 12, 23, key, colourTable);
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(key, c.key);
    // Column 23 is index 22 of the row text, and 8 is the field's width.
    EXPECT_EQ(ScreenRow(12).substr(22, 8), c.shown);
    // Only the low three bits of the attribute are compared; the others may differ.
    EXPECT_EQ(pc98::ReadCell(12, 23).attr & 7, colourTable[9] & 7);
  }
}

// Keys that are not letters, f.1 and down among them, must come back unchanged so that they can
// still be matched as keys.
TEST_F(NumberField, SingleKeyFieldUpperCasesLettersOnly) {
  struct Case {
    std::string typed;
    std::string key;
  } cases[] = {{"v", "V"}, {"P", "P"}, {"-", "-"}, {F(1), F(1)}, {kDown, kDown}};
  for (const Case& c : cases) {
    Keys({c.typed});
    EXPECT_EQ(zemo::ReadFieldKey(11, 23), c.key);
  }
}

}  // namespace
}  // namespace zemoi_test

}  // namespace zemo
