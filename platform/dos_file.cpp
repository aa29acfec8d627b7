// DOS files: sequential input with BASIC's item and line readers, output and append with the
// printed and written forms, and binary files read and written at a position.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/dos_host.h"
#include "platform/sjis.h"

namespace pc98 {
namespace {

constexpr int kMaxFiles = 15;
constexpr size_t kBufferSize = 1 << 16;
constexpr int kEndMark = 0x1A;
constexpr size_t kTempNameBytes = 64;  // of the host name, in an output file's temporary name

struct File {
  bool open = false;
  FileMode mode = FileMode::kInput;
  int fd = -1;
  std::string what;  // "OPEN path" for error reports
  // Input: the bytes read ahead and the next one to take.
  std::string in;
  size_t pos = 0;
  bool hostEnd = false;
  // Output and append: bytes not yet written; an output file is written under a temporary name
  // and takes the real one when it is closed.
  std::string out;
  std::string tempHost;
  std::string finalHost;
  // Binary: the position of the next read or write.
  int64_t position = 0;
  // The drive, for the test faults; with a disk-full fault its bytes never reach the disk.
  int drive = 0;
  bool diskFull = false;
};

File files[kMaxFiles + 1];  // numbers 1 to 15

File& OpenedFile(int file) {
  if (file < 1 || file > kMaxFiles || !files[file].open) {
    throw DosError(kBadFileNumber, "file #" + std::to_string(file) + " is not open");
  }
  return files[file];
}

bool IsBinary(FileMode m) {
  return m == FileMode::kBinary || m == FileMode::kBinaryRead;
}

File& FileFor(int file, bool (*allowed)(FileMode)) {
  File& f = OpenedFile(file);
  if (!allowed(f.mode)) throw DosError(kBadFileMode, f.what + ": wrong file mode");
  return f;
}

bool Readable(FileMode m) {
  return m == FileMode::kInput;
}
bool Writable(FileMode m) {
  return m == FileMode::kOutput || m == FileMode::kAppend;
}
bool Binary(FileMode m) {
  return IsBinary(m);
}

void WriteAll(int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) dos::ThrowHostError(errno, what);
    if (n == 0) throw DosError(kDiskFull, what);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Flush(File& f) {
  if (f.out.empty()) return;
  const int fault = dos::WriteFault(f.drive, f.what);
  if (f.diskFull || fault != 0) throw DosError(fault ? fault : kDiskFull, f.what + ": test fault");
  WriteAll(f.fd, f.out, f.what);
  f.out.clear();
}

void Append(File& f, std::string_view bytes) {
  f.out.append(bytes);
  if (f.out.size() >= kBufferSize) Flush(f);
}

// The next byte of an input file, -1 at the end or at the end mark (which is never passed).
int Peek(File& f) {
  if (f.pos >= f.in.size()) {
    if (f.hostEnd) return -1;
    f.in.resize(kBufferSize);
    ssize_t n;
    do {
      n = read(f.fd, f.in.data(), f.in.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      int err = errno;
      f.in.clear();
      dos::ThrowHostError(err, f.what);
    }
    f.in.resize(static_cast<size_t>(n));
    f.pos = 0;
    if (n == 0) {
      f.hostEnd = true;
      return -1;
    }
  }
  int c = static_cast<unsigned char>(f.in[f.pos]);
  return c == kEndMark ? -1 : c;
}

void Take(File& f) {
  ++f.pos;
}

bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}

// Takes a comma or a line end (CR LF, lone CR, lone LF) when one is next.
void TakeTerminator(File& f) {
  int c = Peek(f);
  if (c == ',' || c == '\n') {
    Take(f);
  } else if (c == '\r') {
    Take(f);
    if (Peek(f) == '\n') Take(f);
  }
}

void CheckNotPastEnd(File& f) {
  if (Peek(f) < 0) throw DosError(kInputPastEnd, f.what + ": input past end");
}

int ModeBits() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file no program may write over: read-only as DOS shows it (the owner may not write).
bool IsReadOnly(const struct stat& st) {
  return (st.st_mode & S_IWUSR) == 0;
}

// Only regular files are opened: a FIFO would hang the program for good and a device or a socket
// is no file of ours. The check comes before the open (opening some devices has effects), and
// again on what was opened, which never blocks (O_NONBLOCK) and, in the exchange folder, never
// follows a link another user may have planted there.
int OpenRegular(const std::string& host, int flags, bool exchange, const std::string& what) {
  struct stat st {};
  int looked = exchange ? lstat(host.c_str(), &st) : stat(host.c_str(), &st);
  if (looked == 0 && !S_ISREG(st.st_mode)) {
    throw DosError(kPathFileAccessError, what + ": not a regular file");
  }
  if (looked == 0 && (flags & O_ACCMODE) != O_RDONLY && IsReadOnly(st)) {
    throw DosError(kPathFileAccessError, what + ": read-only file");
  }
  int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC | (exchange ? O_NOFOLLOW : 0), 0666);
  if (fd < 0 && (errno == ELOOP || errno == ENXIO)) {
    throw DosError(kPathFileAccessError, what + ": not a regular file");
  }
  if (fd < 0) dos::ThrowHostError(errno, what);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw DosError(kPathFileAccessError, what + ": not a regular file");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Output replaces a regular file only when it is closed: until then the bytes go to a temporary
// file beside it, made exclusively (never through a link). A link in a data folder is followed,
// so its target gets the new contents; in the exchange folder the link itself is replaced.
int OpenOutput(File& f, const std::string& host, bool exchange) {
  std::string target = host;
  struct stat st {};
  bool exists = (exchange ? lstat(target.c_str(), &st) : stat(target.c_str(), &st)) == 0;
  if (exists && S_ISLNK(st.st_mode)) exists = false;  // replaced by the new file, never followed
  if (exists && S_ISDIR(st.st_mode)) throw DosError(kPathFileAccessError, f.what);
  if (exists && !S_ISREG(st.st_mode)) {
    throw DosError(kPathFileAccessError, f.what + ": not a regular file");
  }
  if (exists && IsReadOnly(st)) throw DosError(kPathFileAccessError, f.what + ": read-only file");
  if (char* real = exists && !exchange ? realpath(target.c_str(), nullptr) : nullptr) {
    target = real;
    std::free(real);
  }
  size_t slash = target.rfind('/');
  // The temporary name stays short enough for the host even beside a long host name.
  std::string temp =
      target.substr(0, slash + 1) + ".~" + target.substr(slash + 1, kTempNameBytes) + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    // Truncating the old file in place would lose it if the write then failed.
    if (exists) return -1;
    return open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  fchmod(fd, exists ? (st.st_mode & 07777) : ModeBits());
  f.tempHost = temp;
  f.finalHost = target;
  return fd;
}

void Release(File& f) {
  if (f.fd >= 0) close(f.fd);
  if (!f.tempHost.empty()) unlink(f.tempHost.c_str());
  f = File{};
}

int LowestFreeNumber() {
  for (int n = 1; n <= kMaxFiles; ++n) {
    if (!files[n].open) return n;
  }
  throw DosError(kTooManyFiles, "too many open files");
}

}  // namespace

int OpenFile(std::string_view path, FileMode mode) {
  int number = LowestFreeNumber();
  File f;
  f.mode = mode;
  f.what = "OPEN " + SjisToUtf8(path);
  dos::DosPath p = dos::ParsePath(path);
  std::string dir = dos::ResolveDir(p);
  if (p.name.empty() || dos::HasWildcard(p.name)) throw DosError(kBadFileName, f.what);
  std::string name = dos::FindHostName(dir, p.name);
  bool reading = mode == FileMode::kInput || mode == FileMode::kBinaryRead;
  f.drive = p.drive;
  if (!reading) {
    // A full disk lets the file open; its bytes fail when they reach the disk.
    const int fault = dos::WriteFault(p.drive, f.what);
    if (fault != 0 && fault != kDiskFull) throw DosError(fault, f.what + ": test fault");
    f.diskFull = fault == kDiskFull;
  }
  if (name.empty()) {
    if (reading) throw DosError(kFileNotFound, f.what + ": file not found");
    name = dos::NewHostName(p.name);
  }
  std::string host = dos::JoinHost(dir, name);
  const bool exchange = dos::InExchangeDir(dir);
  struct stat st {};
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw DosError(kPathFileAccessError, f.what + ": is a directory");
  }
  switch (mode) {
    case FileMode::kInput:
    case FileMode::kBinaryRead:
      f.fd = OpenRegular(host, O_RDONLY, exchange, f.what);
      break;
    case FileMode::kOutput:
      f.fd = OpenOutput(f, host, exchange);
      break;
    case FileMode::kAppend:
      f.fd = OpenRegular(host, O_WRONLY | O_APPEND | O_CREAT, exchange, f.what);
      break;
    case FileMode::kBinary:
      f.fd = OpenRegular(host, O_RDWR | O_CREAT, exchange, f.what);
      break;
  }
  if (f.fd < 0) dos::ThrowHostError(errno, f.what);
  f.open = true;
  files[number] = std::move(f);
  return number;
}

