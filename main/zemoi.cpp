// ZEMOI: the grid editor. The cells live as texts in rowText while the editor runs; the numbers,
// the statistics and the values file are rebuilt from them only on the ways out that need them.
#include "main/zemoi.h"

#include <algorithm>
#include <optional>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/minute_event.h"
#include "platform/text.h"

namespace zemo {

// Raised by a changed cell or by new data, and lowered in RecomputeAndWriteGrid after the values
// file has been written. Unlike editor.rowsChanged it outlives a run of the editor, so edits left
// behind by an earlier run are still noticed.
bool gridStale = false;
// Entry 0 is the X header and entries 1 to PointsY() are the rows. Each entry holds kCellWidth
// characters per column, blanks included, because cells are found by position alone.
std::vector<std::string> rowText;

const char kCornerMessage[] = "４隅のセルには必ずデータを入力して下さい ......";

namespace {

// The same five characters serve in rowText and on the screen: 14 cells take 70 characters, screen
// columns 8 to 77.
constexpr int kCellWidth = 5;
constexpr int kWindowColumns = 14;
constexpr int kWindowRows = 19;
constexpr int kGridPaletteEntry = 8;

// What EditGrid keeps while it runs; every call starts afresh.
struct GridEditorState {
  int column = 1;  // the current cell
  int row = 1;
  // The origin counts the columns hidden on the left, so the window shows firstColumn + 1 up to
  // firstColumn + 14. firstRow works the same way with 19 rows.
  int firstColumn = 0;  // the window origin
  int firstRow = 0;
  // Stays up until the next start of the editor, even after the rows file was written.
  bool rowsChanged = false;
  // The entered range as StartGridEditor found it. LeaveForDrawing compares against it to decide
  // whether the scales still apply.
  float rememberedMax = 0;
  float rememberedMin = 0;
};
GridEditorState editor;

int clockSavedColumn = 1;
int clockSavedRow = 1;

const char kQuitPrompt[] = "終了しますか  (Y:終了 N:中止)?　N";
const char kQuitPromptUnsaved[] =
    "データが保存されていません。終了しますか (Y:実行 N:中止 S:保存後実行)?　N";
const char kNewDataPromptUnsaved[] =
    "データが保存されていません。実行しますか (Y:実行 N:中止 S:保存後実行)?　N";
const char kNewDataName[] = "NEW_FILE.ZE2";

int PointsX() {
  return conditionRecord.xPointCount;
}
int PointsY() {
  return conditionRecord.yPointCount;
}

bool CellEmpty(int column, int row) {
  return TrimRight(CellText(column, row)).empty();
}
bool CornerCellEmpty() {
  return CellEmpty(1, 1) || CellEmpty(PointsX(), 1) || CellEmpty(1, PointsY()) ||
         CellEmpty(PointsX(), PointsY());
}

int CellTextColumn(int column) {
  // With firstColumn 1, column 15 lands at 5 * 14 + 3 = 73 and ends at 77, the last text column of
  // the grid.
  return kCellWidth * (column - editor.firstColumn) + 3;
}
int CellTextRow(int row) {
  // The first visible row prints on screen row 4 and the nineteenth on row 22; screen row 3
  // belongs to the X header.
  return row - editor.firstRow + 3;
}

std::string RowLabel(int row) {
  return " " + FormatReal(yCoord(0, row), kCellWidth);
}

// The highlighted (editing) or plain label of the current row and header field of the current
// column.
void ShowCellHeaders(int column, int row, int colour) {
  PrintAt(CellTextRow(row), 2, RowLabel(row), colour);
  PrintAt(3, CellTextColumn(column), CellText(column, 0), colour);
}

void DrawGridGraphics() {
  const int c = kGridPaletteEntry;
  // A text row is 16 pixels high and a cell 40 wide, so the lines run along the last pixel of
  // each. Row 1 sits on screen row 4, pixels 48 to 63, and its line is drawn at 63; column 1 ends
  // at 95.
  for (int l = 1; l <= kWindowRows; ++l) pc98::Line(56, 16 * l + 47, 615, 16 * l + 47, c);
  for (int l = 1; l <= kWindowColumns; ++l) pc98::Line(40 * l + 55, 48, 40 * l + 55, 351, c);
  pc98::Box(8, 32, 623, 367, c);
  pc98::BoxFill(8, 351, 55, 367, c);
  pc98::BoxFill(615, 32, 623, 47, c);
}

void DrawHeaderBars() {
  PrintAt(3, 2, " Y＼X ", colourTable[kLabelColour] + pc98::kReverse);
  PrintAt(3, 8, std::string(70, ' '), colourTable[kHeaderBarColour] + pc98::kReverse);
  for (int r = 4; r <= 22; ++r)
    PrintAt(r, 2, std::string(6, ' '), colourTable[kHeaderBarColour] + pc98::kReverse);
}

int VisibleColumns() {
  // A window that has moved off the origin is full, since no origin goes beyond
  // LastColumnOrigin(). With 20 columns that is 6, which shows columns 7 to 20. This keeps the
  // substr in PrintWindowRow inside the row.
  return editor.firstColumn == 0 && PointsX() < kWindowColumns ? PointsX() : kWindowColumns;
}
int VisibleRows() {
  return editor.firstRow == 0 && PointsY() < kWindowRows ? PointsY() : kWindowRows;
}
int LastColumnOrigin() {
  return std::max(0, PointsX() - kWindowColumns);
}
int LastRowOrigin() {
  return std::max(0, PointsY() - kWindowRows);
}

void PrintWindowRow(int row) {
  PrintAt(CellTextRow(row), 2, RowLabel(row), colourTable[kLabelColour] + pc98::kReverse);
  PrintAt(CellTextRow(row), 8,
          rowText[row].substr(editor.firstColumn * kCellWidth, VisibleColumns() * kCellWidth),
          colourTable[kCellColour]);
}

void PrintRowMarkers() {
  const int colour = colourTable[kMessageColour] + pc98::kReverse;
  if (editor.firstRow > 0) PrintAt(4, 78, "^", colour);
  if (editor.firstRow < LastRowOrigin()) PrintAt(22, 78, "v", colour);
}

// ---- Moves of the current cell

void MoveWindowTo(int firstColumn, int firstRow) {
  // Moves within the window end here, which spares a full redraw for each step of the cell.
  if (firstColumn == editor.firstColumn && firstRow == editor.firstRow) return;
  editor.firstColumn = firstColumn;
  editor.firstRow = firstRow;
  RedrawGridWindow();
}

void MoveToColumn(int column) {
  editor.column = column;
  int first = editor.firstColumn;
  // The window shifts just far enough to show the column. Going left to column 3 with origin 3
  // gives origin 2; going right to column 15 with origin 0 gives origin 1.
  if (column <= first) first = column - 1;
  if (column > first + kWindowColumns) first = column - kWindowColumns;
  MoveWindowTo(first, editor.firstRow);
}

void NextCell() {
  if (editor.column < PointsX()) {
    MoveToColumn(editor.column + 1);
    return;
  }
  // On the last cell of the grid the cell stays where it is; there is no wrap to the top.
  if (editor.row == PointsY()) return;
  editor.column = 1;
  // Both origins are set by hand so that one redraw covers the jump to column 1 and a possible
  // shift by one row.
  editor.firstColumn = 0;
  ++editor.row;
  if (editor.row > editor.firstRow + kWindowRows) ++editor.firstRow;
  RedrawGridWindow();
}

void CellLeft() {
  if (editor.column > 1) {
    MoveToColumn(editor.column - 1);
    return;
  }
  // Left and right wrap within the same row, unlike NextCell, which goes on to the next one.
  editor.column = PointsX();
  MoveWindowTo(LastColumnOrigin(), editor.firstRow);
}

void CellRight() {
  if (editor.column < PointsX()) {
    MoveToColumn(editor.column + 1);
    return;
  }
  editor.column = 1;
  MoveWindowTo(0, editor.firstRow);
}

void CellUp() {
  if (editor.row == 1) return;
  --editor.row;
  if (editor.row <= editor.firstRow) MoveWindowTo(editor.firstColumn, editor.firstRow - 1);
}

// One row down; at the window's last row the text rows scroll by one line instead of a redraw.
void CellDown() {
  if (editor.row == PointsY()) return;
  ++editor.row;
  if (editor.row <= editor.firstRow + kWindowRows) return;
  ++editor.firstRow;
  // The marker at the foot of the window is blanked before the scroll, or it would travel up to
  // row 21 with the text.
  PrintAt(22, 78, "   ", colourTable[kCellColour]);
  // With the scroll window limited to the grid rows, the new line on row 22 moves rows 4 to 22
  // only; the headers and the key line keep their place. The full window must be restored
  // afterwards.
  pc98::SetScrollWindow(4, 22);
  pc98::Locate(22, 1);
  pc98::NewLine();
  pc98::SetScrollWindow(1, 25);
  PrintWindowRow(editor.row);
  PrintRowMarkers();
}

void PreviousRows() {
  if (editor.firstRow == 0) {
    editor.row = 1;
    return;
  }
  const int first = std::max(0, editor.firstRow - kWindowRows);
  // The cell moves by as much as the window, so it keeps its place on the screen. From origin 25
  // and row 30 the origin becomes 6 and the row 11, still the fifth row shown.
  editor.row -= editor.firstRow - first;
  MoveWindowTo(editor.firstColumn, first);
}

void NextRows() {
  if (editor.firstRow >= LastRowOrigin()) {
    editor.row = PointsY();
    return;
  }
  // The last page may be a short step. With 50 rows the last origin is 31, so from origin 20 and
  // row 25 the window moves by 11 and the row becomes 36.
  const int first = std::min(LastRowOrigin(), editor.firstRow + kWindowRows);
  editor.row += first - editor.firstRow;
  MoveWindowTo(editor.firstColumn, first);
}

// ---- Ways out

// False (the message shown) when the values file could not be written: the grid then stays
// out of date, and the way out that needed the file is refused.
bool RecomputeAndWriteGrid() {
  ComputeStatistics();
  FillMissingCells();
  if (!SaveLoadGrid(tempDir, "SAVE", PointsX(), PointsY(), gridValue)) return false;
  gridStale = false;
  return true;
}

bool GridOutOfDate() {
  // Either flag is enough: rowsChanged tells of this run, gridStale also of earlier ones.
  return editor.rowsChanged || gridStale;
}

bool AnswerIsYes(const std::string& answer) {
  // The second form is the kana on the Y key of a Japanese keyboard, so the answer also counts
  // while kana input is on. AnswerIsSave does the same for S.
  return answer == "Y" || answer == "ﾝ";
}
bool AnswerIsSave(const std::string& answer) {
  return answer == "S" || answer == "ﾄ";
}

void Leave(int request) {
  // EditGrid returns nothing; the reason for leaving travels in requestCode, so it must be set
  // before the editor returns true from a way out.
  conditionRecord.screenContent = kGridEdited;
  conditionRecord.requestCode = static_cast<int16_t>(request);
}

// The S answer of the new-data and quit prompts: the save that follows needs the grid.
bool LeaveForSave(const std::string& key, int request) {
  // The rows file is written before the grid is recomputed, and a failure of either keeps the
  // editor running with the request code untouched.
  if (!CheckCornersAndSaveRows(key) || !RecomputeAndWriteGrid()) return false;
  Leave(request);
  return true;
}

bool LeaveForNewData(const std::string& key, bool onCurrentCoordinates) {
  const int request = onCurrentCoordinates ? kGridExitNewOnCurrent : kGridExitNewData;
  // Data that is already saved, or given up with Y, goes without the corner check and without
  // writing any file. Any answer other than Y or S returns to the grid.
  if (conditionRecord.unsavedChanges == 0) {
    conditionRecord.requestCode = static_cast<int16_t>(request);
    return true;
  }
  std::string answer;
  AskKey(kNewDataPromptUnsaved, answer, colourTable[kMessageColour]);
  if (AnswerIsYes(answer)) {
    conditionRecord.requestCode = static_cast<int16_t>(request);
    return true;
  }
  if (AnswerIsSave(answer)) {
    return LeaveForSave(
        key, onCurrentCoordinates ? kGridExitSaveThenNewOnCurrent : kGridExitSaveThenNewData);
  }
  return false;
}

// A dialog or drawing key: f.3, f.4, f.5, f.8 open the dialogs of the pictures that carry their
// numbers, their Shift forms draw those pictures at once.
bool LeaveForDrawing(const std::string& key, int code) {
  if (!CheckCornersAndSaveRows(key)) return false;
  if (GridOutOfDate()) {
    if (!RecomputeAndWriteGrid()) return false;
    const bool scaled = conditionRecord.mapScale != 0 || conditionRecord.solidScale != 0;
    // Compared after the recompute, against the range at the start of this run. If neither end has
    // moved, the scales in force are kept; if one has, the map and solid scales both go back to 0.
    const bool rangeMoved = conditionRecord.enteredMax != editor.rememberedMax ||
                            conditionRecord.enteredMin != editor.rememberedMin;
    if (scaled && rangeMoved) {
      conditionRecord.mapScale = 0;
      conditionRecord.mapDivisionCount = 0;
      conditionRecord.solidScale = 0;
    }
  }
  const bool draws = code >= pc98::ShiftFKeyCode(1);
  // The distance from the first key of the group gives the picture number, so f.4 and Shift+f.4
  // both yield 4. This relies on consecutive codes within a group and on the Shift group lying
  // above the plain one.
  const int picture = code - (draws ? pc98::ShiftFKeyCode(1) : pc98::FKeyCode(1)) + 1;
  Leave(draws ? DrawingRequestOf(picture) : picture);
  return true;
}

bool LeaveForSaveScreen(const std::string& key, int request) {
  if (!CheckCornersAndSaveRows(key)) return false;
  // An unchanged grid skips the recompute, and with it the write of the values file.
  if (GridOutOfDate() && !RecomputeAndWriteGrid()) return false;
  Leave(request);
  return true;
}

void PrintTableAndGoOn(const std::string& key) {
  if (!CheckCornersAndSaveRows(key)) return;
  // The table needs the statistics but not the values file, so gridStale stays up and a later
  // drawing or save still rebuilds the grid.
  if (editor.rowsChanged) ComputeStatistics();
  pc98::SetMinuteEvent(false);
  PrintDataTable();
}

bool LeaveOrQuit(const std::string& key) {
  const bool unsaved = conditionRecord.unsavedChanges != 0;
  std::string answer;
  AskKey(unsaved ? kQuitPromptUnsaved : kQuitPrompt, answer, colourTable[kMessageColour]);
  if (AnswerIsYes(answer)) {
    DeleteExchangeFiles();
    EndMainProgram();
  }
  // S is accepted only where the prompt offered it; with nothing unsaved it counts as a refusal,
  // like any other key.
  if (unsaved && AnswerIsSave(answer)) return LeaveForSave(key, kGridExitSaveThenQuit);
  return false;
}

void EditDataName() {
  // Blanking the last two screen rows wipes the key guide as well; ActOnKey draws it again because
  // this key does not leave the editor.
  PrintAt(24, 1, std::string(80, ' '), colourTable[kCellColour]);
  PrintAt(25, 1, std::string(80, ' '), colourTable[kCellColour]);
  std::string key;
  do {
    // Keys other than Return and Esc that end the field reopen it, so a function key cannot slip
    // out of the name.
    AskFileName(30, 1, colourTable[kNameColour] + pc98::kReverse, key);
  } while (key != std::string(1, pc98::kReturn) && key != std::string(1, pc98::kEsc));
}

// The keys that move the current cell; false for any other key.
bool MoveCell(const std::string& key) {
  if (key.size() == 1 && (key[0] == pc98::kReturn || key[0] == pc98::kTab)) {
    NextCell();
  } else if (pc98::IsSpecialKey(key, pc98::kLeft)) {
    CellLeft();
  } else if (pc98::IsSpecialKey(key, pc98::kRight)) {
    CellRight();
  } else if (pc98::IsSpecialKey(key, pc98::kUp)) {
    CellUp();
  } else if (pc98::IsSpecialKey(key, pc98::kDown)) {
    CellDown();
  } else if (pc98::IsSpecialKey(key, pc98::kRollDown)) {
    // The roll keys are named after the movement of the text: rolling down brings the earlier rows
    // into view, rolling up the later ones.
    PreviousRows();
  } else if (pc98::IsSpecialKey(key, pc98::kRollUp)) {
    NextRows();
  } else {
    return false;
  }
  return true;
}

// Acts on the key that ended a cell edit, after the cell was stored. True when the editor leaves.
bool ActOnKey(const std::string& key) {
  // Plain moves return before the clock is stopped, so they cost no redraw of the key guide.
  if (MoveCell(key)) return false;
  // Every way out starts with the clock stopped; a refused one draws the key guide again.
  pc98::SetMinuteEvent(false);
  const int code = pc98::FunctionKeyCode(key);
  bool leaving = false;
  if (code == pc98::ShiftFKeyCode(2)) {
    EditDataName();
  } else if (code == pc98::FKeyCode(1) || code == pc98::ShiftFKeyCode(1)) {
    leaving = LeaveForNewData(key, code == pc98::ShiftFKeyCode(1));
  } else if (code == pc98::FKeyCode(3) || code == pc98::FKeyCode(4) || code == pc98::FKeyCode(5) ||
             code == pc98::FKeyCode(8) || code == pc98::ShiftFKeyCode(3) ||
             code == pc98::ShiftFKeyCode(4) || code == pc98::ShiftFKeyCode(5) ||
             code == pc98::ShiftFKeyCode(8)) {
    leaving = LeaveForDrawing(key, code);
  } else if (code == pc98::FKeyCode(6)) {
    // The corners do not matter here, but a load that is cancelled comes back to the rows file.
    leaving = CheckCornersAndSaveRows(key);
    if (leaving) Leave(kGridExitLoad);
  } else if (code == pc98::FKeyCode(7) || code == pc98::ShiftFKeyCode(7)) {
    leaving =
        LeaveForSaveScreen(key, code == pc98::FKeyCode(7) ? kGridExitSave : kGridExitSaveThenQuit);
  } else if (code == pc98::FKeyCode(9)) {
    // The shell exit writes the rows file even when nothing changed, and does not ask for the
    // corners.
    leaving = WriteRowsFile();
    if (leaving) Leave(kGridExitShell);
  } else if (code == pc98::FKeyCode(10)) {
    PrintTableAndGoOn(key);
  } else if (key.size() == 1 && key[0] == pc98::kEsc) {
    leaving = LeaveOrQuit(key);
  }
  // DrawKeyGuide also restarts the minute event stopped above, so a refused exit must pass through
  // here.
  if (!leaving) DrawKeyGuide();
  return leaving;
}

// The keys a cell edit acts on; the others (f.2, Shift+f.6, Shift+f.9, Shift+f.10) drop the text.
bool IsEditorKey(const std::string& key) {
  const int code = pc98::FunctionKeyCode(key);
  // Code 0 means that the key is not a function key; such a key is always let through.
  if (code == 0) return true;
  return code != pc98::FKeyCode(2) && code != pc98::ShiftFKeyCode(6) &&
         code != pc98::ShiftFKeyCode(9) && code != pc98::ShiftFKeyCode(10);
}

// One edit of the current cell; returns the typed text, trimmed, and the key that ended it.
std::string EditCurrentCell(std::string& key) {
  pc98::SetScrollWindow(1, 25);
  ShowCellHeaders(editor.column, editor.row, colourTable[kCellColour] + pc98::kReverse);
  const std::string old = CellText(editor.column, editor.row);
  pc98::Locate(CellTextRow(editor.row), CellTextColumn(editor.column));
  const std::string typed =
      TrimLeft(EditLine(old, kCellWidth, key, conditionRecord.fepFlag, insertMode,
                        colourTable[kCellColour], colourTable[kTitleColour]));
  // Trailing blanks are only padding, so \"12   \" and \"12\" count as the same text and raise no
  // flag.
  if (TrimRight(typed) != TrimRight(old)) {
    conditionRecord.unsavedChanges = -1;
    editor.rowsChanged = true;
    gridStale = true;
  }
  return typed;
}

// The X header as the editor makes it from the coordinates.
std::string HeaderFromCoordinates() {
  std::string header;
  for (int i = 1; i <= PointsX(); ++i) header += FormatReal(xCoord(0, i), kCellWidth);
  return header;
}

void MakeRowTexts(int gridEditMode) {
  if (gridEditMode == kContinueEditing) {
    ReadRowsFile();
    return;
  }
  // One entry more than there are rows, because entry 0 holds the header.
  rowText.assign(PointsY() + 1, std::string(kCellWidth * PointsX(), ' '));
  rowText[0] = HeaderFromCoordinates();
}

// Start of the editor; false when the coordinate dialogs of brand-new data were cancelled.
bool StartGridEditor(int gridEditMode) {
  editor = GridEditorState{};
  insertMode = kOverwriteMode;
  // Cleared before the coordinate dialogs, since an old -1 would be taken below for a cancel.
  dialogCancelled = 0;
  pc98::SetScrollWindow(1, 25);
  pc98::ClearScreen();
  pc98::ClearGraphics();
  pc98::SetPalette(kGridPaletteEntry, conditionRecord.monochrome ? 0x0F0 : 0x00A);
  const bool newData = gridEditMode != kContinueEditing;
  if (newData) {
    conditionRecord.dataName = kNewDataName;
    // New data counts as changed before anything is typed, so the first exit that saves the rows
    // writes a rows file for this grid instead of relying on an earlier one.
    editor.rowsChanged = true;
    gridStale = true;
  }
  DrawTitleBar(newData ? kNewDataScreen : kGridEdited, conditionRecord.dataName,
               colourTable[kTitleColour], colourTable[kNameColour]);
  DrawGridGraphics();
  DrawHeaderBars();
  if (gridEditMode == kBrandNewData) {
    DefineGridCoordinates();
    if (dialogCancelled == -1) {
      conditionRecord.screenContent = kNothingShown;
      conditionRecord.requestCode = kGridExitStartMenu;
      return false;
    }
  }
  // InitNewData and MakeRowTexts both size their data by the point counts, so they come after the
  // coordinate dialogs; the redraw in turn needs the finished rowText.
  if (newData) InitNewData(gridEditMode);
  MakeRowTexts(gridEditMode);
  editor.rememberedMax = conditionRecord.enteredMax;
  editor.rememberedMin = conditionRecord.enteredMin;
  RedrawGridWindow();
  DrawKeyGuide();
  return true;
}

}  // namespace

void EditGrid(int gridEditMode) {
  // Without a grid in force there is nothing to continue or to start again on.
  if (conditionRecord.xPointCount < 2 || conditionRecord.yPointCount < 2) {
    gridEditMode = kBrandNewData;
  }
  if (!StartGridEditor(gridEditMode)) return;
  while (true) {
    std::string key;
    // Each turn edits one cell, then stores it and acts on the key that ended the edit. A move
    // changes the current cell for the next turn.
    const std::string typed = EditCurrentCell(key);
    // The field editor does not serve the minute event; the clock catches up here.
    if (pc98::MinuteEventDue()) ShowEditorClock();
    // The typed text is dropped here and the same cell is edited again from its stored text.
    if (!IsEditorKey(key)) continue;
    // Stored before the key is acted on, so that an exit writes the new text and a move cannot
    // send it to another cell. Refused text does not stop the key.
    StoreCell(editor.column, editor.row, typed);
    if (ActOnKey(key)) return;
  }
}

// Brings the grid up to date without the editor, from the rows file rather than from whatever
// rowText holds. False means that the numbers must not be relied on: no grid in force, an empty
// corner or a failed write.
bool RefreshStaleGrid() {
  if (!gridStale) return true;
  if (PointsX() < 2 || PointsY() < 2) return false;
  ReadRowsFile();
  if (CornerCellEmpty()) {
    ShowMessage(kCornerMessage, colourTable[kMessageColour]);
    return false;
  }
  return RecomputeAndWriteGrid();
}

// ---- The rows file

std::string CellText(int column, int row) {
  // Columns count from 1, so column 3 starts at character 10. Row 0 gives the header field. The
  // result keeps its padding blanks.
  return rowText[row].substr((column - 1) * kCellWidth, kCellWidth);
}

namespace {

std::string RowsFilePath() {
  return tempDir + std::string(kRowsFileName);
}

// The rows file as this program last wrote it, put it back or took it from a load.
std::optional<std::string> rowsFileKept;

// The file that failed may refuse its close too.
void CloseAllAfterFailure() {
  try {
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
  }
}

bool RowsFileWhole() {
  // Whole means the header plus one line per row for the point counts now in force, so those
  // counts must belong to the file being checked.
  return ExchangeLinesWhole(RowsFilePath(), PointsY() + 1);
}

}  // namespace

bool WriteRowsFile() {
  try {
    const int file = pc98::OpenFile(RowsFilePath(), pc98::FileMode::kOutput);
    for (int k = 0; k <= PointsY(); ++k) pc98::WriteLine(file, {{rowText[k], true}});
    pc98::CloseFile(file);
    // The copy is read back from the disk, so it holds the exact bytes that PutRowsFileBack may
    // need. If that reading fails the copy is empty, yet the write still counts as done.
    rowsFileKept = RowsFileBytes();
    return true;
  } catch (const pc98::DosError&) {
  }
  CloseAllAfterFailure();
  ShowFailedWrite(RowsFilePath());
  return false;
}

std::optional<std::string> RowsFileBytes() {
  try {
    // Read as binary to get the bytes unchanged. A missing or unreadable file gives nullopt, and
    // the failure path closes every open file, not just this one.
    const int file = pc98::OpenFile(RowsFilePath(), pc98::FileMode::kBinaryRead);
    std::string bytes = pc98::ReadBytes(file, static_cast<size_t>(pc98::FileLength(file)));
    pc98::CloseFile(file);
    return bytes;
  } catch (const pc98::DosError&) {
  }
  CloseAllAfterFailure();
  return std::nullopt;
}

void PutRowsFileBack(const std::optional<std::string>& bytes) {
  try {
    if (!bytes) {
      // An empty value stands for \"there was no file\". The kept copy goes before the delete, so
      // MendRowsFile will not bring the file back even if the delete fails.
      rowsFileKept.reset();
      pc98::DeleteFiles(RowsFilePath());
      return;
    }
    const int file = pc98::OpenFile(RowsFilePath(), pc98::FileMode::kOutput);
    pc98::PrintText(file, *bytes);
    pc98::CloseFile(file);
    // Kept only after the close has succeeded, so a failed write does not replace the earlier
    // copy.
    rowsFileKept = bytes;
    return;
  } catch (const pc98::DosError& error) {
    // No rows file before and none now: nothing to put back.
    if (!bytes && error.code() == pc98::kFileNotFound) return;
  }
  CloseAllAfterFailure();
  ShowFailedWrite(RowsFilePath());
}

bool KeepRowsFileIfWhole() {
  // A file with the wrong number of lines leaves the earlier kept copy in place.
  if (!RowsFileWhole()) return false;
  rowsFileKept = RowsFileBytes();
  return true;
}

void MendRowsFile() {
  if (!rowsFileKept || RowsFileWhole()) return;
  ShowFailedRead(RowsFilePath());
  // The argument is rowsFileKept itself. It is not empty here, so PutRowsFileBack takes the
  // writing path and ends in a harmless self-assignment.
  PutRowsFileBack(rowsFileKept);
}

void ReadRowsFile() {
  MendRowsFile();
  const int width = kCellWidth * PointsX();
  // Everything is filled in before reading, so that a missing or short file leaves blank rows of
  // full width under a header made from the coordinates.
  rowText.assign(PointsY() + 1, std::string(width, ' '));
  rowText[0] = HeaderFromCoordinates();
  int file = 0;
  try {
    file = pc98::OpenFile(tempDir + std::string(kRowsFileName), pc98::FileMode::kInput);
  } catch (const pc98::DosError&) {
    return;  // no rows file: empty cells under the coordinates in force
  }
  try {
    for (int k = 0; k <= PointsY() && !pc98::EndOfFile(file); ++k) {
      // CellText and StoreCell cut by position, so each line is brought to the full row width
      // whatever its length in the file.
      rowText[k] = FitText(pc98::InputItem(file), width);
    }
    pc98::CloseFile(file);
  } catch (const pc98::DosError&) {
    CloseAllAfterFailure();  // the lines not read stay empty
  }
}

// ---- Blocks

void InitNewData(int gridEditMode) {
  auto& r = conditionRecord;
  gridValue.Resize(r.xPointCount, r.yPointCount);
  columnMean.Resize(1, r.xPointCount);
  rowMean.Resize(1, r.yPointCount);
  r.unsavedChanges = 0;
  r.mapScale = 0;
  r.mapStartValue = 0;
  r.mapDivisionCount = 0;
  r.solidScale = 0;
  r.solidStartValue = 0;
  r.solidDivisionCount = 0;
  r.solidBaseLevel = 0;
  r.mapInterval = 10;
  r.solidInterval = 10;
  r.valueConversion = 0;
  r.appliedValueConversion = 0;
  // Starting again on the current coordinates keeps the titles, colours and drawing styles; only
  // brand-new data gets the defaults below.
  if (gridEditMode != kBrandNewData) return;
  r.commentLine1 = "Title 1";
  r.commentLine2 = "Title 2";
  r.commentLine3 = "Title 3";
  r.mapColours = "12645  ";
  r.solidColours = "12645  ";
  r.mapBoundaryColour = "0";
  r.solidBoundaryColour = "0";
  r.contourStyle = "N";
  r.solidHorizontalAngle = 30;
  r.solidElevationAngle = 45;
  r.solidDensity = "M";
  r.solidDimensionConversion = "Y";
  r.solidHiddenLine = "Y";
  r.solidStyle = "W";
  r.rdsMethod = 0;
  r.rdsDotCount = 1000;
  r.rdsLevels = 15;
}

void RedrawGridWindow() {
  pc98::SetScrollWindow(1, 25);
  const int columns = VisibleColumns();
  for (int c = 1; c <= columns; ++c) {
    PrintAt(3, 5 * c + 3, CellText(editor.firstColumn + c, 0),
            colourTable[kLabelColour] + pc98::kReverse);
  }
  for (int r = 1; r <= VisibleRows(); ++r) PrintWindowRow(editor.firstRow + r);
  // The old markers are blanked first, because after a move there may be nothing more to see on
  // that side.
  PrintAt(4, 78, " ", colourTable[kCellColour]);
  PrintAt(22, 78, " ", colourTable[kCellColour]);
  PrintAt(23, 8, std::string(72, ' '), colourTable[kCellColour]);
  PrintRowMarkers();
  const int colour = colourTable[kMessageColour] + pc98::kReverse;
  if (editor.firstColumn > 0) PrintAt(23, 8, "<", colour);
  if (editor.firstColumn < LastColumnOrigin()) PrintAt(23, 77, ">", colour);
}

void DrawKeyGuide() {
  const int marks = colourTable[kKeyLineColour];
  const int captions = colourTable[kKeyLineColour] + pc98::kReverse;
  PrintAt(25, 1, std::string(80, ' '), marks);
  for (int column : {3, 10, 17, 24, 31}) PrintAt(25, column, "[", marks);
  for (int column : {58, 65}) PrintAt(25, column, "]", marks);
  PrintAt(25, 4, " 新規 ", captions);
  PrintAt(25, 11, "      ", captions);
  PrintAt(25, 18, "等高線", captions);
  PrintAt(25, 25, "色分図", captions);
  PrintAt(25, 32, "立体図", captions);
  PrintAt(25, 45, "読込み", captions);
  PrintAt(25, 52, " 保存 ", captions);
  PrintAt(25, 59, "R.D.S.", captions);
  PrintAt(25, 66, " DOS  ", captions);
  PrintAt(25, 73, " 印刷 ", captions);
  // The clock is drawn after the line was blanked, in the gap between the captions, and the minute
  // event starts last, once its place is ready.
  ShowEditorClock();
  pc98::SetMinuteEvent(true);
}

void ShowEditorClock() {
  // The clock shares the cursor with the cell field, so position and colour are put back after
  // printing.
  clockSavedColumn = pc98::CursorCol();
  clockSavedRow = pc98::CursorRow();
  const pc98::DateTime now = pc98::Now();
  // Pads to two places, so 7 becomes \"07\"; meant for 0 to 99.
  const auto twoDigits = [](int n) { return std::string{char('0' + n / 10), char('0' + n % 10)}; };
  pc98::SetCursorVisible(false);
  PrintAt(25, 39, twoDigits(now.hour), colourTable[kKeyLineColour]);
  PrintAt(25, 41, ":", colourTable[kKeyLineColour] + pc98::kBlink);
  PrintAt(25, 42, twoDigits(now.minute), colourTable[kKeyLineColour]);
  pc98::SetColour(colourTable[kCellColour]);
  pc98::Locate(clockSavedRow, clockSavedColumn);
  pc98::SetCursorVisible(true);
}

std::string CellTextFor(std::string_view typed) {
  const std::string text = Trim(typed);
  // A blank cell is a valid result of five blanks; the empty string is reserved for refused text,
  // and StoreCell tells the two apart by it.
  if (text.empty()) return std::string(kCellWidth, ' ');
  const double value = TextValue(text);
  // The limits are the widest whole numbers that fit five characters, 99999 and -9999. Written as
  // a negated test, it refuses a NaN too.
  if (!(value <= 99999.0 && value >= -9999.0)) return "";
  const float v = static_cast<float>(value);
  // Values too small for the cell become 0: 0.00005 and -0.0005 do, while 0.0001 and -0.001 are
  // kept. The band is uneven because the minus sign takes one of the five places.
  if (v > -0.001f && v < 0.0001f) return "0    ";
  return FitText(WrittenNumber(v), kCellWidth);
}

bool StoreCell(int column, int row, std::string_view typed) {
  // Takes back the highlight that EditCurrentCell put on the row label and the header field.
  ShowCellHeaders(column, row, colourTable[kLabelColour] + pc98::kReverse);
  std::string cell = CellTextFor(typed);
  const bool stored = !cell.empty();
  if (stored) {
    // Exactly kCellWidth characters replace as many, so the cells to the right keep their
    // positions.
    rowText[row].replace((column - 1) * kCellWidth, kCellWidth, cell);
  } else {
    pc98::Beep();
    // Refused text is painted over with the old cell, which rowText still holds.
    cell = CellText(column, row);
  }
  PrintAt(CellTextRow(row), CellTextColumn(column), cell, colourTable[kCellColour]);
  return stored;
}

bool CheckCornersAndSaveRows(const std::string& key) {
  // The load key f.6 is exempt from the corner check; every other key passed in needs all four
  // corners filled.
  if (!pc98::IsSpecialKey(key, pc98::FKeyCode(6)) && CornerCellEmpty()) {
    pc98::SetMinuteEvent(false);
    ShowMessage(kCornerMessage, colourTable[kMessageColour]);
    return false;
  }
  // With no changes in this run the rows file is left alone and the check succeeds; otherwise the
  // result is that of the write.
  return !editor.rowsChanged || WriteRowsFile();
}

}  // namespace zemo
