// The headless backend: the virtual clock of a run without a window and the key script that
// stands in for the user.
#include "platform/host/headless.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/snapshot.h"

namespace pc98 {
namespace {

// Read once. A script that cannot be read ends the program; the way out may wait for a key
// again, and then finds no script instead of reading and reporting it a second time.
const std::vector<ScriptEvent>& Script() {
  static std::vector<ScriptEvent> events;
  static bool read = false;
  if (read) return events;
  read = true;
  const char* name = std::getenv("PC98_KEYS");
  if (!name || !*name) return events;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pc98: cannot read the key script %s\n", name);
    std::exit(1);
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseKeyScript(text.str(), events, error)) {
    events.clear();
    std::fprintf(stderr, "pc98: %s: %s\n", name, error.c_str());
    std::exit(1);
  }
  return events;
}

std::string SnapshotDir() {
  const char* dir = std::getenv("PC98_SNAPSHOTS");
  return dir && *dir ? dir : ".";
}

const ScriptEvent* NextEvent() {
  const auto& events = Script();
  int pos = machine().scriptPos;
  return pos < static_cast<int>(events.size()) ? &events[pos] : nullptr;
}

void Advance() {
  ++machine().scriptPos;
  machine().scriptWaitLeft = -1;
}

}  // namespace

bool Headless() {
  return machine().display == Display::kHeadless;
}

// Milliseconds of the run: virtual in a headless run, the host's steady clock otherwise.
int64_t NowMs() {
  if (Headless()) return machine().virtualMs.load();
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

void PassMs(int64_t ms) {
  if (ms > 0) machine().virtualMs += ms;
}

// Runs the script for a waiting read until a key is queued (true) or the deadline passes
// (false). Snapshots are taken as the screen stands at this read. A script that has run out
// switches the machine off, unless the read is a timed wait: then time runs on to its deadline.
bool StepScript(int64_t deadline, bool timed) {
  Machine& m = machine();
  while (const ScriptEvent* ev = NextEvent()) {
    switch (ev->kind) {
      case ScriptEvent::kSnap:
        WriteSnapshot(SnapshotDir(), ev->name);
        Advance();
        break;
      case ScriptEvent::kWait: {
        if (m.scriptWaitLeft < 0) m.scriptWaitLeft = ev->ms;
        int64_t step = m.scriptWaitLeft;
        if (deadline >= 0 && NowMs() + step > deadline) step = deadline - NowMs();
        PassMs(step);
        m.scriptWaitLeft -= static_cast<int32_t>(step);
        if (m.scriptWaitLeft > 0) return false;
        Advance();
        break;
      }
      case ScriptEvent::kKey:
      case ScriptEvent::kCheck:
        QueueKey(ev->key);
        Advance();
        return true;
    }
  }
  if (timed) {
    PassMs(deadline - NowMs());
    return false;
  }
  m.poweredOff = 1;
  PowerOffExit();
}

bool TakeScriptCheck(std::string& key) {
  const ScriptEvent* ev = NextEvent();
  if (!ev || ev->kind != ScriptEvent::kCheck) return false;
  Advance();
  key = ev->key;
  return true;
}

}  // namespace pc98
