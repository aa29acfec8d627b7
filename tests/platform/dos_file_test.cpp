// DOS files: the item and line readers, the writers, output replacement and binary files.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/dos_host.h"
#include "tests/platform/dos_fixture.h"

namespace pc98 {
namespace {

using testing::ErrorOf;

class DosFiles : public testing::DosDrives {
 protected:
  // Every item (or line) the reader gives, then checks that one more read is 62.
  std::vector<std::string> ReadAll(const std::string& bytes, std::string (*reader)(int)) {
    MakeHostFile("d/in.txt", bytes);
    int f = OpenFile("D:\\IN.TXT", FileMode::kInput);
    std::vector<std::string> items;
    while (!EndOfFile(f) && items.size() < 20) items.push_back(reader(f));
    EXPECT_EQ(ErrorOf([&] { reader(f); }), kInputPastEnd);
    CloseFile(f);
    return items;
  }
};

TEST_F(DosFiles, ItemReaderFollowsInputRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"quoted items keep commas and blanks", "\"a, b \" , \"c\"\r\n", {"a, b ", "c"}},
      {"text after a closing quote is skipped", "\"ab\"xy,next\r\n", {"ab", "next"}},
      {"unquoted items lose outer blanks", "  12.5  ,abc def  \r\n", {"12.5", "abc def"}},
      {"empty items between commas", "1,,3\r\n", {"1", "", "3"}},
      {"a comma before the line end", ",\r\n", {"", ""}},
      {"a blank field at the line end is empty", "x, \r\ny\r\n", {"x", "", "y"}},
      {"CR LF, lone LF and lone CR end lines", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"empty quoted items", "\"\",\"\",\"0\"\r\n", {"", "", "0"}},
      {"an unclosed quote ends with its line", "\"abc\r\nd\r\n", {"abc", "d"}},
      {"1Ah ends the file",
       "a,b\x1A"
       "c,d\r\n",
       {"a", "b"}},
      {"an empty file", "", {}},
      {"Shift-JIS text stays bytes",
       "\"\x95\x5C\x83\x7C\",\x82\xA0\r\n",
       {"\x95\x5C\x83\x7C", "\x82\xA0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes, InputItem), c.items);
  }
}

TEST_F(DosFiles, LineReaderTakesWholeLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"line ends of every kind", "l1\r\nl2\nl3\rl4", {"l1", "l2", "l3", "l4"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"commas and quotes stay", "\"a\",b , c\r\n", {"\"a\",b , c"}},
      {"1Ah ends the file", "x\r\n\x1Ay\r\n", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes, LineInput), c.lines);
  }
}

TEST_F(DosFiles, WritersProducePrintedAndWrittenForms) {
  int f = OpenFile("D:\\OUT.TXT", FileMode::kOutput);
  PrintText(f, " 10 ");
  PrintLine(f, "-2.5 ");
  WriteLine(f, {{"a,\x95\x5C", true}, {"12", false}, {"", true}});
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/OUT.TXT"), " 10 -2.5 \r\n\"a,\x95\x5C\",12,\"\"\r\n");

  f = OpenFile("D:\\OUT.TXT", FileMode::kAppend);
  PrintLine(f, "more");
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/OUT.TXT"), " 10 -2.5 \r\n\"a,\x95\x5C\",12,\"\"\r\nmore\r\n");
}

