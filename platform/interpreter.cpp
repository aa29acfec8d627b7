// The command interpreter: a program run by name with one argument, and the interactive shell
// on a pseudo-terminal shown on the text screen.
#include "platform/interpreter.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/beep.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text.h"

extern char** environ;

namespace pc98 {
namespace {

bool IsProgramFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ExecutableDir() {
  std::string exe(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "";
  exe.resize(static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

// The host name of a program named in a command line: lower-case, without ".EXE". A name with
// a drive or a directory in it, or with a byte no program name of ours has (a NUL would cut the
// host path short), names no program of ours.
std::string ProgramName(std::string_view word) {
  std::string name(word);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F) return "";
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  if (name.empty() || name[0] == '.' || name.find_first_of("/\\:") != std::string::npos) return "";
  return name;
}

// Only our own programs run, from beside the running executable: a program of that name found
// along PATH would be someone else's.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  std::string exeDir = ExecutableDir();
  std::string beside = exeDir + "/" + name;
  if (!exeDir.empty() && IsProgramFile(beside)) return beside;
  return "";
}

void Say(const std::string& utf8) {
  std::string text;
  Utf8ToSjis(utf8, text);
  if (CursorCol() > 1) NewLine();
  Print(text);
  NewLine();
}

// Starts a program and waits for it. False when it could not be started at all; else endStatus
// tells how it ended.
bool Spawn(const std::string& program, const std::vector<std::string>& args, int& endStatus) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    EndWithParent(parent, SIGTERM);
    execv(program.c_str(), argv.data());
    int err = errno;
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int err = 0;
  ssize_t got;
  do {
    got = read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  SetRunningChild(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  SetRunningChild(0);
  EndKeyWait();  // a child that died asleep in a wait leaves its mark behind
  if (got > 0) return false;
  endStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

// ---- The shell's screen

constexpr int kShellBusyLookMs = 10;
constexpr int kShellIdleLookMs = 250;

// Shows a pseudo-terminal's output on the text screen: UTF-8 text as Shift-JIS, CR, LF, BS and
// TAB as a terminal moves, escape sequences left out.
class ShellScreen {
 public:
  void Show(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) Take(static_cast<unsigned char>(data[i]));
    FlushText();
    shown_ = true;
  }

  // True when output was shown since the last asking.
  bool TakeShown() { return std::exchange(shown_, false); }

 private:
  enum class State { kText, kEscape, kControlSequence, kOperatingCommand };

  void Take(unsigned char c) {
    switch (state_) {
      case State::kEscape:
        state_ = c == '[' ? State::kControlSequence
                          : (c == ']' ? State::kOperatingCommand : State::kText);
        return;
      case State::kControlSequence:
        if (c >= 0x40 && c <= 0x7E) state_ = State::kText;
        return;
      case State::kOperatingCommand:
        if (c == 0x07 || c == '\\') state_ = State::kText;
        return;
      case State::kText:
        break;
    }
    if (c >= 0x20 && c != 0x7F) {
      text_ += static_cast<char>(c);
      return;
    }
    FlushText();
    switch (c) {
      case 0x1B:
        state_ = State::kEscape;
        break;
      case '\r':
        Locate(CursorRow(), 1);
        break;
      case '\n':
        NewLine();
        break;
      case '\b':
        if (CursorCol() > 1) Locate(CursorRow(), CursorCol() - 1);
        break;
      case '\t':
        Print(std::string(static_cast<size_t>(8 - (CursorCol() - 1) % 8), ' '));
        break;
      case 0x07:
        Beep();
        break;
      default:
        break;
    }
  }

  // Prints the complete UTF-8 characters gathered so far; a character cut by the end of a read
  // waits for the rest.
  void FlushText() {
    size_t complete = text_.size();
    for (size_t back = 1; back <= 4 && back <= text_.size(); ++back) {
      unsigned char c = static_cast<unsigned char>(text_[text_.size() - back]);
      if ((c & 0xC0) == 0x80) continue;
      size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (need > back) complete = text_.size() - back;
      break;
    }
    if (complete == 0) return;
    std::string sjis;
    Utf8ToSjis(std::string_view(text_).substr(0, complete), sjis);
    Print(sjis);
    text_.erase(0, complete);
  }

  State state_ = State::kText;
  bool shown_ = false;
  std::string text_;
};

// Reads what the shell wrote and shows it. Waits until output has paused for quietMs (after the
// first output when needOutput), at most maxMs in all. False once the shell has gone.
bool Pump(int fd, ShellScreen& screen, int quietMs, int maxMs, bool needOutput) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto elapsedMs = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  bool seen = false;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, needOutput && !seen ? 10 : quietMs);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      if (seen || !needOutput || elapsedMs() >= maxMs) return true;
      continue;
    }
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // EIO: the shell and everything it started have gone
    screen.Show(buf, static_cast<size_t>(n));
    seen = true;
    if (elapsedMs() >= maxMs) return true;
  }
}

