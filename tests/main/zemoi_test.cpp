// The grid editor run in-process with queued keys: storing a cell, the window over the grid, the
// key guide, every way out with its request, screenContent and files, and the stale-grid mark.
#include <regex>

#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "platform/beep.h"
#include "tests/main/zemoi_fixture.h"
#include "tests/platform/dos_fixture.h"

namespace zemo {

namespace zemoi_test {
namespace {

// The tests here run the editor against two exchange files. Cells go from rowText into the rows
// file and keys into a queue; EditGrid then uses up the keys until one of them leaves the editor.
// After that a test reads conditionRecord, the screen, the rows file and the values file, which
// holds the filled grid as numbers. The keys must be queued before EditGrid is called, and a run
// needs a key that leaves at its end.
const char kRowsFile[] = "~zemo_m.$$$";
const char kValuesFile[] = "~zemo_v.$$$";

// Fixture for whole runs of the editor on a 3 by 3 grid. SetUpCornerGrid can be called again for
// each case of a table, because it puts back everything a run changes: the record, the stale mark,
// the cells and both files.
class Editor : public GridTest {
 protected:
  // 3 by 3 points at 0, 10, 20 with the corners 1, 3, 7, 9 entered; the rows file as the file
  // program leaves it, each line without its trailing blanks, so that a rewrite by the editor
  // (always full width) shows.
  void SetUpCornerGrid() {
    // The old values file has to go first, since the tests take its mere existence after a run as
    // the sign that this run computed the grid.
    Remove(kValuesFile);
    gridStale = false;
    conditionRecord = ConditionRecord{};
    MakeGrid({{"1", "", "3"}, {"", "", ""}, {"7", "", "9"}});
    std::string file;
    // Row 0 of rowText holds the X coordinates, so it becomes the first line of the file. Row 1 is
    // written as "1         3", 11 characters instead of 15, so even a rewrite with unchanged
    // cells gives different bytes.
    for (const std::string& row : rowText) file += "\"" + TrimRight(row) + "\"\r\n";
    Write(kRowsFile, file);
    originalRows_ = file;
  }
  bool RowsFileRewritten() const { return Read(kRowsFile) != originalRows_; }

  // The cells of the rows file, row j (1-based), as 5-byte texts.
  static std::vector<std::string> RowsFileCells(int j) {
    std::vector<std::string> lines;
    std::istringstream in(Read(kRowsFile));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string row = lines.at(j);
    // getline removes only the line feed, so a carriage return is still at the end. Searching for
    // the last quote drops both: in a row of two cells the quotes are at 0 and 11, and the 10
    // characters between them remain.
    const std::string text = row.substr(1, row.rfind('"') - 1);
    std::vector<std::string> cells;
    // A last piece shorter than five characters is dropped, so a row without its trailing blanks
    // comes back with too few cells. The result is complete only for rows written at full width.
    for (size_t i = 0; i + 5 <= text.size(); i += 5) cells.push_back(text.substr(i, 5));
    return cells;
  }

  static void ExpectValuesFile(const std::vector<std::vector<float>>& rows) {
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // check. The return here keeps a missing file from being read.
    ASSERT_TRUE(Exists(kValuesFile));
    const RealArray values = ValuesFile();
    for (size_t j = 0; j < rows.size(); ++j) {
      for (size_t i = 0; i < rows[j].size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1) + "," + std::to_string(j + 1));
        // The array takes the column first and counts from 1, while the expected table is indexed
        // by row first and from 0. Hence rows[0][2] is compared with values(3, 1).
        EXPECT_FLOAT_EQ(values(static_cast<int>(i + 1), static_cast<int>(j + 1)), rows[j][i]);
      }
    }
  }

