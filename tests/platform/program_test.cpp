// What a program learns at its start (text it was given that has no Shift-JIS form, whether a
// main program already runs on its machine), what it refuses to start with, and how the programs
// of a run end together.
#include "platform/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/harness/harness.h"

namespace pc98 {
namespace {

struct LostCase {
  const char* name;
  const char* text;  // UTF-8 as the host hands it over
  // Where the Shift-JIS text lacks a character, as the probe prints the offsets ("-": nowhere).
  std::vector<size_t> lostAt;
};

class LostCharacters : public ::testing::TestWithParam<LostCase> {};

// Joins the offsets with commas, each moved by shift: {2, 2, 4} with shift 13 gives "15,15,17". An
// empty list gives "-".
std::string Offsets(const std::vector<size_t>& at, size_t shift) {
  std::string text;
  for (size_t o : at) text += (text.empty() ? "" : ",") + std::to_string(o + shift);
  return text.empty() ? "-" : text;
}

TEST_P(LostCharacters, InTheTailAndInZemo) {
  const LostCase& c = GetParam();
  harness::Run run;
  run.SetEnv("ZEMO", c.text);
  // The steps come first: the text under test is a later argument of the same tail.
  const std::string steps = "lost;exit 0;";
  ASSERT_EQ(run.Start("pc98probe", "", {steps, c.text}), 0);
  // The text stands in the tail after the 12 characters of the steps and one blank, so its offsets
  // move by 13 there, while in ZEMO they count from 0. A character lost at 3 prints as "lost 16
  // 3".
  EXPECT_EQ(run.Stdout(),
            "lost " + Offsets(c.lostAt, steps.size() + 1) + " " + Offsets(c.lostAt, 0) + "\n");
}

// Offsets count Shift-JIS bytes, and a lost character takes up none. In the last case the kanji
// fills bytes 0 and 1, both lost letters stand at 2, "-P" fills 2 and 3, and the final one is at
// 4. The four-byte emoji is a single loss, as is a byte that is no UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, LostCharacters,
    ::testing::Values(
        LostCase{"Ascii", "CAFE.ZE2", {}}, LostCase{"Kanji", "\xE5\x9C\xB0\xE5\x9B\xB3.ZE2", {}},
        LostCase{"HalfWidthKana", "\xEF\xBD\xB1.ZE2", {}},
        LostCase{"AccentedLetter", "CAF\xC3\xA9.ZE2", {3}},
        LostCase{"Emoji", "\xF0\x9F\x98\x80.ZE2", {0}}, LostCase{"NoUtf8", "CAF\xE9.ZE2", {3}},
        // After a kanji of two bytes, two lost together, one at the very end.
        LostCase{"SeveralAfterKanji", "\xE5\x9C\xB0\xC3\xA9\xC3\xBC-P\xC3\xA9", {2, 2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no variable and no text after the steps, both lists print as "-".
TEST(LostCharacters, UnsetZemoLosesNothing) {
  harness::Run run;
  run.UnsetEnv("ZEMO");
  ASSERT_EQ(run.Start("pc98probe", "", {"lost"}), 0);
  EXPECT_EQ(run.Stdout(), "lost - -\n");
}

TEST(MainProgram, ASecondOneOnTheSameMachineIsRefused) {
  harness::Run run;
  // The child's claim is refused while its parent holds the machine, and the holder may claim
  // again and still gets 1. The child's line comes before "run 1" because the parent prints only
  // after the child has ended.
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;run PC98PROBE claim;claim;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "claim 1\nclaim 0\nrun 1\nclaim 1\n");
}

TEST(MainProgram, TheClaimEndsWithTheProgram) {
  harness::Run run;
  // The machine has to outlast the first program, or the second would find a new one with no claim
  // to test. The output of both runs is collected together.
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
  // _exit leaves without running the exit handlers that the copy shares with the test process.
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, a finished child stays as a zombie and its id still exists. Collecting
  // it makes the id that of no process.
  waitpid(dead, nullptr, 0);
  run.machine()->mainProgramPid = static_cast<uint32_t>(dead);
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  // This process surely runs during the probe, so its id stands for a holder that must be
  // respected.
  run.machine()->mainProgramPid = static_cast<uint32_t>(getpid());  // a live holder
  ASSERT_EQ(run.Start("pc98probe", "", {"claim;exit 0"}), 0);
  EXPECT_EQ(run.Stdout(), "claim 1\nclaim 0\n");
}

// The process ids the programs of a run wrote ("pid N" lines), once count of them are there.
std::vector<pid_t> WaitForPids(const harness::Run& run, size_t count) {
  std::vector<pid_t> pids;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pids.size() < count && std::chrono::steady_clock::now() < until) {
    // Each pass reads the whole output again, so ids found before are dropped first. After ten
    // seconds the function returns what it has, and callers check the size before they use an
    // entry.
    pids.clear();
    std::istringstream out(run.Stdout());
    std::string word;
    int pid;
    while (out >> word) {
      if (word == "pid" && out >> pid) pids.push_back(pid);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pids;
}

size_t Entries(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

struct SignalCase {
  const char* name;
  int signal;
  bool privateExchange;  // no TEMP: the run makes its own exchange folder
};

class SwitchOffBySignal : public ::testing::TestWithParam<SignalCase> {};

// The signal goes to the parent alone, while its child is still busy and it cannot go on to its
// next step. Both must end, and the run must take away its own files but leave those in a TEMP
// folder it was given.
TEST_P(SwitchOffBySignal, EndsEveryProgramAndRemovesWhatTheRunMade) {
  const SignalCase& c = GetParam();
  harness::Run run;
  const std::string tmp = run.root() + "/tmp";
  std::filesystem::create_directories(tmp);
  // A temporary folder of its own lets the test count what the run left behind.
  run.SetEnv("TMPDIR", tmp);
  if (c.privateExchange) run.UnsetEnv("TEMP");
  run.Write("b/~zemo_c.$$$", "state");
  // The parent waits for a child that is busy drawing, then waits for a key.
  auto parent = std::async(std::launch::async, [&] {
    return run.Start("pc98probe", "", {"pid;run PC98PROBE pid|hang;key;exit 0"});
  });
  std::vector<pid_t> pids = WaitForPids(run, 2);
  ASSERT_EQ(pids.size(), 2u);
  // The first id is the parent's, because its pid step comes before the step that starts the
  // child.
  ASSERT_EQ(kill(pids[0], c.signal), 0);
  ASSERT_EQ(parent.wait_for(std::chrono::seconds(3)), std::future_status::ready)
      << "the programs did not end";
  EXPECT_EQ(parent.get(), 3);
  // The parent prints this line only after its child has ended, so its presence shows the order.
  EXPECT_NE(run.Stdout().find("run 1"), std::string::npos) << "the child ended first";
  EXPECT_EQ(Entries(tmp), 0u) << "the machine file and the private exchange folder are removed";
  EXPECT_EQ(run.Read("b/~zemo_c.$$$"), "state") << "exchange files in TEMP stay";
}

INSTANTIATE_TEST_SUITE_P(Signals, SwitchOffBySignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM, true},
                                           SignalCase{"Interrupt", SIGINT, false},
                                           SignalCase{"HangUp", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchOffBySignalBackstop, AChildThatNeverLooksIsStoppedAfterAWhile) {
  harness::Run run;
  auto parent = std::async(std::launch::async, [&] {
    // Unlike the drawing child above, this one stays in a step that never notices the switch-off,
    // so the parent has to stop it.
    return run.Start("pc98probe", "", {"pid;run PC98PROBE pid|stall;key;exit 0"});
  });
  std::vector<pid_t> pids = WaitForPids(run, 2);
  ASSERT_EQ(pids.size(), 2u);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pids[0], SIGTERM), 0);
  // The child is stopped after 5 s; a machine busy with other test runs may take a while more.
  ASSERT_EQ(parent.wait_for(std::chrono::seconds(20)), std::future_status::ready)
      << "the programs did not end";
  EXPECT_EQ(parent.get(), 3) << "the parent ended by itself once its child was stopped";
  // The lower bound lies a second under the five, and shows that the child was not stopped at
  // once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
      << "the child had its time to end by itself";
}

TEST(ChildOfADeadParent, EndsAtOnce) {
  // The orphan comes to this process, which can then see how it ended.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  harness::Run run;
  const std::string tmp = run.root() + "/tmp";
  std::filesystem::create_directories(tmp);
  run.SetEnv("TMPDIR", tmp);
  run.UnsetEnv("TEMP");
  auto parent = std::async(std::launch::async, [&] {
    return run.Start("pc98probe", "", {"pid;run PC98PROBE pid|hang;exit 0"});
  });
  std::vector<pid_t> pids = WaitForPids(run, 2);
  ASSERT_EQ(pids.size(), 2u);
  // SIGKILL cannot be caught, so the parent can neither tell its child nor clean up; both are left
  // to the child.
  ASSERT_EQ(kill(pids[0], SIGKILL), 0);
  EXPECT_EQ(parent.get(), 128 + SIGKILL);
  int status = -1;
  pid_t got = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // With WNOHANG the result is 0 while the child runs, so the loop can give up after 3 seconds
  // instead of waiting for ever.
  while ((got = waitpid(pids[1], &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A child that is still running is ended here, before the assertion below can leave the test.
  if (got == 0) {
    kill(pids[1], SIGKILL);
    waitpid(pids[1], nullptr, 0);
  }
  // The setting belongs to the whole test process, so it is taken back before that assertion too.
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_EQ(got, pids[1]) << "the child outlived its parent";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(Entries(tmp), 0u) << "the child removed the machine file and the exchange folder";
}

// Covers a parent that dies between the fork and the child's call of EndWithParent, when a request
// for a signal at its death would come too late. Two pipes fix the order: report brings the
// grandchild's id here, and go holds the grandchild back until its parent is gone.
TEST(ChildOfADeadParent, StartedAfterItsParentDiedEndsBeforeItRuns) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int report[2], go[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t parent = fork();
  if (parent == 0) {
    // Taken before the second fork, so the child knows whose child it should be. Asking for its
    // parent later would give the process that adopted it.
    const pid_t self = getpid();
    pid_t child = fork();
    if (child == 0) {
      // Comes to its start only once its parent has gone (the end of go).
      close(go[1]);
      char c;
      // Nothing is ever written to go. The read returns 0 once every write end is closed, and the
      // loop repeats only when a signal interrupts it.
      while (read(go[0], &c, 1) < 0) {
      }
      EndWithParent(self, SIGTERM);
      _exit(0);  // it would run its program now
    }
    ssize_t ignored = write(report[1], &child, sizeof child);
    (void)ignored;
    _exit(0);
  }
  // With this copy closed, the read below ends rather than hangs if the parent dies before it
  // writes.
  close(report[1]);
  close(go[0]);
  pid_t child = 0;
  ASSERT_EQ(read(report[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  close(report[0]);
  // The parent is collected first and the last write end closed after it, so the grandchild wakes
  // only when its parent has surely gone.
  waitpid(parent, nullptr, 0);
  close(go[1]);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(WIFEXITED(status));
  // Status 0 would mean that EndWithParent had returned and the program would have run.
  EXPECT_EQ(WEXITSTATUS(status), kPowerOffStatus);
}

// One way to spoil a valid machine file; the function changes it in place.
struct DamageCase {
  const char* name;
  std::function<void(Machine&)> damage;
};

class DamagedMachineFile : public ::testing::TestWithParam<DamageCase> {};

// A good file is made first and then one field is changed, so a refusal can come only from that
// field.
TEST_P(DamagedMachineFile, IsRefusedWithAMessage) {
  harness::Run run;
  const std::string path = run.root() + "/damaged";
  ASSERT_TRUE(CreateMachineFile(path));
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // A shared mapping carries the change into the file, where the probe finds it, and stays valid
  // after its descriptor is closed.
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(p, MAP_FAILED);
  GetParam().damage(*static_cast<Machine*>(p));
  munmap(p, sizeof(Machine));
  run.SetEnv("PC98_MACHINE", path);
  run.CaptureStderr();
  // Status 1 and the empty output show that the check comes before the first step: HELLO is never
  // printed.
  EXPECT_EQ(run.Start("pc98probe", "x", {"print HELLO;key;exit 0"}), 1);
  EXPECT_EQ(run.Stdout(), "") << "nothing ran on the damaged machine";
  EXPECT_NE(run.Stderr().find("the machine file " + path + " is damaged"), std::string::npos)
      << run.Stderr();
}

// Each value breaks one rule of the state: counts and positions within their bounds, the scroll
// window's top not below its bottom (20 against 3), key ring indexes no further apart than the
// ring allows, folder names that end with a zero byte, and a known kind of half for each cell.
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedMachineFile,
    ::testing::Values(
        DamageCase{"RowCountZero", [](Machine& m) { m.rowCount = 0; }},
        DamageCase{"RowCountHuge", [](Machine& m) { m.rowCount = 1000000; }},
        DamageCase{"CursorOutside", [](Machine& m) { m.cursorRow = -40000; }},
        DamageCase{"ScrollWindowUpsideDown",
                   [](Machine& m) {
                     m.scrollTop = 20;
                     m.scrollBottom = 3;
                   }},
        DamageCase{"KeyRingIndexesApart", [](Machine& m) { m.keyTail = m.keyHead + 100000; }},
        DamageCase{"ScriptPositionNegative", [](Machine& m) { m.scriptPos = -7; }},
        DamageCase{"ScriptWaitNegative", [](Machine& m) { m.scriptWaitLeft = -100; }},
        DamageCase{"PageOutside", [](Machine& m) { m.activePage = 9; }},
        DamageCase{"DriveOutside", [](Machine& m) { m.currentDrive = 200; }},
        DamageCase{"CurrentDirectoryUnterminated",
                   [](Machine& m) { std::memset(m.currentDir[0], 'A', sizeof m.currentDir[0]); }},
        DamageCase{"ExchangeFolderUnterminated",
                   [](Machine& m) { std::memset(m.exchangeDir, 'A', sizeof m.exchangeDir); }},
        DamageCase{"CellHalfUnknown",
                   [](Machine& m) { m.text[3][4].half = static_cast<Half>(9); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One pair of settings with the status it must give. An empty says means that the run is accepted
// and stderr has to stay empty.
struct SettingCase {
  const char* name;
  const char* keys;   // nullptr: PC98_KEYS unset; "SCRIPT": the run's key script
  const char* clock;  // nullptr: PC98_CLOCK unset
  int status;
  const char* says = "";  // what stderr tells of a refused setting
};

constexpr char kNeedsKeys[] = "pc98probe: a headless run needs its key script";
constexpr char kClockForm[] = "pc98probe: PC98_CLOCK must be a time as YYYY-MM-DDTHH:MM:SS";

class HeadlessSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(HeadlessSettings, AreCheckedBeforeTheRunStarts) {
  const SettingCase& c = GetParam();
  harness::Run run;
  if (c.keys) {
    // The script's path depends on the folder of this run, so the table holds a marker that is
    // replaced here. Any other text, even an empty one, is passed on as it is.
    run.SetEnv("PC98_KEYS", std::strcmp(c.keys, "SCRIPT") == 0 ? run.root() + "/keys.txt" : c.keys);
  } else {
    run.UnsetEnv("PC98_KEYS");
  }
  if (c.clock) {
    run.SetEnv("PC98_CLOCK", c.clock);
  } else {
    run.UnsetEnv("PC98_CLOCK");
  }
  run.CaptureStderr();
  EXPECT_EQ(run.Start("pc98probe", "", {"print HELLO;exit 0"}), c.status);
  if (*c.says) {
    EXPECT_NE(run.Stderr().find(c.says), std::string::npos) << run.Stderr();
  } else {
    EXPECT_EQ(run.Stderr(), "");
  }
}

// An empty key script name is refused just like a missing one, while an empty clock is accepted
// like a missing one. The date must exist: 29 February is refused in 2026 and accepted in 2024, a
// leap year. The form is exact, so a blank for the T or a Z at the end is refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, HeadlessSettings,
    ::testing::Values(
        SettingCase{"NoKeyScript", nullptr, "2026-12-21T10:00:00", 2, kNeedsKeys},
        SettingCase{"EmptyKeyScriptName", "", "2026-12-21T10:00:00", 2, kNeedsKeys},
        SettingCase{"ClockMonthOutside", "SCRIPT", "2026-13-01T10:00:00", 2, kClockForm},
        SettingCase{"ClockDayOutside", "SCRIPT", "2026-02-29T10:00:00", 2, kClockForm},
        SettingCase{"ClockWithABlank", "SCRIPT", "2026-12-21 10:00:00", 2, kClockForm},
        SettingCase{"ClockWithMore", "SCRIPT", "2026-12-21T10:00:00Z", 2, kClockForm},
        SettingCase{"ClockAWord", "SCRIPT", "yesterday", 2, kClockForm},
        SettingCase{"EmptyClockTakesTheHostsTime", "SCRIPT", "", 0},
        SettingCase{"LeapDay", "SCRIPT", "2024-02-29T23:59:59", 0},
        SettingCase{"NoClockTakesTheHostsTime", "SCRIPT", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc98
