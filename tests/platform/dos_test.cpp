// Drives, paths, names, aliases, errors, the exchange folder and the environment.
#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/harness/harness.h"
#include "tests/platform/dos_fixture.h"

namespace pc98 {
namespace {

using testing::ErrorOf;
using testing::FileSizeLimit;
using testing::Sjis;

// Gives these tests a suite name of their own on the shared fixture. Before each test SetUp makes
// a new scratch root and calls InitDos, so files, links and current directories from one test do
// not reach the next.
class DosPaths : public testing::DosDrives {};

TEST_F(DosPaths, ComponentsResolveCaseInsensitivelyInsideTheDrive) {
  // The host folder is spelled in mixed case on purpose: every spelling in the table must come
  // back as the host's own "TMP/ZeMo", not as the caller wrote it. A result that merely repeated
  // the input would pass for the first case only.
  MakeHostFile("d/TMP/ZeMo/x.ze2", "data");
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"as the host has it", "D:\\TMP\\ZeMo\\x.ze2"},
      {"upper case", "D:\\TMP\\ZEMO\\X.ZE2"},
      {"lower case drive and names", "d:\\tmp\\zemo\\x.ze2"},
      {"forward slashes", "D:/TMP/ZEMO/X.ZE2"},
      {"dot and dot-dot inside", "D:\\TMP\\.\\ZEMO\\..\\ZEMO\\X.ZE2"},
      {"dot-dot at the root stays at the root", "D:\\..\\..\\TMP\\ZEMO\\X.ZE2"},
      {"padded 8.3 name", "D:\\TMP\\ZEMO\\X       .ZE2"},
      {"padded name with trailing blanks", "D:\\TMP\\ZEMO\\X       .ZE2   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostPath(c.path), Host("d/TMP/ZeMo/x.ze2"));
  }
}

TEST_F(DosPaths, ChangeDirKeepsEachDrivesCurrentDirectoryInDosNames) {
  MakeHostFile("d/TMP/ZeMo/x.ze2", "data");
  ChangeDir("d:\\tmp\\zemo");
  // CurrentDir counts drives from 0, so 3 is D: and 4 is E:. FreeSpace in the tests below counts
  // from 1, where D: is 4 and G: is 7.
  EXPECT_EQ(CurrentDir(3), "\\TMP\\ZEMO");
  EXPECT_EQ(CurrentDrive(), 0) << "the current drive does not change";
  // Without a backslash after the colon the path starts at D:'s own current directory, even though
  // the current drive is still A:.
  EXPECT_EQ(HostPath("D:X.ZE2"), Host("d/TMP/ZeMo/x.ze2"));
  ChangeDir("D:..");
  EXPECT_EQ(CurrentDir(3), "\\TMP");
  EXPECT_EQ(HostPath("D:ZEMO\\X.ZE2"), Host("d/TMP/ZeMo/x.ze2"));
  // From \TMP the first dot-dot reaches the root and the other two stay there instead of failing.
  ChangeDir("D:..\\..\\..");
  EXPECT_EQ(CurrentDir(3), "\\");
  EXPECT_EQ(CurrentDir(4), "\\") << "other drives keep theirs";
  ChangeDir("E:\\");
  EXPECT_EQ(machine().currentDir[4], std::string("\\"));
}

TEST_F(DosPaths, ShiftJisNamesAreUtf8OnTheHost) {
  // Both characters end in the byte 5Ch, the DOS path separator.
  const std::string name = Sjis("表ソ.ZE2");
  // In Shift-JIS the name is the bytes 95 5C 83 5C plus the extension. Code that looked for
  // separators byte by byte would split it into pieces, so the path must be read by whole
  // characters.
  int f = OpenFile("D:\\" + name, FileMode::kOutput);
  PrintLine(f, "x");
  CloseFile(f);
  EXPECT_EQ(ReadHostFile("d/表ソ.ZE2"), "x\r\n");

  MakeHostFile("d/データ.txt", "y");
  std::set<std::string> listed;
  for (const DirEntry& e : FindFiles("D:\\*.*", 0)) listed.insert(e.name);
  // Names come back in Shift-JIS and upper case, which is why the host's "データ.txt" is expected
  // with the extension TXT. The three double-byte characters take six bytes, so the name fits 8.3
  // and needs no alias.
  EXPECT_EQ(listed, (std::set<std::string>{name, Sjis("データ.TXT")}));
  f = OpenFile("D:\\" + Sjis("データ.TXT"), FileMode::kInput);
  EXPECT_EQ(LineInput(f), "y");
  CloseFile(f);
}

TEST_F(DosPaths, LongHostNamesAppearUnderStableAliases) {
  MakeHostFile("d/survey_north.ze2", "north");
  MakeHostFile("d/survey_south.ze2", "south");
  MakeHostFile("d/Long Name.txt", "long");
  MakeHostFile("d/a.b.c", "dots");
  MakeHostFile("d/short.ze2", "short");
  MakeHostFile("d/x+y.txt", "plus");
  std::vector<std::string> names;
  for (const DirEntry& e : FindFiles("D:\\*.*", 0)) names.push_back(e.name);
  // An alias is the upper-case stem cut to six characters, then ~ and a number. Blanks and inner
  // dots are dropped (a.b.c gives AB~1.C) and a plus sign becomes an underscore. SHORT.ZE2 already
  // fits 8.3 and keeps its name. survey_north sorts before survey_south, so it gets number 1.
  EXPECT_EQ(names, (std::vector<std::string>{"AB~1.C", "LONGNA~1.TXT", "SHORT.ZE2", "SURVEY~1.ZE2",
                                             "SURVEY~2.ZE2", "X_Y~1.TXT"}));
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(FindFiles("D:\\SURVEY~2.ZE2", 0).size(), 1u) << "the same alias every time";
  }

