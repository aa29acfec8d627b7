// ZEMOC: the condition dialogs of the solid view, the colour map, the contour map and the
// stereogram. Each edits working copies of the conditions it shows and stores them on f･1
// (then requestCode is the drawing code) or f･5; ESC stores nothing. After f･5 or ESC
// dialogCancelled is -1 and requestCode is 2 when the grid editor is behind the dialog, else the
// main menu's choice.
#pragma once

namespace zemo {

void EditSolidConditions();
void EditColourMapConditions();
void EditContourConditions();
void EditRdsConditions();

}  // namespace zemo
