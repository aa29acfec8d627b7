// The 60-second event the waiting reads serve.
#pragma once

#include <cstdint>

namespace pc98 {

// The 60-second event: switching it on starts its period afresh.
void SetMinuteEvent(bool on);
// True, once, when the event is due; only the program's own serving points ask.
bool MinuteEventDue();
// The millisecond of the run at which the event falls due, -1 while it is off: the waiting reads
// wait up to it.
int64_t MinuteEventDeadline();

}  // namespace pc98
