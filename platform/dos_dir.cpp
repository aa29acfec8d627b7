// DOS directories: search, make, change, delete by wildcard and rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host/dos_host.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

uint8_t Attributes(const std::string& hostName, const struct stat& st) {
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) {
    a |= kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    a |= kAttrArchive;
  } else {
    a |= kAttrSystem;  // devices, pipes and sockets are nothing a DOS program should open
  }
  // Only the owner's write bit counts, whoever runs the program.
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  if (!hostName.empty() && hostName[0] == '.') a |= kAttrHidden;
  return a;
}

// Packs local time into the two DOS words. 5 March 2024, 13:45:30 gives the date 44 << 9 | 3 << 5
// | 5 = 22629 and the time 13 << 11 | 45 << 5 | 15 = 28079; odd seconds are rounded down.
void DateWords(time_t t, uint16_t& date, uint16_t& time) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    // The earliest date the word can hold, 1 January 1980, at midnight.
    date = 1 << 5 | 1;
    time = 0;
    return;
  }
  // The year has seven bits, so 1980 + 127 is the last one that fits; month, day and time are
  // kept.
  if (year > 2107) year = 2107;
  date = static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

DirEntry MakeEntry(const std::string& dosName, const std::string& hostName, const struct stat& st) {
  DirEntry e{dosName, Attributes(hostName, st), 0, 0, 0};
  if (!S_ISDIR(st.st_mode)) {
    e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  }
  DateWords(st.st_mtime, e.date, e.time);
  return e;
}

std::string Utf8(std::string_view sjis) {
  return SjisToUtf8(sjis);
}

// Walks the directory components from the drive's root, giving each its DOS name as a listing
// shows it, so the current directory is kept in the names the programs see.
std::string CanonicalDir(int drive, const std::vector<std::string>& components, std::string& host) {
  // host is also a result: it ends as the host directory of the last component, and it moves down
  // together with the DOS path.
  host = DriveHostDir(drive);
  std::string dos;
  for (const std::string& component : components) {
    std::string name = dos::FindHostName(host, component);
    std::string next = dos::JoinHost(host, name);
    struct stat st {};
    // An empty name means that nothing matched the component; it is tested first, because next
    // would then not name a real entry.
    if (name.empty() || stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      throw DosError(kPathNotFound, "path not found: " + Utf8(component));
    }
    // The component as typed is only the fallback; the listing's name replaces it, so a directory
    // entered in lower case is kept as listings show it.
    std::string dosName = component;
    for (const dos::HostEntry& e : dos::ListHostDir(host)) {
      if (e.host == name) dosName = e.dos;
    }
    dos += "\\" + dosName;
    host = next;
  }
  return dos.empty() ? "\\" : dos;
}

// Compares device and inode, so different paths to one file are equal. If either cannot be
// examined, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Renames without ever replacing: the kernel's no-replace rename, else a hard link and unlink.
void RenameNoReplace(const std::string& from, const std::string& to, const std::string& what) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  // Only these three errors mean that the kernel or file system lacks the no-replace rename; any
  // other, such as EEXIST, is the real result and is reported.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    dos::ThrowHostError(errno, what);
  }
  // link fails when the target exists, so this way never replaces a file either.
  if (link(from.c_str(), to.c_str()) != 0) dos::ThrowHostError(errno, what);
  if (unlink(from.c_str()) != 0) {
    // Taking back the new link may change errno, so the error to report is saved first.
    int err = errno;
    unlink(to.c_str());
    dos::ThrowHostError(err, what);
  }
}

}  // namespace

