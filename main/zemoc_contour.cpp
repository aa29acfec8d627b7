// ZEMOC: the contour-map dialog and the stereogram dialog.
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
#include "main/zemoc.h"
#include "main/zemoc2.h"
#include "main/zemoc_dialog.h"
#include "platform/beep.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {
namespace {

// ---- Contour map

enum ContourField { kStyleField = 6, kContourFieldEnd };
// The text of the scale line fixes this column: the field takes columns 23 to 30, "](" 31 and 32
// and "Max=" 33 to 36, so the value begins at 37.
constexpr int kMaxScaleColumn = 37;

DialogPanel ContourPanel() {
  const int width = 44;
  return {15,
          10,
          width,
          23,
          {
              PanelTopEdge(width, 3, " 線分図の作図条件設定 "),
              PanelLine(width, " 値 変 換=[ ](V;入力値 D;差分 P;百分率) "),
              PanelLine(width, " 基 準 値=[        ]"),
              PanelLine(width, " 作図倍率=[        ](Max=           )"),
              PanelLine(width, " 開 始 値=[        ]"),
              PanelLine(width, " 間 隔 値=[        ]"),
              PanelLine(width, " 図 様 式=[ ](N;通常 D;立体細 F;立体太) "),
              PanelBottomEdge(width, 2, " [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ "),
          }};
}

// The working copies of the dialog. Edits stay here until StoreContourForm, so ESC drops them by
// not calling it.
struct ContourForm {
  DialogPanel panel;
  Heading heading;
  MapLevels levels;
  std::string style;
};

// After a change of conversion: a sixteenth of the range, from one interval above the minimum.
void Recalculate(ContourForm& f) {
  // A flat grid has no range: 1 stands in for it. A negative percentage reference turns the
  // range round; the interval stays positive.
  float range = std::fabs(f.heading.maximum - f.heading.minimum);
  if (range == 0) range = 1;
  // Example: a maximum of -20 and a minimum of 140 give range 160, low -20, interval 10 and start
  // -10. Taking heading.minimum itself would start at 150, above the whole range.
  const float low = std::fmin(f.heading.maximum, f.heading.minimum);
  f.levels.interval = RoundSignificant(range / 16, 10);
  f.levels.start = RoundSignificant(f.levels.interval + low, 2);
  ShowStartAndInterval(f.panel, f.levels);
}

// The largest scale is in the panel's colour because it cannot be edited.
void ShowContourForm(const ContourForm& f) {
  const DialogPanel& p = f.panel;
  PrintAt(p.Row(kMapScaleField), kMaxScaleColumn, NumberText(f.levels.maxScale),
          colourTable[kPanelColour]);
  ShowMapLevels(p, f.heading, f.levels);
  PrintAt(p.Row(kStyleField), p.fieldColumn, f.style, colourTable[kFieldColour]);
}

// Only the style belongs to this dialog alone. The other fields go to the shared editor, which
// calls Recalculate back through the lambda.
FormStep EditContourField(ContourForm& f, int field) {
  if (field == kStyleField) return EditLetterField(f.panel, field, "NDF", true, f.style);
  return EditMapLevelField(f.panel, f.heading, f.levels, field, [&f] { Recalculate(f); });
}

void StoreContourForm(const ContourForm& f) {
  ConditionRecord& r = conditionRecord;
  StoreMapLevels(f.levels);
  StoreLetter(r.contourStyle, f.style);
  StoreConversion(f.heading);
}

// ---- Stereogram

struct RdsField {
  // Columns of the input field; both limits below are allowed values.
  int width;
  int lowest;
  int highest;
};
// Entry k belongs to field k + 1, in the order method, levels, dots. The values array and the
// lines of RdsPanel keep the same order.
constexpr RdsField kRdsFields[] = {{1, 0, 1}, {2, 2, 15}, {4, 1, 9999}};
constexpr int kRdsFieldCount = 3;

// The limits in these texts repeat kRdsFields and have to change together with it.
DialogPanel RdsPanel() {
  const int width = 38;
  return {16,
          16,
          width,
          27,
          {
              PanelTopEdge(width, 3, " ＲＤＳ作図条件の設定 "),
              PanelLine(width, " 描画法=[ ]   (0;平行法  1;交差法)"),
              PanelLine(width, " 階層数=[  ]  (2 ～  15)"),
              PanelLine(width, " ﾄﾞｯﾄ数=[    ](1 ～9999)"),
              PanelBottomEdge(width, 1, "[f･1]実行 [f･5]中止 [ESC]ｷｬﾝｾﾙ"),
          }};
}

// A dot count of 0 marks conditions not yet set. The dialog cannot store 0 itself, since its
// lowest count is 1, so values once chosen are not overwritten.
void SetRdsDefaultsOnFirstUse() {
  ConditionRecord& r = conditionRecord;
  if (r.rdsDotCount != 0) return;
  r.rdsMethod = 0;
  r.rdsDotCount = 1000;
  r.rdsLevels = 15;
}

FormStep EditRdsField(const DialogPanel& panel, int (&values)[kRdsFieldCount], int field) {
  const RdsField& limits = kRdsFields[field - 1];
  int& value = values[field - 1];
  std::string key;
  // A number outside the limits is already in values at this point: 16 levels beep and stay in
  // values[1]. Returning kStay without looking at the key holds the user in the field until the
  // number fits, so values outside the limits are not stored.
  if (!EditIntegerField(value, limits.width, panel.Row(field), panel.fieldColumn, key) ||
      value < limits.lowest || value > limits.highest) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return StepOfKey(key, true);
}

}  // namespace