  std::string originalRows_;
};

// ---- Storing a cell

struct StoreCase {
  const char* name;
  const char* typed;
  // The whole five-character cell after the call. For a refused text this is the 7 that was there
  // before.
  const char* stored;
  bool beep;
};

// The cases sit on both sides of each limit: 99999 is kept and 99999.5 refused, -9999 is kept and
// -10000 refused. Surplus digits are cut, not rounded, so 3.14159 gives 3.141. Text that is no
// number is stored as 0 without a beep; only values out of range are refused.
const StoreCase kStoreCases[] = {
    {"empty text empties the cell", "", "     ", false},
    {"blanks only empty the cell", "   ", "     ", false},
    {"the editor's own form of the number", "0.50", ".5   ", false},
    {"a ten-thousandth keeps five characters", ".0001", ".0001", false},
    {"below a ten-thousandth is zero", "5E-05", "0    ", false},
    {"just below zero is zero", "-.0005", "0    ", false},
    {"minus a thousandth is kept", "-.001", "-.001", false},
    {"no number is zero", "abc", "0    ", false},
    {"the largest value", "99999", "99999", false},
    {"the smallest value", "-9999", "-9999", false},
    {"an exponent is written out", "1e3", "1000 ", false},
    {"more digits than fit are cut", "3.14159", "3.141", false},
    {"leading blanks are dropped", "  12", "12   ", false},
    {"six digits are refused", "123456", "7    ", true},
    {"a small value beyond -9999 is refused", "-1E+5", "7    ", true},
    {"a large exponent is refused", "1E+10", "7    ", true},
    {"just above the largest is refused", "99999.5", "7    ", true},
    {"just below the smallest is refused", "-10000", "7    ", true},
    {"beyond a 4-byte real is refused", "1E+50", "7    ", true},
};

TEST_F(Editor, StoreCellKeepsTheEditorsFormOfTheNumber) {
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case, so that a refusal is always seen against the same 7 and not
    // against the result of the case before.
    MakeGrid({{"7", "2"}, {"3", "4"}});
    const uint32_t beeps = pc98::BeepCount();
    EXPECT_EQ(StoreCell(1, 1, c.typed), !c.beep);
    EXPECT_EQ(rowText[1].substr(0, 5), c.stored);
    // The right-hand neighbour starts at offset 5. Storing a text of another length must not shift
    // it, so each store has to fill exactly five characters.
    EXPECT_EQ(rowText[1].substr(5, 5), C("2"));
    EXPECT_EQ(pc98::BeepCount() - beeps, c.beep ? 1u : 0u);
    EXPECT_EQ(ScreenText(4, 8, 5), c.stored);  // cell (1, 1) of the window
    EXPECT_EQ(pc98::ReadCell(4, 8).attr, colourTable[2]);
  }
}

TEST_F(Editor, TypedCellsReachTheRowsFile) {
  SetUpCornerGrid();
  // (1,1) overwritten with 0.50; (2,1) abc; (3,1) f.2 drops 42 and keeps 3; (1,2) refuses 1E+10.
  Keys({"0.50", kRet, "abc", kRet, "42", F(2), kRet, "1E+10", kRet, kDel, F(9)});
  // The refused 1E+10 still lets RETURN move on, which is why the DEL after it falls on (2,2). f.9
  // then writes the rows file, and the cells can be read back from there.
  EditGrid(kContinueEditing);
  EXPECT_EQ(conditionRecord.requestCode, 9);
  EXPECT_EQ(conditionRecord.unsavedChanges, -1);
  EXPECT_EQ(RowsFileCells(1), (std::vector<std::string>{".5   ", "0    ", "3    "}));
  // (1,2) stayed empty; the DEL on (2,2) changed nothing.
  EXPECT_EQ(RowsFileCells(2), (std::vector<std::string>{"     ", "     ", "     "}));
}

TEST_F(Editor, UnchangedCellsLeaveNothingUnsaved) {
  SetUpCornerGrid();
  // Two RETURNs lead from (1,1) to (3,1), which already holds 3. Typing the same number must not
  // count as a change, otherwise leaving would ask about unsaved data for nothing.
  Keys({kRet, kRet, "3", F(9)});  // 3 typed over 3
  EditGrid(kContinueEditing);
  EXPECT_EQ(conditionRecord.unsavedChanges, 0);
}

// ---- The window

class Window : public Editor {
 protected:
  // 50 by 50 points at 1 to 50 with the corners entered.
  void SetUpLargeGrid() {
    std::vector<std::vector<std::string>> rows(50, std::vector<std::string>(50, ""));
    rows[0][0] = rows[0][49] = rows[49][0] = rows[49][49] = "1";
    std::vector<float> coords;
    for (int k = 1; k <= 50; ++k) coords.push_back(static_cast<float>(k));
    MakeGrid(rows, coords, coords);
    WriteRows();
  }
  // Where the editor stood at the end: the cell that received the text 77.
  static std::pair<int, int> CellOf77() {
    // Row 0 is skipped because it holds coordinates, not cells. A hit at offset 70 is column 70 /
    // 5 + 1 = 15. Without a hit the result is (0, 0), which no case expects, so a lost 77 fails
    // the comparison.
    for (int j = 1; j < static_cast<int>(rowText.size()); ++j) {
      const size_t at = rowText[j].find("77   ");
      if (at != std::string::npos) return {static_cast<int>(at / 5 + 1), j};
    }
    return {0, 0};
  }
  static std::string Marker(int row, int column) { return ScreenText(row, column, 1); }
};

