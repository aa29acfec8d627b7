// ZEMOC: the conventions the condition dialogs share.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "main/zemoc_dialog.h"
#include "main/zemoi.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {
namespace {

// A letter's position here is its stored conversion code (V 0, D 1, P 2). ConversionLetter and
// ConversionCode both index this string, so reordering it would change what existing records mean.
constexpr std::string_view kLetters = "VDP";

void MarkChanged() {
  conditionRecord.unsavedChanges = -1;
}

// The range of the entered values in the heading's conversion, as the statistics line shows it.
void TakeConvertedRange(Heading& heading) {
  float mean = 0;
  ShowValueStatistics(heading.letter, mean, heading.maximum, heading.minimum, heading.reference);
}

// Remembers which letter and reference the callback last ran for, so that EditReferenceField can
// tell whether another run is due.
void Recalculate(Heading& heading, const std::function<void()>& recalc) {
  recalc();
  heading.recalcLetter = heading.letter;
  heading.recalcReference = heading.reference;
}

// V takes effect at once because it has no reference field to leave.
void SetLetter(const DialogPanel& panel, Heading& heading, const std::string& letter,
               const std::function<void()>& recalc) {
  const int row = panel.Row(kConversionField);
  PrintAt(row, panel.fieldColumn, letter, colourTable[kFieldColour]);
  // Typing the letter already in force only reprints it, without a recalculation.
  if (letter == heading.letter) return;
  // Must be set before ShowReferenceLine, which reads it to choose between the blank line and the
  // reference line.
  heading.letter = letter;
  ShowReferenceLine(panel, heading);
  if (letter == "V") {
    ClearTextRow(24);
    // The entered range is already in V, so it is taken straight from the record instead of
    // through ShowValueStatistics.
    heading.maximum = conditionRecord.enteredMax;
    heading.minimum = conditionRecord.enteredMin;
    Recalculate(heading, recalc);
    return;
  }
  // D and P recalculate when the reference field is left.
  if (letter == "P" && heading.reference == 0) heading.reference = conditionRecord.enteredMax;
  // Has to follow ShowReferenceLine, which prints the whole panel line and would cover the number.
  PrintAt(panel.Row(kReferenceField), panel.fieldColumn, FormatReal(heading.reference, 8),
          colourTable[kFieldColour]);
}

}  // namespace

void ClearTextRow(int row) {
  PrintAt(row, 1, std::string(80, ' '), 0);
}

// Codes outside 0 to 2 are held at the nearest end: -1 gives "V" and 5 gives "P".
std::string ConversionLetter(int code) {
  return std::string(1, kLetters.at(std::clamp(code, 0, 2)));
}

// The letter must be one of kLetters; for any other, find returns npos and the result is no code.
int ConversionCode(std::string_view letter) {
  return static_cast<int>(kLetters.find(letter));
}

void OpenDialogPanel(const DialogPanel& panel) {
  dialogCancelled = 0;
  // Keeps the picture as it is before the panel is drawn; CloseDialogPanel copies it back from
  // page 1.
  pc98::CopyPage(0, 1);
  DrawPanel(panel.top, panel.left, panel.LineCount(), panel.width, panel.lines,
            colourTable[kPanelColour], colourTable[kShadowColour]);
}

Heading LoadHeading() {
  const ConditionRecord& r = conditionRecord;
  const std::string letter = ConversionLetter(r.valueConversion);
  // The last two values repeat the current letter and reference, so passing through an unchanged
  // reference field recalculates nothing.
  return {letter, r.referenceValue, r.gridMax, r.gridMin, letter, r.referenceValue};
}

void ShowHeadingStatistics(const Heading& heading) {
  float mean = 0;
  float maximum = 0;
  float minimum = 0;
  ShowValueStatistics("V", mean, maximum, minimum, heading.reference);
  if (heading.letter != "V") {
    ShowValueStatistics(heading.letter, mean, maximum, minimum, heading.reference);
  }
}

void ShowReferenceLine(const DialogPanel& panel, const Heading& heading) {
  const std::string line =
      heading.letter == "V" ? BlankPanelLine(panel.width) : panel.lines.at(kReferenceField);
  PrintAt(panel.Row(kReferenceField), panel.left, line, colourTable[kFieldColour]);
}

FormStep EditConversionField(const DialogPanel& panel, Heading& heading,
                             const std::function<void()>& recalc) {
  const std::string key = ReadFieldKey(panel.Row(kConversionField), panel.fieldColumn);
  // The length test matters: find would also match an empty key, at position 0, and a run such as
  // "VD".
  if (key.size() == 1 && kLetters.find(key) != std::string_view::npos) {
    SetLetter(panel, heading, key, recalc);
    return FormStep::kStay;
  }
  const FormStep step = StepOfKey(key, true);
  // Moving back is refused with a beep, just like a key that has no meaning here.
  if (step == FormStep::kStay || step == FormStep::kPrevious) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return step;
}

