#include "platform/minute_event.h"

#include "platform/host/headless.h"

namespace pc98 {
namespace {

bool minuteEventOn = false;
int64_t minuteEventDueAt = 0;

}  // namespace

int64_t MinuteEventDeadline() {
  return minuteEventOn ? minuteEventDueAt : -1;
}

void SetMinuteEvent(bool on) {
  minuteEventOn = on;
  minuteEventDueAt = NowMs() + 60000;
}

bool MinuteEventDue() {
  if (!minuteEventOn || NowMs() < minuteEventDueAt) return false;
  int64_t now = NowMs();
  while (minuteEventDueAt <= now) minuteEventDueAt += 60000;
  return true;
}

}  // namespace pc98
