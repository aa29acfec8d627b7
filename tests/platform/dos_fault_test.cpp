// The counted test fault: the n-th write operation on a drive fails, alone or with every later
// one, and a drive can go missing under a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/platform/dos_fixture.h"

namespace pc98 {
namespace {

using testing::ErrorOf;

class DosFault : public testing::DosDrives {
 protected:
  void SetUp() override {
    DosDrives::SetUp();
    unsetenv("PC98_DOS_FAULT");
    RestartWriteCount();
    MakeHostFile("d/OLD.ZE2", "old");
  }
  void TearDown() override {
    unsetenv("PC98_DOS_FAULT");
    DosDrives::TearDown();
  }

  // Six write operations on D:, one step each; the error number of each step, 0 when it went
  // through. A step after a failed one still runs on what is there.
  static std::vector<int> Steps() {
    int f = 0;
    return {
        ErrorOf([&] { f = OpenFile("D:\\NEW.ZE2", FileMode::kOutput); }),  // 1 open
        ErrorOf([&] {
          if (f == 0) return;
          PrintLine(f, "new");
          CloseFile(f);  // 2 the bytes reach the disk, 3 the file takes its name
        }),
        ErrorOf([] { MakeDir("D:\\SUB"); }),                          // 4
        ErrorOf([] { RenameFile("D:\\OLD.ZE2", "D:\\MOVED.ZE2"); }),  // 5
        ErrorOf([] { DeleteFiles("D:\\*.ZE2"); }),                    // 6 and 7: two files
    };
  }