  int f = OpenFile("D:\\SURVEY~2.ZE2", FileMode::kInput);
  EXPECT_EQ(LineInput(f), "south");
  CloseFile(f);
  RenameFile("D:\\SURVEY~1.ZE2", "D:\\NORTH.ZE2");
  EXPECT_EQ(ReadHostFile("d/NORTH.ZE2"), "north");
  EXPECT_FALSE(HostExists("d/survey_north.ze2"));
  f = OpenFile("d:\\long name.txt", FileMode::kInput);  // the host name itself opens too
  EXPECT_EQ(LineInput(f), "long");
  CloseFile(f);
  EXPECT_EQ(DeleteFiles("D:\\LONGNA~1.TXT"), 1);
  EXPECT_FALSE(HostExists("d/Long Name.txt"));
  EXPECT_TRUE(HostExists("d/survey_south.ze2"));
}

// A folder of many names that share a stem (a camera's pictures, a logger's files) is listed in
// time that grows with the folder, every alias still the first free one.
TEST_F(DosPaths, ManyNamesOfOneStemGetTheFirstFreeAliasesQuickly) {
  constexpr int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "d/survey_%05d.ze2", i);
    MakeHostFile(name, "");
  }
  // These two names fit 8.3 as they are, so numbers 3 and 12 are not free for the generated
  // aliases. The second also checks that a collision is seen after the stem has been shortened to
  // five characters.
  MakeHostFile("d/SURVEY~3.ZE2", "");  // a real name takes its alias first
  MakeHostFile("d/SURVE~12.ZE2", "");
  // The clock starts after the files are made, so only the listing counts towards the limit.
  const auto start = std::chrono::steady_clock::now();
  std::vector<DirEntry> listed = FindFiles("D:\\*.*", 0);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(3));
  std::set<std::string> names;
  for (const DirEntry& e : listed) names.insert(e.name);
  // The set drops duplicates, so its size equals the number of files only if no two entries share
  // a name.
  EXPECT_EQ(names.size(), static_cast<size_t>(kFiles + 2)) << "every alias is its own";
  // The stem gives up one character for each further digit, so stem, ~ and number stay within
  // eight: SURVEY~9, SURVE~10, SURV~100, SUR~1000, SU~10002. With 10000 generated aliases and two
  // numbers taken by real names, the highest number is 10002.
  for (const char* alias :
       {"SURVEY~1.ZE2", "SURVEY~2.ZE2", "SURVEY~4.ZE2", "SURVEY~9.ZE2", "SURVE~10.ZE2",
        "SURVE~13.ZE2", "SURVE~99.ZE2", "SURV~100.ZE2", "SUR~1000.ZE2", "SU~10002.ZE2"}) {
    EXPECT_EQ(names.count(alias), 1u) << alias;
  }
  EXPECT_EQ(names.count("SU~10003.ZE2"), 0u) << "no number is skipped";
  // survey_00002 comes after two aliases and the real SURVEY~3, so it is SURVEY~4.
  int f = OpenFile("D:\\SURVEY~4.ZE2", FileMode::kInput);
  CloseFile(f);
  EXPECT_EQ(HostPath("D:\\SURVEY~4.ZE2"), Host("d/survey_00002.ze2"));
  // Files 0 and 1 get 1 and 2, files 2 to 9 get 4 to 11 because 3 is taken, and file 10 skips the
  // taken 12 and gets 13.
  EXPECT_EQ(HostPath("D:\\SURVE~13.ZE2"), Host("d/survey_00010.ze2"));
}