TEST_F(DosFiles, OutputReplacesTheOldFileOnlyWhenClosed) {
  struct Case {
    const char* name;
    std::string host;
    const char* dos;
  };
  const Case cases[] = {
      {"an 8.3 name", "LONG/DATA.ZE2", "D:\\LONG\\DATA.ZE2"},
      {"the alias of the longest host name", "LONG/" + std::string(251, 'x') + ".ze2",
       "D:\\LONG\\XXXXXX~1.ZE2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeHostFile("d/" + c.host, "old");
    int f = OpenFile(c.dos, FileMode::kOutput);
    PrintLine(f, "new");
    EXPECT_EQ(ReadHostFile("d/" + c.host), "old");
    CloseFile(f);
    EXPECT_EQ(ReadHostFile("d/" + c.host), "new\r\n");
  }

  // A program that ends on an error drops what it never closed.
  int f = OpenFile("D:\\LONG\\DATA.ZE2", FileMode::kOutput);
  PrintLine(f, "half");
  dos::FinishFiles(false);
  EXPECT_EQ(ReadHostFile("d/LONG/DATA.ZE2"), "new\r\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("d/LONG"))) {
    ++entries;
  }
  EXPECT_EQ(entries, std::size(cases)) << "no temporary file is left behind";
}

// The test fault of one drive: its writes fail with the number, its reads and other drives work,
// and a disk that fills keeps the old file whole and leaves no temporary file.
TEST_F(DosFiles, TestFaultFailsTheWritesOfItsDriveOnly) {
  MakeHostFile("d/OLD.ZE2", "old");
  MakeHostFile("e/OTHER.TXT", "x");
  struct Case {
    const char* name;
    const char* fault;
    int code;
  };
  const Case cases[] = {
      {"write-protected", "D:70", kWriteProtected},
      {"not ready", "d:71", kDiskNotReady},
      {"disk full", "D:61", kDiskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PC98_DOS_FAULT", c.fault, 1);
    EXPECT_EQ(ErrorOf([] {
                int f = OpenFile("D:\\OLD.ZE2", FileMode::kOutput);
                PrintLine(f, "new");
                CloseFile(f);
              }),
              c.code);
    EXPECT_EQ(ReadHostFile("d/OLD.ZE2"), "old");
    if (c.code != kDiskFull) {
      EXPECT_EQ(ErrorOf([] { MakeDir("D:\\NEW"); }), c.code);
      EXPECT_EQ(ErrorOf([] { DeleteFiles("D:\\OLD.ZE2"); }), c.code);
      EXPECT_EQ(ErrorOf([] { RenameFile("D:\\OLD.ZE2", "D:\\NEW.ZE2"); }), c.code);
    }
    int in = OpenFile("D:\\OLD.ZE2", FileMode::kInput);
    EXPECT_EQ(InputItem(in), "old");
    CloseFile(in);
    EXPECT_EQ(FindFiles("D:\\*.*", 0).size(), 1u);
    int other = OpenFile("E:\\OTHER.TXT", FileMode::kOutput);
    PrintText(other, "y");
    CloseFile(other);
    EXPECT_EQ(ReadHostFile("e/OTHER.TXT"), "y");
  }
  unsetenv("PC98_DOS_FAULT");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("d"))) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(DosFiles, DiscardedOutputLeavesTheOldFileAndNoTemporaryOne) {
  MakeHostFile("d/KEEP.ZE2", "old");
  const int f = OpenFile("D:\\KEEP.ZE2", FileMode::kOutput);
  PrintText(f, std::string(200000, 'x'));  // past the buffer: bytes reach the temporary file
  DiscardFile(f);
  EXPECT_EQ(ReadHostFile("d/KEEP.ZE2"), "old");
  EXPECT_EQ(ErrorOf([&] { CloseFile(f); }), kBadFileNumber) << "the number is free again";
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("d"))) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(DosFiles, BinaryFilesReadAndWriteAtAPosition) {
  MakeHostFile("d/STATE.BIN", "0123456789");
  int f = OpenFile("D:\\STATE.BIN", FileMode::kBinary);
  WriteBytes(f, "ab");
  EXPECT_EQ(FileLength(f), 10) << "binary files are never truncated";
  SeekFile(f, 8);
  EXPECT_EQ(ReadBytes(f, 2), "89");
  EXPECT_EQ(FilePosition(f), 10);
  EXPECT_TRUE(EndOfFile(f));
  SeekFile(f, 9);
  EXPECT_EQ(ErrorOf([&] { ReadBytes(f, 2); }), kInputPastEnd);
  EXPECT_EQ(FilePosition(f), 9) << "a short read leaves the position";
  SeekFile(f, 12);
  WriteBytes(f, "Z");
  EXPECT_EQ(FileLength(f), 13);
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/STATE.BIN"), std::string("ab23456789\0\0Z", 13));

  EXPECT_EQ(ErrorOf([] { OpenFile("D:\\NONE.BIN", FileMode::kBinaryRead); }), kFileNotFound);
  f = OpenFile("D:\\STATE.BIN", FileMode::kBinaryRead);
  EXPECT_EQ(ReadBytes(f, 3), "ab2");
  EXPECT_EQ(ErrorOf([&] { WriteBytes(f, "x"); }), kBadFileMode);
  CloseFile(f);
}

