// ZEMOC: the print dialog: printer type, what the print run prints and at which figure size, the
// data name and the three comment lines.
#include "main/zemoc_print.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2_form.h"
#include "main/zemoi.h"
#include "main/zemoi_table.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

// Runs the print dialog on a PrintForm, a working copy of the record. FormOfRecord unpacks the
// flag bits into the characters the user types, the field loop edits them, and StoreForm packs
// them again and marks the data changed where flags or comments differ. The data name is the
// exception: it is edited outside the form, so EditPrintConditions saves it first and puts it back
// on ESC. The graphics page is copied to page 1 before the panel is drawn, and ClosePanel copies
// it back. The caller learns the outcome from dialogCancelled.
constexpr int kTopRow = 11;
constexpr int kLeftColumn = 6;
// Has to equal the number of strings PanelLines returns, both edges included.
constexpr int kPanelLines = 12;
constexpr int kPanelWidth = 72;
constexpr int kFieldColumn = 21;
// The hints start with one character before their first digit, so that digit falls in column 27,
// under the "0;" of the other flag lines.
constexpr int kHintColumn = 26;
// The width of the longest hint, the one for printer 3, with full-width characters counted as two
// columns.
constexpr int kHintWidth = 33;
constexpr int kCommentWidth = 52;

// The fields in the order of the loop; the flag fields stand on rows 13 to 17.
enum Field {
  kPrinterField,
  // The five fields from here to kCommentFlagField must stay together: flags is indexed by field -
  // kFileNameField, so the size, field 4, is flags[3].
  kFileNameField,
  kDateField,
  kTableField,
  kSizeField,
  kCommentFlagField,
  kDataNameField,
  // The three comment fields must follow one another, since k = 0 to 2 is added to this one.
  kCommentField1,
  kCommentField2,
  kCommentField3,
  kFieldCount,
};

// The working state of the dialog.
struct PrintForm {
  // Held as the typed digit, '1' to '5'; the record keeps the number.
  char printer = '1';
  // '0' or '1' each, except that the figure size can also be '2'.
  std::array<char, 5> flags{};  // file name, date, table, figure size, comments
  std::array<std::string, 3> comments;
};

// The top edge takes row 11, so field 0 stands on row 12 and the last comment, field 9, on row 21.
int RowOf(int field) {
  return kTopRow + 1 + field;
}

// These texts state the same choices that SizeAllowed enforces; change both together.
std::string_view SizeHint(char printer) {
  switch (printer) {
    case '2':
    case '5':
      return "(0; -- )   1;1/2縮小";
    case '3':
      return " 0;通常    1;1/3縮小    2;2/3縮小";
    default:
      return " 0;通常    1;1/2縮小";
  }
}

// Size '1' is allowed for every printer, which is why EditPrinter can fall back on it.
bool SizeAllowed(char printer, char size) {
  switch (printer) {
    case '2':
    case '5':
      return size == '1';
    case '3':
      return size >= '0' && size <= '2';
    default:
      return size == '0' || size == '1';
  }
}

// The lines between the edges follow the order of Field, because RowOf derives the row from the
// field number.
std::vector<std::string> PanelLines() {
  const auto line = [](std::string_view text) { return PanelLine(kPanelWidth, text); };
  const std::string flagChoice = "    0;しない　1;する";
  return {
      PanelTopEdge(kPanelWidth, 9, " 印刷条件設定 "),
      line(" プリンター=[ ]    1;PC-PR 　2;ESC/P  3;LIPS  4;PC-PRｶﾗｰ  5;ESC/Pｶﾗ-"),
      line(" ﾌｧｲﾙ名印字=[ ]　　0;しない　1;する"),
      line(" 日付け印字=[ ]" + flagChoice),
      line(" 表 　印 刷=[ ]" + flagChoice),
      line(" 図印刷ｻｲｽﾞ=[ ]"),
      line(" 説明文印字=[ ]" + flagChoice),
      line(" ファイル名=[        .ZE2]　"),
      line("   説明文１=[" + std::string(53, ' ') + "] "),
      line("   説明文２=[" + std::string(53, ' ') + "] "),
      line("   説明文３=[" + std::string(53, ' ') + "] "),
      PanelBottomEdge(kPanelWidth, 5, "  [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ  "),
  };
}