TEST_F(DosPaths, HostNamesDifferingOnlyInCaseGetDistinctNames) {
  // This needs a host file system that tells case apart; otherwise the second write would replace
  // the first file. The upper-case name sorts first and keeps the plain name, and the other one
  // gets the alias.
  MakeHostFile("d/A.TXT", "upper");
  MakeHostFile("d/a.txt", "lower");
  std::vector<std::string> names;
  for (const DirEntry& e : FindFiles("D:\\*.*", 0)) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "A~1.TXT"}));
  int f = OpenFile("D:\\A~1.TXT", FileMode::kInput);
  EXPECT_EQ(LineInput(f), "lower");
  CloseFile(f);
}

// "." and ".." are taken on the DOS path, never looked up on the host, so no spelling of them
// leaves the drive; a link the user made inside the drive is followed like a directory.
TEST_F(DosPaths, DotsNeverLeaveTheDriveButTheUsersLinksAreFollowed) {
  // The folder lies beside d under the scratch root, so a dot-dot handed to the host from D:'s
  // root would really reach it.
  MakeHostFile("outside/SECRET.TXT", "secret");
  MakeHostFile("d/X.TXT", "inside");
  std::filesystem::create_directories(Host("d/SUB"));
  std::filesystem::create_directory_symlink(Host("outside"), Host("d/LINK"));
  struct Case {
    const char* name;
    std::function<void()> step;
    int code;
  };
  // A blank after dot-dot is padding, so the component still means the parent, and at the root it
  // stays at the root. OUTSIDE is then looked for inside D:, where it does not exist, hence the
  // path error. The last three cases put 00h, 0Ah and 2Eh after the lead byte 81h; none of them
  // can be the second byte of a Shift-JIS character. The NUL is appended separately because a
  // string literal passed as a C string would end there.
  const Case cases[] = {
      {"padded dot-dot", [] { OpenFile("D:\\.. \\OUTSIDE\\SECRET.TXT", FileMode::kInput); },
       kPathNotFound},
      {"padded dot-dots below a directory",
       [] { OpenFile("D:\\SUB\\..   \\..  \\OUTSIDE\\SECRET.TXT", FileMode::kInput); },
       kPathNotFound},
      {"delete through a padded dot-dot", [] { DeleteFiles("D:\\.. \\OUTSIDE\\SECRET.TXT"); },
       kPathNotFound},
      {"listing through a padded dot-dot", [] { FindFiles("D:\\.. \\OUTSIDE\\*.*", 0); },
       kPathNotFound},
      {"wildcard delete through a padded dot-dot", [] { DeleteFiles("D:\\.. \\OUTSIDE\\*.*"); },
       kPathNotFound},
      {"directory change through a padded dot-dot", [] { ChangeDir("D:\\.. \\OUTSIDE"); },
       kPathNotFound},
      {"rename out of the drive", [] { RenameFile("D:\\X.TXT", "D:\\.. \\OUTSIDE\\X.TXT"); },
       kPathNotFound},
      {"a NUL after a lead byte",
       [] { OpenFile(std::string("D:\\X\x81") + '\0' + ".TXT", FileMode::kOutput); }, kBadFileName},
      {"a line end after a lead byte", [] { OpenFile("D:\\X\x81\n.TXT", FileMode::kOutput); },
       kBadFileName},
      {"a lead byte without its second byte", [] { OpenFile("D:\\X\x81.TXT", FileMode::kOutput); },
       kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.step), c.code) << c.name;
  }
  EXPECT_EQ(ReadHostFile("outside/SECRET.TXT"), "secret");
  EXPECT_EQ(ReadHostFile("d/X.TXT"), "inside");
  // The iterator skips the dot entries and counts the link itself, so the three are X.TXT, SUB and
  // LINK. A fourth would mean that a refused output open had still created its file.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("d"))) ++entries;
  EXPECT_EQ(entries, 3u) << "no file was made";

  EXPECT_EQ(HostPath("D:\\SUB\\.. "), Host("d"));
  EXPECT_EQ(HostPath("D:\\LINK\\SECRET.TXT"), Host("d/LINK/SECRET.TXT"));
  // Dot-dot removes LINK from the path text, which leaves D:'s root. The host would instead follow
  // the link and go to the parent of outside, which is the scratch root and holds no X.TXT.
  EXPECT_EQ(HostPath("D:\\LINK\\..\\X.TXT"), Host("d/X.TXT")) << "not the link target's parent";
  EXPECT_EQ(HostPath("D:\\LINK\\.. \\X.TXT"), Host("d/X.TXT"));
  ChangeDir("D:\\LINK");
  EXPECT_EQ(CurrentDir(3), "\\LINK");
  ChangeDir("D:.. ");
  EXPECT_EQ(CurrentDir(3), "\\");
}