  // The names left on D:, with "/" after a directory.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Host("d"))) {
      names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DosFault, ACleanRunCountsEveryWriteOperationOfItsDrive) {
  EXPECT_EQ(Steps(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(WriteOperationCount(3), 7);
  EXPECT_EQ(Left(), (std::vector<std::string>{"SUB/"}));
  const int other = OpenFile("E:\\X.TXT", FileMode::kOutput);
  CloseFile(other);
  EXPECT_EQ(WriteOperationCount(3), 7) << "other drives count on their own";
  EXPECT_EQ(WriteOperationCount(4), 2) << "an empty file: the open and its replacement";
  RestartWriteCount();
  EXPECT_EQ(WriteOperationCount(3), 0);
}

// Only the n-th operation fails, with the number; what it would have changed stays as it was
// and nothing half written is left.
TEST_F(DosFault, TheNthWriteOperationAloneFails) {
  struct Case {
    const char* fault;
    std::vector<int> errors;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"D:70@1", {70, 0, 0, 0, 0}, {"SUB/"}},
      {"D:70@2", {0, 70, 0, 0, 0}, {"SUB/"}},
      {"D:70@3", {0, 70, 0, 0, 0}, {"SUB/"}},
      {"D:70@4", {0, 0, 70, 0, 0}, {}},
      {"D:70@5", {0, 0, 0, 70, 0}, {"SUB/"}},
      // The deletes go in name order and stop at the one that fails.
      {"D:70@6", {0, 0, 0, 0, 70}, {"MOVED.ZE2", "NEW.ZE2", "SUB/"}},
      {"D:70@7", {0, 0, 0, 0, 70}, {"NEW.ZE2", "SUB/"}},
      {"D:70@8", {0, 0, 0, 0, 0}, {"SUB/"}},
      // A full disk lets the file open; its bytes fail at the close.
      {"D:61@1", {0, 61, 0, 0, 0}, {"SUB/"}},
      {"D:61@2", {0, 61, 0, 0, 0}, {"SUB/"}},
      {"D:61@3", {0, 61, 0, 0, 0}, {"SUB/"}},
      {"D:61@4", {0, 0, 61, 0, 0}, {}},
      {"d:57@5", {0, 0, 0, 57, 0}, {"SUB/"}},
      {"E:70@1", {0, 0, 0, 0, 0}, {"SUB/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::filesystem::remove_all(Host("d"));
    MakeHostFile("d/OLD.ZE2", "old");
    setenv("PC98_DOS_FAULT", c.fault, 1);
    EXPECT_EQ(Steps(), c.errors);
    EXPECT_EQ(Left(), c.left);
    unsetenv("PC98_DOS_FAULT");
  }
}

TEST_F(DosFault, ACountedFaultFailsAnOldFilesReplacementAndKeepsIt) {
  for (const char* fault : {"D:61@1", "D:61@2", "D:70@3", "D:61@3+"}) {
    SCOPED_TRACE(fault);
    setenv("PC98_DOS_FAULT", fault, 1);
    const int code = ErrorOf([] {
      int f = OpenFile("D:\\OLD.ZE2", FileMode::kOutput);
      PrintLine(f, "new");
      CloseFile(f);
    });
    EXPECT_NE(code, 0);
    EXPECT_EQ(ReadHostFile("d/OLD.ZE2"), "old");
    EXPECT_EQ(Left(), (std::vector<std::string>{"OLD.ZE2"}));
    unsetenv("PC98_DOS_FAULT");
  }
}

TEST_F(DosFault, FromTheNthOnEveryWriteFails) {
  setenv("PC98_DOS_FAULT", "D:70@4+", 1);
  EXPECT_EQ(Steps(), (std::vector<int>{0, 0, 70, 70, 70}));
  EXPECT_EQ(Left(), (std::vector<std::string>{"NEW.ZE2", "OLD.ZE2"}));
  EXPECT_EQ(ReadHostFile("d/NEW.ZE2"), "new\r\n") << "reads go on";
  EXPECT_EQ(FindFiles("D:\\*.*", 0).size(), 2u);
}

// A drive that goes missing: from the n-th write on, reading, listing and changing into it
// answer the number too, until the count starts again.
TEST_F(DosFault, ADriveThatGoesMissingRefusesReadsToo) {
  for (int code : {kDiskNotReady, kDeviceUnavailable}) {
    SCOPED_TRACE(code);
    const std::string fault = "D:" + std::to_string(code) + "@2+";
    setenv("PC98_DOS_FAULT", fault.c_str(), 1);
    EXPECT_EQ(ErrorOf([] { OpenFile("D:\\OLD.ZE2", FileMode::kInput); }), 0);
    CloseAllFiles();
    EXPECT_EQ(ErrorOf([] { MakeDir("D:\\ONE"); }), 0);
    EXPECT_EQ(ErrorOf([] { MakeDir("D:\\TWO"); }), code);
    EXPECT_EQ(ErrorOf([] { OpenFile("D:\\OLD.ZE2", FileMode::kInput); }), code);
    EXPECT_EQ(ErrorOf([] { FindFiles("D:\\*.*", kAttrDirectory); }), code);
    EXPECT_EQ(ErrorOf([] { ChangeDir("D:\\ONE"); }), code);
    EXPECT_EQ(ErrorOf([] { FreeSpace(4); }), code);
    EXPECT_EQ(ErrorOf([] { OpenFile("E:\\X", FileMode::kOutput); }), 0) << "other drives work";
    CloseAllFiles();
    RestartWriteCount();
    EXPECT_EQ(ErrorOf([] { FindFiles("D:\\*.*", kAttrDirectory); }), 0);
    std::filesystem::remove(Host("d/ONE"));
  }
}

TEST_F(DosFault, BinaryWritesCountAndFailOnAFullDisk) {
  setenv("PC98_DOS_FAULT", "D:61", 1);
  int f = OpenFile("D:\\BIN.DAT", FileMode::kBinary);
  EXPECT_EQ(ErrorOf([&] { WriteBytes(f, "abc"); }), kDiskFull);
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/BIN.DAT"), "");
  setenv("PC98_DOS_FAULT", "D:70@3", 1);
  f = OpenFile("D:\\BIN.DAT", FileMode::kBinary);
  EXPECT_EQ(ErrorOf([&] { WriteBytes(f, "ab"); }), 0);
  EXPECT_EQ(ErrorOf([&] { WriteBytes(f, "cd"); }), kWriteProtected);
  EXPECT_EQ(ErrorOf([&] { WriteBytes(f, "ef"); }), 0);
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/BIN.DAT"), "abef");
}

TEST_F(DosFault, AFaultOfAnotherFormIsNoFault) {
  for (const char* fault : {"D61", "D:", "D:x", "D:70@", "D:70@0", "D:70@-1", "1:70", "D:0"}) {
    SCOPED_TRACE(fault);
    setenv("PC98_DOS_FAULT", fault, 1);
    EXPECT_EQ(Steps(), (std::vector<int>{0, 0, 0, 0, 0}));
    std::filesystem::remove_all(Host("d"));
    MakeHostFile("d/OLD.ZE2", "old");
  }
}

}  // namespace
}  // namespace pc98
