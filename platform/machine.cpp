#include "platform/machine.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace pc98 {
namespace {

constexpr uint32_t kMagic = 0x39383050;  // "P089"
constexpr uint32_t kVersion = 3;

Machine* attached = nullptr;
bool owner = false;
std::string path;
// The process that started this one, as it was at the start: once this process has been handed to
// another parent, the one that started it has gone, even while it is still ending.
pid_t startParent = 0;

// The colours a new machine's palette starts with, three hex digits green, red, blue each.
constexpr char kStartPalette[] = "00000FF00F0F0F00FFFF0FFF77700AA00A0A0A00AAAA0AAA";

int HexDigit(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The run's clock starts at PC98_CLOCK ("YYYY-MM-DDTHH:MM:SS"), else at the host's local time. It
// is kept as the seconds of that local time read as if it were UTC, so breaking it down again
// needs no time zone.
// Reads "YYYY-MM-DDTHH:MM:SS", every field in its range, nothing before or after it.
bool ParseClock(const char* text, std::tm& t) {
  if (std::strlen(text) != 19) return false;
  for (int i = 0; i < 19; ++i) {
    const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != want) return false;
  }
  std::sscanf(text, "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
              &t.tm_sec);
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (t.tm_year % 4 == 0 && t.tm_year % 100 != 0) || t.tm_year % 400 == 0;
  if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > kDays[t.tm_mon - 1] ||
      (t.tm_mon == 2 && t.tm_mday == 29 && !leap) || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 59 || t.tm_year < 1980) {
    return false;
  }
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return true;
}

int64_t StartClock() {
  std::tm t{};
  const char* clock = std::getenv("PC98_CLOCK");
  if (!(clock && *clock && ParseClock(clock, t))) {
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &t);
  }
  return static_cast<int64_t>(timegm(&t));
}

void InitMachine(Machine* m) {
  m->magic = kMagic;
  m->version = kVersion;
  const char* display = std::getenv("PC98_DISPLAY");
  m->display =
      display && std::strcmp(display, "headless") == 0 ? Display::kHeadless : Display::kWindow;
  for (auto& row : m->text) {
    for (auto& cell : row) cell = Cell{' ', Half::kSingle, 7, 0};
  }
  m->cursorRow = 1;
  m->cursorCol = 1;
  m->cursorVisible = 1;
  m->cursorFrom = 13;
  m->cursorTo = 15;
  m->scrollTop = 1;
  m->scrollBottom = kRows;
  m->rowCount = kRows;
  m->textAttr = 7;
  m->functionKeyLine = 1;
  for (int n = 0; n < 16; ++n) {
    const char* g = kStartPalette + 3 * n;
    m->palette[n] =
        static_cast<uint16_t>(HexDigit(g[0]) << 8 | HexDigit(g[1]) << 4 | HexDigit(g[2]));
  }
  for (auto& dir : m->currentDir) std::strcpy(dir, "\\");
  m->clockBase = StartClock();
  m->scriptWaitLeft = -1;
  m->keyWaitUntil = -1;
  m->runOwnerPid = static_cast<uint32_t>(getpid());
}

bool ProcessAlive(uint32_t pid);

void RemoveMachineFile() {
  if ((owner || RunOwnerGone()) && !path.empty()) unlink(path.c_str());
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pc98: cannot %s the machine file %s\n", what, path.c_str());
  std::exit(1);
}

Machine* Map(int fd) {
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) Fail("map");
  return static_cast<Machine*>(p);
}

bool Terminated(const char* text, size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

// What a program relies on when it attaches, so a damaged machine file is refused rather than
// read out of bounds: the name of the first field that is out of range, nullptr when all hold.
const char* DamagedField(const Machine& m) {
  if (m.display != Display::kWindow && m.display != Display::kHeadless) return "display";
  if (m.rowCount != kRows && m.rowCount != 20) return "row count";
  if (m.cursorRow < 1 || m.cursorRow > kRows || m.cursorCol < 1 || m.cursorCol > kColumns) {
    return "cursor";
  }
  if (m.cursorFrom > 15 || m.cursorTo > 15) return "cursor shape";
  if (m.scrollTop < 1 || m.scrollBottom > kRows || m.scrollTop > m.scrollBottom) {
    return "scroll window";
  }
  for (const auto& row : m.text) {
    for (const Cell& c : row) {
      if (c.half != Half::kSingle && c.half != Half::kLeft && c.half != Half::kRight) return "text";
    }
  }
  if (m.activePage > 1 || m.displayedPage > 1) return "graphics page";
  if (m.currentDrive >= kDrives) return "current drive";
  for (const auto& dir : m.currentDir) {
    if (!Terminated(dir, sizeof dir) || dir[0] != '\\') return "current directory";
  }
  if (m.keyTail.load() - m.keyHead.load() > static_cast<uint32_t>(kKeyQueueSize)) {
    return "key ring";
  }
  if (m.scriptPos < 0 || m.scriptWaitLeft < -1) return "script position";
  if (m.virtualMs.load() < 0) return "clock";
  if (!Terminated(m.exchangeDir, sizeof m.exchangeDir)) return "exchange folder";
  return nullptr;
}

bool AttachExisting(const char* name) {
  int fd = open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(Machine))) {
    close(fd);
    return false;
  }
  path = name;
  Machine* m = Map(fd);
  if (m->magic != kMagic || m->version != kVersion) {
    munmap(m, sizeof(Machine));
    return false;
  }
  if (const char* field = DamagedField(*m)) {
    std::fprintf(stderr, "pc98: the machine file %s is damaged (%s)\n", name, field);
    std::exit(1);
  }
  attached = m;
  startParent = getppid();
  std::atexit(RemoveMachineFile);
  return true;
}

