// DOS: errors, the drives of a run, current directories and the environment.
#include "platform/dos.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "platform/host/dos_host.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace pc98 {
namespace {

// Filled by ReadDriveMap; the empty string is the one mark of an unmapped drive that CurrentDir,
// FreeSpace and InExchangeDir test for.
std::string driveRoot[kDriveCount];  // host directory of each drive, "" when unmapped
bool atExitRegistered = false;

std::string EnvString(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// True for the empty string too, so a variable that is unset, empty or only blanks counts as not
// given.
bool IsBlank(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}

std::string WorkingDir() {
  std::string dir(4096, '\0');
  if (!getcwd(dir.data(), dir.size())) return "/";
  // getcwd leaves a terminated string in the larger buffer; cut the string there, or the NUL bytes
  // after it would stay part of every path built from it.
  dir.resize(std::strlen(dir.c_str()));
  return dir;
}

// A host directory as the drive table keeps it: absolute, without a trailing "/".
std::string DriveDir(std::string dir) {
  // An empty name stays empty, so it still means unmapped. With the working directory /work,
  // "data/" becomes "/work/data"; a lone "/" keeps its slash.
  if (!dir.empty() && dir[0] != '/') dir = WorkingDir() + "/" + dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string DriveVariable(int drive) {
  return std::string("PC98_DRIVE_") + static_cast<char>('A' + drive);
}

// The exchange folder of a run without TEMP and TMP: private to the user, removed at the end.
std::string MakeExchangeDir() {
  std::string base = EnvString("TMPDIR");
  if (base.empty()) base = "/tmp";
  std::string name = DriveDir(base) + "/zemo2-XXXXXX";
  // Too long a name is refused before the folder is made, so none is left behind.
  if (name.size() >= sizeof(Machine::exchangeDir)) errno = ENAMETOOLONG;
  // The length test stands first, so mkdtemp is not called for a name that exchangeDir could not
  // hold, and the ENAMETOOLONG set above is what gets reported. mkdtemp replaces the X's in name
  // with the ones it chose.
  if (name.size() >= sizeof(Machine::exchangeDir) || !mkdtemp(name.data())) {
    std::fprintf(stderr, "pc98: cannot make an exchange folder under %s: %s\n", base.c_str(),
                 std::strerror(errno));
    return "";
  }
  // The record is what RemoveExchangeDir deletes by, so a folder taken from TEMP or TMP, which is
  // not recorded here, is never removed.
  std::strcpy(machine().exchangeDir, name.c_str());
  return name;
}

// The first program fixes A: and B: for the run; children find them in the environment.
void FixRunDrives() {
  // A value already in the environment wins, so the caller of the first program can choose the
  // drives.
  if (EnvString("PC98_DRIVE_A").empty()) setenv("PC98_DRIVE_A", WorkingDir().c_str(), 1);
  if (EnvString("PC98_DRIVE_B").empty()) {
    std::string exchange = EnvString("TEMP");
    if (IsBlank(exchange)) exchange = EnvString("TMP");
    if (IsBlank(exchange)) exchange = MakeExchangeDir();
    // If no folder could be made, PC98_DRIVE_B stays unset.
    if (!exchange.empty()) setenv("PC98_DRIVE_B", DriveDir(exchange).c_str(), 1);
  }
}

// Rebuilds the whole table from the environment, then fills in defaults for A:, B: and C: where
// nothing was given. Other letters without a variable stay unmapped.
void ReadDriveMap() {
  for (int d = 0; d < kDriveCount; ++d) {
    std::string dir = EnvString(DriveVariable(d).c_str());
    driveRoot[d] = dir.empty() ? "" : DriveDir(dir);
  }
  if (driveRoot[0].empty()) driveRoot[0] = WorkingDir();
  // A program started without its parent's environment still finds the run's exchange folder.
  if (driveRoot[1].empty()) {
    // The recorded folder goes before TEMP and TMP, because it exists only when the first program
    // found neither of them usable.
    std::string exchange = machine().exchangeDir;
    if (exchange.empty()) exchange = EnvString("TEMP");
    if (IsBlank(exchange)) exchange = EnvString("TMP");
    if (!IsBlank(exchange)) driveRoot[1] = DriveDir(exchange);
  }
  if (driveRoot[2].empty()) driveRoot[2] = "/";
}

const char* ErrorMeaning(int code) {
  switch (code) {
    case kDeviceFault:
      return "Device fault";
    case kBadFileNumber:
      return "Bad file number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIoError:
      return "Device I/O error";
    case kFileExists:
      return "File already exists";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kWriteProtected:
      return "Disk write protected";
    case kDiskNotReady:
      return "Disk not ready";
    case kDiskMediaError:
      return "Disk media error";
    case kRenameAcrossDisks:
      return "Rename across disks";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      return "Error";
  }
}

// The terminate handler. ReportDosError does not return, so abort is reached only for other
// exceptions or when terminate was called without one.
void ReportUncaught() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const DosError& error) {
      ReportDosError(error);
    } catch (...) {
    }
  }
  std::abort();
}