TEST_F(DosPaths, EachErrorNumberComesFromItsHostCause) {
  MakeHostFile("d/a.txt", "A");
  MakeHostFile("d/b.txt", "B");
  std::filesystem::create_directories(Host("d/SUB"));
  struct Case {
    const char* name;
    std::function<void()> step;
    int code;
  };
  // G: has no mapping and gives "device unavailable", while F: is mapped to a folder that does not
  // exist and gives "disk not ready". The cases run in order on the same files, so each refused
  // step must leave a.txt, b.txt and SUB as they were for the later ones.
  const Case cases[] = {
      {"missing file", [] { OpenFile("D:\\NOFILE.TXT", FileMode::kInput); }, kFileNotFound},
      {"missing path", [] { OpenFile("D:\\NODIR\\X.TXT", FileMode::kInput); }, kPathNotFound},
      {"missing path for output", [] { OpenFile("D:\\NODIR\\X.TXT", FileMode::kOutput); },
       kPathNotFound},
      {"a file where a directory is due", [] { OpenFile("D:\\A.TXT\\X", FileMode::kInput); },
       kPathNotFound},
      {"unmapped drive", [] { OpenFile("G:\\X.TXT", FileMode::kInput); }, kDeviceUnavailable},
      {"drive folder missing", [] { OpenFile("F:\\X.TXT", FileMode::kInput); }, kDiskNotReady},
      {"drive folder missing for the probe", [] { ChangeDir("F:\\"); }, kDiskNotReady},
      {"unmapped drive for the probe", [] { ChangeDir("G:\\"); }, kDeviceUnavailable},
      {"character DOS refuses", [] { OpenFile("D:\\A;B.TXT", FileMode::kOutput); }, kBadFileName},
      {"new name longer than 8.3", [] { OpenFile("D:\\TOOLONGNAME.TXT", FileMode::kOutput); },
       kBadFileName},
      {"opening a directory", [] { OpenFile("D:\\SUB", FileMode::kInput); }, kPathFileAccessError},
      {"rename onto an existing file", [] { RenameFile("D:\\A.TXT", "D:\\b.txt"); }, kFileExists},
      {"rename of a missing file", [] { RenameFile("D:\\NONE.TXT", "D:\\C.TXT"); }, kFileNotFound},
      {"rename across drives", [] { RenameFile("D:\\A.TXT", "E:\\A.TXT"); }, kRenameAcrossDisks},
      {"make an existing directory", [] { MakeDir("D:\\sub"); }, kFileExists},
      {"make a directory in a missing one", [] { MakeDir("D:\\NODIR\\NEW"); }, kPathNotFound},
      {"change to a missing directory", [] { ChangeDir("D:\\NODIR"); }, kPathNotFound},
      {"delete a directory", [] { DeleteFiles("D:\\SUB"); }, kPathFileAccessError},
      {"disk full",
       [] {
         int f = OpenFile("D:\\FULL.TXT", FileMode::kOutput);
         PrintLine(f, "x");
         // The limit is set after PrintLine, so the case relies on the three bytes "x\r\n" still
         // being buffered and reaching the host only in CloseFile. When the error leaves the
         // lambda, the destructor restores the old limit, so later cases can write again.
         FileSizeLimit limit(1);  // the host refuses the second byte, as a full disk does
         CloseFile(f);
       },
       kDiskFull},
      {"free space of an unmapped drive", [] { FreeSpace(7); }, kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.step), c.code) << c.name;
  }
  EXPECT_EQ(ReadHostFile("d/a.txt"), "A") << "a refused rename changes nothing";
  EXPECT_EQ(ReadHostFile("d/b.txt"), "B");
}

