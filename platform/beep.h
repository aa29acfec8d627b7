// The beep.
#pragma once

#include <cstdint>

namespace pc98 {

// A short non-blocking beep. Tests count them.
void Beep();
uint32_t BeepCount();

}  // namespace pc98