// Set by ReportDosError just before it exits; FinishAtExit hands the opposite to FinishFiles,
// which thereby learns whether the program ended normally.
bool endingOnError = false;

// At the end nobody is left to report a failed print to but the terminal.
void ClosePrinterAtEnd() {
  // An exception that left an exit handler would terminate the process, so a DosError has to stop
  // here.
  try {
    ClosePrinter();
  } catch (const DosError& e) {
    std::fprintf(stderr, "pc98: %s\n", e.what());
  }
}

// Clearing the record makes a second call do nothing, which matters because EndDos and
// FinishAtExit may both get here.
void RemoveExchangeDir() {
  Machine& m = machine();
  if (m.exchangeDir[0] == '\0') return;
  std::string dir = m.exchangeDir;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // Only a variable that still names the removed folder is dropped; otherwise a later InitDos
  // would map B: to a directory that no longer exists.
  if (EnvString("PC98_DRIVE_B") == dir) unsetenv("PC98_DRIVE_B");
  m.exchangeDir[0] = '\0';
}

// Every program closes its files and its printer when it ends, however it ends; the first
// program of the run (or the one left when it was killed) also removes the run's private
// exchange folder.
void FinishAtExit() {
  dos::FinishFiles(!endingOnError);
  ClosePrinterAtEnd();
  if (OwnsMachine() || RunOwnerGone()) RemoveExchangeDir();
}

}  // namespace

DosError::DosError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}

void ReportDosError(const DosError& error) {
  std::string text = std::string(ErrorMeaning(error.code())) + " (" + std::to_string(error.code()) +
                     "): " + error.what();
  std::fprintf(stderr, "%s\n", text.c_str());
  std::string sjis;
  // The text screen takes Shift-JIS, while stderr gets the UTF-8 text as it is.
  Utf8ToSjis(text, sjis);
  // Start the report on a line of its own when the program left the cursor in the middle of one.
  if (CursorCol() > 1) NewLine();
  Print(sjis);
  NewLine();
  std::fflush(nullptr);
  // Must be set before std::exit, which runs FinishAtExit.
  endingOnError = true;
  std::exit(kDosErrorStatus);
}

void InitDos(const char* /*argv0*/) {
  if (OwnsMachine()) {
    FixRunDrives();
    Machine& m = machine();
    // Only the owner resets the current drive and directories; a child starts with those the
    // machine already holds.
    for (auto& dir : m.currentDir) std::strcpy(dir, "\\");
    m.currentDrive = 0;
  }
  // Has to follow FixRunDrives, whose results it reads back from the environment.
  ReadDriveMap();
  // atexit calls a handler once for each registration, so repeated InitDos calls must not add it
  // again.
  if (!atExitRegistered) std::atexit(FinishAtExit);
  atExitRegistered = true;
  std::set_terminate(ReportUncaught);
}

void EndDos() {
  dos::FinishFiles(true);
  ClosePrinterAtEnd();
  RemoveExchangeDir();
}

int CurrentDrive() {
  return machine().currentDrive;
}

std::string CurrentDir(int drive) {
  // The range is tested before the table is indexed.
  if (drive < 0 || drive >= kDriveCount || driveRoot[drive].empty()) {
    throw DosError(kDeviceUnavailable, "drive not mapped");
  }
  return machine().currentDir[drive];
}

std::string DriveHostDir(int drive) {
  if (drive < 0 || drive >= kDriveCount) return "";
  return driveRoot[drive];
}

