// A fault a test puts on one drive, so that the system's reports of a full, write-protected or
// missing disk can be seen without such a disk.
//
// PC98_DOS_FAULT="<letter>:<error number>" (for example "A:61") makes every write to that drive
// fail with the number: opening a file to write, making a directory, renaming and deleting
// answer it at once, except 61 (disk full), which lets the file open and fails when its bytes
// reach the disk, as a filling disk does. Reading and listing the drive are not touched. The
// variable is meant for tests only; the system never sets it.
#include <cstdlib>
#include <string>

#include "platform/host/dos_host.h"

namespace pc98::dos {

int WriteFault(int drive) {
  const char* v = std::getenv("PC98_DOS_FAULT");
  if (!v || !v[0] || v[1] != ':') return 0;
  const char letter = static_cast<char>(v[0] & ~0x20);
  if (letter - 'A' != drive) return 0;
  const int code = std::atoi(v + 2);
  return code > 0 ? code : 0;
}

void CheckWriteFault(int drive, const std::string& what) {
  const int code = WriteFault(drive);
  if (code != 0 && code != kDiskFull) throw DosError(code, what + ": test fault");
}

}  // namespace pc98::dos
