// The headless backend, for the platform's own services: the clock of the run and the key script
// that the waiting reads run.
#pragma once

#include <cstdint>
#include <string>

namespace pc98 {

// True when the run has no window: time is virtual and keys come from the script.
bool Headless();

// Milliseconds of the run: virtual in a headless run, the host's steady clock otherwise.
int64_t NowMs();
// Lets virtual time pass (headless runs).
void PassMs(int64_t ms);

// Runs the script for a waiting read until a key is queued (true) or the deadline passes
// (false). Snapshots are taken as the screen stands at this read. A script that has run out
// switches the machine off, unless the read is a timed wait: then time runs on to its deadline.
bool StepScript(int64_t deadline, bool timed);

// A check for a key (the busy program's ESC test) takes the script's next key only when the
// script marks it as one for a check: true and the key then.
bool TakeScriptCheck(std::string& key);

}  // namespace pc98