int32_t FreeSpace(int drive) {
  // The argument counts from 1 while the table counts from 0: 1 gives index 0, A:, and 0 asks for
  // the current drive.
  int d = drive == 0 ? CurrentDrive() : drive - 1;
  std::string root = DriveHostDir(d);
  std::string what = std::string("FREE ") + static_cast<char>('A' + d) + ":";
  if (root.empty()) throw DosError(kDeviceUnavailable, what);
  // A drive that a test fault has made disappear must fail here, since its host folder still
  // exists and statvfs would succeed.
  dos::CheckDriveGone(d, what);
  struct statvfs vfs {};
  if (statvfs(root.c_str(), &vfs) != 0) {
    // The root itself is missing, so this is reported as a drive not ready and not as a file or
    // path not found, which ErrorFromHost would give.
    if (errno == ENOENT || errno == ENOTDIR) throw DosError(kDiskNotReady, what);
    dos::ThrowHostError(errno, what);
  }
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. The product is
  // formed in 64 bits: 1048576 blocks of 4096 bytes are 4294967296, which the next line clamps to
  // 2147483647.
  unsigned long long bytes = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
  return bytes > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int32_t>(bytes);
}

namespace {

// Changes ASCII letters only. Environ looks up the result, so a host variable with lower-case
// letters in its name is not found.
std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

std::string Environ(std::string_view name) {
  std::string upper = UpperName(name);
  // The programs get the DOS path of the exchange drive, never the host's TEMP, which would mean
  // nothing as a DOS path.
  if (upper == "TEMP") return "B:\\";
  std::string sjis;
  Utf8ToSjis(EnvString(upper.c_str()), sjis);
  return sjis;
}

std::vector<size_t> EnvironLostAt(std::string_view name) {
  std::string upper = UpperName(name);
  // Must treat TEMP as Environ does: its answer is a fixed text, so no characters are lost in it.
  if (upper == "TEMP") return {};
  std::string sjis;
  std::vector<size_t> lostAt;
  // The same conversion as in Environ, so the offsets fit the string returned there. Change the
  // two together.
  Utf8ToSjis(EnvString(upper.c_str()), sjis, &lostAt);
  return lostAt;
}

}  // namespace pc98

namespace pc98::dos {

int ErrorFromHost(int hostErrno) {
  struct Mapping {
    int host;
    int dos;
  };
  // Several host errors share one DOS number. Whatever is not listed becomes kDeviceIoError, so
  // every host error gets some number.
  static constexpr Mapping kTable[] = {
      {ENOENT, kFileNotFound},
      {ENOTDIR, kPathNotFound},
      {EEXIST, kFileExists},
      {ENOTEMPTY, kPathFileAccessError},
      {ENOSPC, kDiskFull},
      {EDQUOT, kDiskFull},
      {EFBIG, kDiskFull},
      {EROFS, kWriteProtected},
      {EACCES, kPathFileAccessError},
      {EPERM, kPathFileAccessError},
      {EISDIR, kPathFileAccessError},
      {EBUSY, kPathFileAccessError},
      {ETXTBSY, kPathFileAccessError},
      {ELOOP, kPathNotFound},
      {ENAMETOOLONG, kBadFileName},
      {EINVAL, kBadFileName},
      {EILSEQ, kBadFileName},
      {EMFILE, kTooManyFiles},
      {ENFILE, kTooManyFiles},
      {EIO, kDiskMediaError},
      {ENXIO, kDeviceUnavailable},
      {ENODEV, kDeviceUnavailable},
      {ENOMEDIUM, kDiskNotReady},
      {EXDEV, kRenameAcrossDisks},
  };
  for (const Mapping& m : kTable) {
    if (m.host == hostErrno) return m.dos;
  }
  return kDeviceIoError;
}

bool InExchangeDir(const std::string& hostDir) {
  const std::string& exchange = driveRoot[1];
  if (exchange.empty()) return false;
  if (hostDir == exchange) return true;
  // The added slash makes the comparison stop at a whole component: with B: at /tmp/ex,
  // "/tmp/ex/a" is inside but "/tmp/ex2" is not. The root already ends in a slash. Only the text
  // is compared; links are not followed.
  const std::string inside = exchange == "/" ? exchange : exchange + "/";
  return hostDir.compare(0, inside.size(), inside) == 0;
}

// Callers pass errno by value, so it is read before the strings built here can change it.
void ThrowHostError(int hostErrno, const std::string& what) {
  throw DosError(ErrorFromHost(hostErrno), what + ": " + std::strerror(hostErrno));
}

}  // namespace pc98::dos
