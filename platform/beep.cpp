/*
 * Keeps a running count of beeps in the shared machine state.
 */
#include "platform/beep.h"

#include "platform/machine.h"

namespace pc98 {

void Beep() {
  ++machine().beeps;
}
uint32_t BeepCount() {
  return machine().beeps.load();
}

}  // namespace pc98