// Fitted to the full hint width so that a short hint covers a longer one shown before.
void ShowHint(char printer) {
  PrintAt(RowOf(kSizeField), kHintColumn, FitText(SizeHint(printer), kHintWidth),
          colourTable[kFieldColour]);
}

void ShowSelection(int field, char selection) {
  PrintAt(RowOf(field), kFieldColumn, std::string(1, selection), colourTable[kFieldColour]);
}

PrintForm FormOfRecord() {
  const ConditionRecord& r = conditionRecord;
  PrintForm form;
  form.printer = static_cast<char>('0' + r.printerType);
  // In the order of the flag fields, since bit k fills flags[k].
  const int bits[] = {kPrintFileName, kPrintDate, kPrintTable, kPrintReduced, kPrintComments};
  for (size_t k = 0; k < form.flags.size(); ++k)
    form.flags[k] = (r.printFlags & bits[k]) ? '1' : '0';
  // Done after the loop, so that two thirds wins over the '0' or '1' taken from kPrintReduced.
  if (r.printFlags & kPrintTwoThirds) form.flags[kSizeField - kFileNameField] = '2';
  form.comments = {RecordFieldText(r.commentLine1), RecordFieldText(r.commentLine2),
                   RecordFieldText(r.commentLine3)};
  return form;
}

void ShowForm(const PrintForm& form) {
  ShowSelection(kPrinterField, form.printer);
  // Read from the record, as the form has no copy of the name; the panel leaves 8 columns before
  // ".ZE2".
  PrintAt(RowOf(kDataNameField), kFieldColumn,
          FitText(RecordFieldText(conditionRecord.dataName.Text().substr(0, 8)), 8),
          colourTable[kFieldColour]);
  for (int field = kFileNameField; field <= kCommentFlagField; ++field) {
    ShowSelection(field, form.flags[field - kFileNameField]);
  }
  for (int k = 0; k < 3; ++k) {
    PrintAt(RowOf(kCommentField1 + k), kFieldColumn, FitText(form.comments[k], kCommentWidth),
            colourTable[kFieldColour]);
  }
  ShowHint(form.printer);
}

bool IsUp(const std::string& key) {
  return key == pc98::SpecialKey(pc98::kUp);
}

FormStep EditPrinter(PrintForm& form) {
  const std::string key = ReadFieldKey(RowOf(kPrinterField), kFieldColumn);
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '5') {
    form.printer = key[0];
    ShowSelection(kPrinterField, form.printer);
    ShowHint(form.printer);
    // A new printer may not offer the chosen size. Going from printer 3 with size '2' to printer 1
    // gives '1', and so does going from printer 1 with size '0' to printer 2.
    char& size = form.flags[kSizeField - kFileNameField];
    if (!SizeAllowed(form.printer, size)) {
      size = '1';
      ShowSelection(kSizeField, size);
    }
    return FormStep::kStay;
  }
  const FormStep step = StepOfKey(key, true);
  // The first field has no previous one: up is refused like any other key.
  if (step == FormStep::kStay || IsUp(key)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return step;
}

FormStep EditFlag(PrintForm& form, int field) {
  const std::string key = ReadFieldKey(RowOf(field), kFieldColumn);
  // Keys of more than one byte become '\0', which matches no choice, and are left to StepOfKey.
  const char c = key.size() == 1 ? key[0] : '\0';
  const bool sizeField = field == kSizeField;
  // '0' is refused only for a size the printer lacks, and '2' passes only as the size of printer
  // 3. A refused digit goes on to StepOfKey like any other key.
  const bool accepted = (c == '1') || (c == '0' && !(sizeField && !SizeAllowed(form.printer, c))) ||
                        (c == '2' && sizeField && form.printer == '3');
  if (accepted) {
    form.flags[field - kFileNameField] = c;
    ShowSelection(field, c);
    return FormStep::kStay;
  }
  const FormStep step = StepOfKey(key, true);
  if (step == FormStep::kStay) pc98::Beep();
  return step;
}

// Takes no form: the name is changed outside it, and only the key that ended the input comes back.
FormStep EditDataName() {
  std::string key;
  AskFileName(kFieldColumn, RowOf(kDataNameField), colourTable[kFieldColour], key);
  return StepOfKey(key, true);
}

