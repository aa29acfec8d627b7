// What a program learns at its start: text it was given that has no Shift-JIS form, and whether
// a main program already runs on its machine.
#include "platform/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace pc98 {
namespace {

struct LostCase {
  const char* name;
  const char* text;  // UTF-8 as the host hands it over
  bool lost;
};

class LostCharacters : public ::testing::TestWithParam<LostCase> {};

TEST_P(LostCharacters, InTheTailAndInZemo) {
  const LostCase& c = GetParam();
  harness::Run run;
  run.SetEnv("ZEMO", c.text);
  // The steps come first: the text under test is a later argument of the same tail.
  ASSERT_EQ(run.Start("pc98probe", "", {"lost;exit 0;", c.text}), 0);
  const std::string flag = c.lost ? "1" : "0";
  EXPECT_EQ(run.Stdout(), "lost " + flag + " " + flag + "\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, LostCharacters,
                         ::testing::Values(LostCase{"Ascii", "CAFE.ZE2", false},
                                           LostCase{"Kanji", "\xE5\x9C\xB0\xE5\x9B\xB3.ZE2", false},
                                           LostCase{"HalfWidthKana", "\xEF\xBD\xB1.ZE2", false},
                                           LostCase{"AccentedLetter", "CAF\xC3\xA9.ZE2", true},
                                           LostCase{"Emoji", "\xF0\x9F\x98\x80.ZE2", true},
                                           LostCase{"NoUtf8", "CAF\xE9.ZE2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LostCharacters, UnsetZemoLosesNothing) {
  harness::Run run;
  run.UnsetEnv("ZEMO");
  ASSERT_EQ(run.Start("pc98probe", "", {"lost"}), 0);
  EXPECT_EQ(run.Stdout(), "lost 0 0\n");
}

TEST(MainProgram, ASecondOneOnTheSameMachineIsRefused) {
  harness::Run run;
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;run PC98PROBE claim;claim;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "claim 1\nclaim 0\nrun 1\nclaim 1\n");
}

TEST(MainProgram, TheClaimEndsWithTheProgram) {
  harness::Run run;
  run.KeepMachine();
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  EXPECT_EQ(run.machine()->mainProgramPid.load(), 0u);
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "claim 1\nclaim 1\n");
}

TEST(MainProgram, AClaimLeftByADeadProgramDoesNotCount) {
  harness::Run run;
  run.KeepMachine();
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  run.machine()->mainProgramPid = static_cast<uint32_t>(dead);
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  run.machine()->mainProgramPid = static_cast<uint32_t>(getpid());  // a live holder
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "claim 1\nclaim 0\n");
}

}  // namespace
}  // namespace pc98