// One walk over the large grid and the window it must end with. The window shows 14 columns from
// screen column 8 and 19 rows from screen row 4, so the furthest it can start is column 37 and row
// 32 of 50.
struct WindowCase {
  const char* name;
  std::vector<std::string> keys;
  // Column first, then row, in the same order as CellOf77 returns them.
  std::pair<int, int> cell;  // the current cell at the end
  const char* firstHeader;   // the X header's first visible field
  const char* firstLabel;    // the first visible row's label
  const char* markers;       // "^", "v", "<", ">" as shown, "." for none
};

std::vector<std::string> Repeat(const std::string& key, int times) {
  return std::vector<std::string>(times, key);
}
// The right key leaves a cell only from its last character: five presses to the next cell.
std::vector<std::string> CellsRight(int cells) {
  return Repeat(kRight, 5 * cells);
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// ROLL UP from row 1 goes to 20; the next would start the window at 39, but 32 to 50 are the last
// 19 rows, so it stops at 32, and a third press moves only the cell, to 50. ROLL DOWN from 32
// gives 32 - 19 = 13. Fifty TABs cross row 1 and reach (1,2), the 51st reaches (2,2).
const WindowCase kWindowCases[] = {
    {"the window starts at the first cell", {}, {1, 1}, "1    ", " 1    ", "..>v"},
    {"right past the last visible column moves the window one column",
     CellsRight(14),
     {15, 1},
     "2    ",
     " 1    ",
     ".<>v"},
    {"left from column 1 shows the last columns", {kLeft}, {50, 1}, "37   ", " 1    ", ".<.v"},
    {"right from column 50 returns to column 1",
     Join({{kLeft}, CellsRight(1)}),
     {1, 1},
     "1    ",
     " 1    ",
     "..>v"},
    {"left onto the first visible column moves the window back",
     Join({CellsRight(15), Repeat(kLeft, 14)}),
     {2, 1},
     "2    ",
     " 1    ",
     ".<>v"},
    {"ROLL UP moves 19 rows at a time", {kRollUp}, {1, 20}, "1    ", " 20   ", "^.>v"},
    {"ROLL UP stops at origin 31", {kRollUp, kRollUp}, {1, 32}, "1    ", " 32   ", "^.>."},
    {"ROLL UP at the last origin goes to the last row",
     {kRollUp, kRollUp, kRollUp},
     {1, 50},
     "1    ",
     " 32   ",
     "^.>."},
    {"ROLL DOWN moves 19 rows back",
     {kRollUp, kRollUp, kRollDown},
     {1, 13},
     "1    ",
     " 13   ",
     "^.>v"},
    {"ROLL DOWN at origin 0 goes to row 1",
     {kDown, kDown, kRollDown},
     {1, 1},
     "1    ",
     " 1    ",
     "..>v"},
    {"down past the last visible row scrolls one row",
     Repeat(kDown, 19),
     {1, 20},
     "1    ",
     " 2    ",
     "^.>v"},
    {"up at the window's first row moves it back",
     Join({Repeat(kDown, 19), Repeat(kUp, 19)}),
     {1, 1},
     "1    ",
     " 1    ",
     "..>v"},
    {"up from row 1 does nothing", {kUp}, {1, 1}, "1    ", " 1    ", "..>v"},
    {"RETURN from the last column goes to the next row's first",
     Join({Repeat(kDown, 18), {kLeft, kRet}}),
     {1, 20},
     "1    ",
     " 2    ",
     "^.>v"},
    {"TAB moves on like RETURN", Repeat(kTab, 51), {2, 2}, "1    ", " 1    ", "..>v"},
};

TEST_F(Window, FollowsTheCursorOverA50By50Grid) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.name);
    SetUpLargeGrid();
    for (const std::string& key : c.keys) Keys({key});
    // The 77 is typed without RETURN, because RETURN would move to the next cell and might scroll
    // the window that is checked below. f.9 stores the typed text as it leaves.
    Keys({"77", F(9)});
    EditGrid(kContinueEditing);
    EXPECT_EQ(CellOf77(), c.cell);
    EXPECT_EQ(ScreenText(3, 8, 5), c.firstHeader);
    EXPECT_EQ(ScreenText(4, 2, 6), c.firstLabel);
    // In the order up, left, right, down.
    const std::string markers =
        std::string(Marker(4, 78) == "^" ? "^" : ".") + (Marker(23, 8) == "<" ? "<" : ".") +
        (Marker(23, 77) == ">" ? ">" : ".") + (Marker(22, 78) == "v" ? "v" : ".");
    EXPECT_EQ(markers, c.markers);
  }
}

