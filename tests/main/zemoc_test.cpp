// What the three dialogs headed by the conversion and reference fields share, run through each
// of them: the pair P and 0 never reaches the record, and a recalculation left pending by the
// conversion keys still runs when the reference field is left.
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "tests/main/zemoc_fixture.h"

namespace zemo {
namespace zemoi_test {
namespace {

struct HeadedDialog {
  const char* name;
  void (*dialog)();
  int drawingCode;
};
const HeadedDialog kHeadedDialogs[] = {
    {"colour map", ::zemo::EditColourMapConditions, 14},
    {"contour map", ::zemo::EditContourConditions, 13},
    {"solid view", ::zemo::EditSolidConditions, 15},
};

class HeadingFields : public DialogTest {};

// Entered maximum 0: P presets the reference to 0, the next conversion would divide by it. f.1
// and f.5 beep on the conversion field and send the cursor to the reference, which cannot be
// left with 0 either; ESC stores nothing.
TEST_F(HeadingFields, PercentOfZeroIsNeverStored) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    uint32_t beeps;
    int conversion;
    float reference;
    bool executed;
  } cases[] = {
      {"f.1 and f.5 beep, a new reference is taken",
       {"P", F(1), F(5), Clear8(), "-5", F(1)},
       2,
       2,
       -5,
       true},
      {"the reference field keeps 0 from f.1 and f.5",
       {"P", kRet, F(1), F(5), Clear8(), "-2", F(5)},
       2,
       2,
       -2,
       false},
      {"ESC leaves without storing", {"P", kEsc}, 0, 0, 0, false},
  };
  for (const HeadedDialog& d : kHeadedDialogs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(d.name) + ": " + c.name);
      const uint32_t beeps = RunCase(d.dialog, c.keys, [] {
        UseGrid({{"-10", "0"}, {"-5", "-2"}});
      });
      EXPECT_EQ(beeps, c.beeps);
      const ConditionRecord& r = conditionRecord;
      EXPECT_EQ(r.valueConversion, c.conversion);
      EXPECT_FLOAT_EQ(r.referenceValue, c.reference);
      EXPECT_EQ(r.requestCode, c.executed ? d.drawingCode : 2);
    }
  }
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
