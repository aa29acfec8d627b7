// ZEMOI: the coordinate dialogs of brand-new data, the X form and then the Y form. Free
// coordinates are typed straight into the grid editor's X header and row-label column.
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2_form.h"
#include "main/zemoi.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kPanelLines = 6;
constexpr int kPanelWidth = 30;
constexpr int kFieldOffset = 11;  // field values stand this far right of the panel's column
constexpr int kMaxPoints = 50;
constexpr int kHeaderColumns = 14;  // X coordinates the editor's header shows at once
constexpr int kLabelRows = 19;      // Y coordinates its label column shows at once

enum Field { kCountField, kStartField, kTypeField, kIntervalField, kFieldCount };
using zemo::FormStep;

struct Panel {
  bool isX;
  int row;
  int column;
};

bool IsKey(const std::string& key, char c) {
  return key.size() == 1 && key[0] == c;
}

// A value typed into a field can be held as a 4-byte real.
bool FitsReal(double value) {
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

std::string FramedLine(std::string_view text) {
  return zemo::PanelLine(kPanelWidth, " " + std::string(text));
}
std::string IntervalLine(const Panel& panel) {
  return FramedLine(panel.isX ? "間隔値=[     ] (>0)" : "間隔値=[     ] (≠0)");
}

std::vector<std::string> PanelLines(const Panel& panel) {
  const std::string title = panel.isX ? " Ｘ座標の入力 " : " Ｙ座標の入力 ";
  return {
      zemo::PanelTopEdge(kPanelWidth, 3, title),
      FramedLine("座標数=[   ]( 2～   )"),
      FramedLine("開始値=[     ]"),
      FramedLine("間  隔=[ ](C;一定 F;不定)"),
      IntervalLine(panel),
      zemo::PanelBottomEdge(kPanelWidth, 1, "[f･1]実行  [ESC]中止"),
  };
}

int FieldRow(const Panel& panel, Field field) {
  return panel.row + 1 + field;
}
int FieldColumn(const Panel& panel) {
  return panel.column + kFieldOffset;
}

void ShowField(const Panel& panel, Field field, std::string_view text) {
  PrintAt(FieldRow(panel, field), FieldColumn(panel), text, colourTable[kFieldColour]);
}

void ShowInterval(const Panel& panel, const CoordinateForm& form) {
  ShowField(panel, kIntervalField, FormatReal(form.interval, 5));
}

// Coordinate k + 1 of a constant axis (k = 0 to count - 1): with a negative (Y) interval the
// start is the last row's value and the values grow towards the first row.
float ConstantCoordinate(const CoordinateForm& form, int k) {
  if (form.interval > 0) return form.startValue + k * form.interval;
  return form.startValue - k * form.interval;
}

// A coordinate may follow the one before when the step between them is a normal 4-byte real and
// its distance from the first one is finite. A step lost to rounding, or one so small that its
// reciprocal overflows (1E-45), would give the axis no scale and the fill-in no weights.
bool Separated(float first, float previous, float next) {
  const float step = std::fabs(next - previous);
  return std::isfinite(next) && std::isfinite(next - first) && std::isfinite(step) &&
         step >= FLT_MIN;
}

// A constant interval is refused when it is 0, not above 0 on the X axis, or when two successive
// coordinates would not be separated as 4-byte reals.
bool ConstantIntervalValid(const Panel& panel, const CoordinateForm& form) {
  if (form.interval == 0 || (panel.isX && form.interval < 0)) return false;
  float previous = form.startValue;
  for (int k = 1; k < form.pointCount; ++k) {
    const float next = ConstantCoordinate(form, k);
    if (!Separated(form.startValue, previous, next)) return false;
    previous = next;
  }
  return true;
}

// The coordinate forms have no store key.
FormStep StepOfKey(const std::string& key) {
  return zemo::StepOfKey(key, false);
}

std::string EditField(const Panel& panel, Field field, const std::string& text, int width,
                      std::string& key) {
  pc98::Locate(FieldRow(panel, field), FieldColumn(panel));
  return EditLine(text, width, key, conditionRecord.fepFlag, insertMode, colourTable[kFieldColour],
                  colourTable[kTitleColour]);
}

FormStep EditCount(const Panel& panel, CoordinateForm& form) {
  std::string key;
  const std::string text =
      TrimLeft(EditField(panel, kCountField, FormatInt(form.pointCount, 3), 3, key));
  ShowField(panel, kCountField, FitText(text, 3));
  const double value = TextValue(text);
  const auto count = FitsReal(value) ? ToInteger(value) : std::nullopt;
  if (!count || *count < 2 || *count > kMaxPoints) {
    pc98::Beep();
    return FormStep::kStay;
  }
  form.pointCount = *count;
  return StepOfKey(key);
}

bool EditNumber(const Panel& panel, Field field, float& value, std::string& key) {
  return zemo::EditNumberField(value, 5, FieldRow(panel, field), FieldColumn(panel), key,
                               colourTable, conditionRecord.fepFlag);
}

FormStep EditStart(const Panel& panel, CoordinateForm& form) {
  std::string key;
  if (!EditNumber(panel, kStartField, form.startValue, key)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return StepOfKey(key);
}

FormStep EditType(const Panel& panel, CoordinateForm& form) {
  const std::string key = zemo::ReadFieldKey(FieldRow(panel, kTypeField), FieldColumn(panel));
  if (key == "C" || key == "F") {
    ShowField(panel, kTypeField, key);
    if (key != form.intervalType) {
      form.intervalType = key;
      const std::string line = key == "F" ? zemo::BlankPanelLine(kPanelWidth) : IntervalLine(panel);
      PrintAt(panel.row + 4, panel.column, line, colourTable[kPanelColour]);
      if (key == "C") ShowInterval(panel, form);
    }
    return FormStep::kStay;
  }
  const FormStep step = StepOfKey(key);
  if (step == FormStep::kStay) pc98::Beep();
  return step;
}

FormStep EditInterval(const Panel& panel, CoordinateForm& form) {
  std::string key;
  if (!EditNumber(panel, kIntervalField, form.interval, key) ||
      !ConstantIntervalValid(panel, form)) {
    pc98::Beep();
    return FormStep::kStay;
  }
  return StepOfKey(key);
}

FormStep EditCoordinateField(const Panel& panel, CoordinateForm& form, int field) {
  switch (field) {
    case kCountField:
      return EditCount(panel, form);
    case kStartField:
      return EditStart(panel, form);
    case kTypeField:
      return EditType(panel, form);
    default:
      return EditInterval(panel, form);
  }
}

// ---- Setting up the axes

void ShowXHeaderField(int place, float value, int colour) {
  PrintAt(3, 5 * place + 3, FormatReal(value, 5), colour);
}

void ShowXHeader(const RealArray& xs, int first) {
  for (int c = 1; c <= kHeaderColumns; ++c) {
    ShowXHeaderField(c, xs(0, first + c - 1), colourTable[kLabelColour] + pc98::kReverse);
  }
}

// Free X coordinates: each must lie above the one before; only RETURN or TAB takes it.
void EnterFreeX(RealArray& xs, int count) {
  for (int i = 2; i <= count; ++i) {
    int column = 5 * i + 3;
    if (i > kHeaderColumns) {
      ShowXHeader(xs, i - kHeaderColumns + 1);
      column = 5 * kHeaderColumns + 3;
    }
    std::string text;
    while (true) {
      std::string key;
      pc98::Locate(3, column);
      text = EditLine(text, 5, key, conditionRecord.fepFlag, insertMode, colourTable[kNameColour],
                      colourTable[kTitleColour]);
      PrintAt(3, column, FitText(text, 5), colourTable[kLabelColour] + pc98::kReverse);
      const double value = TextValue(Trim(text));
      const bool taken = IsKey(key, pc98::kReturn) || IsKey(key, pc98::kTab);
      const float x = static_cast<float>(value);
      if (FitsReal(value) && x > xs(0, i - 1) && Separated(xs(0, 1), xs(0, i - 1), x) && taken) {
        xs(0, i) = x;
        break;
      }
      pc98::Beep();
    }
  }
  if (count > kHeaderColumns) ShowXHeader(xs, 1);
}

RealArray SetUpXAxis(const CoordinateForm& form) {
  const int n = form.pointCount;
  RealArray xs(1, n);
  xs(0, 1) = form.startValue;
  ShowXHeaderField(1, xs(0, 1), colourTable[kNameColour] + pc98::kReverse);
  if (form.intervalType == "C") {
    for (int i = 2; i <= n; ++i) {
      xs(0, i) = ConstantCoordinate(form, i - 1);
      if (i <= kHeaderColumns)
        ShowXHeaderField(i, xs(0, i), colourTable[kNameColour] + pc98::kReverse);
    }
  } else {
    EnterFreeX(xs, n);
  }
  return xs;
}

void ShowYLabel(int row, float value) {
  PrintAt(row, 2, " " + FormatReal(value, 5), colourTable[kLabelColour] + pc98::kReverse);
}

// Free Y coordinates: the second fixes the direction, every later one must follow it and is
// taken only with RETURN or the down arrow.
void EnterFreeY(RealArray& ys, int count, float start) {
  PrintAt(4, 2, " " + FormatReal(start, 5), colourTable[kNameColour] + pc98::kReverse);
  int direction = 0;
  for (int j = 1; j <= count; ++j) {
    int row = j + 3;
    if (j > kLabelRows) {
      for (int r = 4; r <= 21; ++r) ShowYLabel(r, ys(0, j - 22 + r));
      row = 22;
    }
    std::string text = j == 1 ? FormatReal(start, 5) : "";
    while (true) {
      std::string key;
      pc98::Locate(row, 2);
      text = EditLine(text, 6, key, conditionRecord.fepFlag, insertMode, colourTable[kNameColour],
                      colourTable[kTitleColour]);
      PrintAt(row, 2, " " + FitText(text, 5), colourTable[kLabelColour] + pc98::kReverse);
      const double typed = TextValue(Trim(text));
      if (!FitsReal(typed)) {
        pc98::Beep();
        continue;
      }
      const float value = static_cast<float>(typed);
      if (j == 1) {
        ys(0, 1) = value;
        break;
      }
      // A value not separated from the one before counts as equal to it.
      const int sign = Separated(ys(0, 1), ys(0, j - 1), value) ? Sign(value - ys(0, j - 1)) : 0;
      if (j == 2) {
        if (sign == 0) continue;  // a second value equal to the first is only edited again
        direction = sign;
        ys(0, 2) = value;
        break;
      }
      if (sign == direction &&
          (IsKey(key, pc98::kReturn) || pc98::IsSpecialKey(key, pc98::kDown))) {
        ys(0, j) = value;
        break;
      }
      pc98::Beep();
    }
  }
  if (count > kLabelRows) {
    for (int j = 1; j <= kLabelRows; ++j) {
      PrintAt(j + 3, 2, FormatReal(ys(0, j), 6), colourTable[kLabelColour] + pc98::kReverse);
    }
  }
}

RealArray SetUpYAxis(const CoordinateForm& form) {
  const int n = form.pointCount;
  RealArray ys(1, n);
  if (form.intervalType == "C") {
    for (int j = 1; j <= n; ++j) {
      const int row = form.interval > 0 ? j : n - j + 1;
      ys(0, row) = ConstantCoordinate(form, j - 1);
    }
  } else {
    EnterFreeY(ys, n, form.startValue);
  }
  return ys;
}

void DrawCoordinatePanel(const Panel& panel) {
  DrawPanel(panel.row, panel.column, kPanelLines, kPanelWidth, PanelLines(panel),
            colourTable[kPanelColour], colourTable[kShadowColour]);
}

void CloseCoordinateDialogs() {
  for (int i = 1; i <= conditionRecord.xPointCount; ++i) {
    xCoord(1, i) = std::fabs(xCoord(0, i) - xCoord(0, 1));
  }
  for (int j = 1; j <= conditionRecord.yPointCount; ++j) {
    yCoord(1, j) = std::fabs(yCoord(0, j) - yCoord(0, 1));
  }
  pc98::CopyPage(1, 0);
  for (int row = 10; row <= 22; ++row) PrintAt(row, 35, std::string(36, ' '), 0);
}

}  // namespace

CoordinateForm RunCoordinateForm(const std::string& axis, int row, int column) {
  const Panel panel{axis == "X", row, column};
  CoordinateForm form;
  ShowField(panel, kCountField, FormatInt(form.pointCount, 3));
  ShowField(panel, kStartField, FormatReal(form.startValue, 5));
  ShowField(panel, kTypeField, form.intervalType);
  ShowInterval(panel, form);
  PrintAt(FieldRow(panel, kCountField), panel.column + 20, "50", colourTable[kFieldColour]);

  const FormStep end = zemo::RunFormFields(
      kFieldCount, kCountField, [&](int field) { return EditCoordinateField(panel, form, field); },
      [&](int field) { return field != kIntervalField || form.intervalType == "C"; },
      [&](FormStep step, int& field) {
        // A start changed after the interval was taken may make it collide.
        if (step != FormStep::kExecute || form.intervalType != "C" ||
            ConstantIntervalValid(panel, form)) {
          return true;
        }
        pc98::Beep();
        field = kIntervalField;
        return false;
      });
  if (end == FormStep::kCancel) dialogCancelled = -1;
  return form;
}

void DefineGridCoordinates() {
  dialogCancelled = 0;
  pc98::CopyPage(0, 1);
  const Panel xPanel{true, 14, 40};
  DrawCoordinatePanel(xPanel);
  const CoordinateForm xForm = RunCoordinateForm("X", xPanel.row, xPanel.column);
  if (dialogCancelled == 0) {
    RealArray xs = SetUpXAxis(xForm);
    const Panel yPanel{false, 10, 35};
    DrawCoordinatePanel(yPanel);
    const CoordinateForm yForm = RunCoordinateForm("Y", yPanel.row, yPanel.column);
    if (dialogCancelled == 0) {
      RealArray ys = SetUpYAxis(yForm);
      conditionRecord.xPointCount = static_cast<int16_t>(xForm.pointCount);
      conditionRecord.yPointCount = static_cast<int16_t>(yForm.pointCount);
      xCoord = xs;
      yCoord = ys;
    }
  }
  CloseCoordinateDialogs();
}

}  // namespace zemo