TEST_F(Window, TheScrolledRowShowsItsLabelAndCells) {
  SetUpLargeGrid();
  rowText[20].replace(0, 5, C("55"));
  WriteRows();
  for (int k = 0; k < 19; ++k) Keys({kDown});
  Keys({F(9)});
  EditGrid(kContinueEditing);
  // After 19 steps down the window shows rows 2 to 20, so row 20 is on screen row 4 + 18 = 22. The
  // 11 characters are the label of six and the first cell of five.
  EXPECT_EQ(ScreenText(22, 2, 11), " 20   55   ");
  EXPECT_EQ(ScreenText(21, 2, 6), " 19   ");
  EXPECT_EQ(pc98::ReadCell(22, 2).attr, colourTable[6] + pc98::kReverse);
}

TEST_F(Window, ASmallGridShowsOnlyItsCellsAndNoMarkers) {
  std::vector<std::vector<std::string>> rows(8, std::vector<std::string>(10, ""));
  rows[0][0] = rows[0][9] = rows[7][0] = rows[7][9] = "1";
  MakeGrid(rows);
  WriteRows();
  Keys({"2", kRet});
  // The RETURN after the 2 led to column 2; nine more pass columns 2 to 10 and wrap to the start
  // of row 2.
  for (int k = 0; k < 9; ++k) Keys({kRet});
  Keys({"77", F(9)});  // RETURN from column 10 went to column 1 of row 2
  EditGrid(kContinueEditing);
  EXPECT_EQ(CellOf77(), std::make_pair(1, 2));
  EXPECT_EQ(ScreenText(3, 8, 50), "0    10   20   30   40   50   60   70   80   90   ");
  // Ten fields of five end at screen column 57. The four unused fields, columns 58 to 77, must be
  // blank, yet they keep the colour of the header bar.
  EXPECT_EQ(ScreenText(3, 58, 20), std::string(20, ' '));
  EXPECT_EQ(pc98::ReadCell(3, 58).attr, colourTable[7] + pc98::kReverse);  // the empty bar
  EXPECT_EQ(ScreenText(11, 2, 6), " 70   ");
  EXPECT_EQ(ScreenText(12, 2, 6), std::string(6, ' '));
  for (auto [row, column] : {std::pair{4, 78}, {22, 78}, {23, 8}, {23, 77}}) {
    EXPECT_EQ(Marker(row, column), " ");
  }
  // The full-width character takes two screen columns, so these five characters fill the six
  // columns of the label field.
  EXPECT_EQ(ScreenText(3, 2, 6), " Y＼X ");
}

// ---- Row 25

TEST_F(Editor, KeyGuideAndClockOnRow25) {
  SetUpCornerGrid();
  Keys({F(9)});
  EditGrid(kContinueEditing);
  const std::string row = ScreenRow(25);
  const std::string expectedLeft = "  [ 新規 [      [等高線[色分図[立体図";
  EXPECT_EQ(row.substr(0, expectedLeft.size()), expectedLeft);
  // Offsets into the row are screen columns less one, with two for each full-width character:
  // offset 38 is column 39, where the hours start. Only the form of the time is checked, as its
  // value changes from run to run.
  EXPECT_TRUE(std::regex_match(row.substr(38, 5), std::regex("[0-2][0-9]:[0-5][0-9]")));
  const std::string expectedRight = "読込み  保存 ]R.D.S.] DOS    印刷   ";
  EXPECT_EQ(row.substr(44), expectedRight);
  EXPECT_EQ(pc98::ReadCell(25, 3).attr, colourTable[5]);                   // a mark
  EXPECT_EQ(pc98::ReadCell(25, 4).attr, colourTable[5] + pc98::kReverse);  // a caption
  EXPECT_EQ(pc98::ReadCell(25, 39).attr, colourTable[5]);                  // hours
  EXPECT_EQ(pc98::ReadCell(25, 41).attr, colourTable[5] + pc98::kBlink);   // the colon
  // Column 58 is the mark after the save caption, so it is not reversed. Column 73 is the blank in
  // front of the print caption, which belongs to the reversed field.
  EXPECT_EQ(pc98::ReadCell(25, 58).attr, colourTable[5]);
  EXPECT_EQ(pc98::ReadCell(25, 73).attr, colourTable[5] + pc98::kReverse);
}

// ---- Ways out

struct ExitCase {
  const char* name;
  std::vector<std::string> keys;
  bool loaded;  // data loaded and not yet recomputed
  int request;
  int screenContent;  // 6 where the way out leaves it unchanged
  bool valuesFile;
  bool rowsFile;
};

const std::string kEdit = "5";  // typed over the corner 1 of the first cell

