// The print dialog run in-process with queued keys: what each way out stores, the figure sizes
// each printer allows, and comment lines passed through unchanged.
#include "main/zemoc_print.h"

#include "common/gen2_edit.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_state.h"
#include "main/zemoi.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "tests/main/zemoi_fixture.h"

namespace zemo {
namespace zemoi_test {
namespace {

// Both keys leave the dialog and store its fields. They differ in dialogCancelled, which is 0
// after f.1 and -1 after f.5.
const std::string kF1 = F(1);
const std::string kF5 = F(5);

// One run of the dialog: the record before it, the keys, and the record, flags and beep count
// expected after it. In printFlags the figure size takes two bits: neither is size 0, 8 is size 1
// and 128 is size 2, so 4 + 128 is size 2 with bit 2 set.
struct DialogCase {
  const char* name;
  int printerType;
  int printFlags;
  std::vector<std::string> keys;
  int expectedType;
  int expectedFlags;
  int cancelled;
  int unsaved;
  uint32_t beeps;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintDialog : public GridTest, public ::testing::WithParamInterface<DialogCase> {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    conditionRecord.dataName = "NEW_FILE.ZE2";
    conditionRecord.commentLine1 = "Title 1";
    conditionRecord.commentLine2 = "Title 2";
    conditionRecord.commentLine3 = "Title 3";
    // Saved before the dialog runs, because every run through the table test ends in insert mode
    // and the flag is global.
    savedInsertMode_ = insertMode;
  }
  // The dialog sets insert mode for the fields after it; the other tests expect their own.
  void TearDown() override { insertMode = savedInsertMode_; }

