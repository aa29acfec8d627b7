#include "platform/keyboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/snapshot.h"
#include "platform/text.h"

namespace pc98 {
namespace {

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

// ---- The key queue ------------------------------------------------------------------------

uint32_t QueuedBytes() {
  Machine& m = machine();
  return m.keyTail.load(std::memory_order_acquire) - m.keyHead.load(std::memory_order_acquire);
}

uint8_t PeekByte(uint32_t offset) {
  Machine& m = machine();
  return m.keys[(m.keyHead.load(std::memory_order_acquire) + offset) % kKeyQueueSize];
}

// The length of the key at the head of the queue: a zero byte takes its code, a lead byte its
// trail byte.
uint32_t HeadKeyLength() {
  uint32_t n = QueuedBytes();
  if (n == 0) return 0;
  uint8_t b = PeekByte(0);
  uint32_t len = (b == 0 || IsLeadByte(b)) ? 2 : 1;
  return len <= n ? len : 0;
}

std::string PopKey() {
  Machine& m = machine();
  uint32_t len = HeadKeyLength();
  std::string key;
  for (uint32_t i = 0; i < len; ++i) key.push_back(static_cast<char>(PeekByte(i)));
  m.keyHead.fetch_add(len, std::memory_order_release);
  return key;
}

// ---- The headless key script --------------------------------------------------------------

const std::vector<ScriptEvent>& Script() {
  static std::vector<ScriptEvent> events = [] {
    std::vector<ScriptEvent> parsed;
    const char* name = std::getenv("PC98_KEYS");
    if (!name || !*name) return parsed;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "pc98: cannot read the key script %s\n", name);
      std::exit(1);
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseKeyScript(text.str(), parsed, error)) {
      std::fprintf(stderr, "pc98: %s: %s\n", name, error.c_str());
      std::exit(1);
    }
    return parsed;
  }();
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

// Waits for a key, at most until deadline (-1: no deadline). True when a key is queued. Only a
// timed wait outlives the end of a key script.
bool AwaitKey(int64_t deadline, bool timed = false) {
  for (;;) {
    if (machine().poweredOff) PowerOffExit();
    if (HeadKeyLength() > 0) return true;
    if (deadline >= 0 && NowMs() >= deadline) return false;
    if (Headless()) {
      if (!StepScript(deadline, timed)) return HeadKeyLength() > 0;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

// ---- The 60-second event ------------------------------------------------------------------

bool minuteEventOn = false;
int64_t minuteEventDueAt = 0;

int64_t MinuteDeadline() {
  return minuteEventOn ? minuteEventDueAt : -1;
}

std::mt19937& RandomEngine() {
  static std::mt19937 engine(0);
  return engine;
}

}  // namespace

std::string SpecialKey(unsigned char code) {
  return std::string{'\0', static_cast<char>(code)};
}

std::string WaitKey() {
  AwaitKey(-1);
  return PopKey();
}

std::string WaitKeyOrEvent() {
  for (;;) {
    if (MinuteEventDue()) return "";
    if (AwaitKey(MinuteDeadline())) return PopKey();
  }
}

bool WaitKeyFor(int ms) {
  return AwaitKey(NowMs() + std::max(ms, 0), true);
}

std::string CheckKey() {
  if (HeadKeyLength() > 0) return PopKey();
  if (Headless()) {
    const ScriptEvent* ev = NextEvent();
    if (ev && ev->kind == ScriptEvent::kCheck) {
      Advance();
      return ev->key;
    }
  }
  return "";
}

void FlushKeys() {
  Machine& m = machine();
  m.keyHead.store(m.keyTail.load(std::memory_order_acquire), std::memory_order_release);
}

void QueueKey(const std::string& key) {
  // The ring takes one producer; threads of this process that queue keys take turns.
  static std::mutex producer;
  std::lock_guard<std::mutex> hold(producer);
  Machine& m = machine();
  if (QueuedBytes() + key.size() > kKeyQueueSize)
    return;  // a full buffer drops the key, as a PC's does
  uint32_t tail = m.keyTail.load(std::memory_order_relaxed);
  for (char c : key) m.keys[tail++ % kKeyQueueSize] = static_cast<uint8_t>(c);
  m.keyTail.store(tail, std::memory_order_release);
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

void Sleep(int ms) {
  if (Headless()) {
    PassMs(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

DateTime Now() {
  std::tm t{};
  if (Headless()) {
    std::time_t s = static_cast<std::time_t>(machine().clockBase + NowMs() / 1000);
    gmtime_r(&s, &t);
  } else {
    std::time_t s = std::time(nullptr);
    localtime_r(&s, &t);
  }
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

double SecondsSinceMidnight() {
  if (Headless()) {
    int64_t ms = (machine().clockBase % 86400) * 1000 + NowMs();
    return static_cast<double>(ms % 86400000) / 1000.0;
  }
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t s = system_clock::to_time_t(now);
  std::tm t{};
  localtime_r(&s, &t);
  double frac = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 1000.0;
  return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + frac;
}

void Beep() {
  ++machine().beeps;
}
uint32_t BeepCount() {
  return machine().beeps.load();
}

void Randomize(double seed) {
  // The whole part of any seed, however large or not a number, gives a seed of 32 bits.
  double whole = std::isfinite(seed) ? std::fmod(std::trunc(seed), 4294967296.0) : 0;
  RandomEngine().seed(static_cast<uint32_t>(static_cast<int64_t>(whole)));
}

float Rnd() {
  // 24 random bits make a float below 1 exactly.
  return static_cast<float>(RandomEngine()() >> 8) / 16777216.0f;
}

}  // namespace pc98
