// The data file: the bytes a save writes, loads of saved files, of files of older versions and
// of files written by other hands, and the refusal of files that cannot be taken.
#include "file/zemof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "tests/file/file_fixture.h"
#include "tests/platform/dos_fixture.h"

namespace zemo {
namespace {

using file_test::FileTest;

// A 3 by 2 grid with every kind of item: an empty cell, a mean without entered cells, a comment
// holding quotes and a comma, raw texts with trailing blanks and a blank one-character field.
void SetUpGoldenData() {
  // Fills the global record, means and rows file with the data that kGolden spells out; the two
  // must be changed together.
  ConditionRecord& r = conditionRecord;
  FileTest::MakeGrid({"0", "10", "20.5"}, {{"1.5", "", "-2"}, {"7", "12", ""}}, {0, -5.5f});
  // Two changes are expected on the way to the file: the trailing blanks are dropped, and the
  // quotes become 7Fh bytes, since a quote would end the quoted item. A load turns them back into
  // quotes.
  r.commentLine1 = "Hill \"A\", north   ";
  r.commentLine3 = "x";
  r.enteredStdDev = 1.25f;
  r.enteredMax = 12;
  r.enteredMin = -2;
  r.enteredMean = 3.5f;
  rowMean(0, 1) = 1.5f;
  // A mean without entered cells holds MissingValue in memory and is written as 999999. A load
  // gives it back as 0, so a save and a load do not restore it.
  rowMean(0, 2) = MissingValue;
  columnMean(0, 1) = 1;
  columnMean(0, 2) = MissingValue;
  columnMean(0, 3) = 12;
  r.mapScale = 9.7f;
  r.mapStartValue = 40;
  r.mapInterval = 5;
  r.mapDivisionCount = 17;
  r.solidStartValue = -2.5f;
  r.solidScale = 1.5f;
  r.solidHeightScale = 2;
  r.solidHorizontalAngle = 30;
  r.solidElevationAngle = 45;
  r.solidDimensionConversion = "Y";
  r.solidHiddenLine = "Y";
  r.valueConversion = 1;
  r.referenceValue = 100;
  r.solidDivisionCount = 5;
  r.dataName = "GOLDEN  .ZE2";
}

// In the grid part, the first line has the standard deviation, the X values and the maximum; each
// row has its Y, the cells and the row mean; the last line has the minimum, the column means and
// the overall mean. An empty cell leaves nothing between its commas. Condition numbers have blanks
// around them, texts are written without quotes.
const std::string kGolden =
    "\"ぜもらく２\"\r\n"
    "\"Hill \x7f"
    "A\x7f, north\",\"\",\"x\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "3,2\r\n"
    "1.25,0,10,20.5,12\r\n"
    "0,1.5,,-2,1.5\r\n"
    "-5.5,7,12,,999999\r\n"
    "-2,1,999999,12,3.5\r\n"
    " 9.7 , 40 , 5 , 17 ,12645  ,0,N,-2.5 , 10 \r\n"
    " 1.5 , 2 , 0 , 30 , 45 , ,Y,Y,W,12645  ,0\r\n"
    " 1 , 100 , 5 \r\n"
    "\"\",\"\",\"0\"\r\n";

TEST_F(FileTest, SaveWritesTheFormatByteForByte) {
  SetUpGoldenData();
  // A full copy is compared afterwards because trimming and replacing quotes must happen on the
  // written text only and not on the record in memory.
  const ConditionRecord before = conditionRecord;
  zemo::SaveDataFile();
  EXPECT_EQ(ReadHost("a/GOLDEN.ZE2"), kGolden);
  EXPECT_EQ(conditionRecord, before) << "a save changes nothing in the record";
}

TEST_F(FileTest, SaveIntoADirectoryReplacesTheOldFile) {
  SetUpGoldenData();
  WriteHost("a/DATA/GOLDEN.ZE2", "old");
  // The save builds its target from dataPath and dataName, so the file in a/DATA is the one
  // replaced.
  conditionRecord.dataPath = "\\DATA\\";
  zemo::SaveDataFile();
  EXPECT_EQ(ReadHost("a/DATA/GOLDEN.ZE2"), kGolden);
}

TEST_F(FileTest, AFailedSaveKeepsTheOldFileWhole) {
  SetUpGoldenData();
  WriteHost("a/GOLDEN.ZE2", "old");
  struct Case {
    const char* name;
    const char* fault;
    int code;
  };
  for (const Case& c : {Case{"disk full", "A:61", 61}, Case{"write-protected", "A:70", 70},
                        Case{"not ready", "A:71", 71}}) {
    SCOPED_TRACE(c.name);
    setenv("PC98_DOS_FAULT", c.fault, 1);
    // Set to 0 for each case, so a save that throws nothing is seen as a wrong code. SaveDataFile
    // reports a failure by throwing DosError and leaves it to its caller to handle.
    int code = 0;
    try {
      zemo::SaveDataFile();
    } catch (const pc98::DosError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(ReadHost("a/GOLDEN.ZE2"), "old");
  }
  size_t entries = 0;
  // Only the number of entries matters here: a temporary file left beside GOLDEN.ZE2 would make it
  // two.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("a"))) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

// A disk that fills up at any byte of the data file: the save fails with disk full, the file of
// before stays byte for byte and nothing half written is left beside it.
TEST_F(FileTest, ADiskFullAtAnyByteOfASaveKeepsTheOldFile) {
  SetUpGoldenData();
  const std::string old = "\"old data\"\r\n";
  WriteHost("a/GOLDEN.ZE2", old);
  // The limits run from no byte at all to one byte short of the file, so each round must fail, at
  // a different place in the output.
  for (rlim_t limit = 0; limit < kGolden.size(); ++limit) {
    int code = 0;
    {
      // The limit lasts as long as this object. The inner braces end it before the files are read
      // and counted, so that the checks do not run on a full disk.
      pc98::testing::FileSizeLimit disk(limit);
      try {
        zemo::SaveDataFile();
      } catch (const pc98::DosError& e) {
        code = e.code();
      }
    }
    // A save that broke off may leave its file open; closing it gives the next round a clean
    // start.
    pc98::CloseAllFiles();
    // ASSERT ends the test at the first bad limit, where EXPECT would repeat the same failure for
    // hundreds of limits.
    ASSERT_EQ(code, pc98::kDiskFull) << "limit " << limit;
    ASSERT_EQ(ReadHost("a/GOLDEN.ZE2"), old) << "limit " << limit;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("a"))) ++entries;
    ASSERT_EQ(entries, 1u) << "limit " << limit;
  }
  // With room for exactly the whole file the save must succeed. This fixes the other side of the
  // edge and shows that the failures above came from the limit.
  pc98::testing::FileSizeLimit disk(kGolden.size());
  zemo::SaveDataFile();
  EXPECT_EQ(ReadHost("a/GOLDEN.ZE2"), kGolden);
}

// The faults a walk over the write operations of a save or a load puts on a drive: a full disk,
// a write-protected one, one that goes missing and a plain device error.
struct WalkFault {
  int code;
  // Tells the walk whether the fault strikes one operation or goes on for those that follow, as on
  // a drive that has gone.
  bool onward;
};
constexpr WalkFault kWalkFaults[] = {{pc98::kDiskFull, false},
                                     {pc98::kWriteProtected, false},
                                     {pc98::kDiskNotReady, true},
                                     {pc98::kDeviceIoError, false}};

// The names in a host folder.
std::vector<std::string> Names(const std::string& folder) {
  // Sorted, because the directory iterator gives no fixed order and the result is compared with a
  // fixed list.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fault at each write operation of a save: the save fails with the fault's number, the old
// file stays byte for byte and nothing is left beside it.
TEST_F(FileTest, AFaultAtAnyWriteOperationOfASaveKeepsTheOldFile) {
  SetUpGoldenData();
  const std::string old = "\"old data\"\r\n";
  for (const WalkFault& f : kWalkFaults) {
    // Declared outside the walk because one function sets it and another checks it. The run sets
    // it to 0 first, so a code from the round before cannot hide a save that did not fail.
    int code = 0;
    const int64_t count = pc98::testing::WalkWriteFaults(
        'A', f.code, f.onward, [&] { WriteHost("a/GOLDEN.ZE2", old); },
        [&] {
          code = 0;
          try {
            zemo::SaveDataFile();
          } catch (const pc98::DosError& e) {
            code = e.code();
          }
          pc98::CloseAllFiles();
        },
        [&](int64_t) {
          EXPECT_EQ(code, f.code);
          EXPECT_EQ(ReadHost("a/GOLDEN.ZE2"), old);
          EXPECT_EQ(Names(Host("a")), std::vector<std::string>{"GOLDEN.ZE2"});
        });
    // The number is fixed so that a walk that met no operation cannot pass, and so that a new
    // write step in the save is noticed and gets its own look.
    EXPECT_EQ(count, 3) << "open, the bytes, the replacement";
  }
}

// A fault at each write operation of the rows file a load writes: the load is refused with the
// message of the exchange file, the data in memory and the rows file stay as they were.
TEST_F(FileTest, AFaultAtAnyWriteOfTheRowsFileRefusesTheLoad) {
  WriteHost("a/GOLDEN.ZE2", kGolden);
  // The data in memory differs from the golden file in counts, values and name, so a load that
  // took over even part of the file would show.
  MakeGrid({"1", "2"}, {{"3", "4"}, {"5", "6"}}, {0, 1});
  conditionRecord.dataName = "BEFORE  .ZE2";
  const std::string rows = ReadHost("b/~zemo_m.$$$");
  const ConditionRecord before = conditionRecord;
  // The coordinates live outside the record and have to be kept and compared on their own.
  const RealArray xBefore = xCoord;
  for (const WalkFault& f : kWalkFaults) {
    bool loaded = false;
    uint32_t beeps = 0;
    const int64_t count = pc98::testing::WalkWriteFaults(
        'B', f.code, f.onward,
        [&] {
          // Each round starts from the same rows file, record and coordinates, so damage done by
          // one fault is not carried into the next round.
          WriteHost("b/~zemo_m.$$$", rows);
          conditionRecord = before;
          xCoord = xBefore;
          beeps = pc98::BeepCount();
        },
        [&] { loaded = Load("A:\\GOLDEN.ZE2"); },
        [&](int64_t) {
          EXPECT_FALSE(loaded);
          EXPECT_EQ(errorCode, f.code);
          EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "one message";
          EXPECT_EQ(ReadHost("b/~zemo_m.$$$"), rows);
          EXPECT_EQ(Names(Host("b")), std::vector<std::string>{"~zemo_m.$$$"});
          EXPECT_EQ(conditionRecord, before);
          EXPECT_EQ(xCoord, xBefore);
        });
    EXPECT_EQ(count, 3) << "open, the bytes, the replacement";
  }
  // The same file loads once the walk is over, so the refusals came from the faults and not from
  // the file.
  ASSERT_TRUE(Load("A:\\GOLDEN.ZE2"));
  EXPECT_EQ(std::string(conditionRecord.dataName), "GOLDEN  .ZE2");
}

TEST_F(FileTest, LoadOfTheGoldenFileGivesTheDataBack) {
  WriteHost("a/GOLDEN.ZE2", kGolden);
  conditionRecord.rdsDotCount = 1234;  // not carried by the file: stays
  conditionRecord.printFlags = 5;
  // The name is given in its padded form, with blanks before the dot, and still finds GOLDEN.ZE2.
  ASSERT_TRUE(Load("A:\\GOLDEN  .ZE2"));
  const ConditionRecord& r = conditionRecord;
  // A comment comes back padded with blanks to 52 bytes, so a comparison with the short text would
  // fail.
  EXPECT_EQ(std::string(r.commentLine1), FitText("Hill \"A\", north", 52));
  EXPECT_EQ(std::string(r.commentLine2), std::string(52, ' '));
  EXPECT_EQ(r.xPointCount, 3);
  EXPECT_EQ(r.yPointCount, 2);
  EXPECT_EQ(ReadRows(),
            (std::vector<std::string>{"0    10   20.5 ", "1.5       -2   ", "7    12        "}));
  EXPECT_FLOAT_EQ(xCoord(0, 3), 20.5f);
  EXPECT_FLOAT_EQ(xCoord(1, 3), 20.5f);
  EXPECT_FLOAT_EQ(yCoord(0, 2), -5.5f);
  // Index 0 holds the coordinate as entered, index 1 its distance from the first point without a
  // sign: from 0 to -5.5 gives 5.5.
  EXPECT_FLOAT_EQ(yCoord(1, 2), 5.5f) << "the distance from the first point";
  EXPECT_FLOAT_EQ(rowMean(0, 1), 1.5f);
  EXPECT_FLOAT_EQ(rowMean(0, 2), 0) << "a missing mean comes back as 0";
  EXPECT_FLOAT_EQ(columnMean(0, 2), 0);
  EXPECT_FLOAT_EQ(columnMean(0, 3), 12);
  EXPECT_FLOAT_EQ(r.enteredStdDev, 1.25f);
  EXPECT_FLOAT_EQ(r.enteredMax, 12);
  EXPECT_FLOAT_EQ(r.enteredMin, -2);
  EXPECT_FLOAT_EQ(r.enteredMean, 3.5f);
  EXPECT_FLOAT_EQ(r.mapScale, 9.7f);
  EXPECT_EQ(r.mapDivisionCount, 17);
  EXPECT_EQ(std::string(r.mapColours), "12645  ");
  EXPECT_EQ(std::string(r.solidDensity), " ");
  EXPECT_EQ(std::string(r.solidHiddenLine), "Y");
  EXPECT_FLOAT_EQ(r.solidStartValue, -2.5f);
  EXPECT_EQ(r.valueConversion, 1);
  // The file has one conversion and one reference value. A load sets both the chosen and the
  // applied fields from them.
  EXPECT_EQ(r.appliedValueConversion, 1);
  EXPECT_FLOAT_EQ(r.appliedReferenceValue, 100);
  EXPECT_EQ(r.solidDivisionCount, 5);
  EXPECT_EQ(r.screenContent, 6);
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(std::string(r.dataName), "GOLDEN  .ZE2");
  EXPECT_EQ(r.rdsDotCount, 1234);
  EXPECT_EQ(r.printFlags, 5);
}

// Grids saved and loaded again: everything comes back but the missing means (as 0).
struct RoundTrip {
  const char* name;
  std::vector<std::string> header;
  // One inner list for each Y value, each as long as the header; an empty text is an empty cell.
  std::vector<std::vector<std::string>> cells;
  std::vector<float> ys;
};

// The texts of the 5-byte fields of the rows file's records, without their blanks.
std::vector<std::string> Fields(const std::vector<std::string>& rows) {
  std::vector<std::string> fields;
  for (const std::string& row : rows) {
    // Fields are compared without blanks, because a load drops those around an item and sets it to
    // the left: "  1" comes back as "1    ". The "|" closes each record, so rows of different
    // lengths cannot look alike.
    for (size_t i = 0; i < row.size(); i += 5) fields.push_back(Trim(row.substr(i, 5)));
    fields.push_back("|");
  }
  return fields;
}

class DataFileRoundTrip : public FileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(DataFileRoundTrip, SaveThenLoadGivesTheSameData) {
  const RoundTrip& c = GetParam();
  MakeGrid(c.header, c.cells, c.ys);
  // This is a reference to the global record, so after the load it shows the loaded data. The copy
  // made as saved keeps the state from before.
  ConditionRecord& r = conditionRecord;
  r.commentLine1 = "ｺﾒﾝﾄ 1 \"quoted\", comma";
  r.commentLine2 = "二行目の説明";
  // The records are compared as a whole further down, so these reals, from 1.5e-7 to 9.9e20, must
  // come back from their text as exactly the same value.
  r.enteredMean = 0.1234567f;
  r.enteredStdDev = 1.5e-7f;
  r.enteredMax = 9.9e20f;
  r.enteredMin = -32768;
  // Odd columns have no mean and even ones have half their number, so column 2 has 1. Both the
  // missing and the present case are covered even in the smallest grid.
  for (int i = 1; i <= r.xPointCount; ++i) columnMean(0, i) = i % 2 ? MissingValue : 0.5f * i;
  for (int j = 1; j <= r.yPointCount; ++j) rowMean(0, j) = -1.25f * j;
  r.mapScale = 3.25f;
  r.mapColours = "1234567";
  r.contourStyle = "F";
  r.solidStyle = "S";
  r.solidColours = "9A     ";
  r.solidBoundaryColour = "F";
  r.solidDensity = "2";
  r.valueConversion = 2;
  r.referenceValue = -7.5f;
  r.dataName = "ROUND   .ZE2";
  zemo::SaveDataFile();
  const ConditionRecord saved = r;
  const RealArray xs = xCoord, ys = yCoord, cms = columnMean, rms = rowMean;
  const std::vector<std::string> rows = Fields(ReadRows());

  // A fresh record makes sure that equal values afterwards come from the file and not from what
  // was still in memory.
  conditionRecord = NewRecord();
  ASSERT_TRUE(Load("A:\\ROUND.ZE2"));
  EXPECT_EQ(Fields(ReadRows()), rows);
  // The expected record is the saved one but for the four fields that the load sets itself: screen
  // content, the mark for unsaved changes and the two applied conversion values.
  ConditionRecord expected = saved;
  expected.screenContent = 6;
  expected.unsavedChanges = 0;
  expected.appliedValueConversion = saved.valueConversion;
  expected.appliedReferenceValue = saved.referenceValue;
  EXPECT_EQ(conditionRecord, expected);
  for (int i = 1; i <= r.xPointCount; ++i) {
    EXPECT_FLOAT_EQ(xCoord(0, i), xs(0, i)) << i;
    EXPECT_FLOAT_EQ(xCoord(1, i), std::abs(xs(0, i) - xs(0, 1))) << i;
    EXPECT_FLOAT_EQ(columnMean(0, i), cms(0, i) == MissingValue ? 0 : cms(0, i)) << i;
  }
  for (int j = 1; j <= r.yPointCount; ++j) {
    EXPECT_FLOAT_EQ(yCoord(0, j), ys(0, j)) << j;
    EXPECT_FLOAT_EQ(rowMean(0, j), rms(0, j)) << j;
  }
}

std::vector<std::vector<std::string>> Cells(int nx, int ny) {
  std::vector<std::vector<std::string>> cells(ny);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Cells along diagonals stay empty, the first at column 3 of row 0. The others lie between
      // -999 and 1000, for instance 37 - 999 = -962 at column 1 of row 0, so none is longer than
      // the five bytes of a field.
      cells[j].push_back((i + j) % 7 == 3 ? "" : std::to_string((i * 37 + j * 11) % 2000 - 999));
    }
  }
  return cells;
}

std::vector<std::string> Header(int nx, float step) {
  std::vector<std::string> header;
  for (int i = 0; i < nx; ++i) header.push_back(FormatReal(step * i, 5));
  return header;
}

std::vector<float> Ys(int ny, float step) {
  std::vector<float> ys;
  // The values fall with the index: fifty of them at a step of 2.5 run from 100 down to -22.5. The
  // axis therefore descends and crosses zero.
  for (int j = 0; j < ny; ++j) ys.push_back(100 - step * j);
  return ys;
}

// The sizes mark both ends of the accepted range: two points each way is the least and fifty the
// most. The case names use underscores because GoogleTest takes only letters, digits and
// underscores in the names of parameter cases.
INSTANTIATE_TEST_SUITE_P(
    Grids, DataFileRoundTrip,
    ::testing::Values(
        RoundTrip{"smallest", {"0", "1"}, {{"1", "2"}, {"3", "4"}}, {0, 1}},
        RoundTrip{"signs_points_and_exponents",
                  {"-10", "-0.5", "0", "1E3"},
                  {{"-1.5", ".25", "1E-3", "-0"}, {"", "", "9", ""}, {"12345", "-1234", "", "0"}},
                  {-3.5f, 0.125f, 1e6f}},
        RoundTrip{"half_width_kana_and_blanks",
                  {"  1", "2  ", " 3 "},
                  {{"ｱ", "", " 5 "}, {"", "6", ""}},
                  {1, 2}},
        RoundTrip{"largest", Header(50, 0.5f), Cells(50, 50), Ys(50, 2.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

// Items that do not come from this system's writer.
struct ForeignCase {
  const char* name;
  const char* cells;  // line 5 of a 3 by 1 grid after the Y coordinate
  std::string row;    // the rows file's record
  // The test looks only at whether this is zero: one message is expected however many cells were
  // cut.
  int cutCells;
};

class ForeignCells : public FileTest, public ::testing::WithParamInterface<ForeignCase> {};

std::string OneRowFile(const std::string& cells, const std::string& conditions) {
  // The grid has two rows: the given cells stand at Y 0 with row mean 1, and a fixed row follows
  // at Y 5. The cells must therefore make up exactly three items, or the items after them would
  // shift.
  return "\"ぜもらく２\"\r\n\"c\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n3,2\r\n0,1,2,3,9\r\n"
         "0," +
         cells + ",1\r\n5,1,2,3,4\r\n-1,999999,,1,2\r\n" + conditions;
}

// Three lines of conditions and the reserved items, in the order a save writes them. They are kept
// apart from the grid so that tests can swap them or split them differently.
const std::string kConditions =
    " 1 , 0 , 10 , 0 ,12645  ,0,N, 0 , 10 \r\n 0 , 0 , 0 , 0 , 0 , , , ,W,12645  ,0\r\n"
    " 0 , 0 , 0 \r\n\"\",\"\",\"0\"\r\n";

TEST_P(ForeignCells, CellItemsBecomeFiveByteFields) {
  const ForeignCase& c = GetParam();
  WriteHost("a/F.ZE2", OneRowFile(c.cells, kConditions));
  const uint32_t beeps = pc98::BeepCount();
  ASSERT_TRUE(Load("A:\\F.ZE2"));
  // Record 0 holds the X values, so the row under test is record 1.
  EXPECT_EQ(ReadRows().at(1), c.row);
  EXPECT_EQ(pc98::BeepCount() - beeps, c.cutCells ? 2u : 0u) << "one message for cut cells";
}

// Cutting goes by bytes: "123456" keeps "12345" and "-12345678" keeps "-1234". In "ABCD" followed
// by a double-byte character, the fifth byte is only its first half and becomes a blank. A comma
// inside quotes belongs to the item, so "5,6" is one cell.
INSTANTIATE_TEST_SUITE_P(
    Items, ForeignCells,
    ::testing::Values(
        ForeignCase{"missing_value_and_empty_items_are_empty_cells", "999999,,\"\"",
                    std::string(15, ' '), 0},
        ForeignCase{"long_numbers_are_cut", "123456,1.00000,-12345678", "123451.000-1234", 2},
        ForeignCase{"a_double_byte_character_cut_in_half_becomes_a_blank", "ABCD漢,漢字漢字,x",
                    "ABCD 漢字 x    ", 0},
        ForeignCase{"quotes_inside_items_are_dropped", "1\"2,\"3\"\"4\",\"5,6\"", "12   3    5,6  ",
                    0},
        ForeignCase{"blanks_around_items_are_dropped", "  7  ,  , 8", "7         8    ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTest, FilesOfOlderVersionsGetTheNewFields) {
  struct Case {
    const char* name;
    std::string conditions;
    const char* contourStyle;
    const char* solidStyle;
    const char* solidColours;
    const char* solidBoundary;
    float solidInterval;
  };
  // The two blanks work separately. A blank contour style becomes N and leaves the rest alone, so
  // the interval stays 7. A blank solid style becomes W and also resets the solid colours, the
  // boundary colour and the interval, which is 10 although the file says 7.
  const Case cases[] = {
      {"blank contour style",
       " 1 , 0 , 10 , 0 ,12645  ,0, , 0 , 7 \r\n 0 , 0 , 0 , 0 , 0 , , , ,S,34     ,3\r\n 0 , 0 , "
       "0 \r\n\"\",\"\",\"0\"\r\n",
       "N", "S", "34     ", "3", 7},
      {"blank solid style",
       " 1 , 0 , 10 , 0 ,12645  ,0,D, 0 , 7 \r\n 0 , 0 , 0 , 0 , 0 , , , , ,34     ,3\r\n 0 , 0 , "
       "0 \r\n\"\",\"\",\"0\"\r\n",
       "D", "W", "12645  ", "0", 10},
      {"both blank, reserved items of any kind",
       " 1 , 0 , 10 , 0 ,12645  ,0, , 0 , 7 \r\n 0 , 0 , 0 , 0 , 0 , , , , ,,\r\n 0 , 0 , 0 "
       "\r\nx,\"y\",zz\r\n",
       "N", "W", "12645  ", "0", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHost("a/OLD.ZE2", OneRowFile("1,2,3", c.conditions));
    ASSERT_TRUE(Load("A:\\OLD.ZE2"));
    const ConditionRecord& r = conditionRecord;
    EXPECT_EQ(std::string(r.contourStyle), c.contourStyle);
    EXPECT_EQ(std::string(r.solidStyle), c.solidStyle);
    EXPECT_EQ(std::string(r.solidColours), c.solidColours);
    EXPECT_EQ(std::string(r.solidBoundaryColour), c.solidBoundary);
    EXPECT_FLOAT_EQ(r.solidInterval, c.solidInterval);
  }
}

TEST_F(FileTest, ConditionItemsOnOtherLinesLoadTheSame) {
  WriteHost("a/LINES.ZE2", OneRowFile("1,2,3", kConditions));
  ASSERT_TRUE(Load("A:\\LINES.ZE2"));
  const ConditionRecord byLines = conditionRecord;
  const std::vector<std::string> rows = ReadRows();

  // One item a line, and then all on one line.
  std::string oneEach, allInOne;
  // These are the 26 items of kConditions in their order: 9, 11, 3 and 3 from its four lines. The
  // count has to match, because commas and line ends both end an item and only the position tells
  // what an item is.
  for (const char* item :
       {" 1 ",     " 0 ", " 10 ", " 0 ", "12645  ", "0",    "N",    " 0 ",  " 10 ",
        " 0 ",     " 0 ", " 0 ",  " 0 ", " 0 ",     "",     "",     "",     "W",
        "12645  ", "0",   " 0 ",  " 0 ", " 0 ",     "\"\"", "\"\"", "\"0\""}) {
    oneEach += std::string(item) + "\r\n";
    // The comma is left out only while the string is still empty. This works because the first
    // item is not empty; an empty one there would lose its comma and shift the rest.
    allInOne += std::string(allInOne.empty() ? "" : ",") + item;
  }
  for (const std::string& conditions : {oneEach, allInOne + "\r\n"}) {
    conditionRecord = NewRecord();
    WriteHost("a/LINES.ZE2", OneRowFile("1,2,3", conditions));
    ASSERT_TRUE(Load("A:\\LINES.ZE2"));
    EXPECT_EQ(conditionRecord, byLines);
    EXPECT_EQ(ReadRows(), rows);
  }
}

TEST_F(FileTest, ALoadByPathGivesThePaddedName) {
  WriteHost("a/DATA/SAMPLE.ZE2", OneRowFile("1,2,3", kConditions));
  // A different data directory is set to show that the path given to Load decides where the file
  // is read, while dataName keeps the name without any path.
  conditionRecord.dataPath = "\\OTHER\\";
  ASSERT_TRUE(Load("A:\\DATA\\SAMPLE.ZE2"));
  EXPECT_EQ(std::string(conditionRecord.dataName), "SAMPLE  .ZE2");
}

// Files that are refused: the record, the arrays and the rows file stay as they were.
TEST_F(FileTest, MalformedFilesAreRefusedAndChangeNothing) {
  // The cases below look up positions in this text and make their change in a second copy of it;
  // both calls must have the same arguments for the positions to fit.
  const std::string good = OneRowFile("1,2,3", kConditions);
  struct Case {
    const char* name;
    std::string bytes;
    // A file without the tag goes to the converter: its dialog is run, and a failure's message
    // waits for a key.
    std::vector<std::string> keys = {};
  };
  const std::string f1 = pc98::SpecialKey(pc98::kF1);
  // Each replacement hits one item: the Y of the first row, or the three bytes of the map's
  // division count. The 40000 is past 32767, the largest value of a 16-bit integer, and so is
  // refused although it is a number.
  const Case cases[] = {
      {"no tag", "\"ぜもらく1\"\r\n" + good.substr(good.find('\n') + 1), {f1, "x"}},
      {"another tag", "ZEMO\r\n1,2\r\n", {f1, "x"}},
      {"another tag, conversion cancelled", "ZEMO\r\n1,2\r\n", {"\x1b"}},
      {"empty file", "", {"x"}},
      {"ends in the grid", good.substr(0, good.find("5,1,2"))},
      {"ends in the conditions", good.substr(0, good.size() - 20)},
      {"a word for a Y coordinate",
       OneRowFile("1,2,3", kConditions).replace(good.find("0,1,2,3,1"), 1, "north")},
      {"a word for a division count",
       OneRowFile("1,2,3", kConditions).replace(good.find(" 0 ,12645"), 3, "abc")},
      {"an integer out of range",
       OneRowFile("1,2,3", kConditions).replace(good.find(" 0 ,12645"), 3, "40000")},
      {"one X point", "\"ぜもらく２\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n1,2\r\n"},
      {"51 Y points", "\"ぜもらく２\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n2,51\r\n"},
  };
  // Data that must survive the refusals. It has two X points, while the well-formed part of the
  // bad files has three, so a load that had begun to take over the file would show in the bounds
  // of xCoord.
  MakeGrid({"0", "1"}, {{"5", "6"}, {"7", "8"}}, {0, 1});
  const ConditionRecord before = conditionRecord;
  const std::vector<std::string> rows = ReadRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHost("a/BAD.ZE2", c.bytes);
    for (const std::string& k : c.keys) pc98::QueueKey(k);
    EXPECT_FALSE(Load("A:\\BAD.ZE2"));
    pc98::FlushKeys();
    // Leaving the dialog is not an error, so this case sets dialogCancelled instead of errorFlag;
    // in both, Load returns false.
    const bool cancelled = c.keys == std::vector<std::string>{"\x1b"};
    EXPECT_EQ(cancelled ? dialogCancelled : errorFlag, -1);
    EXPECT_EQ(conditionRecord, before);
    EXPECT_EQ(xCoord.Upper2(), 2);
    EXPECT_EQ(ReadRows(), rows);
  }
  pc98::QueueKey("x");
  EXPECT_FALSE(Load("A:\\MISSING.ZE2")) << "a file that is not there";
  pc98::FlushKeys();
  EXPECT_EQ(conditionRecord, before);
}

TEST(FileNames, PaddedForms) {
  struct Case {
    const char* name;
    const char* padded;
  };
  // The name is filled up to eight bytes and the extension to three. Without a dot the whole is
  // filled up to twelve, as with README and its six blanks. A name that is already padded comes
  // back unchanged, so applying the function twice does no harm.
  for (const Case& c : {Case{"SAMPLE.ZE2", "SAMPLE  .ZE2"}, Case{"SAMPLE  .ZE2", "SAMPLE  .ZE2"},
                        Case{"ABCDEFGH.Z", "ABCDEFGH.Z  "}, Case{"README", "README      "},
                        Case{"A.B", "A       .B  "}, Case{"ﾃﾞｰﾀ.ZE2", "ﾃﾞｰﾀ    .ZE2"}}) {
    EXPECT_EQ(zemo::PaddedName(c.name), c.padded) << c.name;
  }
}

TEST(FileProgramArgument, SplitsAtTheFirstSlash) {
  struct Case {
    const char* argument;
    const char* dir;
    int mode;
    const char* file;
  };
  // The directory ends at the first slash, the digit after it is the mode and the rest is the
  // file. Later slashes belong to the file, as in "A:/X". Without a digit the mode is 0 and the
  // file stays empty, even if other text follows the slash.
  for (const Case& c :
       {Case{"B:\\/0", "B:\\", 0, ""}, Case{"B:\\/1", "B:\\", 1, ""},
        Case{"B:\\/2A:\\DATA\\X.ZE2", "B:\\", 2, "A:\\DATA\\X.ZE2"},
        Case{"C:\\TMP\\/7A:/X", "C:\\TMP\\", 7, "A:/X"}, Case{"B:\\/X", "B:\\", 0, ""},
        Case{"B:\\/", "B:\\", 0, ""}, Case{"B:\\", "B:\\", 0, ""}}) {
    std::string dir, file;
    // It starts at -1, which no case expects, so a mode of 0 must have been set by SplitArgument.
    int mode = -1;
    zemo::SplitArgument(c.argument, dir, mode, file);
    EXPECT_EQ(dir, c.dir) << c.argument;
    EXPECT_EQ(mode, c.mode) << c.argument;
    EXPECT_EQ(file, c.file) << c.argument;
  }
}

}  // namespace
}  // namespace zemo