void CreateNew() {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/pc98-machine-XXXXXX";
  int fd = mkostemp(name.data(), O_CLOEXEC);
  path = name;
  if (fd < 0) Fail("create");
  if (ftruncate(fd, sizeof(Machine)) != 0) Fail("size");
  attached = new (Map(fd)) Machine{};
  InitMachine(attached);
  owner = true;
  setenv("PC98_MACHINE", path.c_str(), 1);
  std::atexit(RemoveMachineFile);
}

bool ProcessAlive(uint32_t pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A process that has ended but is not yet reaped still answers kill(): it is gone all the same.
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
  if (!f) return true;
  char stat[512] = {};
  size_t got = std::fread(stat, 1, sizeof stat - 1, f);
  std::fclose(f);
  const char* end = std::strrchr(stat, ')');
  if (!end || end + 2 >= stat + got) return true;
  return end[2] != 'Z' && end[2] != 'X';
}

void ReleaseMainProgram() {
  uint32_t self = static_cast<uint32_t>(getpid());
  if (attached) attached->mainProgramPid.compare_exchange_strong(self, 0);
}

}  // namespace

bool CreateMachineFile(const std::string& file) {
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (ftruncate(fd, sizeof(Machine)) != 0) {
    close(fd);
    return false;
  }
  void* p = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) return false;
  InitMachine(new (p) Machine{});
  munmap(p, sizeof(Machine));
  return true;
}

bool AttachMachine() {
  if (attached) return owner;
  const char* name = std::getenv("PC98_MACHINE");
  if (!(name && *name && AttachExisting(name))) CreateNew();
  return owner;
}

Machine& machine() {
  if (!attached) AttachMachine();
  return *attached;
}

bool OwnsMachine() {
  return owner;
}

bool RunOwnerGone() {
  if (!attached || owner) return false;
  const uint32_t runOwner = attached->runOwnerPid;
  // A killed parent sends its children their signal before it shows as ended in /proc.
  if (runOwner == static_cast<uint32_t>(startParent) && getppid() != startParent) return true;
  return !ProcessAlive(runOwner);
}

bool MainProgramRunning() {
  uint32_t pid = machine().mainProgramPid.load();
  return pid != 0 && pid != static_cast<uint32_t>(getpid()) && ProcessAlive(pid);
}

bool ClaimMainProgram() {
  std::atomic<uint32_t>& claim = machine().mainProgramPid;
  const uint32_t self = static_cast<uint32_t>(getpid());
  uint32_t holder = claim.load();
  while (holder != self) {
    if (holder != 0 && ProcessAlive(holder)) return false;
    if (claim.compare_exchange_weak(holder, self)) {
      std::atexit(ReleaseMainProgram);
      break;
    }
  }
  return true;
}

const std::string& MachinePath() {
  return path;
}

void PowerOffExit() {
  std::fflush(nullptr);
  std::exit(kPowerOffStatus);
}

// The key queue's write index is also a futex word in the shared file: waiters in any process of
// the run sleep on it and whoever queues a key or switches the machine off wakes them.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

void WakeKeyWaiters() {
  if (!attached) return;
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&attached->keyTail), FUTEX_WAKE, INT_MAX, nullptr,
          nullptr, 0);
}

void WaitKeyChange(uint32_t seenTail, int timeoutMs) {
  Machine& m = machine();
  if (timeoutMs <= 0 || m.poweredOff.load()) return;
  timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m.keyTail), FUTEX_WAIT, seenTail, &timeout,
          nullptr, 0);
}

int64_t HostSteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BeginKeyWait(int64_t untilMs) {
  Machine& m = machine();
  m.keyWaitUntil.store(untilMs, std::memory_order_relaxed);
  uint32_t waits = m.keyWaits.load(std::memory_order_relaxed);
  if ((waits & 1) == 0) m.keyWaits.store(waits + 1, std::memory_order_release);
}

void EndKeyWait() {
  Machine& m = machine();
  uint32_t waits = m.keyWaits.load(std::memory_order_relaxed);
  if (waits & 1) m.keyWaits.store(waits + 1, std::memory_order_release);
}

namespace {

// How long a program has to end by itself after a switch-off. The first program waits for its
// child to end first, and is the one that removes what the run made, so it is given longer.
constexpr unsigned kChildGraceSeconds = 5;
constexpr unsigned kOwnerGraceSeconds = 8;
std::atomic<int> runningChild{0};

void SwitchOffBySignal(int) {
  const int saved = errno;
  SwitchOff();
  if (int child = runningChild.load()) kill(child, SIGTERM);
  // Stopped if it does not end by itself: SIGALRM's own action ends the process.
  alarm(owner ? kOwnerGraceSeconds : kChildGraceSeconds);
  errno = saved;
}

}  // namespace

void SwitchOff() {
  if (!attached) return;
  attached->poweredOff.store(1);
  WakeKeyWaiters();
}

void SwitchOffOnSignals() {
  struct sigaction action {};
  action.sa_handler = SwitchOffBySignal;
  action.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal stops the program at once
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    // A signal the starter made us ignore (nohup) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  signal(SIGALRM, SIG_DFL);
}

void EndWithParent(int parentPid, int signal) {
  prctl(PR_SET_PDEATHSIG, signal);
  // The parent may have died before the request was made: then nothing would ever come.
  if (getppid() != parentPid) _exit(kPowerOffStatus);
}

void SetRunningChild(int pid) {
  runningChild.store(pid);
}

bool ClockSettingValid() {
  const char* clock = std::getenv("PC98_CLOCK");
  std::tm t{};
  return !clock || !*clock || ParseClock(clock, t);
}

}  // namespace pc98
