// Inside the DOS layer: DOS paths resolved onto host paths, DOS names of host entries, and the
// one table from host errors to DOS error numbers. Only platform/dos*.cpp and the printer use it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace pc98::dos {

// Throws the DOS error that a host errno stands for.
[[noreturn]] void ThrowHostError(int hostErrno, const std::string& what);
// The DOS error number of a host errno.
int ErrorFromHost(int hostErrno);

// A DOS path taken apart: the drive, the directory's DOS components from the drive's root
// (".", ".." and padding already applied) and the last component, which may be empty.
struct DosPath {
  int drive = 0;
  std::vector<std::string> dirs;
  std::string name;
};
// Parses a path against the drive's current directory. Unmapped drive 68; folder missing 71.
DosPath ParsePath(std::string_view path);

// Resolves the directory components onto the host directory; a missing one is 76.
std::string ResolveDir(const DosPath& path);

// One entry of a host directory with its DOS name.
struct HostEntry {
  std::string host;  // host name (UTF-8)
  std::string dos;   // DOS name, Shift-JIS, upper case, an alias when the host name does not fit
  struct stat st;
};
// The entries of a host directory (not "." and ".."), in host-name order, with their DOS names.
std::vector<HostEntry> ListHostDir(const std::string& hostDir);

// Looks a DOS name up in a host directory: the host name, or "" when nothing answers to it.
std::string FindHostName(const std::string& hostDir, std::string_view dosName);
// The host name a new entry of that DOS name gets; 64 when the name is no valid 8.3 name.
std::string NewHostName(std::string_view dosName);

// True when a DOS pattern ("*.ZE2", "~ZEMO_*.$$$") holds a wildcard.
bool HasWildcard(std::string_view pattern);
// DOS wildcard match of a name against a pattern, case-insensitively.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Upper-cases the ASCII letters of Shift-JIS text, leaving double-byte characters alone.
std::string UpperSjis(std::string_view sjis);

// Closes every open file at the program's end: commit writes pending output as CloseFile does;
// otherwise (the program ends on an error) output that was never closed is dropped, so a
// half-written file never replaces a good one.
void FinishFiles(bool commit);

// True when a host directory is the exchange drive's folder or lies inside it: its files are
// never reached through a link (the folder may be shared with other users).
bool InExchangeDir(const std::string& hostDir);

// The test fault on a drive (dos_fault.cpp). WriteFault counts one write operation on the drive
// and gives the error number it fails with, 0 when it goes through; CheckWriteFault counts one
// and throws its error (a plain disk-full fault refuses only bytes, and passes); CheckDriveGone
// throws when the drive went missing under the fault.
int WriteFault(int drive, const std::string& what);
void CheckWriteFault(int drive, const std::string& what);
void CheckDriveGone(int drive, const std::string& what);

// Joins a host directory and a name.
std::string JoinHost(const std::string& dir, const std::string& name);

}  // namespace pc98::dos
