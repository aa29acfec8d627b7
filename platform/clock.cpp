/*
 * Waits and tells the time from one of two sources, chosen by Headless() at every call: the host's
 * clock, or a simulated one made of machine().clockBase in seconds plus NowMs() in milliseconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/host/headless.h"
#include "platform/machine.h"

namespace pc98 {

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
    // UTC, so the simulated date does not depend on the host's time zone.
    gmtime_r(&s, &t);
  } else {
    std::time_t s = std::time(nullptr);
    localtime_r(&s, &t);
  }
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

double SecondsSinceMidnight() {
  if (Headless()) {
    // With clockBase 86399 and NowMs() 1500 the sum is 86400500 ms, which wraps to 0.5.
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

}  // namespace pc98
