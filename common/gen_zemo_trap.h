// GEN_ZEMO: the error trap of the modules that guard risky steps.
#pragma once

#include <cstdint>
#include "platform/dos.h"

namespace zemo {

// The error trap of a module that guards risky steps: a trapped error sets errorFlag to -1 and
// errorCode to the DOS error number or to one of the system's own codes 100 to 102, and the code
// goes on with the next step.
extern int16_t errorFlag;
extern int16_t errorCode;

// One step under the trap: a DOS error inside it is recorded in errorFlag and errorCode and the
// code goes on after the step. errorFlag is left as it was when the step succeeds.
template <class Step>
void TrapError(Step&& step) {
  try {
    step();
  } catch (const pc98::DosError& error) {
    errorFlag = -1;
    errorCode = static_cast<int16_t>(error.code());
  }
}
// A guarded operation: errorFlag cleared, the step run under the trap; true when nothing failed.
template <class Step>
bool Guarded(Step&& step) {
  errorFlag = 0;
  TrapError(step);
  return errorFlag == 0;
}
// Fails the current step with one of the system's own codes (100 to 102), as the trap sees it.
[[noreturn]] void RaiseError(int code);

}  // namespace zemo
