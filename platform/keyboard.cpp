#include "platform/keyboard.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/host/headless.h"
#include "platform/machine.h"
#include "platform/minute_event.h"
#include "platform/text.h"

namespace pc98 {
namespace {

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

// Waits for a key, at most until deadline (-1: no deadline). True when a key is queued. Only a
// timed wait outlives the end of a key script.
bool AwaitKey(int64_t deadline, bool timed = false) {
  // The window sleeps while this program does: it is told when the wait ends by itself.
  struct Mark {
    explicit Mark(int64_t until) { BeginKeyWait(until); }
    ~Mark() { EndKeyWait(); }
  };
  std::optional<Mark> mark;
  if (!Headless()) mark.emplace(deadline < 0 ? -1 : HostSteadyMs() + (deadline - NowMs()));
  for (;;) {
    if (machine().poweredOff) PowerOffExit();
    if (HeadKeyLength() > 0) return true;
    if (deadline >= 0 && NowMs() >= deadline) return false;
    if (Headless()) {
      if (!StepScript(deadline, timed)) return HeadKeyLength() > 0;
    } else {
      // Sleeps until the window queues a key or the deadline; a long wait still looks again now
      // and then, so nothing missed can keep it asleep.
      const uint32_t seen = machine().keyTail.load(std::memory_order_acquire);
      if (HeadKeyLength() > 0) continue;
      int64_t wait = deadline >= 0 ? std::min<int64_t>(deadline - NowMs(), 1000) : 1000;
      WaitKeyChange(seen, static_cast<int>(wait));
    }
  }
}

}  // namespace

std::string SpecialKey(unsigned char code) {
  return std::string{'\0', static_cast<char>(code)};
}

bool IsSpecialKey(const std::string& key, unsigned char code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

std::string FKey(int n) {
  return SpecialKey(FKeyCode(n));
}
std::string ShiftFKey(int n) {
  return SpecialKey(ShiftFKeyCode(n));
}

int FunctionKeyCode(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const int code = static_cast<unsigned char>(key[1]);
  const bool plain = code >= FKeyCode(1) && code <= FKeyCode(10);
  const bool shifted = code >= ShiftFKeyCode(1) && code <= ShiftFKeyCode(10);
  return plain || shifted ? code : 0;
}

std::string WaitKey() {
  AwaitKey(-1);
  return PopKey();
}

std::string WaitKeyOrEvent() {
  for (;;) {
    if (MinuteEventDue()) return "";
    if (AwaitKey(MinuteEventDeadline())) return PopKey();
  }
}

bool WaitKeyFor(int ms) {
  return AwaitKey(NowMs() + std::max(ms, 0), true);
}

std::string CheckKey() {
  if (HeadKeyLength() > 0) return PopKey();
  std::string key;
  if (Headless() && TakeScriptCheck(key)) return key;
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
  WakeKeyWaiters();
}

}  // namespace pc98
