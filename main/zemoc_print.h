// ZEMOC: the print dialog "印刷条件設定".
#pragma once

namespace zemo {

// Edits printerType, printFlags, dataName and the three comment lines. dialogCancelled is 0 when
// the dialog was executed with f･1 (the print run follows), -1 after f･5 (stored, no print) or
// ESC (nothing stored, the data name restored).
void EditPrintConditions();

}  // namespace zemo
