// ZEMOC2: the form unit of the dialogs' panels: the loop over a panel's fields, the number field
// and the single-key field.
#pragma once

#include <functional>
#include <string>

#include "common/gen_zemo_record.h"

namespace zemo {

// What the key that ended a field asks the form to do.
enum class FormStep { kStay, kNext, kPrevious, kExecute, kStore, kCancel };

// f･1 executes, f･5 stores (in a form that has the key; else it stays), ESC cancels, RETURN and
// the down arrow go to the next field, the up arrow to the previous one; other keys stay.
FormStep StepOfKey(const std::string& key, bool storeKey);

// The loop over fields 0 to fieldCount - 1 from field first. editField(field) edits the field
// once and returns what its key asks for (kStay after a refused value). Next and previous go to
// the nearest field that shown(field) is true for, and stay where there is none. kExecute,
// kStore and kCancel end the loop and are returned, unless mayEnd(step, field) refuses the end;
// it may then change the field to edit next.
FormStep RunFormFields(int fieldCount, int first, const std::function<FormStep(int)>& editField,
                       const std::function<bool(int)>& shown,
                       const std::function<bool(FormStep, int&)>& mayEnd);

// Edits a number field of width columns at (row, column) with the shared insertMode: the text is
// the value's number text without the leading blank, the value that of the edited text, shown
// again as FormatReal(value, width) in colours[kFieldColour]. A text left as it was keeps the value
// exactly. False, with the value unchanged, for a number beyond the range of a 4-byte real; every
// other rule belongs to the dialog. key receives the exit key. fepOn switches the front end on.
bool EditNumberField(float& value, int width, int row, int column, std::string& key,
                     const ColourTable& colours, int fepOn = 0);

// A single-key field: the cursor shown at (row, column) while the form waits for one key, which
// comes back upper-cased.
std::string ReadFieldKey(int row, int column);

}  // namespace zemo
