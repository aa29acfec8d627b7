// What the condition dialogs' tests share: a 5 by 4 grid of entered values 10 to 70 on X 0..40
// and Y 0..30 with its statistics, the first-use conditions of brand-new data, the grid editor
// behind the dialog, and the panel's rows read back.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main/zemoc.h"
#include "main/zemoc2.h"
#include "main/zemoi.h"
#include "platform/beep.h"
#include "platform/keyboard.h"
#include "platform/pc98chars.h"
#include "tests/main/zemoi_fixture.h"

namespace zemo {
namespace zemoi_test {

class DialogTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    UseGrid({{"10", "20", "30", "20", "10"},
             {"20", "45", "60", "40", "20"},
             {"25", "50", "70", "45", "25"},
             {"10", "30", "40", "30", "15"}});
  }

  // New data with the given cells and their statistics, the grid editor behind the dialog.
  static void UseGrid(const std::vector<std::vector<std::string>>& rows) {
    conditionRecord.xPointCount = static_cast<int16_t>(rows[0].size());
    conditionRecord.yPointCount = static_cast<int16_t>(rows.size());
    InitNewData(kBrandNewData);
    MakeGrid(rows);
    ComputeStatistics();
    FillMissingCells();
    conditionRecord.screenContent = 2;
    conditionRecord.requestCode = 4;
    insertMode = 0;
    pc98::ClearScreen();
  }

  // Runs a dialog on the keys; the beeps it gave.
  static uint32_t Run(void (*dialog)(), std::initializer_list<std::string> keys) {
    Keys(keys);
    const uint32_t before = pc98::BeepCount();
    dialog();
    EXPECT_EQ(pc98::CheckKey(), "") << "every key was taken";
    return pc98::BeepCount() - before;
  }

  // One case of a table: the dialog on a fresh grid, the record prepared, then the keys; the
  // beeps it gave.
  uint32_t RunCase(
      void (*dialog)(), const std::vector<std::string>& keys,
      const std::function<void()>& prepare = [] {}) {
    SetUp();
    prepare();
    for (const std::string& key : keys) Keys({key});
    const uint32_t before = pc98::BeepCount();
    dialog();
    return pc98::BeepCount() - before;
  }

  // The record as the opening of the colour-map and contour-map dialogs leaves it: with the
  // first-use defaults of the scale routine.
  static ConditionRecord AsTheMapDialogsOpenIt() {
    ConditionRecord opened = conditionRecord;
    std::swap(opened, conditionRecord);
    float maxScale = 0;
    CalcMapMaxScale(maxScale);
    std::swap(opened, conditionRecord);
    return opened;
  }

  // The text of a row from a column, as many bytes as given.
  static std::string Cells(int row, int column, int count) {
    return ScreenRow(row).substr(column - 1, count);
  }
  // A panel line: the frame's vertical at each end of the text between them.
  static std::string Framed(const std::string& inner) {
    return pc98::kFrameVertical + inner + pc98::kFrameVertical;
  }
  static std::string Horizontals(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += pc98::kFrameHorizontal;
    return out;
  }
};

// Clears a field of 8 columns before a new text is typed (the editor is in overwrite mode).
inline std::string Clear8() {
  std::string keys;
  for (int i = 0; i < 8; ++i) keys += kDel;
  return keys;
}

}  // namespace zemoi_test
}  // namespace zemo