FormStep EditReferenceField(const DialogPanel& panel, Heading& heading,
                            const std::function<void()>& recalc) {
  std::string key;
  // The number goes straight into the heading, so a 0 refused below for P remains there until it
  // is replaced. HeadingAllowsEnd therefore tests it again.
  const bool fits = EditNumberField(heading.reference, 8, panel.Row(kReferenceField),
                                    panel.fieldColumn, key, colourTable);
  if (!fits || (heading.letter == "P" && heading.reference == 0)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  // Compares with the last recalculation, not with the last keystroke. Opened in D, then typed P
  // and D again with the reference untouched, nothing is recalculated; left in P, it is.
  if (heading.letter != heading.recalcLetter || heading.reference != heading.recalcReference) {
    // Comes before the callback, so that one reading the heading finds the range of the new
    // conversion.
    TakeConvertedRange(heading);
    Recalculate(heading, recalc);
  }
  return StepOfKey(key, true);
}

bool HeadingFieldShown(const Heading& heading, int field) {
  return field != kReferenceField || heading.letter != "V";
}

// P can be chosen and the dialog ended from another field without visiting the reference, so a
// zero reference is caught here too and the caller's field is moved to it. Cancelling is let
// through, as nothing will be stored.
bool HeadingAllowsEnd(FormStep step, const Heading& heading, int& field) {
  if (step == FormStep::kCancel || heading.letter != "P" || heading.reference != 0) return true;
  pc98::Beep();
  field = kReferenceField;
  return false;
}

FormStep EditRuledNumber(const DialogPanel& panel, int field, float& value,
                         const std::function<bool(float)>& rule) {
  std::string key;
  // The rule is asked only about a number the editor accepted. A value it refuses stays in the
  // working copy while the user is kept in the field.
  if (!EditNumberField(value, 8, panel.Row(field), panel.fieldColumn, key, colourTable) ||
      !rule(value)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return StepOfKey(key, true);
}

FormStep EditLetterField(const DialogPanel& panel, int field, std::string_view letters,
                         bool lastField, std::string& value) {
  const int row = panel.Row(field);
  const std::string key = ReadFieldKey(row, panel.fieldColumn);
  if (key.size() == 1 && letters.find(key) != std::string_view::npos) {
    value = key;
    PrintAt(row, panel.fieldColumn, key, colourTable[kFieldColour]);
    return FormStep::kStay;
  }
  const FormStep step = StepOfKey(key, true);
  // On the last field a step forward has nowhere to go and is refused; a step back is allowed,
  // unlike in EditConversionField.
  if (step == FormStep::kStay || (lastField && step == FormStep::kNext)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return step;
}

bool EditIntegerField(int& value, int width, int row, int column, std::string& key) {
  pc98::Locate(row, column);
  const std::string text = EditLine(FormatInt(value, width), width, key, 0, insertMode,
                                    colourTable[kFieldColour], colourTable[kTitleColour]);
  // Text that gives no integer leaves value alone; the old number is then printed again and false
  // returned, while key still tells how the entry ended.
  const auto typed = ToInteger(TextValue(text));
  if (typed) value = *typed;
  PrintAt(row, column, FormatInt(value, width), colourTable[kFieldColour]);
  return typed.has_value();
}

std::string_view DivisionCountList(int colourCount) {
  // Two to seven colours select entries 0 to 5; counts outside that use the nearest list, so 1
  // colour gets the list for 2.
  return divisionCountLists.at(std::clamp(colourCount, 2, 7) - 2);
}

bool DivisionCountAllowed(int count, std::string_view list) {
  // The lists judge a count by the last two characters of its text, which only counts of one
  // or two digits keep whole.
  if (count < 2 || count > 99) return false;
  const std::string text = NumberText(count);
  // The subtraction needs a text of at least two characters, for one-digit counts as well.
  return list.find(text.substr(text.size() - 2)) != std::string_view::npos;
}

int ReplacementCount(std::string_view list) {
  // Reads the eighth and ninth characters of the list, so every list must keep a count in that
  // place; one shorter than seven characters makes substr throw.
  return static_cast<int>(TextValue(list.substr(7, 2)));
}

void StoreReal(float& stored, float working) {
  // Equal values return early, so confirming a dialog without edits does not mark the data
  // changed.
  if (stored == working) return;
  stored = working;
  MarkChanged();
}

void StoreInteger(int16_t& stored, int working) {
  // Compared as int before narrowing; working must fit 16 bits to be stored unaltered.
  if (stored == working) return;
  stored = static_cast<int16_t>(working);
  MarkChanged();
}

void StoreLetter(FixedText<1>& stored, std::string_view working) {
  if (stored == working) return;
  stored = working;
  MarkChanged();
}

// Moves the outgoing conversion into the applied fields, from which ApplyValueConversion later
// works. Going from V to P with a new reference of 50 leaves applied code 0 and requested code 2,
// with 50 as the requested reference.
void StoreConversion(const Heading& heading) {
  ConditionRecord& r = conditionRecord;
  const int code = ConversionCode(heading.letter);
  if (code != r.valueConversion) {
    MarkChanged();
    // The old code has to be saved before the next line overwrites it.
    r.appliedValueConversion = r.valueConversion;
    r.valueConversion = static_cast<int16_t>(code);
  }
  // V uses no reference, so an edited one is dropped and the stored one kept.
  if (code != 0 && heading.reference != r.referenceValue) {
    MarkChanged();
    r.appliedReferenceValue = r.referenceValue;
    r.referenceValue = heading.reference;
  }
}

MapLevels OpenMapLevels() {
  // The grid must be in the requested conversion before scales and levels are worked out from it.
  ApplyValueConversion();
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  // Read only after CalcMapMaxScale, which fills in scale, start and interval itself when the
  // stored scale is 0.
  const ConditionRecord& r = conditionRecord;
  return {maxScale, r.mapScale, r.mapStartValue, r.mapInterval};
}

void ShowMapLevels(const DialogPanel& panel, const Heading& heading, const MapLevels& levels) {
  const int column = panel.fieldColumn;
  const int c9 = colourTable[kFieldColour];
  PrintAt(panel.Row(kConversionField), column, heading.letter, c9);
  PrintAt(panel.Row(kReferenceField), column, WrittenNumber(heading.reference), c9);
  PrintAt(panel.Row(kMapScaleField), column, WrittenNumber(levels.scale), c9);
  PrintAt(panel.Row(kMapStartField), column, WrittenNumber(levels.start), c9);
  PrintAt(panel.Row(kMapIntervalField), column, WrittenNumber(levels.interval), c9);
  // Last, because under V it blanks the reference that was printed above.
  if (heading.letter == "V") ShowReferenceLine(panel, heading);
}

void ShowStartAndInterval(const DialogPanel& panel, const MapLevels& levels) {
  PrintAt(panel.Row(kMapStartField), panel.fieldColumn, FormatReal(levels.start, 8),
          colourTable[kFieldColour]);
  PrintAt(panel.Row(kMapIntervalField), panel.fieldColumn, FormatReal(levels.interval, 8),
          colourTable[kFieldColour]);
}

FormStep EditMapLevelField(const DialogPanel& panel, Heading& heading, MapLevels& levels, int field,
                           const std::function<void()>& recalc) {
  switch (field) {
    case kConversionField:
      return EditConversionField(panel, heading, recalc);
    case kReferenceField:
      return EditReferenceField(panel, heading, recalc);
    case kMapScaleField:
      // The limit is read when the rule runs, so a maxScale changed by recalc counts. With a limit
      // of 2.5, 2.5 passes while 0 and 2.6 are refused.
      return EditRuledNumber(panel, field, levels.scale,
                             [&levels](float v) { return v > 0 && v <= levels.maxScale; });
    case kMapStartField:
      return EditRuledNumber(panel, field, levels.start, [](float) { return true; });
    default:
      // The interval must be positive: DrawContourLines steps upward by it and finds no levels
      // otherwise.
      return EditRuledNumber(panel, field, levels.interval, [](float v) { return v > 0; });
  }
}

void StoreMapLevels(const MapLevels& levels) {
  ConditionRecord& r = conditionRecord;
  StoreReal(r.mapScale, levels.scale);
  StoreReal(r.mapStartValue, levels.start);
  StoreReal(r.mapInterval, levels.interval);
}

void CloseDialogPanel(const DialogPanel& panel, bool blankRow24) {
  pc98::CopyPage(1, 0);
  // Clears one row and one column more than the panel's own size, covering its shadow: a panel of
  // 10 lines from row 5 clears rows 5 to 15.
  for (int row = panel.top; row <= panel.top + panel.LineCount(); ++row) {
    PrintAt(row, panel.left, std::string(panel.width + 1, ' '), 0);
  }
  if (blankRow24) ClearTextRow(24);
}

void LeaveDialog(FormStep end, int drawingCode) {
  ConditionRecord& r = conditionRecord;
  if (end == FormStep::kExecute) {
    r.requestCode = static_cast<int16_t>(drawingCode);
    return;
  }
  // Set for f･5 as well as ESC, so it tells that no drawing follows, not that the edits were lost.
  dialogCancelled = -1;
  // MainMenu runs only when the grid editor is not on the screen, and its choice becomes the next
  // request.
  r.requestCode = static_cast<int16_t>(r.screenContent == kGridEdited ? 2 : MainMenu());
}

}  // namespace zemo