TEST_F(DosFiles, FileNumbersAndModesAreChecked) {
  MakeHostFile("d/IN.TXT", "x\r\n");
  int a = OpenFile("D:\\IN.TXT", FileMode::kInput);
  int b = OpenFile("D:\\OUT.TXT", FileMode::kOutput);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  CloseFile(a);
  EXPECT_EQ(OpenFile("D:\\IN.TXT", FileMode::kInput), 1) << "the lowest free number";
  EXPECT_EQ(ErrorOf([&] { PrintText(1, "x"); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { InputItem(b); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([] { LineInput(9); }), kBadFileNumber);
  CloseAllFiles();
  EXPECT_EQ(ErrorOf([&] { CloseFile(b); }), kBadFileNumber);
  for (int n = 1; n <= 15; ++n) OpenFile("D:\\IN.TXT", FileMode::kInput);
  EXPECT_EQ(ErrorOf([] { OpenFile("D:\\IN.TXT", FileMode::kInput); }), kTooManyFiles);
}

// The exchange drive B: on a folder of the scratch root, as TEMP maps it.
class ExchangeFiles : public DosFiles {
 protected:
  void SetUp() override {
    DosFiles::SetUp();
    std::filesystem::create_directories(Host("b"));
    setenv("PC98_DRIVE_B", Host("b").c_str(), 1);
    InitDos("");
  }
  void TearDown() override {
    unsetenv("PC98_DRIVE_B");
    DosFiles::TearDown();
  }
  // Plants a link in B: pointing at a file of another user (here: the scratch root's "victim").
  void PlantLink(const std::string& name, bool victimExists) {
    if (victimExists) MakeHostFile("victim", "VICTIM");
    std::filesystem::create_symlink(Host("victim"), Host("b/" + name));
  }
  size_t HostEntries(const std::string& dir) const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host(dir))) ++n;
    return n;
  }
};

TEST_F(ExchangeFiles, LinksPlantedThereAreNeverFollowed) {
  struct Case {
    const char* name;
    FileMode mode;
    bool victimExists;
    int code;  // of the open
  };
  const Case cases[] = {
      {"output replaces the link itself", FileMode::kOutput, true, 0},
      {"output through a dangling link", FileMode::kOutput, false, 0},
      {"input", FileMode::kInput, true, kPathFileAccessError},
      {"binary read", FileMode::kBinaryRead, true, kPathFileAccessError},
      {"append", FileMode::kAppend, true, kPathFileAccessError},
      {"append through a dangling link", FileMode::kAppend, false, kPathFileAccessError},
      {"binary", FileMode::kBinary, true, kPathFileAccessError},
      {"binary through a dangling link", FileMode::kBinary, false, kPathFileAccessError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Host("victim"));
    std::filesystem::remove(Host("b/~zemo_c.$$$"));
    PlantLink("~zemo_c.$$$", c.victimExists);
    int f = 0;
    EXPECT_EQ(ErrorOf([&] { f = OpenFile("B:\\~ZEMO_C.$$$", c.mode); }), c.code);
    if (c.code == 0) {
      PrintLine(f, "state");
      CloseFile(f);
      EXPECT_FALSE(std::filesystem::is_symlink(Host("b/~zemo_c.$$$")));
      EXPECT_EQ(ReadHostFile("b/~zemo_c.$$$"), "state\r\n");
    }
    EXPECT_EQ(HostExists("victim"), c.victimExists);
    if (c.victimExists) {
      EXPECT_EQ(ReadHostFile("victim"), "VICTIM");
    }
    EXPECT_EQ(HostEntries("b"), 1u) << "no temporary file is left behind";
  }
}

