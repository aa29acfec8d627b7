// The keyboard and the clock, in this process and in programs run headless from a script.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/minute_event.h"
#include "platform/random.h"
#include "tests/harness/harness.h"

namespace pc98 {
namespace {

// One QueueKey call is one key, whether it holds one byte, the two bytes of a special key or a
// double-byte character. A check of the empty queue gives an empty string instead of waiting.
TEST(KeyQueue, KeysComeWholeInOrder) {
  FlushKeys();
  QueueKey("a");
  QueueKey(SpecialKey(kF1));
  QueueKey("\x88\x9F");
  EXPECT_EQ(WaitKey(), "a");
  EXPECT_EQ(CheckKey(), SpecialKey(kF1));
  EXPECT_EQ(WaitKey(), "\x88\x9F");
  EXPECT_EQ(CheckKey(), "");
}

// WaitKeyFor only tells that a key is there, so the WaitKey after it still gets "k".
TEST(KeyQueue, TimedWaitLeavesTheKeyQueued) {
  FlushKeys();
  QueueKey("k");
  EXPECT_TRUE(WaitKeyFor(2000));
  EXPECT_EQ(WaitKey(), "k");
}

TEST(KeyQueue, FlushDropsEverything) {
  QueueKey("x");
  QueueKey("y");
  FlushKeys();
  EXPECT_EQ(CheckKey(), "");
}

// The ten codes of each row are consecutive: F1 is 59, so F10 is 59 + 9 = 68, and in the shifted
// row 84 + 9 = 93.
TEST(FunctionKeys, CodesAndBytesAgree) {
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(pc98::FKey(n), pc98::SpecialKey(pc98::FKeyCode(n))) << n;
    EXPECT_EQ(pc98::ShiftFKey(n), pc98::SpecialKey(pc98::ShiftFKeyCode(n))) << n;
    EXPECT_EQ(pc98::FunctionKeyCode(pc98::FKey(n)), pc98::kF1 + n - 1) << n;
    EXPECT_EQ(pc98::FunctionKeyCode(pc98::ShiftFKey(n)), pc98::kShiftF1 + n - 1) << n;
  }
  EXPECT_EQ(pc98::FKeyCode(10), 68);
  EXPECT_EQ(pc98::ShiftFKeyCode(10), 93);
}

TEST(FunctionKeys, OtherKeysHaveNoCode) {
  // The first four keys lie just outside the two rows, at 58, 69, 83 and 94. The byte 3B is F1's
  // code 59, but without the leading zero byte, or after another lead byte, it is no function key.
  for (const std::string& key :
       {pc98::SpecialKey(pc98::kF1 - 1), pc98::SpecialKey(pc98::kF1 + 10),
        pc98::SpecialKey(pc98::kShiftF1 - 1), pc98::SpecialKey(pc98::kShiftF1 + 10),
        pc98::SpecialKey(pc98::kUp), std::string(1, pc98::kReturn), std::string("\x3B"),
        std::string("\x82\x3B"), std::string()}) {
    EXPECT_EQ(pc98::FunctionKeyCode(key), 0) << testing::PrintToString(key);
  }
}

// Both the length and the leading zero byte count: the code alone, the code after 82, and the
// right two bytes with a third behind them all fail to match.
TEST(SpecialKeys, MatchOnlyTheirOwnTwoBytes) {
  EXPECT_TRUE(pc98::IsSpecialKey(pc98::SpecialKey(pc98::kUp), pc98::kUp));
  EXPECT_FALSE(pc98::IsSpecialKey(pc98::SpecialKey(pc98::kDown), pc98::kUp));
  EXPECT_FALSE(pc98::IsSpecialKey(std::string(1, static_cast<char>(pc98::kUp)), pc98::kUp));
  EXPECT_FALSE(pc98::IsSpecialKey(std::string("\x82") + static_cast<char>(pc98::kUp), pc98::kUp));
  EXPECT_FALSE(pc98::IsSpecialKey(pc98::SpecialKey(pc98::kUp) + "x", pc98::kUp));
}

TEST(Clock, SleepPassesVirtualTime) {
  double before = SecondsSinceMidnight();
  // The 1500 ms pass on the virtual clock, so the difference can be held to a thousandth of a
  // second.
  Sleep(1500);
  EXPECT_NEAR(SecondsSinceMidnight() - before, 1.5, 0.001);
}

TEST(Clock, MinuteEventOnlyWhenAsked) {
  SetMinuteEvent(true);
  // The period is 60000 ms: one millisecond short of it nothing is due, and the next Sleep
  // completes it.
  Sleep(59999);
  EXPECT_FALSE(MinuteEventDue());
  Sleep(1);
  EXPECT_TRUE(MinuteEventDue());
  EXPECT_FALSE(MinuteEventDue());  // taken: the next period has begun
  SetMinuteEvent(false);
  // Two whole periods pass with the event switched off, and none is noted for later.
  Sleep(120000);
  EXPECT_FALSE(MinuteEventDue());
}

TEST(Beep, IsCounted) {
  uint32_t before = BeepCount();
  Beep();
  Beep();
  EXPECT_EQ(BeepCount(), before + 2);
}

TEST(Random, StaysBelowOneAndRepeatsForAnySeed) {
  // Infinities, NaN and values far beyond any integer type are seeds too, and each must give
  // numbers in range and the same first number again.
  for (double seed : {12345.0, -7.5, 1e300, -1e300, HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(seed);
    Randomize(seed);
    float first = Rnd();
    for (int i = 0; i < 10000; ++i) {
      float r = Rnd();
      ASSERT_GE(r, 0.0f);
      ASSERT_LT(r, 1.0f);
    }
    Randomize(seed);
    EXPECT_EQ(Rnd(), first);
  }
}

// Scripts run through a program, as the system's programs meet them.
struct ScriptCase {
  const char* name;
  const char* script;
  const char* steps;
  const char* out;
};

class Scripted : public ::testing::TestWithParam<ScriptCase> {};

// The probe takes its steps from one argument, divided by semicolons, and prints keys as hex
// bytes. With "{WAIT 5000}x" and "timed 2000;key" the timed wait runs out at 36002 while the
// script still has 3 seconds to let pass, and the key step then waits these out and prints 78 for
// x.
TEST_P(Scripted, Run) {
  const ScriptCase& c = GetParam();
  harness::Run run;
  int status = run.Start("pc98probe", c.script, {c.steps});
  EXPECT_EQ(run.Stdout(), c.out);
  EXPECT_EQ(status, 0);
}

// The run's clock starts at 10:00:00, 36000 seconds after midnight.
INSTANTIATE_TEST_SUITE_P(
    Keys, Scripted,
    ::testing::Values(
        ScriptCase{"KeysInOrder", "a{F1}\xE3\x81\x82", "key;key;key",
                   "key 61\nkey 003B\nkey 82A0\n"},
        ScriptCase{"TimedWaitEndedByTime", "{WAIT 5000}x", "timed 2000;key",
                   "timed 0 at 36002\nkey 78\n"},
        ScriptCase{"TimedWaitEndedByKeyThatStaysQueued", "{WAIT 400}x", "timed 2000;key",
                   "timed 1 at 36000\nkey 78\n"},
        ScriptCase{"TimedWaitAfterTheScriptLetsTimeRun", "", "timed 2000;exit 0",
                   "timed 0 at 36002\n"},
        ScriptCase{"TimedWaitOfNoTimeEndsAtOnce", "{WAIT 5000}x", "timed -5;timed 0;key",
                   "timed 0 at 36000\ntimed 0 at 36000\nkey 78\n"},
        ScriptCase{"ScriptKeysDoNotReachChecks", "x", "check;key", "check -\nkey 78\n"},
        ScriptCase{"CheckedKeyReachesTheCheck", "{CHECK {ESC}}x", "check;key",
                   "check 1B\nkey 78\n"},
        ScriptCase{"MinuteEventServedInTheWait", "{WAIT 90000}x", "minute;event;event",
                   "event - at 36060\nevent 78 at 36090\n"},
        ScriptCase{"MinuteEventNotServedByAPlainWait", "{WAIT 90000}x", "minute;key", "key 78\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchedOff, WaitingAfterTheScriptEndsWithStatus3) {
  harness::Run run;
  // The first key step takes "a". The second finds the script at its end, which switches the
  // machine off with status 3, so the exit step is never reached.
  EXPECT_EQ(run.Start("pc98probe", "a", {"key;key;exit 0"}), 3);
  EXPECT_EQ(run.Stdout(), "key 61\n");
}

TEST(SwitchedOff, EndsTheChildAndThenItsParent) {
  harness::Run run;
  // Bars divide the child's steps, semicolons the parent's. The child takes "a" and ends at its
  // second key step; the parent still prints "run 1" and then ends at its own wait.
  EXPECT_EQ(run.Start("pc98probe", "a", {"run PC98PROBE key|key|exit 0;key;exit 0"}), 3);
  EXPECT_EQ(run.Stdout(), "key 61\nrun 1\n");
}

TEST(SwitchedOff, AProgramStartedOnItEndsAtOnce) {
  harness::Run run;
  // The parent itself never waits for a key, so it gets to its exit step and returns 0 although
  // the machine is off.
  EXPECT_EQ(run.Start("pc98probe", "", {"run PC98PROBE key;run PC98PROBE check;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "run 1\nrun 1\n");  // the second child never got to its check
}

TEST(SwitchedOff, MinuteEventWaitAlsoEnds) {
  harness::Run run;
  EXPECT_EQ(run.Start("pc98probe", "", {"minute;event;exit 0"}), 3);
}

}  // namespace
}  // namespace pc98

namespace pc98 {
namespace {

TEST(Snap, TakenAsTheScreenStandsAtTheNextWaitingRead) {
  harness::Run run;
  // The key step meets the first snap before it gets x, when only ONE is printed. The timed wait
  // meets the second after TWO has been added on the same row, which gives ONETWO.
  ASSERT_EQ(run.Start("pc98probe", "{SNAP first}x{SNAP second}",
                      {"print ONE;check;key;print TWO;timed 10;exit 0"}),
            0);
  EXPECT_EQ(run.SnapRow("first", 1), "ONE");
  EXPECT_EQ(run.SnapRow("second", 1), "ONETWO");
  harness::Picture pic = run.SnapGraphics("first");
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(pic.height, 400);
  EXPECT_EQ(pic.palette.size(), 16u);
}

}  // namespace
}  // namespace pc98
