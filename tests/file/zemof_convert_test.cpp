// The text-table converter: the lines that count, the separator, the test for files that are no
// text, the work lines of the three layouts, the data files written (in the exchange directory
// on a load, in the listed directory from the load screen), its errors and what every outcome
// leaves behind.
#include "file/zemof_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "file/genf.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "tests/file/file_fixture.h"
#include "tests/platform/dos_fixture.h"

namespace zemo {
namespace {

using file_test::FileTest;
namespace fs = std::filesystem;

// A key is held as a string, like a typed character, so that key lists can mix both and hand them
// one by one to QueueKey.
const std::string kF1 = pc98::SpecialKey(pc98::kF1);
const std::string kDel = pc98::SpecialKey(pc98::kDel);
const std::string kUp = pc98::SpecialKey(pc98::kUp);
const std::string kDown = pc98::SpecialKey(pc98::kDown);

// The data file of the 3 by 2 grid X 10 20 30, Y 0 5, cells 1.5 2 - / 3 - 4, as the converter
// writes it for every layout (a corner that is no number stands as 0).
const std::string kHead =
    "\"ぜもらく２\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    " 3 , 2 \r\n";
// The grid has one line for the X values and one for each Y value, with a 0 closing each line. The
// last row stands twice: the second copy fills the line where a saved data file has its minimum,
// column means and overall mean.
const std::string kGrid =
    "0,10,20,30,0\r\n"
    "0,1.5,2,,0\r\n"
    "5,3,,4,0\r\n"
    "5,3,,4,0\r\n";
// Condition items that follow the grid. They stand on three lines, while a save writes four; a
// load takes items across line ends, so the reserved items can share the last line with the three
// numbers before them.
const std::string kTail =
    "0,0,10,0,\"12645  \",\"0\",\"N\",0,10\r\n"
    "0,0,0,30,45,\"M\",\"Y\",\"Y\",\"W\",\"12645  \",\"0\"\r\n"
    "0,0,0,\"\",\"\",0\r\n";
// The whole expected file for the 3 by 2 grid, compared byte for byte, so a changed blank, quote
// or line end in any part fails the tests that use it.
const std::string kGolden = kHead + kGrid + kTail;

// Keys that clear the dialog's name field and type a new name.
std::vector<std::string> TypedName(const std::string& name) {
  // Eight deletions clear the name field even when it is full, as the panel gives the name eight
  // places before its fixed .ZE2.
  std::vector<std::string> keys(8, kDel);
  // The characters go in as separate one-byte strings because each queued string stands for one
  // key press.
  for (char c : name) keys.emplace_back(1, c);
  return keys;
}

// Keys that choose a layout and execute.
std::vector<std::string> Layout(int layout) {
  // The dialog opens with layout 1, so f1 alone runs it. For another layout, Return first moves
  // from the name to the type field, the digit is typed there and f1 executes: layout 3 gives
  // Return, "3", f1.
  if (layout == 1) return {kF1};
  return {"\r", std::to_string(layout), kF1};
}

// The first list is taken by value and extended, so the caller's list stays as it was and joins
// can be nested in a call.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs ConvertTextFile against host folders: a/ stands for drive A: with the tables, b/ for drive
// B: with the exchange directory. The dialog is driven by keys queued before the call, and results
// are read from the error variables, name_ and the files left behind.
class Converter : public FileTest {
 public:
  void SetUp() override {
    FileTest::SetUp();
    // Set after the base set-up so that nothing done there can change it. The key lists are
    // written for a dialog in overwrite mode.
    insertMode = kOverwriteMode;
  }
  void TearDown() override {
    // Keys that a conversion did not read would otherwise still be waiting when the next test
    // opens its dialog.
    pc98::FlushKeys();
    FileTest::TearDown();
  }

  // A load-mode conversion of the table a/<file> with the dialog's keys; the error code.
  int ConvertForLoad(const std::string& table, const std::vector<std::string>& keys,
                     const std::string& file = "TABLE.TXT") {
    // The table and all the keys must be in place before the call, because ConvertTextFile runs
    // the dialog, the conversion and any error message before it returns, and the test cannot type
    // in between.
    WriteHost("a/" + file, table);
    for (const std::string& k : keys) pc98::QueueKey(k);
    // The name goes in as a full path and is rewritten by a conversion that succeeds. After a
    // failure or a cancelled dialog it still holds this path, which the tests use to tell the
    // outcomes apart.
    name_ = "A:\\" + file;
    int column = 0, files = 0, dirs = 0, columns = 0;
    // The first argument 0 chooses the conversion for a load, whose result is b/~zemo_@.$$$.
    // BrowserConversion::Convert passes -1 for the load screen, where the result goes into the
    // listed directory.
    ConvertTextFile(0, name_, column, files, dirs, columns);
    // errorCode counts only while errorFlag is set. A cancelled dialog is no error and also gives
    // 0 here, so a test that cares about it must look at dialogCancelled as well.
    return errorFlag != 0 ? errorCode : 0;
  }

  // Nothing of a conversion is left in the exchange directory but its data file.
  void ExpectNoWorkFiles() const {
    // The data file b/~zemo_@.$$$ is not in this list, since a conversion that succeeds has to
    // leave it.
    for (const char* f : {"b/~zemo_fc.$$$", "b/~zemo_f2.$$$", "b/~zemo_fl.$$$"}) {
      EXPECT_FALSE(fs::exists(Host(f))) << f;
    }
  }