 private:
  int savedInsertMode_ = kOverwriteMode;
};

TEST_P(PrintDialog, StoresWhatItsWayOutAsks) {
  const DialogCase& c = GetParam();
  conditionRecord.printerType = static_cast<int16_t>(c.printerType);
  conditionRecord.printFlags = static_cast<int16_t>(c.printFlags);
  // The dialog reads its keys while it runs, so all must be queued beforehand and the last must be
  // one that leaves it.
  for (const std::string& key : c.keys) pc98::QueueKey(key);
  // The counter runs on from earlier tests, so only the difference belongs to this case.
  const uint32_t beeps = pc98::BeepCount();
  EditPrintConditions();
  EXPECT_EQ(conditionRecord.printerType, c.expectedType);
  EXPECT_EQ(conditionRecord.printFlags, c.expectedFlags);
  EXPECT_EQ(dialogCancelled, c.cancelled);
  EXPECT_EQ(conditionRecord.unsavedChanges, c.unsaved);
  EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
  EXPECT_EQ(insertMode, kInsertMode);
  // A leftover key would mean the dialog closed early, and it would reach the next test's dialog.
  EXPECT_EQ(pc98::CheckKey(), "") << "every key taken";
}

const std::string kDown = pc98::SpecialKey(pc98::kDown);
const std::string kUpKey = pc98::SpecialKey(pc98::kUp);

// Case names become part of the test names, so they need to be unique and hold only letters,
// digits or underscores. A changed printer type alone leaves unsavedChanges at 0, while changed
// flags set it to -1. In TableAndCommentsOn the two fields add 32 and 16 to 7, giving 55.
INSTANTIATE_TEST_SUITE_P(
    Keys, PrintDialog,
    ::testing::Values(
        DialogCase{"ExecutedUnchanged", 1, 7, {kF1}, 1, 7, 0, 0, 0},
        DialogCase{"TableAndCommentsOn",
                   1,
                   7,
                   {kDown, kDown, kDown, "1", kDown, kDown, "1", kF1},
                   1,
                   4 + 1 + 2 + 32 + 16,
                   0,
                   -1,
                   0},
        DialogCase{"TypeIsNoChange", 1, 7, {"3", kF1}, 3, 7, 0, 0, 0},
        // From LIPS at two thirds to PC-PR201: the size becomes 1, bit 3 without bit 7.
        DialogCase{"TwoThirdsBecomesReduced", 3, 4 + 128, {"1", kF1}, 1, 4 + 8, 0, -1, 0},
        DialogCase{"LipsTakesTwoThirds",
                   3,
                   4,
                   {kDown, kDown, kDown, kDown, "2", kF1},
                   3,
                   4 + 128,
                   0,
                   -1,
                   0},
        DialogCase{
            "TwoRefusedOnPcPr201", 1, 4, {kDown, kDown, kDown, kDown, "2", kF1}, 1, 4, 0, 0, 1},
        DialogCase{"TwoRefusedInAFlagField", 3, 4, {kDown, "2", kF1}, 3, 4, 0, 0, 1},
        // ESC/P refuses size 0, but a size 0 found at entry stays until a printer key.
        DialogCase{
            "EscPRefusesZero", 2, 4 + 8, {kDown, kDown, kDown, kDown, "0", kF1}, 2, 4 + 8, 0, 0, 1},
        DialogCase{"EscPKeepsZeroFoundAtEntry", 2, 7, {kF1}, 2, 7, 0, 0, 0},
        DialogCase{"EscPKeyMendsZero", 2, 7, {"5", kF1}, 5, 7 + 8, 0, -1, 0},
        DialogCase{"UpOnThePrinterBeeps", 1, 7, {kUpKey, "x", kF1}, 1, 7, 0, 0, 2},
        DialogCase{"StoreKeepsWithoutPrinting", 1, 7, {"4", kDown, "0", kF5}, 4, 6, -1, -1, 0},
        DialogCase{"EscStoresNothing", 1, 7, {"4", kDown, "0", kEsc}, 1, 7, -1, 0, 0},
        DialogCase{"UpGoesBack", 1, 7, {kDown, kDown, kUpKey, "0", kF1}, 1, 6, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The TEST_F cases share the fixture but have no parameter, so GetParam must not be called in
// them.
TEST_F(PrintDialog, CommentPassedThroughChangesNothing) {
  conditionRecord.printFlags = 7;
  // The trailing blanks differ from the stored form only in padding: 7 characters and 45 blanks
  // fill the 52 columns, so passing through is no change.
  conditionRecord.commentLine2 = "Title 2   ";
  // To the comment lines (data name and all), through them, and back out.
  for (int k = 0; k < 6; ++k) pc98::QueueKey(kDown);
  // Six downs stop on the data name; the three RETURNs then step through the comment lines.
  pc98::QueueKey(kRet);
  pc98::QueueKey(kRet);
  pc98::QueueKey(kRet);
  pc98::QueueKey(kF1);
  EditPrintConditions();
  EXPECT_EQ(conditionRecord.unsavedChanges, 0);
  EXPECT_EQ(conditionRecord.commentLine2.Text(), "Title 2" + std::string(45, ' '));
}

TEST_F(PrintDialog, EditedCommentIsStored) {
  conditionRecord.printFlags = 7;
  // One down more than for the data name, which lands on the first comment line.
  for (int k = 0; k < 7; ++k) pc98::QueueKey(kDown);
  for (char ch : std::string("Pressure")) pc98::QueueKey(std::string(1, ch));
  pc98::QueueKey(kF1);
  EditPrintConditions();
  EXPECT_EQ(conditionRecord.unsavedChanges, -1);
  // Insert mode: the typed text stands before the old one.
  EXPECT_EQ(TrimRight(conditionRecord.commentLine1.Text()), "PressureTitle 1");
}

TEST_F(PrintDialog, DataNameStoredByF5RestoredByEsc) {
  struct {
    std::string end;
    const char* name;
  } cases[] = {{kF5, "ABC     .ZE2"}, {kEsc, "NEW_FILE.ZE2"}};
  // The name is put back for each pass, since the f.5 pass has stored its own. dialogCancelled is
  // -1 both times, so only the name tells the two keys apart.
  for (const auto& c : cases) {
    conditionRecord.dataName = "NEW_FILE.ZE2";
    for (int k = 0; k < 6; ++k) pc98::QueueKey(kDown);
    for (char ch : std::string("ABC")) pc98::QueueKey(std::string(1, ch));
    // ABC takes three of the eight columns before the extension; five deletes empty the rest,
    // which is stored as blanks.
    pc98::QueueKey(pc98::SpecialKey(pc98::kDel));
    pc98::QueueKey(pc98::SpecialKey(pc98::kDel));
    pc98::QueueKey(pc98::SpecialKey(pc98::kDel));
    pc98::QueueKey(pc98::SpecialKey(pc98::kDel));
    pc98::QueueKey(pc98::SpecialKey(pc98::kDel));
    pc98::QueueKey(c.end);
    EditPrintConditions();
    EXPECT_EQ(conditionRecord.dataName.Text(), c.name);
    EXPECT_EQ(dialogCancelled, -1);
  }
}

TEST_F(PrintDialog, ClosingClearsThePanelRows) {
  // Type 3 accepts size 2, so the dialog opens on a valid combination.
  conditionRecord.printerType = 3;
  conditionRecord.printFlags = 4 + 128;
  pc98::QueueKey(kF5);
  EditPrintConditions();
  EXPECT_EQ(ScreenText(16, 6, 73), std::string(73, ' '));
  EXPECT_EQ(ScreenText(11, 6, 73), std::string(73, ' '));
}

}  // namespace
}  // namespace zemoi_test
}  // namespace zemo