// Plain keys give their own number and shifted ones ten more, except Shift+f.1 with 21; answer S
// to the question of f.1 or Shift+f.1 adds another ten, and ESC with S gives 17. Ways out that
// need the filled grid write the values file only after an edit or with loaded data. f.6 writes
// just the edited rows, f.9 writes the rows even when untouched, and answer Y drops the edit
// without writing.
const ExitCase kExitCases[] = {
    {"f.3 after an edit", {kEdit, F(3)}, false, 3, 2, true, true},
    {"f.4 untouched", {F(4)}, false, 4, 2, false, false},
    {"f.5 with data loaded", {F(5)}, true, 5, 2, true, false},
    {"f.8 after an edit", {kEdit, F(8)}, false, 8, 2, true, true},
    {"Shift+f.3 untouched", {ShiftF(3)}, false, 13, 2, false, false},
    {"Shift+f.4 after an edit", {kEdit, ShiftF(4)}, false, 14, 2, true, true},
    {"Shift+f.5 with data loaded", {ShiftF(5)}, true, 15, 2, true, false},
    {"Shift+f.8 after an edit", {kEdit, ShiftF(8)}, false, 18, 2, true, true},
    {"f.6 after an edit", {kEdit, F(6)}, false, 6, 2, false, true},
    {"f.6 with data loaded", {F(6)}, true, 6, 2, false, false},
    {"f.7 after an edit", {kEdit, F(7)}, false, 7, 2, true, true},
    {"f.7 with data loaded", {F(7)}, true, 7, 2, true, false},
    {"Shift+f.7 untouched", {ShiftF(7)}, false, 17, 2, false, false},
    {"f.9 untouched writes the rows", {F(9)}, false, 9, 2, false, true},
    {"f.1 with nothing unsaved", {F(1)}, false, 1, 6, false, false},
    {"Shift+f.1 with nothing unsaved", {ShiftF(1)}, false, 21, 6, false, false},
    {"f.1 unsaved, answer Y", {kEdit, F(1), "y"}, false, 1, 6, false, false},
    {"Shift+f.1 unsaved, answer kana Y", {kEdit, ShiftF(1), "ﾝ"}, false, 21, 6, false, false},
    {"f.1 unsaved, answer S", {kEdit, F(1), "s"}, false, 11, 2, true, true},
    {"Shift+f.1 unsaved, answer kana S", {kEdit, ShiftF(1), "ﾄ"}, false, 31, 2, true, true},
    {"f.1 unsaved, answer N goes on editing", {kEdit, F(1), "N", F(9)}, false, 9, 2, false, true},
    {"ESC unsaved, answer S", {kEdit, kEsc, "S"}, false, 17, 2, true, true},
    {"ESC unsaved, other answer goes on", {kEdit, kEsc, kRet, F(9)}, false, 9, 2, false, true},
    {"ESC saved, S means N", {kEsc, "S", F(9)}, false, 9, 2, false, true},
    {"f.10 goes on editing", {F(10), F(6)}, false, 6, 2, false, false},
    {"keys without a function go on editing",
     {F(2), ShiftF(6), ShiftF(9), ShiftF(10), F(6)},
     false,
     6,
     2,
     false,
     false},
    {"Shift+f.2 edits the data name", {ShiftF(2), "abc", kRet, F(6)}, false, 6, 2, false, false},
};

TEST_F(Editor, EveryWayOutLeavesItsRequestAndFiles) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.name);
    SetUpCornerGrid();
    // 6 shows whether the way out sets the screen content or leaves it alone. The request starts
    // at 2, which no case expects, so a run that never sets it fails.
    conditionRecord.screenContent = 6;
    conditionRecord.requestCode = 2;
    conditionRecord.dataName = "DEMO    .ZE2";
    gridStale = c.loaded;
    for (const std::string& key : c.keys) Keys({key});
    EditGrid(kContinueEditing);
    EXPECT_EQ(conditionRecord.requestCode, c.request);
    EXPECT_EQ(conditionRecord.screenContent, c.screenContent);
    EXPECT_EQ(Exists(kValuesFile), c.valuesFile);
    EXPECT_EQ(RowsFileRewritten(), c.rowsFile);
    // A values file just written matches the cells, so the stale mark must be down; if it stayed
    // up, the next way out would compute the same grid again. Without a values file the mark is
    // not checked.
    if (c.valuesFile) {
      EXPECT_FALSE(gridStale);
    }
  }
}

TEST_F(Editor, DataNameEditedFromTheEditor) {
  SetUpCornerGrid();
  conditionRecord.dataName = "DEMO    .ZE2";
  Keys({ShiftF(2), "abc", kDel, kTab, kRet, F(9)});  // TAB edits the name again
  EditGrid(kContinueEditing);
  // The name comes out in capitals and filled to eight characters before the extension: abc gives
  // ABC and five blanks, with nothing left of DEMO.
  EXPECT_EQ(conditionRecord.dataName, "ABC     .ZE2");
  EXPECT_EQ(conditionRecord.requestCode, 9);
}

