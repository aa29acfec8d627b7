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

// Shift-JIS bytes of a UTF-8 text (the tests' sources are UTF-8).
inline std::string Sjis(const std::string& utf8) {
  std::string sjis;
  EXPECT_TRUE(Utf8ToSjis(utf8, sjis)) << utf8;
  return sjis;
}

}  // namespace pc98::testing
