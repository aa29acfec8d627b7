// The directory list: what a reading of a directory on a drive of the test lists, in which
// orders, how the list lies on the screen in 1, 3 and 5 columns, and what a directory that
// cannot be entered leaves.
#include "file/genf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/beep.h"
#include "tests/file/file_fixture.h"
#include "tests/harness/harness.h"

namespace zemo {
namespace {

using file_test::FileTest;
using zemo::fileList;
using zemo::sortIndex;

// A screen row as bytes (Shift-JIS), trailing blanks removed.
std::string ScreenRow(int row) {
  // A half-width character takes one byte and a full-width one two, the same as their screen
  // cells, so byte n of the row is screen column n + 1. The substr offsets below rely on that.
  return TrimRight(harness::TextRow(pc98::machine(), row));
}

// Holds the counts that ReadDirectory fills and DrawFileList takes. The names, dates and titles
// themselves are in the program's global tables, so a second Read replaces what the first one
// listed.
class DirectoryList : public FileTest {
 public:
  // Reads the directory of the record with the mask; the previous path is the one in effect.
  void Read(const std::string& mask) {
    // Taken from the record before the call, because ReadDirectory puts this path back into the
    // record when the directory cannot be entered.
    previous_ = std::string(conditionRecord.dataDrive) + TrimRight(conditionRecord.dataPath);
    // The counts go in by reference and are written when the reading succeeds; a failed one leaves
    // the values of the reading before.
    zemo::ReadDirectory(files_, dirs_, mask, previous_);
  }

  // The listed names in the chosen order.
  std::vector<std::string> Names(int row) const {
    // Row 0 of sortIndex is the order by name, row 1 the order by date. Its entries index
    // fileList, and both count from 1.
    std::vector<std::string> names;
    for (int k = 1; k <= files_; ++k) names.push_back(fileList[sortIndex[row][k]].entryName.Text());
    return names;
  }
  std::vector<std::string> Dirs() const {
    std::vector<std::string> names;
    for (int k = 1; k <= dirs_; ++k) names.push_back(TrimRight(zemo::dirNames[k]));
    return names;
  }