std::vector<DirEntry> FindFiles(std::string_view pattern, int attributes) {
  dos::DosPath p = dos::ParsePath(pattern);
  std::string dir = dos::ResolveDir(p);
  std::string mask = p.name.empty() ? "*.*" : p.name;
  std::vector<DirEntry> found;
  const int special = kAttrDirectory | kAttrHidden | kAttrSystem;
  // The root of a drive has no dot entries, and they are directories, so they come only when
  // directories are asked for.
  if (!p.dirs.empty() && (attributes & kAttrDirectory)) {
    struct stat self {
    }, parent{};
    std::string parentHost = DriveHostDir(p.drive);
    // Stops one component short to find the parent. With a single component the loop does not run
    // and the parent is the drive's root.
    for (size_t i = 0; i + 1 < p.dirs.size(); ++i) {
      parentHost = dos::JoinHost(parentHost, dos::FindHostName(parentHost, p.dirs[i]));
    }
    if (stat(dir.c_str(), &self) == 0 && dos::MatchesPattern(".", mask)) {
      // The host name is passed empty because "." would otherwise count as a hidden name; the same
      // holds for ".." below.
      found.push_back(MakeEntry(".", "", self));
    }
    if (stat(parentHost.c_str(), &parent) == 0 && dos::MatchesPattern("..", mask)) {
      found.push_back(MakeEntry("..", "", parent));
    }
  }
  size_t dots = found.size();
  for (const dos::HostEntry& e : dos::ListHostDir(dir)) {
    uint8_t a = Attributes(e.host, e.st);
    // Skips an entry with a special bit that was not asked for. With attributes 0x10, a hidden
    // directory (0x12) leaves 0x02 and is skipped, while a plain one (0x10) leaves 0. Read-only
    // and archive are not in special, so they never exclude anything.
    if ((a & special & ~attributes) != 0) continue;
    if (dos::MatchesPattern(e.dos, mask)) found.push_back(MakeEntry(e.dos, e.host, e.st));
  }
  // Sorting begins after the dot entries, as names starting with a character below "." in byte
  // order would otherwise come before them.
  std::sort(found.begin() + static_cast<std::ptrdiff_t>(dots), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return found;
}

void MakeDir(std::string_view path) {
  std::string what = "MKDIR " + Utf8(path);
  dos::DosPath p = dos::ParsePath(path);
  std::string dir = dos::ResolveDir(p);
  if (p.name.empty() || dos::HasWildcard(p.name)) throw DosError(kBadFileName, what);
  // Each call counts as one write operation for the test faults, so its place among the checks
  // decides which attempts are counted: a refused name is not, an existing one is.
  dos::CheckWriteFault(p.drive, what);
  if (!dos::FindHostName(dir, p.name).empty()) throw DosError(kFileExists, what);
  std::string host = dos::JoinHost(dir, dos::NewHostName(p.name));
  if (mkdir(host.c_str(), 0777) != 0) dos::ThrowHostError(errno, what);
}

void ChangeDir(std::string_view path) {
  dos::DosPath p = dos::ParsePath(path);
  if (dos::HasWildcard(p.name)) throw DosError(kBadFileName, "CHDIR " + Utf8(path));
  std::vector<std::string> components = p.dirs;
  // ParsePath splits off the last component as a name, but here it is a directory like the others.
  if (!p.name.empty()) components.push_back(p.name);
  std::string host;
  std::string dos = CanonicalDir(p.drive, components, host);
  // The comparison is >= because strcpy below also writes the terminating zero. The directory is
  // stored only after every check, so a failed change leaves the old one.
  if (dos.size() >= static_cast<size_t>(kDirLength)) {
    throw DosError(kPathNotFound, "path too long: " + Utf8(path));
  }
  std::strcpy(machine().currentDir[p.drive], dos.c_str());
}

int DeleteFiles(std::string_view pattern) {
  std::string what = "KILL " + Utf8(pattern);
  dos::DosPath p = dos::ParsePath(pattern);
  std::string dir = dos::ResolveDir(p);
  if (p.name.empty()) throw DosError(kBadFileName, what);
  if (!dos::HasWildcard(p.name)) {
    dos::CheckWriteFault(p.drive, what);
    std::string name = dos::FindHostName(dir, p.name);
    if (name.empty()) throw DosError(kFileNotFound, what + ": file not found");
    std::string host = dos::JoinHost(dir, name);
    struct stat st {};
    // A directory is refused here with a fixed error, before unlink is tried.
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      throw DosError(kPathFileAccessError, what);
    }
    if (unlink(host.c_str()) != 0) dos::ThrowHostError(errno, what);
    return 1;
  }
  int count = 0;
  for (const dos::HostEntry& e : dos::ListHostDir(dir)) {
    // A wildcard passes over directories, devices and hidden files, whereas a hidden file named in
    // full is deleted above.
    if (!S_ISREG(e.st.st_mode) || (Attributes(e.host, e.st) & kAttrHidden)) continue;
    if (!dos::MatchesPattern(e.dos, p.name)) continue;
    // Counted once for each file. An error at the third match throws with the first two already
    // gone, and the count is not returned.
    dos::CheckWriteFault(p.drive, what);
    if (unlink(dos::JoinHost(dir, e.host).c_str()) != 0) dos::ThrowHostError(errno, what);
    ++count;
  }
  return count;
}

void RenameFile(std::string_view from, std::string_view to) {
  std::string what = "NAME " + Utf8(from) + " AS " + Utf8(to);
  dos::DosPath pf = dos::ParsePath(from);
  dos::DosPath pt = dos::ParsePath(to);
  if (pf.name.empty() || pt.name.empty() || dos::HasWildcard(pf.name) ||
      dos::HasWildcard(pt.name)) {
    throw DosError(kBadFileName, what);
  }
  // Refused by drive letter, even when both letters lead to the same host file system.
  if (pf.drive != pt.drive) throw DosError(kRenameAcrossDisks, what);
  dos::CheckWriteFault(pf.drive, what);
  std::string fromDir = dos::ResolveDir(pf);
  std::string fromName = dos::FindHostName(fromDir, pf.name);
  if (fromName.empty()) throw DosError(kFileNotFound, what);
  std::string fromHost = dos::JoinHost(fromDir, fromName);
  std::string toDir = dos::ResolveDir(pt);
  std::string existing = dos::FindHostName(toDir, pt.name);
  if (!existing.empty()) {
    // Both names lead to one file, for example when they differ only in letter case; this counts
    // as success and the host file is left as it is.
    if (SameFile(fromHost, dos::JoinHost(toDir, existing))) return;
    throw DosError(kFileExists, what);
  }
  // The lookup above gives the usual answer for an existing name; the no-replace rename still
  // holds if another process creates the target in between.
  RenameNoReplace(fromHost, dos::JoinHost(toDir, dos::NewHostName(pt.name)), what);
}

}  // namespace pc98