TEST_F(DosPaths, RenameMovesTheFileAndMakeDirCreatesOne) {
  MakeHostFile("d/old.ze2", "data");
  MakeDir("D:\\NEWDIR");
  RenameFile("D:\\OLD     .ZE2", "D:\\NEWDIR\\NEW.ZE2");
  EXPECT_EQ(ReadHostFile("d/NEWDIR/NEW.ZE2"), "data");
  EXPECT_FALSE(HostExists("d/old.ze2"));
  // The target resolves to the source itself, so this is no "file exists" error, unlike a rename
  // onto a different file. The host name keeps its upper case.
  RenameFile("D:\\NEWDIR\\NEW.ZE2", "D:\\NEWDIR\\new.ze2");  // the same file: nothing happens
  EXPECT_EQ(ReadHostFile("d/NEWDIR/NEW.ZE2"), "data");
  EXPECT_GT(FreeSpace(4), 0);
}

TEST_F(DosPaths, WildcardDeleteMatchesCaseInsensitivelyAndMayMatchNothing) {
  for (const char* name : {"~zemo_c.$$$", "~zemo_v.$$$", "~ZEMO_M.$$$", "~zemo_fc.$$$", "keep.$$$",
                           "~zemo_c.txt", "~zemo_@.$$$"}) {
    MakeHostFile(std::string("d/") + name, "x");
  }
  std::filesystem::create_directories(Host("d/~zemo_d.$$$"));
  // The five are the names ending in c, v, M, fc and @. keep.$$$ lacks the prefix, ~zemo_c.txt has
  // another extension, and ~zemo_d.$$$ is a directory, which a wildcard delete passes over without
  // an error.
  EXPECT_EQ(DeleteFiles("D:\\~ZEMO_*.$$$"), 5);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(Host("d"))) {
    left.insert(e.path().filename().string());
  }
  EXPECT_EQ(left, (std::set<std::string>{"keep.$$$", "~zemo_c.txt", "~zemo_d.$$$"}));
  EXPECT_EQ(DeleteFiles("D:\\~ZEMO_*.$$$"), 0);
  // A pattern that matches nothing returns 0, but a single named file that is missing is an error.
  // Padding blanks do not turn a name into a pattern.
  EXPECT_EQ(ErrorOf([] { DeleteFiles("D:\\NONE.TXT"); }), kFileNotFound) << "one named file";
  EXPECT_EQ(ErrorOf([] { DeleteFiles("D:\\NONE    .TXT"); }), kFileNotFound) << "padded";
}