// A refused way out goes back to editing, so the f.9 queued behind it ends the run and its 9 is
// the proof of the refusal. The two cases with answer S start with DEL to make an unsaved change;
// without one, f.1 would leave at once and ESC would treat S as N.
TEST_F(Editor, EmptyCornerRefusesTheWaysOutThatNeedTheGrid) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int request;
  } cases[] = {
      {"f.4", {F(4), F(9)}, 9},
      {"Shift+f.4", {ShiftF(4), F(9)}, 9},
      {"f.7", {F(7), F(9)}, 9},
      {"f.10", {F(10), F(9)}, 9},
      {"f.1 answer S", {kDel, F(1), "S", F(9)}, 9},
      {"ESC answer S", {kDel, kEsc, "S", F(9)}, 9},
      {"f.6 leaves all the same", {F(6)}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpCornerGrid();
    rowText[3].replace(10, 5, C(""));  // the corner 9
    WriteRows();
    const uint32_t beeps = pc98::BeepCount();
    for (const std::string& key : c.keys) Keys({key});
    EditGrid(kContinueEditing);
    EXPECT_EQ(conditionRecord.requestCode, c.request);
    EXPECT_FALSE(Exists(kValuesFile));
    // f.6 does not need the filled grid and leaves without the message, so beeps are counted only
    // for the refused cases.
    if (c.request == 9) {
      EXPECT_GE(pc98::BeepCount() - beeps, 2u);  // the corner message
    }
  }
}

