/*
 * Starts programs as child processes inside a scratch folder and reads back what they leave there.
 * Run's constructor makes the folder and fills env_ with paths into it; Start writes the key
 * script, merges env_ into the inherited environment, spawns the program and waits, after which
 * the readers fetch whole files through Slurp or ReadPng. After KeepMachine the children are also
 * given the path of a machine file that the test has mapped, so the page and text functions can
 * look at that memory between Starts.
 */
#include "tests/harness/harness.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace harness {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as "", the same as an empty one; Run::Exists tells them
// apart.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The programs' environment: the test's own, less what a run must not inherit, plus the run's.
std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // Inherited values of these three names never reach a program; PC98_MACHINE gets there only
    // through set, as after KeepMachine. Names in set are skipped here so that none appears twice.
    if (name == "PC98_MACHINE" || name == "ZEMO" || name == "TMP" || set.count(name)) continue;
    bool dropped = false;
    for (const auto& u : unset) dropped = dropped || u == name;
    if (!dropped) out.push_back(entry);
  }
  // Added after the filter, so a name set again after being unset does reach the program.
  for (const auto& [name, value] : set) out.push_back(name + "=" + value);
  return out;
}

}  // namespace

std::string BinDir() {
  return ZEMO_BIN_DIR;
}

Run::Run() {
  std::string base = (fs::temp_directory_path() / "zemo-run-XXXXXX").string();
  if (!mkdtemp(base.data())) std::abort();
  root_ = base;
  for (const char* d : {"a", "b", "snap"}) fs::create_directories(root_ + "/" + d);
  env_["PC98_DISPLAY"] = "headless";
  env_["PC98_CLOCK"] = "2026-12-21T10:00:00";
  env_["PC98_SNAPSHOTS"] = Snapshots();
  env_["PC98_PRINTER"] = PrinterFile();
  env_["TEMP"] = Exchange();
  env_["PC98_KEYS"] = root_ + "/keys.txt";
}

Run::~Run() {
  if (machine_) munmap(machine_, sizeof(pc98::Machine));
  std::error_code ec;
  // ZEMO_KEEP_RUNS keeps the folder whatever its value, even an empty one. With ec a failed
  // removal is not thrown out of the destructor.
  if (!std::getenv("ZEMO_KEEP_RUNS")) fs::remove_all(root_, ec);
}

