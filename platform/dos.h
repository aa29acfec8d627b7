// DOS: drives, paths, files, directories, environment and the DOS error numbers.
//
// Paths are DOS paths in Shift-JIS ("A:\DATA\DEMO1.ZE2", "B:~zemo_c.$$$", "..\X.ZE2"). A: is the
// directory the first program of the run started in, B: the exchange directory, C: the host's
// root, and PC98_DRIVE_<letter> maps any letter to a host directory (also A:, B: and C:).
// Each path component resolves case-insensitively; "." and ".." stay inside the drive; padded
// 8.3 names ("ABC     .ZE2") are the names without the blanks; host names that do not fit 8.3
// appear as aliases ("SURVEY~1.ZE2") that open, rename and delete the host file.
//
// Errors: every operation that fails throws DosError carrying the BASIC error number. A guarded
// step of the system catches it (errorFlag -1, errorCode = code()) and goes on; an error nothing
// catches ends the program with the platform's error report (see ReportDosError).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

// The BASIC error numbers the layer reports.
enum DosErrorCode : int {
  kDeviceFault = 25,    // the printer stayed not ready (10 seconds, or ESC)
  kBadFileNumber = 52,  // a file number that is not open, or no file number left
  kFileNotFound = 53,
  kBadFileMode = 54,  // reading a file opened for output, writing one opened for input
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,  // a host error without a closer number
  kFileExists = 58,     // rename onto an existing name, make an existing directory
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,  // a negative position in a binary file
  kBadFileName = 64,      // a character DOS refuses, a name that does not fit 8.3
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,  // a drive letter that maps nowhere; the printer not installed
  kWriteProtected = 70,
  kDiskNotReady = 71,  // a mapped drive whose host folder is missing
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class DosError : public std::runtime_error {
 public:
  // what is a short UTF-8 text for reports (the operation and the DOS path).
  DosError(int code, const std::string& what);
  int code() const { return code_; }

 private:
  int code_;
};

// The platform's error report of an error nothing caught: the number and its meaning on the text
// screen and on stderr; then the program ends with kDosErrorStatus.
[[noreturn]] void ReportDosError(const DosError& error);
constexpr int kDosErrorStatus = 4;

// Sets up the drives for this program. The first program of the run (it owns the machine) fixes
// A: and B: for the whole run (children inherit them through PC98_DRIVE_A and PC98_DRIVE_B),
// makes the private exchange folder when neither TEMP nor TMP is set (recorded in
// machine().exchangeDir), and sets every drive's current directory to its root. It also installs
// the handler that reports an uncaught DosError. Calling it again re-reads the drive mapping.
void InitDos(const char* argv0);
// End of the run (first program only): closes the printer and removes the private exchange folder.
void EndDos();

// ---- Drives and paths

constexpr int kDriveCount = 26;  // drive 0 is A:

// The current drive, 0 = A:.
int CurrentDrive();
// The current directory of a drive (0 = A:) as a DOS path from its root: "\" or "\DATA\SUB".
// Unmapped drive: 68.
std::string CurrentDir(int drive);
// Host directory of a drive, "" when the letter maps nowhere.
std::string DriveHostDir(int drive);
// The host path of an existing file or directory named by a DOS path (errors as for opening).
std::string HostPath(std::string_view path);

// ---- Files

// Sequential input, output (replacing) and append; binary read and write at a position
// (created when missing, never truncated); binary read only (53 when missing).
enum class FileMode { kInput, kOutput, kAppend, kBinary, kBinaryRead };

// Opens a file under the lowest free file number (1 to 15) and returns that number. An output
// file replaces the old one only when it is closed, so a failed write leaves the old file intact.
int OpenFile(std::string_view path, FileMode mode);
// Closes a file: buffered output is written then, so disk-full (61) may come from here.
void CloseFile(int file);
// Closes an output file without keeping it: what was written is dropped and an old file of
// that name stays as it was. Other files are simply closed.
void DiscardFile(int file);
// Closes every open file (all are closed even when one fails; the first error is thrown).
void CloseAllFiles();

// Input files: true when nothing is left to read (the end, or the 1Ah end mark).
bool EndOfFile(int file);
// The length of an open file in bytes.
int64_t FileLength(int file);

// BASIC's INPUT# for one text item: leading blanks skipped; a quoted item is its text between the
// quotes and the rest up to the next comma or line end is skipped; an unquoted item runs to a
// comma or the line end and loses trailing blanks. Line ends are CR LF, lone LF or lone CR; 1Ah
// ends the file; reading when nothing is left is 62.
std::string InputItem(int file);
// BASIC's LINE INPUT#: the line without its line end; 62 when nothing is left.
std::string LineInput(int file);

// PRINT#: the bytes as they stand (the caller passes a number's text with its blanks).
void PrintText(int file, std::string_view text);
// PRINT# ending the line: the bytes and CR LF.
void PrintLine(int file, std::string_view text);

// One item of a written line: text items are put in double quotes, numbers (the caller's text)
// stand as they are.
struct WrittenItem {
  std::string_view text;
  bool quoted;
};
// WRITE#: the items separated by commas, then CR LF.
void WriteLine(int file, std::initializer_list<WrittenItem> items);
void WriteLine(int file, const std::vector<WrittenItem>& items);

// Binary files: the position of the next read or write, from 0.
void SeekFile(int file, int64_t position);
int64_t FilePosition(int file);
// Writes bytes at the position, which moves on.
void WriteBytes(int file, std::string_view bytes);
// Reads count bytes at the position; 62 when the file holds fewer (the position stays then).
std::string ReadBytes(int file, size_t count);

// ---- Directories

enum FileAttribute : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,  // host names beginning with "."
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

struct DirEntry {
  std::string name;  // "NAME.EXT" (Shift-JIS), an alias for a host name that does not fit 8.3
  uint8_t attributes;
  uint32_t size;  // bytes, clamped to 32 bits; 0 for directories
  uint16_t date;  // DOS date word: (year - 1980) << 9 | month << 5 | day, local time
  uint16_t time;  // DOS time word: hour << 11 | minute << 5 | second / 2
};

// DOS find first / find next over a whole directory: the names matching the wildcard pattern
// ("A:\DATA\*.*", "*.ZE2"; "?" and "*" as DOS matches them, case-insensitively). Normal and
// read-only files always come; directories, hidden and system entries only when attributes asks
// for them. A non-root directory gives "." and ".." first; the rest follows in name order.
// A directory that matches nothing gives an empty list; a missing directory is 76.
std::vector<DirEntry> FindFiles(std::string_view pattern, int attributes);

// Free bytes on a drive (1 = A:, 0 = the current drive), clamped to 31 bits.
int32_t FreeSpace(int drive);

// MKDIR: 58 when the name exists, 76 when the parent does not.
void MakeDir(std::string_view path);
// CHDIR: makes the directory the current directory of its drive (the current drive stays).
void ChangeDir(std::string_view path);

// KILL, also by wildcard in the last component ("B:\~ZEMO_*.$$$"), matched in the layer.
// Returns how many files were deleted. One named file that is not there is 53; a wildcard that
// matches nothing deletes nothing and gives 0 (no error for that).
int DeleteFiles(std::string_view pattern);

// NAME from AS to: 58 when to exists (never replaces a file), 53 when from does not, 74 across
// drives.
void RenameFile(std::string_view from, std::string_view to);

// ---- Environment

// The value of an environment variable as the programs see it (Shift-JIS; "" when unset):
// TEMP is "B:\", the exchange drive; the others (ZEMO, COMSPEC, ...) as set on the host.
std::string Environ(std::string_view name);
// Where Environ's value of the variable lost characters with no Shift-JIS form (or bytes that are
// no UTF-8): the offsets in it where they would have stood. Empty when none or unset.
std::vector<size_t> EnvironLostAt(std::string_view name);

// ---- Test faults (PC98_DOS_FAULT, see platform/dos_fault.cpp; only tests use these)

// The write operations this program made on a drive (0 = A:) since the count last started.
int64_t WriteOperationCount(int drive);
// Starts the counts again from 0 and brings a drive that went missing back.
void RestartWriteCount();

}  // namespace pc98