FormStep EditComment(PrintForm& form, int k) {
  std::string key;
  pc98::Locate(RowOf(kCommentField1 + k), kFieldColumn);
  // The text goes in fitted to 52 columns and may come back with blanks at its end, so
  // StoreComment compares it trimmed.
  form.comments[k] = EditLine(FitText(form.comments[k], kCommentWidth), kCommentWidth, key, 0,
                              insertMode, colourTable[kFieldColour], colourTable[kTitleColour]);
  return StepOfKey(key, true);
}

FormStep EditField(PrintForm& form, int field) {
  switch (field) {
    case kPrinterField:
      return EditPrinter(form);
    case kDataNameField:
      return EditDataName();
    case kCommentField1:
    case kCommentField2:
    case kCommentField3:
      return EditComment(form, field - kCommentField1);
    // The five flag fields.
    default:
      return EditFlag(form, field);
  }
}

void ClosePanel() {
  pc98::CopyPage(1, 0);
  // One row and one column more than the panel's 12 lines and 72 columns, to take the shadow away
  // as well.
  for (int row = kTopRow; row <= kTopRow + kPanelLines; ++row) {
    PrintAt(row, kLeftColumn, std::string(73, ' '), 0);
  }
}

// The reverse of FormOfRecord. The size is a single character, so at most one of kPrintReduced and
// kPrintTwoThirds is set. kPrintAlways is always included; a record without it therefore counts as
// changed in StoreForm.
int FlagsOfForm(const PrintForm& form) {
  const auto on = [&](int field, char c) { return form.flags[field - kFileNameField] == c; };
  int flags = kPrintAlways;
  if (on(kFileNameField, '1')) flags += kPrintFileName;
  if (on(kDateField, '1')) flags += kPrintDate;
  if (on(kTableField, '1')) flags += kPrintTable;
  if (on(kSizeField, '1')) flags += kPrintReduced;
  if (on(kCommentFlagField, '1')) flags += kPrintComments;
  if (on(kSizeField, '2')) flags += kPrintTwoThirds;
  return flags;
}

// A comment line passed through unchanged is no change: both sides are compared trimmed.
void StoreComment(FixedText<52>& line, const std::string& text) {
  if (RecordFieldText(line) == TrimRight(text)) return;
  line = text;
  conditionRecord.unsavedChanges = -1;
}

void StoreForm(const PrintForm& form) {
  ConditionRecord& r = conditionRecord;
  StoreComment(r.commentLine1, form.comments[0]);
  StoreComment(r.commentLine2, form.comments[1]);
  StoreComment(r.commentLine3, form.comments[2]);
  const int flags = FlagsOfForm(form);
  if (flags != r.printFlags) {
    r.printFlags = static_cast<int16_t>(flags);
    r.unsavedChanges = -1;
  }
  // Stored without touching unsavedChanges: choosing another printer alone does not mark the data
  // changed.
  r.printerType = static_cast<int16_t>(form.printer - '0');
}

}  // namespace

void EditPrintConditions() {
  pc98::SetCursorVisible(false);
  PrintAt(25, 1, std::string(80, ' '), 0);
  // Taken before the loop, because an edit of the name does not wait for StoreForm.
  const std::string enteredName = conditionRecord.dataName.Text();
  insertMode = kInsertMode;
  dialogCancelled = 0;

  PrintForm form = FormOfRecord();
  // Must come before DrawPanel, or ClosePanel would bring back a page with the panel on it.
  pc98::CopyPage(0, 1);
  DrawPanel(kTopRow, kLeftColumn, kPanelLines, kPanelWidth, PanelLines(), colourTable[kPanelColour],
            colourTable[kShadowColour]);
  ShowForm(form);

  const FormStep end = RunFormFields(
      kFieldCount, kPrinterField, [&](int field) { return EditField(form, field); },
      [](int) { return true; }, [](FormStep, int&) { return true; });
  pc98::SetCursorVisible(false);
  ClosePanel();

  // The form is simply dropped; only the name has to be undone.
  if (end == FormStep::kCancel) {
    conditionRecord.dataName = enteredName;
    dialogCancelled = -1;
    return;
  }
  StoreForm(form);
  // f･5 has stored the form, but -1 keeps the print run from following.
  if (end == FormStep::kStore) dialogCancelled = -1;
}

}  // namespace zemo