void Run::KeepMachine() {
  if (machine_) return;
  const std::string path = root_ + "/machine";
  // The machine takes its display and its clock from the environment of whoever makes it.
  std::map<std::string, std::string> saved;
  for (const char* name : {"PC98_DISPLAY", "PC98_CLOCK"}) {
    // The value is copied because setenv may invalidate the pointer that getenv gave.
    if (const char* v = std::getenv(name)) saved[name] = v;
    if (env_.count(name)) setenv(name, env_[name].c_str(), 1);
  }
  const bool made = pc98::CreateMachineFile(path);
  // The test's own environment is put back whether or not the file was made, so later code in this
  // process sees it unchanged.
  for (const char* name : {"PC98_DISPLAY", "PC98_CLOCK"}) {
    if (saved.count(name)) {
      setenv(name, saved[name].c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  const int fd = made ? open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
  if (fd < 0) std::abort();
  // Shared, so that what a program writes to the file shows up here and what the test writes gets
  // to the file. The mapping outlives the descriptor, which is closed next.
  void* p = mmap(nullptr, sizeof(pc98::Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) std::abort();
  machine_ = static_cast<pc98::Machine*>(p);
  env_["PC98_MACHINE"] = path;
}

// Green is the top nibble, then red, then blue: 0xF80 has g = 15 * 17 = 255, r = 8 * 17 = 136 and
// b = 0, giving 0x88FF00.
uint32_t Rgb(int grb) {
  const uint32_t g = (grb >> 8 & 15) * 17;
  const uint32_t r = (grb >> 4 & 15) * 17;
  const uint32_t b = (grb & 15) * 17;
  return r << 16 | g << 8 | b;
}

std::vector<uint8_t> PageDots(const pc98::Machine& machine, int page) {
  // Only the low bit of page counts, so 2 means page 0.
  const uint8_t* dots = &machine.pages[page & 1][0][0];
  return std::vector<uint8_t>(dots, dots + sizeof machine.pages[0]);
}

void SetPageDots(pc98::Machine& machine, const std::vector<uint8_t>& dots, int page) {
  if (dots.size() != sizeof machine.pages[0]) std::abort();
  std::memcpy(&machine.pages[page & 1][0][0], dots.data(), dots.size());
}

Picture PagePicture(const pc98::Machine& machine, int page) {
  Picture pic;
  pic.width = pc98::kScreenWidth;
  pic.height = pc98::kScreenHeight;
  const std::vector<uint8_t> dots = PageDots(machine, page);
  pic.dots.assign(dots.begin(), dots.end());
  for (uint16_t grb : machine.palette) pic.palette.push_back(Rgb(grb));
  return pic;
}

// Nothing is clipped, so the corners must lie on the page. If x2 < x1 or y2 < y1 no dot is visited
// and the count is 0.
int CountDots(const pc98::Machine& machine, int x1, int y1, int x2, int y2, int index, int page) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += Dot(machine, x, y, page) == index;
  }
  return n;
}

std::string TextRow(const pc98::Machine& machine, int row) {
  std::string text;
  // Row 1 is text[0], so 0 is not a valid row.
  for (const pc98::Cell& c : machine.text[row - 1]) text.push_back(static_cast<char>(c.byte));
  return text;
}

Picture Run::MachineGraphics(int page) const {
  if (!machine_) return Picture{};
  return PagePicture(*machine_, page < 0 ? machine_->displayedPage : page);
}

// Blocks until the program ends. Returns -1 when it cannot be spawned or waited for.
int Run::Start(const std::string& program, std::string_view script,
               const std::vector<std::string>& args) {
  Write("keys.txt", script);
  // A kept machine reads each Start's script from its beginning, switched on.
  if (machine_) {
    machine_->scriptPos = 0;
    machine_->scriptWaitLeft = -1;
    machine_->poweredOff = 0;
  }
  std::string path = BinDir() + "/" + program;
  std::vector<std::string> argv_s{path};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv and envp hold pointers into argv_s and env_s, which must not change before the spawn;
  // both lists must end in a null pointer.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = Environment(env_, unset_);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Applies to the child alone; the test's own working directory stays as it was.
  posix_spawn_file_actions_addchdir_np(&actions, DriveA().c_str());
  std::string out = root_ + "/stdout.txt";
  // O_APPEND adds each Start's output to that of the earlier ones, which Stdout() relies on.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const std::string err = root_ + "/stderr.txt";
  if (captureStderr_) {
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A program ended by SIGSEGV (11) gives 128 + 11 = 139.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string Run::Read(const std::string& relative) const {
  return Slurp(root_ + "/" + relative);
}

bool Run::Exists(const std::string& relative) const {
  return fs::exists(root_ + "/" + relative);
}

void Run::Write(const std::string& relative, std::string_view bytes) const {
  fs::path p = root_ + "/" + relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Run::SnapText(const std::string& name) const {
  return Slurp(Snapshots() + "/" + name + ".txt");
}

std::string Run::SnapRow(const std::string& name, int row) const {
  std::istringstream in(SnapText(name));
  std::string line;
  for (int r = 1; std::getline(in, line); ++r) {
    if (r == row) return line;
  }
  // A row past the end gives "", just like a blank row.
  return "";
}

std::string Run::SnapAttr(const std::string& name) const {
  return Slurp(Snapshots() + "/" + name + ".attr");
}

Picture Run::SnapGraphics(const std::string& name) const {
  return ReadPng(Snapshots() + "/" + name + "-graphics.png");
}

Picture Run::SnapComposed(const std::string& name) const {
  return ReadPng(Snapshots() + "/" + name + ".png");
}

std::string Run::Printer() const {
  return Slurp(PrinterFile());
}

Picture ReadPng(const std::string& path) {
  Picture pic;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  // Must be read before format is overwritten below with the layout wanted from the decoder.
  bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  size_t n = static_cast<size_t>(pic.width) * pic.height;
  if (indexed) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> buf(n);
    std::vector<uint8_t> map(3 * 256);
    // A fresh Picture is returned because pic already has its size; an empty one is the sign of
    // failure.
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, map.data())) return Picture{};
    pic.dots.assign(buf.begin(), buf.end());
    for (unsigned i = 0; i < image.colormap_entries; ++i) {
      pic.palette.push_back(map[3 * i] << 16 | map[3 * i + 1] << 8 | map[3 * i + 2]);
    }
  } else {
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(3 * n);
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return Picture{};
    pic.dots.resize(n);
    for (size_t i = 0; i < n; ++i) {
      pic.dots[i] = buf[3 * i] << 16 | buf[3 * i + 1] << 8 | buf[3 * i + 2];
    }
  }
  return pic;
}

void SetModifiedTime(const std::string& host, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  // The first entry is the access time, the second the modification time. The first mktime
  // normalises tm in place, and the second then gives the same time.
  const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
  if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) std::abort();
}

}  // namespace harness