void CloseFile(int file) {
  File& f = OpenedFile(file);
  try {
    Flush(f);
    int fd = f.fd;
    f.fd = -1;
    if (close(fd) != 0 && errno != EINTR) dos::ThrowHostError(errno, f.what);
    if (!f.tempHost.empty()) {
      dos::CheckWriteFault(f.drive, f.what);
      if (rename(f.tempHost.c_str(), f.finalHost.c_str()) != 0) {
        dos::ThrowHostError(errno, f.what);
      }
      f.tempHost.clear();
    }
  } catch (const DosError&) {
    Release(f);
    throw;
  }
  Release(f);
}

void DiscardFile(int file) {
  Release(OpenedFile(file));
}

void CloseAllFiles() {
  int firstError = 0;
  std::string what;
  for (int n = 1; n <= kMaxFiles; ++n) {
    if (!files[n].open) continue;
    try {
      CloseFile(n);
    } catch (const DosError& e) {
      if (firstError == 0) {
        firstError = e.code();
        what = e.what();
      }
    }
  }
  if (firstError != 0) throw DosError(firstError, what);
}

bool EndOfFile(int file) {
  File& f = OpenedFile(file);
  if (IsBinary(f.mode)) return f.position >= FileLength(file);
  if (f.mode != FileMode::kInput) throw DosError(kBadFileMode, f.what + ": not an input file");
  return Peek(f) < 0;
}

