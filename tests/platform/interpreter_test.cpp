// The command interpreter: programs run with their tail untouched, unknown programs reported
// off the screen, and the interactive shell on the text screen.
#include "platform/interpreter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "tests/platform/dos_fixture.h"

namespace pc98 {
namespace {

// Fixture for commands run on the test's own drives. ECHOARGS_OUT names the host file "args" where
// a child program leaves its arguments, so a test learns both whether it ran and what it got. The
// full 25-row scroll window and the cleared screen give a known start, and the flush at the end
// keeps unread keys from reaching the next test.
class Interpreter : public testing::DosDrives {
 protected:
  void SetUp() override {
    DosDrives::SetUp();
    setenv("ECHOARGS_OUT", Host("args").c_str(), 1);
    SetScrollWindow(1, 25);
    ClearScreen();
  }
  void TearDown() override {
    unsetenv("ECHOARGS_OUT");
    FlushKeys();
    DosDrives::TearDown();
  }

  // The arguments the child wrote.
  std::vector<std::string> ChildArgs() {
    std::string bytes = ReadHostFile("args");
    std::vector<std::string> parts;
    size_t start = 0;
    // Each string in the file ends with a zero byte, so "1\0B:\\\0" splits into "1" and "B:\\".
    // Erasing the count leaves the arguments, and the empty check comes first because erasing from
    // an empty vector is undefined.
    for (size_t zero; (zero = bytes.find('\0', start)) != std::string::npos; start = zero + 1) {
      parts.push_back(bytes.substr(start, zero - start));
    }
    if (parts.empty()) return {};
    parts.erase(parts.begin());  // the count
    return parts;
  }

  // A line feed follows every row, so a search for "\nhello" matches only text that begins a row
  // below the first.
  static std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kColumns; ++col) text += static_cast<char>(ReadCell(row, col).byte);
      text += '\n';
    }
    return text;
  }
};

TEST_F(Interpreter, TailReachesTheChildUnchangedAndRunsNothingElse) {
  const std::string mark = Host("MARK");
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> args;
  };
  // Run through a shell, this tail would create MARK by command substitution or by the
  // redirection. The check after the loop therefore shows that none of the cases was handed to a
  // shell.
  const std::string tricky =
      "B:\\ a;b|c  $(touch " + mark + ") `touch " + mark + "` > " + mark + " & \"q\" 'z' *";
  const Case cases[] = {
      {"the exchange directory", "ZEMOS.EXE B:\\", {"B:\\"}},
      {"blanks and shell metacharacters", "ECHOARGS.EXE " + tricky, {tricky}},
      {"leading blanks of the tail are skipped", "echoargs    B:\\/2A B.ZE2", {"B:\\/2A B.ZE2"}},
      {"no tail gives no argument", "ECHOARGS.EXE", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    // The case keeps the real command's form, but the program that records its arguments takes its
    // place. Nine is the length of "ZEMOS.EXE", so the tail from the blank onwards stays as it
    // was.
    if (line.rfind("ZEMOS.EXE", 0) == 0) line.replace(0, 9, "ECHOARGS.EXE");
    // Without this a run that wrote nothing could pass on the arguments of the case before it.
    std::filesystem::remove(Host("args"));
    EXPECT_TRUE(RunCommand(line));
    EXPECT_EQ(ChildArgs(), c.args);
  }
  EXPECT_FALSE(HostExists("MARK"));
}

TEST_F(Interpreter, ProgramsOnPathAreNeverRun) {
  // The script writes the same file in the same zero-ended form as the usual child, so the mere
  // existence of "args" would show that it was started.
  MakeHostFile("bin/pathprog", "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$1\" > \"$ECHOARGS_OUT\"\n");
  chmod(Host("bin/pathprog").c_str(), 0755);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (Host("bin") + ":" + path).c_str(), 1);
  ClearScreen();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RunCommand("PATHPROG.EXE x  y"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(HostExists("args"));
  EXPECT_NE(said.find("PATHPROG.EXE"), std::string::npos) << said;
}