// A DOS date word from its parts.
uint16_t DateWord(int year, int month, int day) {
  // The year since 1980 sits from bit 9 up, the month in bits 5 to 8 and the day in bits 0 to 4.
  // For 2024-02-29 that is 44 << 9 | 2 << 5 | 29 = 22621. Nothing is range checked, so a year
  // before 1980 gives a meaningless word.
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

TEST_F(DosPaths, DirectoryListingHasDatesSizesAndAStableOrder) {
  MakeHostFile("d/LIST/b.txt", "hello");
  MakeHostFile("d/LIST/a.ze2", "");
  MakeHostFile("d/LIST/.hidden", "h");
  std::filesystem::create_directories(Host("d/LIST/Sub"));
  harness::SetModifiedTime(Host("d/LIST/b.txt"), 1999, 12, 31, 10, 20);
  harness::SetModifiedTime(Host("d/LIST/a.ze2"), 2024, 2, 29, 8, 0);
  harness::SetModifiedTime(Host("d/LIST/Sub"), 2001, 5, 6, 0, 0);

  struct Expected {
    const char* name;
    uint8_t attributes;
    uint32_t size;
  };
  // The dot entries come first and the rest follow by name, with directories mixed in among the
  // files. .hidden is absent because its attribute was not asked for, and directories report size
  // 0.
  const Expected withDirs[] = {{".", kAttrDirectory, 0},
                               {"..", kAttrDirectory, 0},
                               {"A.ZE2", kAttrArchive, 0},
                               {"B.TXT", kAttrArchive, 5},
                               {"SUB", kAttrDirectory, 0}};
  for (int run = 0; run < 2; ++run) {
    std::vector<DirEntry> found = FindFiles("D:\\LIST\\*.*", kAttrDirectory);
    // Must be fatal, because the lines below index found up to 4.
    ASSERT_EQ(found.size(), std::size(withDirs));
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].name, withDirs[i].name);
      EXPECT_EQ(found[i].attributes, withDirs[i].attributes) << found[i].name;
      EXPECT_EQ(found[i].size, withDirs[i].size) << found[i].name;
    }
    EXPECT_EQ(found[2].date, DateWord(2024, 2, 29));
    EXPECT_EQ(found[3].date, DateWord(1999, 12, 31));
    // A DOS time word holds the hour from bit 11, the minutes from bit 5 and the seconds halved
    // below that. 10:20:00 is 20480 + 640 = 21120.
    EXPECT_EQ(found[3].time, 10 << 11 | 20 << 5);
    EXPECT_EQ(found[4].date, DateWord(2001, 5, 6));
  }
  std::vector<DirEntry> files = FindFiles("D:\\LIST\\*.ZE2", 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "A.ZE2");
  // Asking for hidden files adds them to the ordinary ones, A.ZE2 and B.TXT, while SUB stays out
  // without the directory attribute. A leading dot leaves no usable stem, so .hidden appears as
  // HIDDEN~1 with no extension.
  std::vector<DirEntry> hidden = FindFiles("D:\\LIST\\*.*", kAttrHidden);
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(hidden[2].name, "HIDDEN~1");
  EXPECT_EQ(hidden[2].attributes, kAttrArchive | kAttrHidden);
  for (const DirEntry& e : FindFiles("D:\\*.*", kAttrDirectory)) {
    EXPECT_NE(e.name.substr(0, 1), ".") << "the root has no . and .. entries";
  }
  EXPECT_EQ(ErrorOf([] { FindFiles("D:\\NODIR\\*.*", kAttrDirectory); }), kPathNotFound);
}