int64_t FileLength(int file) {
  File& f = OpenedFile(file);
  Flush(f);
  struct stat st {};
  if (fstat(f.fd, &st) != 0) dos::ThrowHostError(errno, f.what);
  return st.st_size;
}

std::string InputItem(int file) {
  File& f = FileFor(file, Readable);
  CheckNotPastEnd(f);
  while (Peek(f) == ' ') Take(f);
  std::string item;
  int c = Peek(f);
  if (c == '"') {
    Take(f);
    // An unclosed quote ends with its line, so one broken line does not swallow the file.
    while ((c = Peek(f)) >= 0 && c != '"' && !IsLineEnd(c)) {
      item += static_cast<char>(c);
      Take(f);
    }
    if (c == '"') Take(f);
    while ((c = Peek(f)) >= 0 && c != ',' && !IsLineEnd(c)) Take(f);
    TakeTerminator(f);
    return item;
  }
  while ((c = Peek(f)) >= 0 && c != ',' && !IsLineEnd(c)) {
    item += static_cast<char>(c);
    Take(f);
  }
  TakeTerminator(f);
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

std::string LineInput(int file) {
  File& f = FileFor(file, Readable);
  CheckNotPastEnd(f);
  std::string line;
  int c;
  while ((c = Peek(f)) >= 0 && !IsLineEnd(c)) {
    line += static_cast<char>(c);
    Take(f);
  }
  if (c == '\n') {
    Take(f);
  } else if (c == '\r') {
    Take(f);
    if (Peek(f) == '\n') Take(f);
  }
  return line;
}

void PrintText(int file, std::string_view text) {
  Append(FileFor(file, Writable), text);
}

void PrintLine(int file, std::string_view text) {
  File& f = FileFor(file, Writable);
  Append(f, text);
  Append(f, "\r\n");
}

void WriteLine(int file, const std::vector<WrittenItem>& items) {
  File& f = FileFor(file, Writable);
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (items[i].quoted) line += '"';
    line.append(items[i].text);
    if (items[i].quoted) line += '"';
  }
  line += "\r\n";
  Append(f, line);
}

void WriteLine(int file, std::initializer_list<WrittenItem> items) {
  WriteLine(file, std::vector<WrittenItem>(items));
}

void SeekFile(int file, int64_t position) {
  File& f = FileFor(file, Binary);
  if (position < 0) throw DosError(kBadRecordNumber, f.what + ": negative position");
  f.position = position;
}

int64_t FilePosition(int file) {
  return FileFor(file, Binary).position;
}

void WriteBytes(int file, std::string_view bytes) {
  File& f = FileFor(file, Binary);
  if (f.mode == FileMode::kBinaryRead) throw DosError(kBadFileMode, f.what + ": opened to read");
  if (bytes.empty()) return;
  const int fault = dos::WriteFault(f.drive, f.what);
  if (f.diskFull || fault != 0) throw DosError(fault ? fault : kDiskFull, f.what + ": test fault");
  while (!bytes.empty()) {
    ssize_t n = pwrite(f.fd, bytes.data(), bytes.size(), f.position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) dos::ThrowHostError(errno, f.what);
    if (n == 0) throw DosError(kDiskFull, f.what);
    f.position += n;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string ReadBytes(int file, size_t count) {
  File& f = FileFor(file, Binary);
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    ssize_t n = pread(f.fd, bytes.data() + done, count - done, f.position + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) dos::ThrowHostError(errno, f.what);
    if (n == 0) throw DosError(kInputPastEnd, f.what + ": input past end");
    done += static_cast<size_t>(n);
  }
  f.position += count;
  return bytes;
}

}  // namespace pc98

namespace pc98::dos {

void FinishFiles(bool commit) {
  for (int n = 1; n <= kMaxFiles; ++n) {
    if (!files[n].open) continue;
    if (commit) {
      try {
        CloseFile(n);
      } catch (const DosError&) {
      }
    } else {
      Release(files[n]);
    }
  }
}

}  // namespace pc98::dos
