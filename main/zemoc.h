// ZEMOC: the condition dialogs of the solid view, the colour map, the contour map and the
// stereogram. Each edits working copies of the conditions it shows and stores them on f･1
// (then requestCode is the drawing code) or f･5; ESC stores nothing. After f･5 or ESC
// dialogCancelled is -1 and requestCode is 2 when the grid editor is behind the dialog, else the
// main menu's choice.
#pragma once

#include "common/gen_zemo_record.h"

namespace zemo {

void EditSolidConditions();
void EditColourMapConditions();
void EditContourConditions();
void EditRdsConditions();

// The colour change of the picture on the screen: requestCode 24 the colour map, 25 the banded
// solid surface. Executed (f･1) it stores the edited colours, marking the data changed when they
// differ, with dialogCancelled 0; cancelled (ESC) it stores nothing, puts the picture's palette
// back and sets dialogCancelled -1. requestCode is left as it was.
void EditDrawingColours();
// Whether the conditions of the colour map or solid view on the screen are still those it was
// drawn in: a dialog may have stored others since without drawing.
bool PictureMatchesConditions();

// Copies the fields that tell how a hard copy inks the picture's palette entries (its colour
// lists and styles) from one record to another.
void CopyPictureInkFields(const ConditionRecord& from, ConditionRecord& to);

}  // namespace zemo
