// Drives mapped onto scratch folders for the DOS, printer and interpreter tests.
//
// A: and D: are folders of the scratch root, E: another one, F: is mapped to a folder that does
// not exist, H: is /dev (devices, which are no files to open), and G: maps nowhere.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/dos.h"
#include "platform/sjis.h"

namespace pc98::testing {

class DosDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/dos-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    std::filesystem::create_directories(root_ + "/a");
    std::filesystem::create_directories(root_ + "/d");
    std::filesystem::create_directories(root_ + "/e");
    setenv("PC98_DRIVE_A", (root_ + "/a").c_str(), 1);
    setenv("PC98_DRIVE_D", (root_ + "/d").c_str(), 1);
    setenv("PC98_DRIVE_E", (root_ + "/e").c_str(), 1);
    setenv("PC98_DRIVE_F", (root_ + "/missing").c_str(), 1);
    setenv("PC98_DRIVE_H", "/dev", 1);
    unsetenv("PC98_DRIVE_G");
    InitDos("");
  }

  void TearDown() override {
    try {
      CloseAllFiles();
    } catch (const DosError&) {
    }
    for (const char* v :
         {"PC98_DRIVE_A", "PC98_DRIVE_D", "PC98_DRIVE_E", "PC98_DRIVE_F", "PC98_DRIVE_H"}) {
      unsetenv(v);
    }
    std::filesystem::remove_all(root_);
    InitDos("");
  }

  // A host path under the scratch root.
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

  void MakeHostFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }

  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  bool HostExists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(Host(relative)));
  }

  std::string root_;
};

// The DOS error number a step throws, 0 when it succeeds.
inline int ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const DosError& e) {
    return e.code();
  }
  return 0;
}

// While it lives, the host lets this process write files of at most bytes bytes: a write past
// that fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// A walk over the write operations of one step: the step is run once with nothing failing to
// count its write operations on the drive, then again for each n from 1 to that count with the
// fault "<drive>:<code>@n" (or "@n+" from the n-th on), each time after prepare and followed by
// check(n). Gives the count; the walk stops at the first fatal failure.
inline int64_t WalkWriteFaults(char drive, int code, bool onward,
                               const std::function<void()>& prepare,
                               const std::function<void()>& step,
                               const std::function<void(int64_t)>& check) {
  unsetenv("PC98_DOS_FAULT");
  prepare();
  RestartWriteCount();
  step();
  const int64_t count = WriteOperationCount(drive - 'A');
  EXPECT_GT(count, 0) << "the step writes nothing on " << drive << ":";
  for (int64_t n = 1; n <= count && !::testing::Test::HasFatalFailure(); ++n) {
    SCOPED_TRACE(std::string(1, drive) + ":" + std::to_string(code) + "@" + std::to_string(n) +
                 (onward ? "+" : "") + " of " + std::to_string(count));
    prepare();
    const std::string fault = std::string(1, drive) + ":" + std::to_string(code) + "@" +
                              std::to_string(n) + (onward ? "+" : "");
    setenv("PC98_DOS_FAULT", fault.c_str(), 1);
    RestartWriteCount();
    step();
    unsetenv("PC98_DOS_FAULT");
    RestartWriteCount();
    check(n);
  }
  return count;
}

// Shift-JIS bytes of a UTF-8 text (the tests' sources are UTF-8).
inline std::string Sjis(const std::string& utf8) {
  std::string sjis;
  EXPECT_TRUE(Utf8ToSjis(utf8, sjis)) << utf8;
  return sjis;
}

}  // namespace pc98::testing