  int files_ = 0;
  int dirs_ = 0;
  std::string previous_;
};

TEST_F(DirectoryList, MasksChooseTheFilesAndDirectoriesAlwaysCome) {
  // Written out of name order, so the expected lists also show the sorting. SUB comes into being
  // as the parent of x.ze2, and .hidden.ze2 must turn up under none of the masks.
  for (const char* name : {"a/LIST/b.ze2", "a/LIST/A.TXT", "a/LIST/README", "a/LIST/C.ZE2",
                           "a/LIST/.hidden.ze2", "a/LIST/SUB/x.ze2"}) {
    WriteHost(name, "x");
  }
  conditionRecord.dataPath = "\\LIST\\";
  struct Case {
    const char* mask;
    std::vector<std::string> names;
  };
  // The mask *.* leaves out README, which has no extension, while a lone * takes it in. A mask
  // without a star, .TXT, selects by extension. Names are padded to 8 characters before the dot.
  const Case cases[] = {
      {"*.*  ", {"A       .TXT", "B       .ZE2", "C       .ZE2"}},
      {"*    ", {"A       .TXT", "B       .ZE2", "C       .ZE2", "README      "}},
      {"*.ZE2", {"B       .ZE2", "C       .ZE2"}},
      {".TXT", {"A       .TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Read(c.mask);
    EXPECT_EQ(errorFlag, 0);
    EXPECT_EQ(Names(0), c.names);
    EXPECT_EQ(Dirs(), (std::vector<std::string>{"親ﾃﾞｨﾚｸﾄﾘ", "SUB"}));
  }
  EXPECT_EQ(pc98::CurrentDir(0), "\\LIST") << "the listed directory is the current one";
  // The last mask read was .TXT, so entry 1 is A.TXT, one byte long; the size is right-aligned in
  // 8 characters.
  EXPECT_EQ(std::string(fileList[1].entrySize), "       1");

  conditionRecord.dataPath = "\\";
  Read("*.*");
  EXPECT_EQ(Dirs(), (std::vector<std::string>{"LIST"})) << "the root has no parent entry";
}

TEST_F(DirectoryList, DateOrderIsNewestFirstWithTheLaterFoundFirstAmongEqualDates) {
  struct File {
    const char* name;
    int year, month, day;
  };
  const File files[] = {{"D.ZE2", 1999, 12, 31},
                        {"A.ZE2", 2024, 2, 29},
                        {"C.ZE2", 2024, 2, 29},
                        {"B.ZE2", 2001, 1, 1},
                        {"E.ZE2", 2024, 2, 29}};
  for (const File& f : files) {
    WriteHost(std::string("a/") + f.name, "x");
    // The date is set after the write, since writing the file would give it the present time.
    harness::SetModifiedTime(Host(std::string("a/") + f.name), f.year, f.month, f.day);
  }
  Read("*.ZE2");
  EXPECT_EQ(Names(0), (std::vector<std::string>{"A       .ZE2", "B       .ZE2", "C       .ZE2",
                                                "D       .ZE2", "E       .ZE2"}));
  // Found in name order: of the three of 24-02-29, E was found last. The year's two digits are
  // compared as text, so 1999 stands above 2001.
  EXPECT_EQ(Names(1), (std::vector<std::string>{"D       .ZE2", "E       .ZE2", "C       .ZE2",
                                                "A       .ZE2", "B       .ZE2"}));
  // Dates are yy-mm-dd text, so comparing them as strings orders 99-12-31 above 24-02-29, and that
  // above 01-01-01.
  EXPECT_EQ(std::string(fileList[sortIndex[1][1]].entryDate), "99-12-31");
  EXPECT_EQ(std::string(fileList[sortIndex[1][2]].entryDate), "24-02-29");
}

TEST_F(DirectoryList, AtMost192FilesAreListedAndNothingFoundAfterThem) {
  for (int k = 0; k < 200; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "a/F%03d.ZE2", k);
    WriteHost(name, "x");
  }
  std::filesystem::create_directories(Host("a/ZZZ"));
  // Made last but found first, because entries come in name order: AAA stands before F000, and ZZZ
  // after F199, past the point where the reading stops.
  std::filesystem::create_directories(Host("a/AAA"));
  Read("*.*");
  EXPECT_EQ(files_, 192);
  EXPECT_EQ(Names(0).back(), "F191    .ZE2");
  EXPECT_EQ(Dirs(), (std::vector<std::string>{"AAA"})) << "ZZZ comes after the 192nd file";
  // Row 1 from column 43: five bytes for the number with its blanks, four for the half-width kana
  // and two for the full-width comma make 11.
  EXPECT_EQ(ScreenRow(1).substr(42, 11), " 192 ﾌｧｲﾙ、");
}

TEST_F(DirectoryList, ADirectoryThatCannotBeEnteredLeavesEverythingAsItWas) {
  WriteHost("a/ONE.ZE2", "x");
  Read("*.*");
  ASSERT_EQ(files_, 1);
  // F: is mapped to a host directory that does not exist, which gives a drive that is not ready;
  // G: has no mapping at all. The variable is set before InitDos, as in SetUp.
  setenv("PC98_DRIVE_F", Host("gone").c_str(), 1);
  pc98::InitDos("");
  struct Case {
    const char* name;
    const char* drive;
    const char* path;
    std::string keys;
    int code;
    uint32_t beeps;  // a message beeps twice; the retry prompt twice and once more
  };
  // The retry prompt accounts for three beeps, so R and then Q shows it twice and gives 6. The
  // kana ﾀ lies on the same key as Q, so giving up works with the kana lock on too.
  const Case cases[] = {
      {"missing directory", "A:", "\\NONE\\", "", 76, 2},
      {"a file, not a directory", "A:", "\\ONE.ZE2\\", "", 76, 2},
      {"drive not ready, given up", "F:", "\\", "Q", 71, 3},
      {"drive not ready, tried again, given up", "F:", "\\", "RQ", 71, 6},
      {"drive not ready, given up with the kana key", "F:", "\\", "ﾀ", 71, 3},
      {"drive that maps nowhere", "G:", "\\", "", 68, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going byte by byte is enough for the kana key as well, since half-width kana is a single
    // byte.
    for (char k : c.keys) pc98::QueueKey(std::string(1, k));
    conditionRecord.dataDrive = c.drive;
    conditionRecord.dataPath = c.path;
    const uint32_t beeps = pc98::BeepCount();
    // No reading can give -1, so finding it afterwards proves that the count was not written, not
    // even with 0.
    int files = -1, dirs = -1;
    zemo::ReadDirectory(files, dirs, "*.*", "A:\\");
    EXPECT_EQ(errorFlag, -1);
    EXPECT_EQ(errorCode, c.code);
    EXPECT_EQ(files, -1) << "the counts are unchanged";
    EXPECT_EQ(std::string(conditionRecord.dataDrive), "A:");
    EXPECT_EQ(TrimRight(conditionRecord.dataPath), "\\");
    // The list of the first, successful reading must still stand, since the screen goes on showing
    // that directory.
    EXPECT_EQ(fileList[1].entryName, "ONE     .ZE2");
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beeps);
  }
  // TearDown does not clear this variable, so the mapping of F: would otherwise reach later tests
  // in the same process.
  unsetenv("PC98_DRIVE_F");
}

// The text depends on the code alone, so no drives are needed. Three codes have a wording of their
// own; the others share one that carries the number, with a blank before it.
TEST(DirectoryReadErrors, Messages) {
  EXPECT_EQ(zemo::ReadErrorMessage(72), "ディスクが異常です ....");
  EXPECT_EQ(zemo::ReadErrorMessage(75), "パス名が不適切です ....");
  EXPECT_EQ(zemo::ReadErrorMessage(76), "パス名が見つかりません ....");
  EXPECT_EQ(zemo::ReadErrorMessage(68), "読み込み時、エラーが発生しました (ERR= 68) ....");
  EXPECT_EQ(zemo::ReadErrorMessage(71), "読み込み時、エラーが発生しました (ERR= 71) ....");
}

// Host names as DOS sees them: long names by their 8.3 aliases, small letters as capitals; the
// count and the platform's free space on row 1.
TEST_F(DirectoryList, HostNamesAsDosSeesThemAndTheFreeSpace) {
  // An alias keeps six characters and adds a tilde and a number, counted up for names that begin
  // alike. The blank in the folder name is dropped, so Long Folder becomes LONGFO~1.
  for (const char* name :
       {"a/long-name-one.ze2", "a/long-name-two.ze2", "a/small.ze2", "a/Long Folder/x.ze2"}) {
    WriteHost(name, "x");
  }
  Read("*.*");
  EXPECT_EQ(Names(0), (std::vector<std::string>{"LONG-N~1.ZE2", "LONG-N~2.ZE2", "SMALL   .ZE2"}));
  EXPECT_EQ(Dirs(), (std::vector<std::string>{"LONGFO~1"}));
  const std::string row = ScreenRow(1);
  const size_t at = row.find(" 3 ﾌｧｲﾙ、");
  ASSERT_NE(at, std::string::npos) << row;
  const std::string freeText = row.substr(at + std::string(" 3 ﾌｧｲﾙ、").size());
  ASSERT_NE(freeText.find(" ﾊﾞｲﾄﾌﾘｰ"), std::string::npos) << row;
  // stod skips the leading blanks and stops at the first character that is not part of a number,
  // here the unit after the figure.
  const double shown = std::stod(freeText);
  const double free = pc98::FreeSpace(1);
  // Other processes may use the host disk between the drawing of the row and this query, hence a
  // tolerance of ten million bytes.
  EXPECT_NEAR(shown, free, 1e7) << row;
}

// The list on the screen: where each column starts and what an entry shows.
struct Geometry {
  const char* name;
  int columns;
  int firstColumn;               // asked for
  int shownFirstColumn;          // after the list lowered it
  std::vector<int> textColumns;  // of the screen columns
  const char* firstFileText;     // the first file entry shown, row 6 of the first screen column
  const char* earlier;           // the indicator at row 6, column 4
  const char* later;             // at row 22, column 4 or 77
};

class ListGeometry : public DirectoryList, public ::testing::WithParamInterface<Geometry> {};

// 2 drives, 1 directory and 31 files: 34 entries, two full list columns.
TEST_P(ListGeometry, ColumnsLieWhereTheCountSays) {
  const Geometry& g = GetParam();
  for (int k = 0; k < 31; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "a/F%02d.ZE2", k);
    WriteHost(name, "\"ぜもらく２\"\r\n\"タイトル" + std::to_string(k) + "\x7f\"\r\n");
    harness::SetModifiedTime(Host(name), 2023, 4, 5);
  }
  WriteHost("a/SUB/X", "");
  Read("*.ZE2");
  // Passed by reference: DrawFileList lowers it when the entries do not reach far enough to start
  // there.
  int first = g.firstColumn;
  zemo::DrawFileList(first, files_, dirs_, g.columns);
  EXPECT_EQ(first, g.shownFirstColumn);
  for (int x : g.textColumns) {
    EXPECT_NE(pc98::ReadCell(6, x).byte, ' ') << "column " << x;
    // Row 7 is used for the blank before the text because in row 6 the cell at column 4 may hold
    // the indicator for earlier entries.
    EXPECT_EQ(pc98::ReadCell(7, x - 1).byte, ' ') << "column " << x;
  }
  const int x0 = g.textColumns[0];
  EXPECT_EQ(ScreenRow(6).substr(x0 - 1, std::string(g.firstFileText).size()), g.firstFileText);
  EXPECT_EQ(ScreenRow(6).substr(3, 1), g.earlier);
  // ScreenRow cuts trailing blanks, so the row is padded again; otherwise substr at 76 would throw
  // on a short row.
  const std::string bottom = ScreenRow(22) + std::string(80, ' ');
  EXPECT_EQ(bottom.substr(g.columns == 1 ? 3 : 76, 1), g.later);
}

// A list column holds 17 entries, rows 6 to 22. List column 1 therefore starts with entry 18,
// which after 2 drives and SUB is the 15th file, F14. With three screen columns all 34 entries fit
// from the start, so the asked-for 1 is lowered to 0. Screen columns lie 25 cells apart with three
// and 15 with five.
INSTANTIATE_TEST_SUITE_P(
    Counts, ListGeometry,
    ::testing::Values(
        Geometry{"one_column_with_titles", 1, 0, 0, {5}, "-[A]-", " ", "v"},
        Geometry{
            "one_column_second", 1, 1, 1, {5}, "F14     .ZE2  23-04-05  タイトル14\x7f", "^", " "},
        Geometry{"three_columns_lowered", 3, 1, 0, {5, 30}, "-[A]-", " ", " "},
        Geometry{"five_columns", 5, 0, 0, {5, 20}, "-[A]-", " ", " "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectoryList, ThreeAndFiveColumnsShowNameAndDateOrNameOnly) {
  WriteHost("a/ONE.ZE2", "\"ぜもらく２\"\r\n\"title\"\r\n");
  harness::SetModifiedTime(Host("a/ONE.ZE2"), 2000, 1, 2);
  std::filesystem::create_directories(Host("a/SUB"));
  Read("*.*");
  struct Case {
    int columns;
    const char* dir;
    const char* file;
  };
  for (const Case& c :
       {Case{3, "SUB           <DIR>", "ONE     .ZE2  00-01-02"}, Case{5, "SUB", "ONE     .ZE2"},
        Case{1, "SUB           <DIR>", "ONE     .ZE2  00-01-02  title"}}) {
    SCOPED_TRACE(c.columns);
    int first = 0;
    zemo::DrawFileList(first, files_, dirs_, c.columns);
    // Drives A: and B: take rows 6 and 7, so the directory is on row 8 and the file on row 9. Four
    // entries fill no second column, so the rest of the row is this entry alone.
    EXPECT_EQ(ScreenRow(8).substr(4), c.dir);
    EXPECT_EQ(ScreenRow(9).substr(4), c.file);
  }
}

TEST_F(DirectoryList, TheLaterIndicatorNeedsAnEighteenthEntry) {
  // With the two drives, 15 files make 17 entries, exactly rows 6 to 22; the root adds no parent
  // entry.
  for (int k = 0; k < 15; ++k) WriteHost("a/F" + std::to_string(k + 10) + ".TXT", "");
  Read("*.*");
  int first = 0;
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(ScreenRow(22).substr(0, 4), "    ") << "17 entries fit";
  WriteHost("a/F99.TXT", "");
  Read("*.*");
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(ScreenRow(22).substr(0, 4), "   v");
}

TEST_F(DirectoryList, TenDrivesTwoDirectoriesThirtyFilesGiveTheLastFirstColumnTwo) {
  conditionRecord.lastDrive = 10;
  for (int k = 0; k < 30; ++k) WriteHost("a/F" + std::to_string(k + 10) + ".TXT", "");
  std::filesystem::create_directories(Host("a/D1"));
  std::filesystem::create_directories(Host("a/D2"));
  Read("*.*");
  // 10 drives, 2 directories and 30 files. At 17 to a list column that is 17 + 17 + 8, so the last
  // list column is number 2 and the 9 asked for below comes down to it.
  ASSERT_EQ(zemo::EntryCount(files_, dirs_), 42);
  int first = 9;
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(first, 2);
}

TEST_F(DirectoryList, TitlesAreReadOncePerListing) {
  // Both items stand on one line here, so the title is the second item and not the second line,
  // and the first item need not be the program's own mark.
  WriteHost("a/A.ZE2", "\"other\",\"second item\"\r\n");
  WriteHost("a/B.TXT", "\"ぜもらく２\"\r\n\"not a data file\"\r\n");
  Read("*.*");
  int first = 0;
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(TrimRight(fileList[1].entryTitle), "second item") << "any .ZE2 file's second item";
  EXPECT_EQ(TrimRight(fileList[2].entryTitle), "");
  // Element 0 is no listed file; after the titles have been read its date field holds this word.
  EXPECT_EQ(std::string(fileList[0].entryDate), "yomikomi");
  WriteHost("a/A.ZE2", "\"x\",\"changed\"\r\n");
  // Going to three columns and back must not make the one-column list read the changed file.
  zemo::DrawFileList(first, files_, dirs_, 3);
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(TrimRight(fileList[1].entryTitle), "second item") << "not read again";
  Read("*.*");
  zemo::DrawFileList(first, files_, dirs_, 1);
  EXPECT_EQ(TrimRight(fileList[1].entryTitle), "changed") << "a new listing reads them again";
}

}  // namespace
}  // namespace zemo