TEST_F(Interpreter, AnUnknownProgramIsReported) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // The last line is joined from pieces because a plain literal would end at its zero byte. The
  // report needs to show only the part before that byte.
  const Case cases[] = {
      {"NOSUCH.EXE B:\\", "NOSUCH.EXE"},
      {"..\\ECHOARGS.EXE B:\\", "..\\ECHOARGS.EXE"},
      {"A:ECHOARGS.EXE", "A:ECHOARGS.EXE"},
      {"./echoargs B:\\", "./echoargs"},
      {std::string("ECHOARGS") + '\0' + ".EXE B:\\", "ECHOARGS"},
  };
  ClearScreen();
  // The blank screen is the reference for each case: a message printed there, or a moved cursor,
  // fails the test.
  const std::string blank = ScreenText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(RunCommand(c.line));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.shown), std::string::npos) << said;
    // The screen is the system's: the program that asked shows its own message there.
    EXPECT_EQ(ScreenText(), blank);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorCol(), 1);
  }
  EXPECT_FALSE(HostExists("args"));
}

TEST_F(Interpreter, TellsHowTheProgramEnded) {
  const struct {
    const char* name;
    const char* variable;
    const char* value;
    // A program that exits gives its own status, and one ended by a signal gives 128 plus the
    // signal number, so signal 9 comes back as 137.
    int endStatus;
  } cases[] = {
      {"normal end", "ECHOARGS_STATUS", "0", 0},
      {"switched-off machine", "ECHOARGS_STATUS", "3", 3},
      {"other status", "ECHOARGS_STATUS", "5", 5},
      {"killed", "ECHOARGS_SIGNAL", "9", 128 + 9},
      {"aborted", "ECHOARGS_SIGNAL", "6", 128 + 6},
      {"segmentation fault", "ECHOARGS_SIGNAL", "11", 128 + 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv(c.variable, c.value, 1);
    // No case expects -1, so a status that was never written shows up.
    int endStatus = -1;
    EXPECT_TRUE(RunCommand("ECHOARGS.EXE B:\\", endStatus));
    unsetenv(c.variable);
    EXPECT_EQ(endStatus, c.endStatus);
  }
  // When no program could be started, the caller's variable keeps its value.
  int untouched = -1;
  EXPECT_FALSE(RunCommand("NOSUCH.EXE B:\\", untouched));
  EXPECT_EQ(untouched, -1);
}

TEST_F(Interpreter, ShellShowsItsOutputAndEndsOnExit) {
  setenv("SHELL", "/bin/sh", 1);
  // Each character is a key of its own and "\r" enters the line. The mixed case of ExIt checks
  // that the word ends the shell however it is written.
  for (char c : std::string("echo hello\rExIt\r")) QueueKey(std::string(1, c));
  RunShell();
  std::string screen = ScreenText();
  EXPECT_NE(screen.find("echo hello"), std::string::npos) << screen;
  // The typed line has "echo " before the word, so only the command's output can begin a row with
  // it.
  EXPECT_NE(screen.find("\nhello"), std::string::npos) << screen;
  EXPECT_EQ(CheckKey(), "") << "EXIT took the last key";
}

// CTRL+C typed into the shell stops the program it runs, even when this program was started in
// the background (which ignores SIGINT from then on).
TEST_F(Interpreter, ControlCStopsTheShellsProgram) {
  setenv("SHELL", "/bin/sh", 1);
  struct sigaction ignore {
  }, old{};
  // An ignored signal stays ignored across fork and exec, so the shell and its sleep would inherit
  // this unless RunShell sets it back.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  for (const char* key : {"s", "l", "e", "e", "p", " ",  "8", "\r", "\x03", "e", "c",
                          "h", "o", " ", "h", "i", "\r", "E", "X",  "I",    "T", "\r"}) {
    QueueKey(key);
  }
  const auto start = std::chrono::steady_clock::now();
  RunShell();
  const auto took = std::chrono::steady_clock::now() - start;
  sigaction(SIGINT, &old, nullptr);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("\nhi"), std::string::npos) << screen;
  // The sleep lasts 8 seconds, so ending within 6 means that CTRL+C cut it short.
  EXPECT_LT(took, std::chrono::seconds(6)) << "the sleep ran to its end";
}

TEST_F(Interpreter, ShellThatExitsByItselfEndsToo) {
  setenv("SHELL", "/bin/sh", 1);
  // The shell ends at the first line. If RunShell missed that, the spare EXIT would end it instead
  // of leaving the test hanging, but its keys would then be used up and the check below would find
  // none.
  for (char c : std::string("exit 0\rEXIT\r")) QueueKey(std::string(1, c));
  RunShell();
  EXPECT_EQ(CheckKey(), "E") << "the shell ended before the fallback EXIT was typed";
}

}  // namespace
}  // namespace pc98