void EditContourConditions() {
  // This has to run before LoadHeading, which takes the range from the statistics of the converted
  // grid. Called inside the braces below, which are evaluated from left to right, it would come
  // too late.
  const MapLevels levels = OpenMapLevels();
  ContourForm f{ContourPanel(), LoadHeading(), levels, std::string(conditionRecord.contourStyle)};
  OpenDialogPanel(f.panel);
  ShowHeadingStatistics(f.heading);
  ShowContourForm(f);

  const FormStep end = RunFormFields(
      kContourFieldEnd, kConversionField, [&f](int field) { return EditContourField(f, field); },
      [&f](int field) { return field > 0 && HeadingFieldShown(f.heading, field); },
      [&f](FormStep step, int& field) { return HeadingAllowsEnd(step, f.heading, field); });
  // Row 24 is blanked too, because ShowHeadingStatistics wrote the converted statistics there.
  CloseDialogPanel(f.panel, true);
  // Both f･1 and f･5 store; they differ only in where LeaveDialog goes.
  if (end != FormStep::kCancel) StoreContourForm(f);
  LeaveDialog(end, 13);
}

void EditRdsConditions() {
  // Comes before the values are copied, so the form opens with usable numbers on first use.
  SetRdsDefaultsOnFirstUse();
  ApplyValueConversion();
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  pc98::SetCursorVisible(false);
  ClearTextRow(25);
  ConditionRecord& r = conditionRecord;
  // Copied to int because the editor works on an int reference while the record holds 16 bits.
  int values[kRdsFieldCount] = {r.rdsMethod, r.rdsLevels, r.rdsDotCount};
  const DialogPanel panel = RdsPanel();
  OpenDialogPanel(panel);
  for (int field = 1; field <= kRdsFieldCount; ++field) {
    PrintAt(panel.Row(field), panel.fieldColumn,
            FormatInt(values[field - 1], kRdsFields[field - 1].width), colourTable[kPanelColour]);
  }

  const FormStep end = RunFormFields(
      kRdsFieldCount + 1, 1, [&](int field) { return EditRdsField(panel, values, field); },
      [](int field) { return field > 0; }, [](FormStep, int&) { return true; });
  CloseDialogPanel(panel, false);
  // The stereogram's conditions are no part of a data file: storing them changes no data.
  if (end != FormStep::kCancel) {
    // The limits end at 9999, so the narrowing to 16 bits loses nothing.
    r.rdsMethod = static_cast<int16_t>(values[0]);
    r.rdsLevels = static_cast<int16_t>(values[1]);
    r.rdsDotCount = static_cast<int16_t>(values[2]);
  }
  LeaveDialog(end, 18);
}

}  // namespace zemo