TEST_F(ExchangeFiles, LinksInDataFoldersKeepWorking) {
  MakeHostFile("e/REAL.ZE2", "old\r\n");
  std::filesystem::create_symlink(Host("e/REAL.ZE2"), Host("d/LINK.ZE2"));
  int f = OpenFile("D:\\LINK.ZE2", FileMode::kInput);
  EXPECT_EQ(LineInput(f), "old");
  CloseFile(f);
  f = OpenFile("D:\\LINK.ZE2", FileMode::kOutput);
  PrintLine(f, "new");
  CloseFile(f);
  EXPECT_TRUE(std::filesystem::is_symlink(Host("d/LINK.ZE2")));
  EXPECT_EQ(ReadHostFile("e/REAL.ZE2"), "new\r\n");
  f = OpenFile("D:\\LINK.ZE2", FileMode::kAppend);
  PrintLine(f, "more");
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("e/REAL.ZE2"), "new\r\nmore\r\n");
}

TEST_F(ExchangeFiles, OnlyRegularFilesAreOpened) {
  // Opening any of these the usual way would block for good or reach a device.
  ASSERT_EQ(mkfifo(Host("d/PIPE.ZE2").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(Host("b/~zemo_v.$$$").c_str(), 0644), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = Host("d/SOCK.ZE2");
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::filesystem::create_symlink(Host("d/PIPE.ZE2"), Host("d/TOPIPE.ZE2"));
  for (const char* path : {"D:\\PIPE.ZE2", "B:\\~ZEMO_V.$$$", "D:\\SOCK.ZE2", "D:\\TOPIPE.ZE2",
                           "H:\\NULL", "H:\\ZERO"}) {
    for (FileMode mode : {FileMode::kInput, FileMode::kBinaryRead, FileMode::kOutput,
                          FileMode::kAppend, FileMode::kBinary}) {
      SCOPED_TRACE(std::string(path) + " mode " + std::to_string(static_cast<int>(mode)));
      EXPECT_EQ(ErrorOf([&] { OpenFile(path, mode); }), kPathFileAccessError);
    }
  }
  close(sock);
  struct stat st {};
  ASSERT_EQ(lstat(Host("d/PIPE.ZE2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was left as it was";
}

TEST_F(ExchangeFiles, ReadOnlyFilesAreNotWrittenOver) {
  for (const char* dir : {"d", "b"}) {
    SCOPED_TRACE(dir);
    const std::string file = std::string(dir) + "/KEEP.ZE2";
    MakeHostFile(file, "kept\r\n");
    chmod(Host(file).c_str(), 0444);
    const std::string dos = std::string(dir) == "d" ? "D:\\KEEP.ZE2" : "B:\\KEEP.ZE2";
    for (FileMode mode : {FileMode::kOutput, FileMode::kAppend, FileMode::kBinary}) {
      EXPECT_EQ(ErrorOf([&] { OpenFile(dos, mode); }), kPathFileAccessError);
    }
    int f = OpenFile(dos, FileMode::kInput);
    EXPECT_EQ(LineInput(f), "kept");
    CloseFile(f);
    EXPECT_EQ(ReadHostFile(file), "kept\r\n");
  }
}

TEST_F(DosFiles, ANameEndingInItsDotHasNoExtension) {
  MakeHostFile("d/NAME", "plain\r\n");
  for (const char* path : {"D:\\NAME.", "D:\\name.", "D:\\NAME    .   ", "D:NAME."}) {
    SCOPED_TRACE(path);
    int f = OpenFile(path, FileMode::kInput);
    EXPECT_EQ(LineInput(f), "plain");
    CloseFile(f);
  }
  int f = OpenFile("D:\\NEW.", FileMode::kOutput);
  CloseFile(f);
  EXPECT_TRUE(HostExists("d/NEW"));
  EXPECT_FALSE(HostExists("d/NEW."));
  std::filesystem::create_directories(Host("d/SUB"));
  MakeHostFile("d/SUB/IN.TXT", "x\r\n");
  f = OpenFile("D:\\SUB.\\IN.TXT", FileMode::kInput);
  CloseFile(f);
  EXPECT_EQ(ErrorOf([] { OpenFile("D:\\NAME..", FileMode::kInput); }), kFileNotFound);
}

}  // namespace
}  // namespace pc98
