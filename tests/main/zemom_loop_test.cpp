// Steps of the request loop that must not start a child: a command the children could not read
// right, and a dialog without a grid. Over the editor's
// screen the loop goes back to editing.
#include <gtest/gtest.h>

#include "common/gen_zemo_state.h"
#include "main/zemom.h"

namespace zemo {

namespace {

struct RefusedCase {
  const char* name;
  const char* tempDir;
  int code;
};

const RefusedCase kRefusedCases[] = {
    {"SlashBreaksTheLoadScreen", "B:\\A/B\\", 6}, {"SlashBreaksTheSaveScreen", "B:\\A/B\\", 7},
    {"SlashBreaksSaveThenQuit", "B:\\A/B\\", 17}, {"SlashBreaksSaveThenNewData", "B:\\A/B\\", 11},
    {"SlashBreaksTheStartFile", "B:\\A/B\\", 16}, {"SlashBreaksTheDrawing", "B:\\A/B\\", 13},
    {"SolidDialogWithoutAGrid", "B:\\", 5},       {"ContourDialogWithoutAGrid", "B:\\", 3},
    {"ColourDialogWithoutAGrid", "B:\\", 4},      {"StereogramDialogWithoutAGrid", "B:\\", 8},
};

class RefusedStep : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStep, GoesBackToEditing) {
  tempDir = GetParam().tempDir;
  conditionRecord.screenContent = 2;
  conditionRecord.unsavedChanges = 0;
  conditionRecord.requestCode = static_cast<int16_t>(GetParam().code);
  RunRequest(GetParam().code);
  EXPECT_EQ(conditionRecord.requestCode, 2);
  EXPECT_EQ(conditionRecord.screenContent, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedStep, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zemo
