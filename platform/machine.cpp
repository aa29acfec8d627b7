#include "platform/machine.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace pc98 {
namespace {

constexpr uint32_t kMagic = 0x39383050;  // "P089"
constexpr uint32_t kVersion = 2;

Machine* attached = nullptr;
bool owner = false;
std::string path;

// The colours a new machine's palette starts with, three hex digits green, red, blue each.
constexpr char kStartPalette[] = "00000FF00F0F0F00FFFF0FFF77700AA00A0A0A00AAAA0AAA";

int HexDigit(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The run's clock starts at PC98_CLOCK ("YYYY-MM-DDTHH:MM:SS"), else at the host's local time. It
// is kept as the seconds of that local time read as if it were UTC, so breaking it down again
// needs no time zone.
int64_t StartClock() {
  std::tm t{};
  const char* clock = std::getenv("PC98_CLOCK");
  if (clock && std::sscanf(clock, "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                           &t.tm_hour, &t.tm_min, &t.tm_sec) == 6) {
    t.tm_year -= 1900;
    t.tm_mon -= 1;
  } else {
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
  m->runOwnerPid = static_cast<uint32_t>(getpid());
}

void RemoveMachineFile() {
  if (owner && !path.empty()) unlink(path.c_str());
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
  attached = m;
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
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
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

}  // namespace pc98