TEST_F(Editor, ScalesAreResetWhenTheEnteredRangeMoved) {
  struct Case {
    const char* name;
    std::string typed;  // over the corner 1
    bool reset;
  } cases[] = {
      {"new maximum", "50", true}, {"new minimum", "-5", true}, {"same range", "2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpCornerGrid();
    // The range and the scales as an earlier computation would have left them. The scales start
    // non-zero so that the checks below can tell a reset from a value that was kept.
    conditionRecord.enteredMax = 9;
    conditionRecord.enteredMin = 1;
    conditionRecord.mapScale = 3;
    conditionRecord.mapDivisionCount = 5;
    conditionRecord.solidScale = 2;
    Keys({c.typed, kRet, "1", F(4)});  // the cell after it takes 1, so the minimum stays 1
    EditGrid(kContinueEditing);
    // Comparing the test for zero with the expected flag checks both directions: 50 raises the
    // maximum from 9 and -5 lowers the minimum from 1, so the scales go to 0, while 2 leaves the
    // range at 1 to 9 and they must survive.
    EXPECT_EQ(conditionRecord.mapScale == 0, c.reset);
    EXPECT_EQ(conditionRecord.mapDivisionCount == 0, c.reset);
    EXPECT_EQ(conditionRecord.solidScale == 0, c.reset);
  }
}

// SetUpCornerGrid is left out on purpose: it would write a rows file, and the test needs to see
// that a cancelled entry creates neither file.
TEST_F(Editor, CancelledCoordinatesReturnToTheStartMenu) {
  conditionRecord.screenContent = 6;
  conditionRecord.xPointCount = 0;
  Keys({kEsc});
  EditGrid(kBrandNewData);
  EXPECT_EQ(conditionRecord.requestCode, 0);
  EXPECT_EQ(conditionRecord.screenContent, 0);
  EXPECT_FALSE(Exists(kRowsFile));
  EXPECT_FALSE(Exists(kValuesFile));
}

TEST_F(Editor, NewDataResetsTheConditions) {
  SetUpCornerGrid();
  // A reference to the global record, so the checks after each run see what that run left there.
  auto& r = conditionRecord;
  r.unsavedChanges = -1;
  r.mapScale = 4;
  r.mapInterval = 3;
  r.valueConversion = 2;
  r.solidHeightScale = 7;
  r.referenceValue = 12;
  r.commentLine1 = "mine";
  Keys({F(9)});
  EditGrid(kNewDataOnCurrentCoordinates);
  EXPECT_EQ(r.dataName, "NEW_FILE.ZE2");
  EXPECT_EQ(r.unsavedChanges, 0);
  EXPECT_EQ(r.mapScale, 0);
  EXPECT_EQ(r.mapInterval, 10);
  EXPECT_EQ(r.valueConversion, 0);
  EXPECT_EQ(r.solidHeightScale, 7);
  EXPECT_EQ(r.referenceValue, 12);
  EXPECT_EQ(r.commentLine1.Text().substr(0, 4), "mine");  // only brand-new data set titles
  // The cells start empty under the coordinates in force.
  EXPECT_EQ(RowsFileCells(1), (std::vector<std::string>{"     ", "     ", "     "}));
  EXPECT_EQ(RowsFileCells(0), (std::vector<std::string>{"0    ", "10   ", "20   "}));

  Keys({F(1), F(1), F(9)});
  // The record is not rebuilt between the two runs. The comment line still holds "mine" at this
  // point, so finding "Title 1" afterwards shows that brand-new data replaced it.
  EditGrid(kBrandNewData);
  EXPECT_EQ(r.commentLine1.Text().substr(0, 7), "Title 1");
  EXPECT_EQ(r.mapColours, "12645  ");
  EXPECT_EQ(r.solidStyle, "W");
  EXPECT_EQ(r.rdsDotCount, 1000);
  EXPECT_EQ(r.xPointCount, 2);
}

// ---- The grid never reaches a drawing, a save or a print out of date

// With the corners 1, 3, 7, 9 at 0, 10, 20 and the centre typed as 50, the edges fill to 2, 4,
// 6, 8.
const std::vector<std::vector<float>> kFilledWithCentre50 = {{1, 2, 3}, {4, 50, 6}, {7, 8, 9}};
// The centre is filled in after the edges: 2 lies midway between 1 and 3, 4 between 1 and 7, and 5
// between the filled 4 and 6.
const std::vector<std::vector<float>> kFilledCorners = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
// RETURN goes along the row and then down: (2,1), (3,1), (1,2) and at last (2,2).
const std::vector<std::string> kToCentre = {kRet, kRet, kRet, kRet};

// One or more runs in a row, as when a child program ends without replacing the data and editing
// resumes. The expected grid is the one in the values file after the last run.
struct StaleCase {
  const char* name;
  bool loaded;
  std::vector<std::vector<std::string>> runs;  // the keys of each run of the editor in turn
  std::vector<std::vector<float>> filled;
};

// An untouched f.4 normally writes no values file. Here an earlier step, such as f.6 after an
// edit, f.10 or a load, left the grid out of date without computing it, so the later way out must
// compute it although nothing was typed in that run.
const StaleCase kStaleCases[] = {
    {"f.6 whose load is cancelled, then f.4",
     false,
     {Join({kToCentre, {"50", F(6)}}), {F(4)}},
     kFilledWithCentre50},
    {"new-data answer S whose save is cancelled",
     false,
     {Join({kToCentre, {"50", F(1), "S"}})},
     kFilledWithCentre50},
    {"quit answer S whose save fails",
     false,
     {Join({kToCentre, {"50", kEsc, "S"}})},
     kFilledWithCentre50},
    {"f.10, then f.4", false, {Join({kToCentre, {"50", F(10), F(4)}})}, kFilledWithCentre50},
    {"f.10, then the shell, then f.7",
     false,
     {Join({kToCentre, {"50", F(10), F(9)}}), {F(7)}},
     kFilledWithCentre50},
    {"loaded, f.10, then f.4", true, {{F(10), F(4)}}, kFilledCorners},
    {"loaded, f.6 whose load is cancelled, then Shift+f.3",
     true,
     {{F(6)}, {ShiftF(3)}},
     kFilledCorners},
    {"loaded, the shell, then f.7", true, {{F(9)}, {F(7)}}, kFilledCorners},
};

TEST_F(Editor, ValuesFileHoldsTheFilledGridOfTheCurrentCells) {
  for (const StaleCase& c : kStaleCases) {
    SCOPED_TRACE(c.name);
    SetUpCornerGrid();
    gridStale = c.loaded;
    for (const auto& run : c.runs) {
      // Removed before each run, so that the file checked at the end can only come from the last
      // one. The stale mark is deliberately not reset here, since carrying it from run to run is
      // what the test is about.
      Remove(kValuesFile);
      for (const std::string& key : run) Keys({key});
      EditGrid(kContinueEditing);
    }
    ExpectValuesFile(c.filled);
    EXPECT_FALSE(gridStale);
  }
}

TEST_F(Editor, RefreshStaleGridRecomputesFromTheRowsFile) {
  SetUpCornerGrid();
  EXPECT_TRUE(RefreshStaleGrid());
  EXPECT_FALSE(Exists(kValuesFile));  // nothing out of date
  gridStale = true;
  EXPECT_TRUE(RefreshStaleGrid());
  ExpectValuesFile(kFilledCorners);
  EXPECT_FALSE(gridStale);

  Remove(kValuesFile);
  rowText[1].replace(0, 5, C(""));
  WriteRows();
  gridStale = true;
  // With a corner empty the grid cannot be filled. The mark has to stay up, or a later way out
  // would take the missing values for current ones.
  EXPECT_FALSE(RefreshStaleGrid());
  EXPECT_FALSE(Exists(kValuesFile));
  EXPECT_TRUE(gridStale);
}

// The rows file on a disk that fills up at any byte: the write reports itself, and the rows file
// of before stays byte for byte with nothing half written beside it.
TEST_F(GridTest, ADiskFullAtAnyByteOfTheRowsFileLeavesThePreviousOne) {
  // With this set, a failed write returns false to the loop instead of ending the test, so each
  // limit can be tried in turn. It is put back at the end for the tests that follow.
  goOnAfterExchangeFailure = true;
  MakeGrid({{"1", "2", "3"}, {"4", "", "6"}});
  ASSERT_TRUE(WriteRowsFile());
  const std::string previous = Read(kRowsFile);
  // Other numbers than in the previous file, so that a partly replaced file cannot pass for the
  // old one. The cells keep their width of five, so the length of the file does not change.
  rowText[1] = C("99") + C("98") + C("97");
  size_t full = 0;
  for (rlim_t limit = 0;; ++limit) {
    const uint32_t beeps = pc98::BeepCount();
    bool written;
    {
      // The inner block ends the limit before the file is read and the results are checked; only
      // the write itself runs on the full disk.
      pc98::testing::FileSizeLimit disk(limit);
      written = WriteRowsFile();
    }
    if (written) {
      full = limit;
      break;
    }
    ASSERT_EQ(Read(kRowsFile), previous) << "limit " << limit;
    // Exactly one entry in the directory means that the rows file is there and no partly written
    // second file was left beside it.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(exchangeDir()),
                            std::filesystem::directory_iterator()),
              1)
        << "limit " << limit;
    ASSERT_EQ(pc98::BeepCount() - beeps, 2u) << "the message of the failed write";
  }
  // The limit grows by one byte at a time, so the first success must come at the length of the
  // file. A smaller number would mean that a cut file had been reported as written.
  EXPECT_EQ(full, Read(kRowsFile).size()) << "the first limit that holds the file writes it";
  ReadRowsFile();
  EXPECT_EQ(CellText(1, 1), C("99"));
  goOnAfterExchangeFailure = false;
}

