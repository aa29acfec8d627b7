// ZEMOC2: the form unit of the dialogs' panels.
#include "main/zemoc2_form.h"

#include <cfloat>
#include <cmath>

#include "common/gen2_edit.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "main/zemom.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {
namespace {

// The nearest shown field from field in direction (+1 or -1); field itself when there is none.
int NearestShownField(int field, int direction, int fieldCount,
                      const std::function<bool(int)>& shown) {
  // The step is taken before the first test, so the field itself is not asked about. From field 0
  // going up, f starts at -1, the loop does not run and the field stays.
  for (int f = field + direction; f >= 0 && f < fieldCount; f += direction) {
    if (shown(f)) return f;
  }
  return field;
}

}  // namespace

FormStep StepOfKey(const std::string& key, bool storeKey) {
  if (pc98::IsSpecialKey(key, pc98::kF1)) return FormStep::kExecute;
  // Without storeKey, f･5 matches none of the tests below either and ends as kStay.
  if (storeKey && pc98::IsSpecialKey(key, pc98::FKeyCode(5))) return FormStep::kStore;
  if (key == std::string(1, pc98::kEsc)) return FormStep::kCancel;
  if (key == std::string(1, pc98::kReturn) || pc98::IsSpecialKey(key, pc98::kDown)) {
    return FormStep::kNext;
  }
  if (pc98::IsSpecialKey(key, pc98::kUp)) return FormStep::kPrevious;
  return FormStep::kStay;
}

FormStep RunFormFields(int fieldCount, int first, const std::function<FormStep(int)>& editField,
                       const std::function<bool(int)>& shown,
                       const std::function<bool(FormStep, int&)>& mayEnd) {
  int field = first;
  while (true) {
    const FormStep step = editField(field);
    switch (step) {
      case FormStep::kExecute:
      case FormStep::kStore:
      case FormStep::kCancel:
        // A refusal does not return: the loop goes round again with field, which mayEnd may have
        // changed through its reference.
        if (mayEnd(step, field)) return step;
        break;
      case FormStep::kNext:
        field = NearestShownField(field, 1, fieldCount, shown);
        break;
      case FormStep::kPrevious:
        field = NearestShownField(field, -1, fieldCount, shown);
        break;
      case FormStep::kStay:
        break;
    }
  }
}

bool EditNumberField(float& value, int width, int row, int column, std::string& key,
                     const ColourTable& colours, int fepOn) {
  const std::string text = FormatReal(value, width);
  pc98::Locate(row, column);
  const std::string edited =
      EditLine(text, width, key, fepOn, insertMode, colours[kFieldColour], colours[kTitleColour]);
  bool valid = true;
  // Only a changed text is read back: the field may show a value cut to its width.
  if (Trim(edited) != Trim(text)) {
    const double typed = TextValue(edited);
    // An infinity or a NaN fails this comparison too, so value receives only finite numbers.
    valid = std::fabs(typed) < FLT_MAX;
    if (valid) value = static_cast<float>(typed);
  }
  pc98::Locate(row, column);
  pc98::SetColour(colours[kFieldColour]);
  // Printed from value and not from the edited text, so a refused entry gives way to the number
  // that still holds.
  pc98::Print(FormatReal(value, width));
  return valid;
}

std::string ReadFieldKey(int row, int column) {
  pc98::Locate(row, column);
  pc98::SetCursorVisible(true);
  const std::string key = pc98::WaitKey();
  pc98::SetCursorVisible(false);
  // Only a one-character key is upper-cased. A longer one goes back exactly as it came, because
  // StepOfKey compares it with the special key codes.
  return key.size() == 1 ? UpperCase(key) : key;
}

}  // namespace zemo
