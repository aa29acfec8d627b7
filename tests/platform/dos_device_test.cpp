// The DOS devices the field editor probes, and the input front end's switch calls.
#include <gtest/gtest.h>

#include "common/gen_zemo_trap.h"
#include "platform/frontend.h"
#include "platform/machine.h"

namespace pc98 {
namespace {

TEST(FrontEnd, TheKanjiDeviceIsOursAndAtokIsAbsent) {
  struct Case {
    const char* device;
    bool installed;
  };
  const Case cases[] = {
      {"MS$KANJI", true}, {"ms$kanji", true}, {"ATOKF%%%", false}, {"NUL", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(DeviceInstalled(c.device), c.installed) << c.device;
}

TEST(FrontEnd, SwitchCallsSetTheMachineFlagAndAreCounted) {
  struct Step {
    uint16_t function;
    uint16_t mode;
    bool onAfter;
  };
  const Step steps[] = {
      {kKanjiFunctionMode, kKanjiModeOn, true},
      {kKanjiFunctionMode, kKanjiModeOn, true},
      {4, kKanjiModeOff, true},
      {kKanjiFunctionMode, 0x1234, true},
      {kKanjiFunctionMode, kKanjiModeOff, false},
  };
  CallKanjiDriver(kKanjiFunctionMode, kKanjiModeOff);
  uint32_t calls = machine().frontEndCalls;
  for (const Step& s : steps) {
    CallKanjiDriver(s.function, s.mode);
    EXPECT_EQ(FrontEndOn(), s.onAfter);
    EXPECT_EQ(machine().frontEndOn, s.onAfter ? 1 : 0);
  }
  EXPECT_EQ(machine().frontEndCalls, calls + std::size(steps));
}

}  // namespace
}  // namespace pc98