  // Kept in the fixture because ConvertTextFile changes it by reference and the tests compare it
  // after the call.
  std::string name_;
};

TEST_F(Converter, LinesThatCount) {
  // A line is skipped when it is empty, holds only blanks or has one of the marks % # ; * ' as its
  // very first byte. A blank before the mark makes it a data line again, and a lone tab is data,
  // because tabs can separate empty fields.
  const struct {
    const char* line;
    bool comment;
  } cases[] = {
      {"", true},     {"   ", true}, {"%a", true},    {"#1,2", true},
      {";x", true},   {"*", true},   {"'note", true}, {" %a", false},
      {"1,2", false}, {"\t", false}, {"x%", false},   {"\"q\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCommentLine(c.line), c.comment) << "[" << c.line << "]";
}

TEST_F(Converter, SeparatorFromTheFirstLine) {
  // The choice goes by rank and not by position: a comma wins over a tab, a tab over FFh and FFh
  // over a blank. A line with none of them, such as "12", counts as separated by blanks.
  const struct {
    // Literals are broken after \xff because a hexadecimal escape swallows all hex digits that
    // follow; written in one piece, the 2 of the next field would become part of the escape.
    std::string line;
    char separator;
  } cases[] = {
      {"1,2\t3\xff", ','},
      {"1\t2 3\xff", '\t'},
      {"1\xff"
       "2 3",
       '\xff'},
      {"1 2", ' '},
      {"12", ' '},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSeparator(c.line), c.separator) << c.line;
}

TEST_F(Converter, ControlBytesOnlyCountInTheFirst16Bytes) {
  // Fifteen harmless bytes put the control byte exactly on the edge: appended directly it is byte
  // 16 and still seen, with one more digit before it it is byte 17 and ignored.
  const std::string fifteen(15, '1');
  EXPECT_TRUE(HoldsControlByte(fifteen + '\x01')) << "byte 16";
  EXPECT_FALSE(HoldsControlByte(fifteen + "1\x01")) << "byte 17";
  // The length is given because a plain "\0" would end at once as a C string and test an empty
  // line instead of a zero byte.
  EXPECT_TRUE(HoldsControlByte(std::string("\0", 1)));
  EXPECT_TRUE(HoldsControlByte("1\x1e"));
  EXPECT_FALSE(HoldsControlByte("1\x1f")) << "31 is not below 31";
  EXPECT_FALSE(HoldsControlByte("1\t2"));
  // Bytes from 80h on belong to double-byte text. Where char is signed they are negative, so the
  // comparison with 31 has to treat them as unsigned or Japanese headings would be refused.
  EXPECT_FALSE(HoldsControlByte("\xff\x81\x40"));
  EXPECT_FALSE(HoldsControlByte(""));
}

// Normalising turns each separator into a comma and drops quotes and blanks, so later steps deal
// with one form only. When the blank itself separates, the ends are trimmed first and each blank
// inside counts: "1   2" has three, which gives "1,,,2" and four fields.
TEST_F(Converter, NormalisedLines) {
  const struct {
    const char* name;
    std::string line;
    char separator;
    const char* normalised;
    int fields;
  } cases[] = {
      {"commas", "1, 2 ,3", ',', "1,2,3", 3},
      {"blanks inside a field", "1 0, 2", ',', "10,2", 2},
      {"empty fields", ",,", ',', ",,", 3},
      {"tabs", "1\t 2\t", '\t', "1,2,", 3},
      {"FFh",
       "1\xff-2\xff"
       "3",
       '\xff', "1,-2,3", 3},
      {"blank", "1 2", ' ', "1,2", 2},
      {"a run of two blanks is an empty field", "1  2", ' ', "1,,2", 3},
      {"a run of three blanks is two", "1   2", ' ', "1,,,2", 4},
      {"leading and trailing blanks", "   1 2  ", ' ', "1,2", 2},
      {"leading blanks, comma table", "   1,2", ',', "1,2", 2},
      {"quotes dropped", "\"a\",\"1\"", ',', "a,1", 2},
      {"one field", "7", ',', "7", 1},
  };
  for (const auto& c : cases) {
    // Reset for each case so that a count left by the case before cannot pass for this one.
    int fields = 0;
    EXPECT_EQ(NormaliseLine(c.line, c.separator, fields), c.normalised) << c.name;
    EXPECT_EQ(fields, c.fields) << c.name;
  }
}

// The grid layout sets the row length by its first line: "0,10,20" has three fields, so "0,1,2,3"
// and "0,1" both stop with 101. The axis list has its Y values on line two, and they are put
// before the rows: Y 5 and the row "3," give "5,3,".
TEST_F(Converter, WorkLinesOfTheGridAndAxisListLayouts) {
  const struct {
    const char* name;
    int layout;
    std::vector<std::string> lines;
    // The work lines hold what was accepted up to a fault. Spare rows of an axis list are checked
    // for length but not passed on, and missing rows are no error at this stage: the conversion
    // reports them later as 62.
    std::vector<std::string> work;
    int nx, ny, code;
  } cases[] = {
      {"grid", 1, {"-1,10,20", "0,1,2", "5,,4"}, {"-1,10,20", "0,1,2", "5,,4"}, 2, 2, 0},
      {"grid, text corner and Y", 1, {"Y\\X,10,20", "a,1,2"}, {"0,10,20", "0,1,2"}, 2, 1, 0},
      {"grid, row one too long", 1, {"0,10,20", "0,1,2,3"}, {"0,10,20"}, 2, 1, 101},
      {"grid, row one too short", 1, {"0,10,20", "0,1"}, {"0,10,20"}, 2, 1, 101},
      {"axis list", 2, {"10,20", "0,5", "1,2", "3,"}, {"0,10,20", "0,1,2", "5,3,"}, 2, 2, 0},
      {"axis list, spare rows checked",
       2,
       {"10,20", "0,5", "1,2", "3,4", "5,6"},
       {"0,10,20", "0,1,2", "5,3,4"},
       2,
       2,
       0},
      {"axis list, spare row of the wrong length",
       2,
       {"10,20", "0,5", "1,2", "3,4", "5"},
       {"0,10,20", "0,1,2", "5,3,4"},
       2,
       2,
       101},
      {"axis list, rows missing", 2, {"10,20", "0,5,7", "1,2"}, {"0,10,20", "0,1,2"}, 2, 3, 0},
      {"axis list, no Y list", 2, {"10,20"}, {"0,10,20"}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    const WorkTable t =
        c.layout == 1 ? GridWorkTable(c.lines, ',') : AxisListWorkTable(c.lines, ',');
    EXPECT_EQ(t.lines, c.work) << c.name;
    EXPECT_EQ(t.nx, c.nx) << c.name;
    EXPECT_EQ(t.ny, c.ny) << c.name;
    EXPECT_EQ(t.code, c.code) << c.name;
  }
}

// The limit of fifty has two error codes. An axis line that is too long is a format error (101),
// while a row or a distinct triple value past the fiftieth is a subscript error (9).
TEST_F(Converter, AxesOfAtMostFiftyValues) {
  std::string fifty = "0", fiftyOne = "0";
  // The first two entries are the X and the Y list, so the loop's lines are rows. With one Y
  // value, taking one of the 51 rows away leaves one used row and 49 spare ones.
  std::vector<std::string> rows51{"1,2", "0"}, triples50, triples51;
  for (int i = 1; i <= 51; ++i) {
    if (i <= 50) fifty += "," + std::to_string(i);
    fiftyOne += "," + std::to_string(i);
    rows51.push_back("1,2");
    if (i <= 50) triples50.push_back(std::to_string(i) + ",0,1");
    triples51.push_back(std::to_string(i) + ",0,1");
  }
  // Taking the leading "0," off the header leaves fifty numbers, which serve as the cells of a row
  // at Y 0. Header and row then both have 51 fields, the longest accepted form.
  EXPECT_EQ(GridWorkTable({fifty, "0," + fifty.substr(2)}, ',').code, 0);
  EXPECT_EQ(GridWorkTable({fiftyOne}, ',').code, kFormatError) << "51 X values";
  EXPECT_EQ(AxisListWorkTable({"1,2", fiftyOne}, ',').code, kFormatError) << "51 Y values";
  EXPECT_EQ(AxisListWorkTable(rows51, ',').code, kSubscriptError) << "a 51st row";
  rows51.pop_back();
  EXPECT_EQ(AxisListWorkTable(rows51, ',').code, 0) << "50 rows, 49 of them spare";
  EXPECT_EQ(CollectTriples(triples50, ',').code, 0);
  EXPECT_EQ(CollectTriples(triples51, ',').code, kSubscriptError) << "a 51st distinct X";
  // There are still 51 triples, but X 50 is already known and only Y 1 is new. The limit is on
  // distinct axis values and not on the number of lines.
  triples51.back() = "50,1,1";
  EXPECT_EQ(CollectTriples(triples51, ',').code, 0) << "a repeated X is no new value";
}

TEST_F(Converter, TriplesSortTheAxesAndTheLastValueOfAPointWins) {
  // The order is mixed on purpose. The point 10,0 comes twice, and 1.5 replaces the earlier 7. The
  // line "20,-1" still adds -1 to the Y axis, which gives a row with four empty cells ahead of the
  // others.
  const TripleMatrix m = CollectTriples(
      {"30,5,4", "10,0,7", "20,0,2", "10,5,3", "10,0,1.5", "20,-1", "x", "40,0,"}, ',');
  EXPECT_EQ(m.xs, (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(m.ys, (std::vector<float>{-1, 0, 5}));
  EXPECT_EQ(TripleWorkLines(m),
            (std::vector<std::string>{"0,10,20,30,40", "-1,,,,", "0,1.5,2,,0", "5,3,,4,"}))
      << "20,-1 has no Z: its point stays empty; 40,0, has an empty Z, which is 0; x has no "
         "separator";
}

// Sizes are counted in bytes, which match screen columns: a double-byte character takes two,
// half-width kana one. The name line shows it: 2 for the left edge, 28 for the text, 20 blanks and
// 2 for the right edge make 52.
TEST_F(Converter, PanelLines) {
  const std::vector<std::string> lines = ConversionPanelLines();
  ASSERT_EQ(lines.size(), 10u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 52u) << l;
  const std::string h = "\x86\xa3", v = "\x86\xa5";
  // The titles are 22 bytes each. The top has 2 + 10 + 22 + 16 + 2 and the bottom 2 + 12 + 22 + 14
  // + 2, both 52, so a title of another length needs other repeat counts.
  std::string top = "\x86\xb1", bottom = "\x86\xb9";
  for (int k = 0; k < 5; ++k) top += h;
  top += " テキストファイル変換 ";
  for (int k = 0; k < 8; ++k) top += h;
  for (int k = 0; k < 6; ++k) bottom += h;
  bottom += " [f･1]実行  [ESC]中止 ";
  for (int k = 0; k < 7; ++k) bottom += h;
  EXPECT_EQ(lines[0], top + "\x86\xb5");
  EXPECT_EQ(lines[1], v + " ファイル名 = [        .ZE2]" + std::string(20, ' ') + v);
  EXPECT_EQ(lines[2], v + " ファイル型 = [ ] (1～3)" + std::string(24, ' ') + v);
  EXPECT_EQ(lines[3], v + " <ﾀｲﾌﾟ1>              <ﾀｲﾌﾟ2>          <ﾀｲﾌﾟ3>  " + v);
  EXPECT_EQ(lines[4], v + " 0 ,X1 ,X2 ,･･Xn ↓   X1,X2,･･Xn↓      X,Y,Z↓ " + v);
  EXPECT_EQ(lines[5], v + " Y1,Z11,Z12,･･Z1n↓   Y1,Y2,･･･Ym↓     X,Y,Z↓ " + v);
  EXPECT_EQ(lines[6], v + " Y2,Z21,Z22,･･Z2n↓   Z11,Z12,･･Z1n↓     ･     " + v);
  EXPECT_EQ(lines[7], v + "  ･, ･ , ･ , ･･･       ･ , ･ , ･･･        ･     " + v);
  EXPECT_EQ(lines[8], v + " Ym,Zm1,Zm2,･･Zmn↓   Zm1,Zm2,･･Zmn↓   X,Y,Z↓ " + v);
  EXPECT_EQ(lines[9], bottom + "\x86\xbd");
}

// Only 101 and 102 have a text of their own; other codes go as a number into the general message.
// One blank stands before the number whether it has one digit or two, so it is no padding to a
// width.
TEST_F(Converter, ErrorMessages) {
  EXPECT_EQ(ConversionErrorMessage(101), "ファイル形式が違います  .....");
  EXPECT_EQ(ConversionErrorMessage(102), "テキストファイルではありません  .....");
  EXPECT_EQ(ConversionErrorMessage(9), "ファイル変換できませんでした（Err＝ 9）");
  EXPECT_EQ(ConversionErrorMessage(62), "ファイル変換できませんでした（Err＝ 62）");
  EXPECT_EQ(ConversionErrorMessage(53), "ファイル変換できませんでした（Err＝ 53）");
}

// The three layouts and every separator give the same data file.
TEST_F(Converter, LoadModeWritesTheConvertedDataFile) {
  const struct {
    const char* name;
    std::string table;
    int layout;
    // Most cases must give the same grid, so it is the default. The table with runs of blanks
    // differs: "0  1.5 2" has an empty field between its two blanks, which moves 1.5 and 2 one
    // column to the right.
    std::string grid = kGrid;
  } cases[] = {
      {"grid, commas", "Y\\X,10,20,30\r\n0,1.5,2,\r\n5,3,,4\r\n", 1},
      {"grid, blanks and their runs", "  0 10 20 30 \r\n0  1.5 2\r\n 5 3  4\r\n", 1,
       "0,10,20,30,0\r\n0,,1.5,2,0\r\n5,3,,4,0\r\n5,3,,4,0\r\n"},
      {"grid, comments before, between and after",
       "% survey\r\n\r\n#\r\n0,10,20,30\r\n;x\r\n0,1.5,2,\r\n*\r\n   \r\n5,3,,4\r\n'end\r\n", 1},
      {"axis list, tabs", "10\t20\t30\r\n0\t5\r\n1.5\t2\t\r\n3\t\t4\r\n", 2},
      {"axis list, FFh and a comment before the Y list",
       "10\xff"
       "20\xff"
       "30\r\n#y\r\n0\xff"
       "5\r\n1.5\xff"
       "2\xff\r\n3\xff\xff"
       "4\r\n",
       2},
      {"triples unsorted and repeated", "30,5,4\r\n20,0,9\r\n10,0,1.5\r\n20,0,2\r\n10,5,3\r\n", 3},
      {"triples, blanks, a line without Z", "30 5 4\r\n10 0 1.5\r\n 20 0 2\r\n10 5 3\r\n20 5\r\n",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the file of the case before would still be there and could pass for the result
    // of a conversion that wrote nothing.
    fs::remove(Host("b/~zemo_@.$$$"));
    EXPECT_EQ(ConvertForLoad(c.table, Layout(c.layout)), 0);
    EXPECT_EQ(dialogCancelled, 0);
    EXPECT_EQ(ReadHost("b/~zemo_@.$$$"), kHead + c.grid + kTail);
    EXPECT_EQ(name_, "TABLE   .ZE2") << "the name becomes the new data's padded name";
    EXPECT_FALSE(fs::exists(Host("a/TABLE.ZE2"))) << "nothing in the data directory";
    ExpectNoWorkFiles();
  }
}

TEST_F(Converter, AConvertedTableLoads) {
  WriteHost("a/SUB/HILL.CSV", "Y\\X,10,20,30\r\n0,1.5,2,\r\n5,3,,4\r\n");
  // Load itself calls the converter when the file has no tag, so the dialog's keys must be waiting
  // before Load is called.
  for (const std::string& k : Join(TypedName("HILL2"), {kF1})) pc98::QueueKey(k);
  ASSERT_TRUE(Load("A:\\SUB\\HILL.CSV")) << "the file given is read, wherever it lies";
  const ConditionRecord& r = conditionRecord;
  EXPECT_EQ(r.xPointCount, 3);
  EXPECT_EQ(r.yPointCount, 2);
  EXPECT_EQ(xCoord(0, 3), 30);
  EXPECT_EQ(yCoord(0, 2), 5);
  // Converted data counts as unsaved because it lies only in the exchange directory so far;
  // loading a real data file leaves 0 here.
  EXPECT_EQ(r.unsavedChanges, -1);
  EXPECT_EQ(std::string(r.dataName), "HILL2   .ZE2");
  EXPECT_EQ(std::string(r.solidStyle), "W");
  // The rows file keeps each value in a field of five bytes, with the X values as its first
  // record. The empty third cell of the first row is five blanks.
  EXPECT_EQ(ReadRows(),
            (std::vector<std::string>{"10   20   30   ", "1.5  2         ", "3         4    "}));
}

TEST_F(Converter, FailuresReportTheirCodeAndLeaveNothing) {
  std::string xs51 = "0";
  for (int i = 1; i <= 51; ++i) xs51 += "," + std::to_string(i);
  // The table has the X list, two Y values and then 51 rows, one more than allowed. The triples
  // keep X at 0 and count Y from 1 to 51, so this time the Y axis overflows.
  std::string rows51 = "1,2\r\n0,1\r\n", triples51;
  for (int i = 1; i <= 51; ++i) {
    rows51 += "1,2\r\n";
    triples51 += "0," + std::to_string(i) + ",1\r\n";
  }
  const struct {
    const char* name;
    std::string table;
    int layout;
    int code;
  } cases[] = {
      {"a row one field too long", "0,10,20\r\n0,1,2,3\r\n5,3,4\r\n", 1, 101},
      {"a row one field too short", "0,10,20\r\n0,1,2\r\n5,3\r\n", 1, 101},
      {"only comment lines", "%a\r\n\r\n#b\r\n", 1, 101},
      {"an empty file", "", 1, 101},
      {"one X value", "0,10\r\n0,1\r\n5,3\r\n", 1, 101},
      {"one row", "0,10,20\r\n0,1,2\r\n", 1, 101},
      {"51 X values", xs51 + "\r\n", 1, 101},
      {"a control byte at byte 16", "0,10,20,3000000\x01\r\n0,1,2\r\n5,3,4\r\n", 1, 102},
      {"a control byte in a later line", "0,10,20\r\n0\x01,1,2\r\n5,3,4\r\n", 1, 0},
      {"a control byte at byte 17", "0,10,20,30000000\x01\r\n0,1,2,3\r\n5,3,4,5\r\n", 1, 0},
      {"a 51st row of an axis list", rows51, 2, 9},
      {"fewer rows than Y values", "10,20\r\n0,5,7\r\n1,2\r\n3,4\r\n", 2, 62},
      {"a 51st distinct Y of triples", triples51, 3, 9},
      {"one X of triples", "1,1,1\r\n1,2,1\r\n", 3, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An old file is put in the target's place, so the check below shows that a failure deletes it
    // and does not merely write nothing.
    WriteHost("b/~zemo_@.$$$", "old");
    const uint32_t beeps = pc98::BeepCount();
    // The last key ends the message's wait.
    EXPECT_EQ(ConvertForLoad(c.table, Join(Layout(c.layout), {"x"})), c.code);
    // In the cases that convert, no message appears and the extra "x" stays in the queue; it must
    // not reach the next case's dialog.
    pc98::FlushKeys();
    ExpectNoWorkFiles();
    // The two cases with code 0 have a control byte outside the tested range and convert as usual,
    // so the checks of a failure do not apply to them.
    if (c.code == 0) continue;
    EXPECT_EQ(errorFlag, -1);
    EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "one message";
    EXPECT_EQ(name_, "A:\\TABLE.TXT") << "the name is left as it was";
    EXPECT_FALSE(fs::exists(Host("b/~zemo_@.$$$"))) << "the target is deleted";
  }
}

TEST_F(Converter, PlatformErrorsAreReportedAsTheyCame) {
  std::string missing = "A:\\MISSING.TXT";
  int column = 0, files = 0, dirs = 0, columns = 0;
  pc98::QueueKey("x");
  ConvertTextFile(0, missing, column, files, dirs, columns);
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, pc98::kFileNotFound) << "not 101: nothing was read";
  pc98::FlushKeys();

  // The setting names a drive and the error its operations are to give, here 61, disk full, on B:.
  // It holds for the whole process, so it is removed before anything else is checked.
  setenv("PC98_DOS_FAULT", "B:61", 1);
  EXPECT_EQ(ConvertForLoad("0,10,20\r\n0,1,2\r\n5,3,4\r\n", {kF1, "x"}), pc98::kDiskFull);
  unsetenv("PC98_DOS_FAULT");
  EXPECT_FALSE(fs::exists(Host("b/~zemo_@.$$$")));
  ExpectNoWorkFiles();
}

TEST_F(Converter, TheDialogCanBeLeftAndRefusesBadNames) {
  const std::string table = "0,10,20\r\n0,1,2\r\n5,3,4\r\n";
  EXPECT_EQ(ConvertForLoad(table, {"\r", "3", "\x1b"}), 0);
  EXPECT_EQ(dialogCancelled, -1) << "ESC in the type field";
  EXPECT_EQ(name_, "A:\\TABLE.TXT");
  EXPECT_FALSE(fs::exists(Host("b/~zemo_@.$$$")));
  ExpectNoWorkFiles();

  // Each refused name shows its message and opens the dialog again with the type back at 1.
  for (const char* bad : {"A:B", "..\\X", "A B", "", "X*"}) {
    SCOPED_TRACE(bad);
    const uint32_t beeps = pc98::BeepCount();
    // The first round asks for layout 2 under a refused name; the second types only a good name
    // and f1. The result is a grid, which shows that the reopened dialog went back to layout 1.
    EXPECT_EQ(ConvertForLoad(table, Join(Join(TypedName(bad), {"\r", "2", kF1}),
                                         Join(TypedName("GOOD"), {kF1}))),
              0);
    EXPECT_EQ(dialogCancelled, 0);
    EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
    EXPECT_EQ(name_, "GOOD    .ZE2");
    EXPECT_NE(ReadHost("b/~zemo_@.$$$").find("\r\n0,10,20,0\r\n0,1,2,0\r\n5,3,4,0\r\n"),
              std::string::npos)
        << "converted as a grid";
  }
  // This is the host folder above a/ and b/, where the name "..\X" would have landed if it had
  // been taken as a path.
  EXPECT_FALSE(fs::exists(Host("X.ZE2")));
}

TEST_F(Converter, TheLayoutFieldTakesOnlyItsDigits) {
  // Read as a grid this table has a single X value and would fail with 101, so a result of 0
  // already shows that layout 2 was used.
  const std::string table = "10,20\r\n0,5\r\n1,2\r\n3,4\r\n";
  const uint32_t beeps = pc98::BeepCount();
  // Up from the name to the layout, "4" and "A" beep, down back to the name, up again, 2, run.
  EXPECT_EQ(ConvertForLoad(table, {kUp, "4", "A", kDown, kUp, "2", kF1}), 0);
  // Two single beeps, one for each refused key, and not the pair that belongs to one message in
  // the other tests.
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u);
  EXPECT_NE(ReadHost("b/~zemo_@.$$$").find("\r\n0,10,20,0\r\n0,1,2,0\r\n5,3,4,0\r\n"),
            std::string::npos)
      << "converted as an axis list";
}

// Adds the state of the load screen: the list of drive A: and its counts, which ConvertTextFile
// changes by reference when the new file joins the list. List has to run before Convert, as the
// new entry goes behind those already read.
class BrowserConversion : public Converter {
 public:
  // Lists A:\ as the load screen does.
  void List() {
    conditionRecord.dataPath = "\\";
    ReadDirectory(files_, dirs_, conditionRecord.fileMask, "A:\\");
  }
  int EntryOf(const std::string& padded) const {
    // The list is counted from 1, which leaves 0 free to mean that the name is not listed.
    for (int k = 1; k <= files_; ++k) {
      if (fileList[k].entryName == padded) return k;
    }
    return 0;
  }
  void Convert(const std::string& padded, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) pc98::QueueKey(k);
    // A copy is passed because ConvertTextFile takes the name by reference, while the callers hand
    // in constants.
    std::string name = padded;
    ConvertTextFile(-1, name, column_, files_, dirs_, columns_);
  }
  int files_ = 0, dirs_ = 0, column_ = 0, columns_ = 3;
};

TEST_F(BrowserConversion, TheNewFileJoinsTheEndOfTheList) {
  WriteHost("a/TABLE.TXT", "10\t20\t30\r\n0\t5\r\n1.5\t2\t\r\n3\t\t4\r\n");
  // ZZ sorts after AA, so the new file would have to move ahead of it if the list were sorted
  // again; finding it in third place shows it was appended.
  WriteHost("a/ZZ.ZE2", "x");
  List();
  ASSERT_EQ(files_, 2);
  Convert("TABLE   .TXT", Join(TypedName("AA"), Layout(2)));
  EXPECT_EQ(errorFlag, 0);
  EXPECT_EQ(ReadHost("a/AA.ZE2"), kGolden);
  ASSERT_EQ(files_, 3);
  EXPECT_EQ(sortIndex[0][3], 3) << "last in the name order, not sorted in";
  EXPECT_EQ(sortIndex[1][3], 3);
  const FileListEntry& f = fileList[3];
  EXPECT_EQ(std::string(f.entryName), "AA      .ZE2");
  EXPECT_EQ(TrimLeft(f.entrySize), std::to_string(kGolden.size()));
  const pc98::DateTime now = pc98::Now();
  char today[16];
  std::snprintf(today, sizeof today, "%02d-%02d-%02d", now.year % 100, now.month, now.day);
  EXPECT_EQ(std::string(f.entryDate), today);
  EXPECT_EQ(TrimRight(f.entryTitle), "");
  ExpectNoWorkFiles();
}

TEST_F(BrowserConversion, AnExistingNameIsRefusedAndTheDialogOpensAgain) {
  WriteHost("a/TABLE.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
  WriteHost("a/OLD.ZE2", "old data");
  // The mask hides OLD.ZE2 from the list, so the refusal has to come from the directory itself. It
  // also shows that the typed "old" meets the file OLD. NEW.ZE2 still joins the list, although it
  // does not match the mask.
  conditionRecord.fileMask = "*.TXT";
  List();
  ASSERT_EQ(files_, 1) << "OLD.ZE2 is not listed";
  const uint32_t beeps = pc98::BeepCount();
  Convert("TABLE   .TXT", Join(Join(TypedName("old"), {kF1}), Join(TypedName("NEW"), {kF1})));
  EXPECT_EQ(errorFlag, 0);
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "one refusal";
  EXPECT_EQ(ReadHost("a/OLD.ZE2"), "old data");
  EXPECT_TRUE(fs::exists(Host("a/NEW.ZE2")));
  EXPECT_EQ(files_, 2);
}

// A name that passes the dialog's own check but that the file system refuses (error 64): the
// name's message, the dialog again with the type back at 1, and nothing written under that name.
TEST_F(BrowserConversion, ANameTheFileSystemRefusesOpensTheDialogAgain) {
  const struct {
    const char* name;
    // "A:64@1" makes one operation on A: fail with 64. The second round runs under the same
    // setting and succeeds, which a fault without the @ part would prevent.
    const char* fault;  // "" for none
    std::string typed;
  } cases[] = {
      {"a byte the file system takes in no name", "", "A\x7f"},
      {"the new file's open refused with 64", "A:64@1", "BAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pc98::FlushKeys();
    // The case before has made this file, and an existing name would be refused for a different
    // reason.
    fs::remove(Host("a/GOOD.ZE2"));
    WriteHost("a/TABLE.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
    List();
    setenv("PC98_DOS_FAULT", c.fault, 1);
    const uint32_t beeps = pc98::BeepCount();
    // Refused as layout 2; the dialog opens with layout 1 again, which converts this table.
    Convert("TABLE   .TXT",
            Join(Join(TypedName(c.typed), {"\r", "2", kF1}), Join(TypedName("GOOD"), {kF1})));
    unsetenv("PC98_DOS_FAULT");
    EXPECT_EQ(errorFlag, 0) << errorCode;
    EXPECT_EQ(dialogCancelled, 0);
    EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "one message";
    EXPECT_NE(ReadHost("a/GOOD.ZE2").find("\r\n 2 , 2 \r\n0,10,20,0\r\n0,1,2,0\r\n5,3,4,0\r\n"),
              std::string::npos)
        << "converted as a grid";
    EXPECT_EQ(EntryOf("GOOD    .ZE2"), files_);
    // The whole directory is compared, so a probe or an empty file under any name would show up.
    // The names are sorted because a directory iterator gives no fixed order.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Host("a"))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GOOD.ZE2", "TABLE.TXT"}));
    ExpectNoWorkFiles();
  }
}

TEST_F(BrowserConversion, AFailedConversionWritesNoFile) {
  WriteHost("a/TABLE.TXT", "0,10,20\r\n0,1,2\r\n5,3\r\n");
  List();
  Convert("TABLE   .TXT", {kF1, "x"});
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, 101);
  EXPECT_FALSE(fs::exists(Host("a/TABLE.ZE2")));
  EXPECT_EQ(files_, 1);
  ExpectNoWorkFiles();
}

TEST_F(BrowserConversion, AWriteProtectedDirectoryIsReported) {
  WriteHost("a/TABLE.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
  List();
  // Only A: is faulty, so the work files on B: can be written and the error comes from the
  // directory that is to take the new data file.
  setenv("PC98_DOS_FAULT", "A:70", 1);
  Convert("TABLE   .TXT", {kF1, "x"});
  unsetenv("PC98_DOS_FAULT");
  EXPECT_EQ(errorFlag, -1);
  EXPECT_EQ(errorCode, pc98::kWriteProtected);
  EXPECT_FALSE(fs::exists(Host("a/TABLE.ZE2")));
  EXPECT_EQ(files_, 1);
}

// The faults a walk over a conversion's write operations puts on a drive: a full disk, a
// write-protected one and one that goes missing.
struct ConversionFault {
  int code;
  // True for a drive that has gone: the operations after the first failing one fail too, clean-up
  // included. False means a single refused operation.
  bool onward;
};
constexpr ConversionFault kConversionFaults[] = {
    {pc98::kDiskFull, false}, {pc98::kWriteProtected, false}, {pc98::kDiskNotReady, true}};

// A walk over the write operations of one conversion, noting each fault in a log.
class ConversionWalk : public BrowserConversion {
 public:
  void SetUp() override {
    BrowserConversion::SetUp();
    // The log records refused operations, for instance "KILL B:\" and a name. ExpectNothingStray
    // needs it to tell a file that could not be deleted from one that was forgotten.
    setenv("PC98_DOS_FAULT_LOG", Host("fault.log").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PC98_DOS_FAULT_LOG");
    BrowserConversion::TearDown();
  }

  // Before each run: no keys left over, no fault noted, the list as it was.
  void Prepare() {
    // The order of a run is Prepare, conversion, checks. AA.ZE2 must go before List is called, or
    // a run that succeeded would leave the name both taken and listed for the next one. The beep
    // count is taken last as the base for Failed.
    pc98::FlushKeys();
    fs::remove(Host("fault.log"));
    fs::remove(Host("a/AA.ZE2"));
    List();
    beeps_ = pc98::BeepCount();
  }

  // What a run leaves behind: no temporary file of the platform's, and a work file or the
  // name's probe only when the fault refused its own deletion or the drive has gone.
  void ExpectNothingStray(const ConversionFault& f) const {
    const std::string note = ReadHost("fault.log");
    for (const char* dir : {"a", "b"}) {
      for (const auto& e : fs::directory_iterator(Host(dir))) {
        const std::string name = e.path().filename().string();
        EXPECT_NE(name.substr(0, 2), ".~") << "a half-written file: " << name;
        // Three kinds of file may stay: those with other names, the data file and the rows file,
        // and anything at all when the drive has gone, since deletions fail there too.
        if (name.substr(0, 6) != "~zemo_" || name == "~zemo_@.$$$" || name == "~zemo_m.$$$" ||
            f.onward) {
          continue;
        }
        EXPECT_NE(note.find("KILL B:\\" + name), std::string::npos)
            << name << " is left though its deletion went through; " << note;
      }
    }
  }

  // The outcome of one run: refused with the fault's number and its one message, or done.
  bool Failed(int code) const {
    // A run without an error is allowed, as a fault may hit a step the conversion can do without.
    // The caller must then check that the result is complete, so this returns false instead of
    // failing the test.
    if (errorFlag == 0) return false;
    EXPECT_EQ(errorCode, code);
    EXPECT_EQ(pc98::BeepCount() - beeps_, 2u) << "one message";
    return true;
  }

  uint32_t beeps_ = 0;
};

// A fault at each write operation of a conversion for a load, in the exchange directory (the
// name's probe, the work files, the new data file): the fault is reported and no data file is
// left, or the conversion went through whole.
TEST_F(ConversionWalk, AFaultAtAnyWriteOfALoadConversion) {
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> keys;
  } layouts[] = {
      {"grid", "10\t20\t30\r\n0\t5\r\n1.5\t2\t\r\n3\t\t4\r\n", Layout(2)},
      {"triples", "10,0,1.5\r\n20,0,2\r\n30,5,4\r\n10,5,3\r\n", Layout(3)},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A run without faults comes first and gives the bytes that a faulted run must match if it
    // gets through.
    ASSERT_EQ(ConvertForLoad(layout.table, layout.keys), 0);
    const std::string expected = ReadHost("b/~zemo_@.$$$");
    for (const ConversionFault& f : kConversionFaults) {
      // The walk takes three functions: one to restore the start, one to run the conversion and
      // one to check it. The extra "x" in the run answers the error message; Prepare throws it
      // away when no message came.
      pc98::testing::WalkWriteFaults(
          'B', f.code, f.onward,
          [&] {
            Prepare();
            fs::remove(Host("b/~zemo_@.$$$"));
          },
          [&] { ConvertForLoad(layout.table, Join(layout.keys, {"x"})); },
          [&](int64_t) {
            if (Failed(f.code)) {
              EXPECT_FALSE(fs::exists(Host("b/~zemo_@.$$$")));
              EXPECT_EQ(name_, "A:\\TABLE.TXT");
            } else {
              EXPECT_EQ(ReadHost("b/~zemo_@.$$$"), expected);
              EXPECT_EQ(name_, "TABLE   .ZE2");
            }
            ExpectNothingStray(f);
          });
    }
  }
}

// The same from the load screen: the new data file in the listed directory (drive A:) and the
// work files in the exchange directory (drive B:). A failed conversion leaves the list and the
// directory as they were.
TEST_F(ConversionWalk, AFaultAtAnyWriteOfAConversionFromTheList) {
  WriteHost("a/TABLE.TXT", "10\t20\t30\r\n0\t5\r\n1.5\t2\t\r\n3\t\t4\r\n");
  const std::vector<std::string> keys = Join(Join(TypedName("AA"), Layout(2)), {"x"});
  // The two drives fail separately because they hold different things: A: takes the new data file,
  // B: the work files. Either way the list must stay at the one table or grow to two entries.
  for (char drive : {'A', 'B'}) {
    for (const ConversionFault& f : kConversionFaults) {
      pc98::testing::WalkWriteFaults(
          drive, f.code, f.onward, [&] { Prepare(); }, [&] { Convert("TABLE   .TXT", keys); },
          [&](int64_t) {
            if (Failed(f.code)) {
              EXPECT_FALSE(fs::exists(Host("a/AA.ZE2")));
              EXPECT_EQ(files_, 1);
            } else {
              EXPECT_EQ(ReadHost("a/AA.ZE2"), kGolden);
              EXPECT_EQ(files_, 2);
            }
            ExpectNothingStray(f);
          });
    }
  }
}

TEST_F(BrowserConversion, AFullListStillGetsTheFile) {
  WriteHost("a/TABLE.TXT", "0,10,20\r\n0,1,2\r\n5,3,4\r\n");
  // These files and TABLE.TXT fill the list exactly to its limit, so the converted file is the
  // first one without a place.
  for (int k = 1; k < kMaxListedFiles; ++k) WriteHost("a/F" + std::to_string(k) + ".ZE2", "x");
  List();
  ASSERT_EQ(files_, kMaxListedFiles);
  const uint32_t beeps = pc98::BeepCount();
  Convert("TABLE   .TXT", Join(TypedName("NEW"), {kF1, "x"}));
  // The conversion counts as a success: the file is written, and the message only says that it is
  // not listed. That message also waits for a key, which is why "x" is queued.
  EXPECT_EQ(errorFlag, 0);
  EXPECT_TRUE(fs::exists(Host("a/NEW.ZE2")));
  EXPECT_EQ(files_, kMaxListedFiles) << "the list keeps the first 192";
  EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "the note that the file is not listed";
  EXPECT_EQ(EntryOf("NEW     .ZE2"), 0);
}

}  // namespace
}  // namespace zemo