// A rows file that went or lost lines after this program wrote it: reading it writes it again
// from the copy this program kept, with the message, and the cells come back as they were.
TEST_F(GridTest, ARowsFileGoneOrCutIsWrittenAgainFromTheKeptCopy) {
  const struct {
    const char* name;
    bool gone;
    // Null for the case where the file is removed; the gone flag is tested first, so it is never
    // called there.
    std::string (*cut)(const std::string& bytes);  // what is left of the file
  } cases[] = {
      {"gone", true, nullptr},
      {"empty", false, [](const std::string&) { return std::string(); }},
      {"header only", false,
       [](const std::string& bytes) { return bytes.substr(0, bytes.find('\n') + 1); }},
      {"last line cut", false,
       [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 9); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGrid({{"1", "2", "3"}, {"4", "", "6"}});
    ASSERT_TRUE(WriteRowsFile());
    const std::string written = Read(kRowsFile);
    const std::vector<std::string> rows = rowText;
    if (c.gone) {
      Remove(kRowsFile);
    } else {
      Write(kRowsFile, c.cut(written));
    }
    pc98::ClearScreen();
    const uint32_t beeps = pc98::BeepCount();
    // The cells in memory are emptied first, keeping the number of rows. Otherwise the comparison
    // below would succeed even if ReadRowsFile had restored nothing.
    rowText.assign(rowText.size(), "");
    ReadRowsFile();
    EXPECT_EQ(rowText, rows);
    EXPECT_EQ(Read(kRowsFile), written);
    EXPECT_EQ(pc98::BeepCount() - beeps, 2u) << "the message of the unreadable file";
  }
}

// Nothing to go back to: a rows file this program never wrote reads as far as it goes.
TEST_F(GridTest, ARowsFileNeverWrittenHereGivesEmptyCells) {
  MakeGrid({{"1", "2", "3"}, {"4", "", "6"}});
  const uint32_t beeps = pc98::BeepCount();
  // MakeGrid fills only the memory and WriteRowsFile is not called, so there is no kept copy to
  // restore from. The 1 in memory gives way to a blank cell, and without a beep, since this is not
  // treated as a failure.
  ReadRowsFile();
  EXPECT_EQ(CellText(1, 1), C(""));
  EXPECT_EQ(pc98::BeepCount(), beeps);
}

}  // namespace
}  // namespace zemoi_test

}  // namespace zemo
