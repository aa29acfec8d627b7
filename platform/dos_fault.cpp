// A fault a test puts on one drive, so that the system's reports of a full, write-protected or
// missing disk can be seen without such a disk, at every step of a write.
//
// PC98_DOS_FAULT holds "<letter>:<error number>", optionally followed by "@N" or "@N+":
//   "A:61"    every write to A: fails with the number;
//   "A:61@N"  only the N-th write operation of this program on A: fails;
//   "A:61@N+" the N-th and every later one fail; with 68 (device unavailable) or 71 (not
//             ready) the drive has gone from then on, so its reads and listings fail too.
// A write operation is what the platform does to the disk: opening a file to write, output
// bytes reaching the disk (an output file's buffer when it is flushed, each binary write),
// putting a closed output file in place of the old one, making a directory, renaming, and
// deleting a file. Each program counts its own, from 1, and starts again whenever the
// variable's value changes. A failing operation answers the number at once, except that a file
// opened to write on a full disk (61) opens, and its bytes fail when they reach the disk; with
// the plain form, 61 leaves directories, renames and deletes alone, as a full disk does.
// Reading and listing are never touched but on a drive that has gone. When the fault strikes
// it is noted on stderr and, when PC98_DOS_FAULT_LOG names a host file, appended to it. The
// variable is meant for tests only; the system never sets it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/dos_host.h"

namespace pc98 {
namespace {

struct Fault {
  int drive = -1;  // -1: no fault
  int code = 0;
  int64_t at = 0;  // the operation that fails, 0 for every one
  bool onward = false;
};

Fault ParseFault(const char* v) {
  Fault f;
  if (!v || !v[0] || v[1] != ':') return f;
  const char letter = static_cast<char>(v[0] & ~0x20);
  if (letter < 'A' || letter > 'Z') return f;
  char* end = nullptr;
  const long code = std::strtol(v + 2, &end, 10);
  if (code <= 0 || code > 255) return f;
  if (*end == '@') {
    const long long at = std::strtoll(end + 1, &end, 10);
    if (at <= 0) return f;
    f.at = at;
    f.onward = *end == '+';
  }
  f.drive = letter - 'A';
  f.code = static_cast<int>(code);
  return f;
}

struct FaultState {
  std::string value;  // the variable's value the counts belong to
  Fault fault;
  int64_t count[kDriveCount] = {};
  bool gone = false;  // the faulty drive went missing
};

FaultState& State() {
  static FaultState state;
  const char* v = std::getenv("PC98_DOS_FAULT");
  const std::string value = v ? v : "";
  if (value != state.value) {
    state = FaultState{};
    state.value = value;
    state.fault = ParseFault(v);
  }
  return state;
}

bool IsMissingDrive(int code) {
  return code == kDeviceUnavailable || code == kDiskNotReady;
}

void Note(const FaultState& s, int drive, const std::string& what) {
  const std::string line = "pc98: test fault " + std::to_string(s.fault.code) + " at write " +
                           std::to_string(s.count[drive]) + " on " +
                           static_cast<char>('A' + drive) + ": in " +
                           program_invocation_short_name + " (" + what + ")\n";
  std::fputs(line.c_str(), stderr);
  if (const char* log = std::getenv("PC98_DOS_FAULT_LOG"); log && log[0]) {
    if (FILE* out = std::fopen(log, "a")) {
      std::fputs(line.c_str(), out);
      std::fclose(out);
    }
  }
}

}  // namespace

int64_t WriteOperationCount(int drive) {
  if (drive < 0 || drive >= kDriveCount) return 0;
  return State().count[drive];
}

void RestartWriteCount() {
  FaultState& s = State();
  for (int64_t& c : s.count) c = 0;
  s.gone = false;
}

}  // namespace pc98

namespace pc98::dos {

int WriteFault(int drive, const std::string& what) {
  if (drive < 0 || drive >= kDriveCount) return 0;
  FaultState& s = State();
  const int64_t n = ++s.count[drive];
  const Fault& f = s.fault;
  if (f.drive != drive) return 0;
  const bool strikes = f.at == 0 || n == f.at || (f.onward && n > f.at);
  if (!strikes) return 0;
  if (f.at != 0) Note(s, drive, what);
  if (f.onward && IsMissingDrive(f.code)) s.gone = true;
  return f.code;
}

void CheckWriteFault(int drive, const std::string& what) {
  const int code = WriteFault(drive, what);
  if (code == 0) return;
  // The plain form's full disk only refuses bytes; a counted one refuses the operation it hits.
  if (code == kDiskFull && State().fault.at == 0) return;
  throw DosError(code, what + ": test fault");
}

void CheckDriveGone(int drive, const std::string& what) {
  const FaultState& s = State();
  if (s.gone && s.fault.drive == drive) throw DosError(s.fault.code, what + ": test fault");
}

}  // namespace pc98::dos