TEST_F(DosPaths, EnvironmentShowsTempAsTheExchangeDrive) {
  setenv("ZEMO", "-X -B", 1);
  setenv("COMSPEC", "\\COMMAND.COM", 1);
  setenv("TEMP", "/somewhere", 1);
  // The host's TEMP is a host path that a DOS program could not use, so the exchange drive is
  // shown in its place. Other variables pass through unchanged, and an unset one reads as an empty
  // string.
  EXPECT_EQ(Environ("TEMP"), "B:\\");
  EXPECT_EQ(Environ("ZEMO"), "-X -B");
  EXPECT_EQ(Environ("COMSPEC"), "\\COMMAND.COM");
  unsetenv("ZEMO");
  EXPECT_EQ(Environ("ZEMO"), "");
  unsetenv("TEMP");
  unsetenv("COMSPEC");
}

TEST_F(DosPaths, AnErrorNothingCatchesEndsTheProgramWithAReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The noexcept matters: an exception leaving the lambda goes to std::terminate, as an uncaught
  // one does in the real program. Without it the death test would catch the exception itself and
  // the report would never be written.
  EXPECT_EXIT([]() noexcept { OpenFile("G:\\DATA.ZE2", FileMode::kInput); }(),
              ::testing::ExitedWithCode(kDosErrorStatus), "Device unavailable \\(68\\).*G:");
}

// Each run of the system without TEMP and TMP gets an exchange folder of its own, which only
// the user can reach and which goes when the run ends.
TEST(DosExchange, RunsGetSeparatePrivateFoldersRemovedAtTheEnd) {
  // This test does not use the DosDrives fixture, so it makes its own scratch folder and has to
  // put the drive mapping and the exchange folder back itself.
  char scratch[] = "/tmp/dos-exchange-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const char* savedB = std::getenv("PC98_DRIVE_B");
  // Copied into a string because the pointer from getenv may become invalid once the environment
  // is changed.
  std::string keptB = savedB ? savedB : "";
  std::string keptExchange = machine().exchangeDir;
  // Emptied so that the folder read back in the loop is one that InitDos chose here, not one left
  // from before.
  machine().exchangeDir[0] = '\0';
  unsetenv("TEMP");
  unsetenv("TMP");
  setenv("TMPDIR", scratch, 1);

  std::vector<std::string> folders;
  for (int run = 0; run < 2; ++run) {
    // Cleared before each InitDos so that an earlier mapping of B: cannot stand in for the new
    // folder.
    unsetenv("PC98_DRIVE_B");
    InitDos("");
    std::string folder = machine().exchangeDir;
    ASSERT_FALSE(folder.empty());
    // rfind with start position 0 is a prefix test: the folder must lie under TMPDIR.
    EXPECT_EQ(folder.rfind(std::string(scratch) + "/", 0), 0u) << folder;
    EXPECT_EQ(DriveHostDir(1), folder);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits from the mode; what is left must give access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The file is left behind on purpose, so EndDos has to remove a folder that is not empty.
    int f = OpenFile("B:\\~ZEMO_C.$$$", FileMode::kOutput);
    CloseFile(f);
    EndDos();
    EXPECT_FALSE(std::filesystem::exists(folder));
    folders.push_back(folder);
  }
  EXPECT_NE(folders[0], folders[1]);

  setenv("TEMP", scratch, 1);  // a TEMP of the host is B: itself and stays
  unsetenv("PC98_DRIVE_B");
  InitDos("");
  EXPECT_EQ(DriveHostDir(1), scratch);
  EndDos();
  // EndDos may remove only a folder that InitDos made itself. This one came from the user's TEMP
  // and must survive.
  EXPECT_TRUE(std::filesystem::exists(scratch));

  unsetenv("TEMP");
  unsetenv("TMPDIR");
  std::filesystem::remove_all(scratch);
  if (!keptB.empty()) setenv("PC98_DRIVE_B", keptB.c_str(), 1);
  std::strcpy(machine().exchangeDir, keptExchange.c_str());
  // Runs last so that the drives are set up again from the restored environment and exchange
  // folder.
  InitDos("");
}

}  // namespace
}  // namespace pc98