// Removes the last character of a typed line (two bytes for a double-byte character).
void DropLastChar(std::string& line) {
  size_t last = 0;
  for (size_t i = 0; i < line.size(); i += CharLength(line, i)) {
    last = i;
  }
  line.erase(last);
}

// The bytes a key sends into the shell, keeping the typed line for the EXIT test.
std::string KeyBytes(const std::string& key, std::string& line) {
  if (key.empty() || (key.size() == 2 && key[0] == '\0')) return "";  // special keys
  unsigned char first = static_cast<unsigned char>(key[0]);
  if (key == "\r") {
    line.clear();
    return "\r";
  }
  if (first == kBackspace) {
    if (!line.empty()) DropLastChar(line);
    return "\x7F";
  }
  if (first < 0x20) {
    if (first == 0x03 || first == 0x15) line.clear();  // Ctrl+C, Ctrl+U
    return key;
  }
  line += key;
  return SjisToUtf8(key);
}

bool IsExitLine(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  size_t end = line.find_last_not_of(' ');
  if (start == std::string::npos) return false;
  std::string word = line.substr(start, end - start + 1);
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word == "EXIT";
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void EndShell(pid_t pid, int fd) {
  kill(pid, SIGHUP);
  close(fd);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::vector<std::string> ShellEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "TERM=", 5) != 0) env.push_back(*e);
  }
  env.push_back("TERM=dumb");  // the text screen understands no escape sequences
  return env;
}

}  // namespace

bool RunCommand(std::string_view commandLine) {
  int endStatus = 0;
  return RunCommand(commandLine, endStatus);
}

bool RunCommand(std::string_view commandLine, int& endStatus) {
  size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  std::string_view rest = commandLine.substr(start);
  size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? "" : rest.substr(end);
  size_t tailStart = tail.find_first_not_of(' ');
  tail = tailStart == std::string_view::npos ? "" : tail.substr(tailStart);

  std::string program = FindProgram(ProgramName(word));
  std::vector<std::string> args;
  if (!tail.empty()) args.push_back(SjisToUtf8(tail));
  if (program.empty() || !Spawn(program, args, endStatus)) {
    // The text screen is the system's: the program that asked tells its user in its own words.
    std::fprintf(stderr, "%s: no program of that name can be started\n", SjisToUtf8(word).c_str());
    return false;
  }
  return true;
}

void RunShell() {
  const char* userShell = std::getenv("SHELL");
  std::string shell = userShell && IsProgramFile(userShell) ? userShell : "/bin/sh";
  std::vector<std::string> env = ShellEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char interactive[] = "-i";
  char* argv[] = {shell.data(), interactive, nullptr};

  winsize size{static_cast<unsigned short>(kRows - 1), kColumns, 0, 0};
  int fd = -1;
  const pid_t parent = getpid();
  pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) {
    Say("シェルを起動できません");
    return;
  }
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    // The shell has a terminal of its own: CTRL+C typed there reaches the program it runs, also
    // when this program was started in the background, which ignores SIGINT and SIGQUIT.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    EndWithParent(parent, SIGHUP);  // an interactive shell ignores SIGTERM
    execve(shell.c_str(), argv, envp.data());
    _exit(127);
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);  // nothing started while the shell runs inherits its terminal
  SetCursorVisible(true);
  const bool headless = machine().display == Display::kHeadless;
  ShellScreen screen;
  std::string line;
  bool alive = Pump(fd, screen, 50, 2000, true);
  // The window looks at the shell's output often while it comes and ever less often while the
  // shell sits at its prompt, so an idle shell costs next to nothing.
  int look = kShellBusyLookMs;
  while (alive) {
    if (!headless && !WaitKeyFor(look)) {
      alive = Pump(fd, screen, 0, 0, false);
      look = screen.TakeShown() ? kShellBusyLookMs : std::min(look * 2, kShellIdleLookMs);
      continue;
    }
    look = kShellBusyLookMs;
    std::string key = WaitKey();
    if (key == "\r" && IsExitLine(line)) break;
    WriteAll(fd, KeyBytes(key, line));
    if (headless) {
      alive = Pump(fd, screen, key == "\r" ? 300 : 20, 3000, false);
    } else {
      alive = Pump(fd, screen, 0, 0, false);
    }
  }
  EndShell(pid, fd);
}

}  // namespace pc98
