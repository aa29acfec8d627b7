// GENF: the load screen. A cursor over the drives, directories and files of the list; RETURN
// enters a drive or directory or loads a file; letter and function keys rename, delete, print,
// sort, convert and change the column count.
#include <algorithm>
#include <string>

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
#include "file/genf.h"
#include "file/genf_screen.h"
#include "file/zemof.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/text.h"

namespace zemo {

namespace {

// Runs the load screen as a loop over one key at a time. LoadBrowser keeps a cursor in screen
// coordinates, Item turns it into an entry number, and ActOnKey hands that entry to the routine
// for the key. Row 3 stands for the path field, so setting y to it makes the next pass edit the
// path instead of waiting for a list key. Drawing the list can lower firstVisibleColumn, so cursor
// positions are worked out after ShowList. ReadListing replaces the shared arrays, which makes
// earlier entry numbers stale.
constexpr int kLoadTitle = 6;
constexpr int kPathRow = 3;
constexpr int kFileFieldWidth = 30;
constexpr char kBadNameMessage[] = "ファイル名が不適当です　.....";

// The load screen's state: the list and the cursor's screen position (y 3: the path field).
struct LoadScreen {
  ListState list;
  int x = 5;
  int y = kPathRow;
  // The data name on entry, put back when the screen ends without a load.
  std::string keptName;
};

int ColumnWidth(int columns) {
  // The widths follow EntryText: 12 for the name, 12 + 2 + 8 = 22 with the date, and 22 + 2 + 48 =
  // 72 with the title.
  return columns == 5 ? 12 : columns == 3 ? 22 : 72;
}

int Entries(const LoadScreen& s) {
  return EntryCount(s.list.fileCount, s.list.dirCount);
}

int ScreenColumnOf(const LoadScreen& s) {
  // The inverse of ScreenColumnX, exact because 1, 3 and 5 all divide 75: with 3 columns, x 30
  // gives 25 * 3 / 75 = 1.
  return (s.x - 5) * s.list.columns / 75;
}

// The entry under the cursor.
int Item(const LoadScreen& s) {
  // Row 6 counts as 1. With 3 columns, x 30, y 8 and first column 2 this is 17 + 3 + 34 = entry
  // 54. The result means nothing while y is the path row.
  return ScreenColumnOf(s) * kListRows + (s.y - 5) + s.list.firstVisibleColumn * kListRows;
}

void ShowList(LoadScreen& s) {
  DrawFileList(s.list.firstVisibleColumn, s.list.fileCount, s.list.dirCount, s.list.columns);
}

// The cursor onto an entry, the list moved when the entry lies outside the screen columns.
void PutCursorOn(LoadScreen& s, int entry) {
  const int listColumn = (entry - 1) / kListRows;
  ListState& l = s.list;
  if (listColumn < l.firstVisibleColumn || listColumn >= l.firstVisibleColumn + l.columns) {
    l.firstVisibleColumn = listColumn;
    ShowList(s);
  }
  // Uses the first column as ShowList left it, since that may be lower than the one asked for.
  // Entry 54 lies in list column 3, row offset 2, so y is 8.
  s.x = ScreenColumnX(listColumn - l.firstVisibleColumn, l.columns);
  s.y = (entry - 1) % kListRows + kListTopRow;
}

// After a new listing: on the first entry after the drives, or into the path field.
void CursorAfterListing(LoadScreen& s) {
  // Drives do not count here: a directory with neither files nor sub-directories sends the cursor
  // to the path field.
  if (s.list.dirCount + s.list.fileCount > 0) {
    PutCursorOn(s, conditionRecord.lastDrive + 1);
  } else {
    s.y = kPathRow;
  }
}

void ShowEntry(const LoadScreen& s, bool highlighted) {
  const int item = Item(s);
  const int dirs = s.list.dirCount;
  const int colour = EntryColour(item, dirs) + (highlighted ? pc98::kReverse : 0);
  // Fitting to the column width lets the reverse bar cover the whole column, and the redraw
  // without highlight remove all of it.
  PrintAt(s.y, s.x, FitText(EntryText(item, dirs, s.list.columns), ColumnWidth(s.list.columns)),
          colour);
  if (!highlighted) return;
  // 30 is name 12, gap 2, date 8 and size 8. For a drive or directory the blanks wipe the details
  // of the file shown before.
  std::string field(kFileFieldWidth, ' ');
  if (KindOf(item, dirs) == EntryKind::kFile) {
    const FileListEntry& f = fileList[FileOf(item, dirs)];
    field = f.entryName.Text() + "  " + f.entryDate.Text() + f.entrySize.Text();
  }
  PrintAt(4, 11, field, EntryColour(item, dirs));
}

// ---- Entering a drive or a directory

void ReadListing(LoadScreen& s, const std::string& previous) {
  ReadDirectory(s.list.fileCount, s.list.dirCount, conditionRecord.fileMask, previous);
}

void Enter(LoadScreen& s, int item) {
  ConditionRecord& r = conditionRecord;
  // Taken before the record changes, so that ReadDirectory can return to it when the new directory
  // cannot be entered.
  const std::string previous = ListedDirectory();
  if (KindOf(item, s.list.dirCount) == EntryKind::kDrive) {
    // Character 2 of "-[C]-" is the letter, giving "C:"; a drive is entered at its root.
    r.dataDrive = driveLabels[item].Text().substr(2, 1) + ":";
    r.dataPath = "\\";
  } else {
    const std::string name = dirNames[item - r.lastDrive].Text();
    std::string path = TrimRight(r.dataPath);
    // The stored name was cut to 12, so the label is compared in the same form.
    if (name == FitText(kParentDirName, 12)) {
      // Without its closing backslash "\DATA\OLD\" is cut after the last one left, giving
      // "\DATA\".
      path.pop_back();
      path.erase(path.rfind('\\') + 1);
    } else {
      path += TrimRight(name) + "\\";
    }
    // Checked before dataPath is stored, so a path that is too long leaves the record and the
    // listing as they were.
    if (path.size() > static_cast<size_t>(kDataPathWidth)) {
      ShowMessage("パス名が不適切です ....", colourTable[kMessageColour]);
      return;
    }
    r.dataPath = path;
  }
  ReadListing(s, previous);
  // Runs after a failed reading too: the old arrays are still there and the rows were blanked, so
  // the old list is drawn again with the restored path.
  s.list.firstVisibleColumn = 0;
  ShowList(s);
  ShowPathField(r.fileMask);
  ShowLoadKeyBar();
  s.x = 5;
  s.y = kListTopRow;
  // Without directories or files the cursor stays on the first drive, so another drive can be
  // chosen at once.
  if (s.list.dirCount + s.list.fileCount > 0) PutCursorOn(s, r.lastDrive + 1);
}

// ---- Loading

// The save screen run first; the load screen's own directory, listing and frame come back.
bool SaveFirst(LoadScreen& s) {
  ConditionRecord& r = conditionRecord;
  // Copies, because the save screen works on the same record fields and may leave another
  // directory in them.
  const std::string drive(r.dataDrive), path(r.dataPath), mask(r.fileMask);
  SaveBrowser();
  const bool saved = r.unsavedChanges == 0;
  r.dataDrive = drive;
  r.dataPath = path;
  r.fileMask = mask;
  // A cancelled save screen leaves -1 here, which would otherwise count as leaving the load
  // screen.
  dialogCancelled = 0;
  DrawBrowserScreen(kLoadTitle);
  // The save screen uses the same arrays, and a save may have added a file, so the listing is read
  // anew.
  ReadListing(s, ListedDirectory());
  ShowList(s);
  ShowLoadKeyBar();
  // The new listing can be shorter than the one the cursor was placed in.
  if (Item(s) > Entries(s)) CursorAfterListing(s);
  return saved;
}

// True when the file was loaded and the screen ends.
bool LoadFile(LoadScreen& s, int item) {
  // Built before the prompt: saving first reads the directory again, after which the same item may
  // be another file.
  std::string path = ListedDirectory() + fileList[FileOf(item, s.list.dirCount)].entryName.Text();
  if (conditionRecord.unsavedChanges == -1) {
    std::string answer;
    AskKey("データが保存されていません。実行しますか (Y:実行 N:中止 S:保存後実行)?　N", answer,
           colourTable[kMessageColour]);
    if (answer == "S" || answer == "ﾄ") {
      // A save that did not happen stops the load, so the unsaved data stay in place.
      if (!SaveFirst(s)) return false;
    } else if (!IsYes(answer)) {
      ShowLoadKeyBar();
      return false;
    }
  }
  LoadDataFile(path, s.list.firstVisibleColumn, s.list.fileCount, s.list.dirCount, s.list.columns);
  // Both flags must be clear; a cancelled or failed load keeps the screen open for another choice.
  if (dialogCancelled == 0 && errorFlag == 0) return true;
  ShowLoadKeyBar();
  return false;
}

// ---- Renaming, deleting, printing, converting

bool IsFileEntry(const LoadScreen& s, int item) {
  if (KindOf(item, s.list.dirCount) == EntryKind::kFile) return true;
  pc98::Beep();
  pc98::Beep();
  return false;
}

bool ListedElsewhere(const LoadScreen& s, int file, const std::string& name) {
  for (int k = 1; k <= s.list.fileCount; ++k) {
    if (k != file && fileList[k].entryName == name) return true;
  }
  return false;
}

// One try of the new name; true when the rename is over.
bool TryNewName(const LoadScreen& s, int file, const std::string& typed) {
  FileListEntry& f = fileList[file];
  const size_t dot = typed.find('.');
  // The dot's position is the length of the base name: "ABCDEFGH.TXT" has it at 8 and passes, one
  // letter more is refused.
  if (dot == std::string::npos || dot > 8) {
    ShowMessage(kBadNameMessage, colourTable[kMessageColour]);
    return false;
  }
  const std::string padded = PaddedName(typed);
  // An unchanged name ends the rename without touching the disk. It is tested in padded form, as
  // the list holds it.
  if (f.entryName == padded) return true;
  if (ListedElsewhere(s, file, padded)) {
    ShowMessage("同名のファイルがあります .....", colourTable[kMessageColour]);
    return false;
  }
  const std::string dir = ListedDirectory();
  if (!Guarded([&] { pc98::RenameFile(dir + f.entryName.Text(), dir + padded); })) {
    ShowMessage(kBadNameMessage, colourTable[kMessageColour]);
    return false;
  }
  // The sort rows are not rebuilt, so the file keeps its place in the list until the next reading.
  f.entryName = padded;
  return true;
}

void Rename(LoadScreen& s, int item) {
  if (!IsFileEntry(s, item)) return;
  const int file = FileOf(item, s.list.dirCount);
  PrintAt(25, 1, std::string(80, ' '), 0);
  PrintAt(4, 43, "→ 新ﾌｧｲﾙ名 [            ]", colourTable[kNameColour]);
  for (;;) {
    std::string key;
    // Column 56 is the first blank inside the brackets: the caption from column 43 takes 13
    // columns up to and including "[".
    pc98::Locate(4, 56);
    const std::string typed =
        UpperCase(EditLine(fileList[file].entryName.Text(), 12, key, 0, insertMode,
                           colourTable[kCellColour], colourTable[kTitleColour]));
    if (key == "\x1b") break;
    // A refused name goes round again, and the edit starts over from the listed name.
    if (key == "\r" && TryNewName(s, file, typed)) break;
  }
  PrintAt(4, 43, std::string(26, ' '), 0);
  ShowLoadKeyBar();
}

// Takes file out of the list: the later entries move up, so no slot stays empty.
void RemoveFromList(LoadScreen& s, int file) {
  int& count = s.list.fileCount;
  for (int k = file; k < count; ++k) fileList[k] = fileList[k + 1];
  for (auto& row : sortIndex) {
    // Drops the number from the row and keeps the order of the others. Removing file 2 from 3, 2,
    // 4, 1 leaves 3, 4, 1, and the loop below makes it 2, 3, 1 to match the entries that moved up.
    int* end = std::remove(row.begin() + 1, row.begin() + count + 1, file);
    for (int* p = row.data() + 1; p < end; ++p) {
      if (*p > file) --*p;
    }
  }
  // Lowered last, since both steps above need the old count as their end.
  --count;
}

void Delete(LoadScreen& s, int item) {
  if (!IsFileEntry(s, item)) return;
  if (!Confirmed("削除します (Y/N)?  N")) return ShowLoadKeyBar();
  // The file number is fetched before the deletion and serves both the path and the removal from
  // the list.
  const int file = FileOf(item, s.list.dirCount);
  const std::string name = ListedDirectory() + fileList[file].entryName.Text();
  const bool deleted = Guarded([&] { pc98::DeleteFiles(name); });
  if (!deleted) {
    ShowMessage("削除時、エラーが発生しました (ERR=" + NumberText(errorCode) + ") ....",
                colourTable[kMessageColour]);
  }
  // A file that is gone already leaves the list as well.
  if (deleted || errorCode == pc98::kFileNotFound) {
    RemoveFromList(s, file);
    ShowList(s);
    ShowFileCount(s.list.fileCount);
    if (s.list.fileCount == 0) PrintAt(4, 11, std::string(22, ' '), 0);
  }
  CursorAfterListing(s);
  ShowLoadKeyBar();
}

void PrintList(const LoadScreen& s) {
  std::string status = "印  刷  中";
  ShowStatus(status, colourTable[kStatusColour]);
  const bool titlesRead = fileList[0].entryDate == kTitlesRead;
  // The same row the screen uses, so the printout follows the chosen sort order.
  const auto& order = sortIndex[conditionRecord.listByDate != 0 ? 1 : 0];
  const bool printed = Guarded([&] {
    pc98::LPrintTab(4);
    pc98::LPrint("- FileName -  - Date -   ｢ Title ｣");
    pc98::LPrintNewLine();
    pc98::LPrintNewLine();
    for (int k = 1; k <= s.list.fileCount; ++k) {
      FileListEntry& f = fileList[order[k]];
      // Titles are read line by line when the listing has none yet, because the 1-column list may
      // not have been shown.
      if (!titlesRead) ReadTitle(order[k]);
      pc98::LPrintTab(4);
      pc98::LPrint(f.entryName.Text() + "  " + f.entryDate.Text());
      if (std::string_view(f.entryName).substr(8) == ".ZE2") {
        pc98::LPrint("   ｢" + f.entryTitle.Text() + "｣");
      }
      pc98::LPrintNewLine();
    }
  });
  if (printed) {
    // Set after a complete run; a printout that broke off may have left later titles unread, and
    // the mark would keep DrawFileList from reading them.
    fileList[0].entryDate = kTitlesRead;
  } else {
    ShowMessage(errorCode == pc98::kDeviceFault || errorCode == pc98::kDeviceUnavailable
                    ? "プリンターが準備されていません ...."
                    : "印刷時、エラーが発生しました (ERR=" + NumberText(errorCode) + ") ....",
                colourTable[kMessageColour]);
  }
  ShowLoadKeyBar();
}

void Convert(LoadScreen& s, int item) {
  if (!IsFileEntry(s, item)) return;
  std::string name = fileList[FileOf(item, s.list.dirCount)].entryName.Text();
  // A file with this extension is a data file already, so it is refused with the same beeps as a
  // drive or directory.
  if (name.substr(8) == ".ZE2") {
    pc98::Beep();
    pc98::Beep();
    return;
  }
  ConvertTextFile(-1, name, s.list.firstVisibleColumn, s.list.fileCount, s.list.dirCount,
                  s.list.columns);
  ShowLoadKeyBar();
}

void ChangeColumns(LoadScreen& s, int columns) {
  if (columns == s.list.columns) return;
  // Must come before the new column count is stored, as Item depends on it.
  const int item = Item(s);
  s.list.columns = columns;
  s.list.firstVisibleColumn = (item - 1) / kListRows;
  ShowList(s);
  ShowLoadKeyBar();
  // The row stays the same for any column count, so only x changes. Entry 54 of 70 asks for first
  // column 3, the drawing lowers it to 2 for 3 columns, and x becomes 30.
  s.x = ScreenColumnX((item - 1) / kListRows - s.list.firstVisibleColumn, columns);
}

// ---- Moving the cursor

void Redraw(LoadScreen& s) {
  ShowList(s);
  ShowLoadKeyBar();
}

bool NextListColumnExists(const LoadScreen& s) {
  // With 100 entries the last list column is 5: at 3 columns, first column 2 ends at 4 and can
  // move on, first column 3 cannot.
  return (Entries(s) - 1) / kListRows > s.list.firstVisibleColumn + s.list.columns - 1;
}

void MoveRight(LoadScreen& s) {
  const int c = ScreenColumnOf(s);
  if (c == s.list.columns - 1) {
    if (!NextListColumnExists(s)) return;
    ++s.list.firstVisibleColumn;
    Redraw(s);
    // The cursor keeps its place while the list moves under it; when the new column is shorter
    // than that row, it goes to the column's top.
    if (Item(s) > Entries(s)) s.y = kListTopRow;
  } else if (Item(s) + kListRows <= Entries(s)) {
    s.x = ScreenColumnX(c + 1, s.list.columns);
  }
}

void MoveLeft(LoadScreen& s) {
  // The first 17 entries have no column to their left. This also means the first visible column is
  // at least 1 when it is lowered below.
  if (Item(s) <= kListRows) return;
  const int c = ScreenColumnOf(s);
  if (s.list.columns > 1 && c > 0) {
    s.x = ScreenColumnX(c - 1, s.list.columns);
  } else {
    --s.list.firstVisibleColumn;
    Redraw(s);
  }
}

void MoveUp(LoadScreen& s) {
  // Past this test an entry above exists, so at the top left corner there is a hidden column to
  // bring back.
  if (Item(s) <= 1) return;
  const int c = ScreenColumnOf(s);
  if (s.y > kListTopRow) {
    --s.y;
  } else if (c > 0) {
    s.x = ScreenColumnX(c - 1, s.list.columns);
    s.y = kListBottomRow;
  } else {
    --s.list.firstVisibleColumn;
    s.y = kListBottomRow;
    Redraw(s);
  }
}

void MoveDown(LoadScreen& s) {
  // With a next entry known to exist, the move past the bottom right corner finds a further list
  // column.
  if (Item(s) + 1 > Entries(s)) return;
  const int c = ScreenColumnOf(s);
  if (s.y < kListBottomRow) {
    ++s.y;
  } else if (c < s.list.columns - 1) {
    s.x = ScreenColumnX(c + 1, s.list.columns);
    s.y = kListTopRow;
  } else {
    ++s.list.firstVisibleColumn;
    s.y = kListTopRow;
    Redraw(s);
  }
}

void RollDown(LoadScreen& s) {
  s.list.firstVisibleColumn = std::max(0, s.list.firstVisibleColumn - 1);
  Redraw(s);
  s.x = 5;
  s.y = kListTopRow;
}

void RollUp(LoadScreen& s) {
  // No limit is needed here, since DrawFileList lowers the value when the last column would be
  // empty.
  ++s.list.firstVisibleColumn;
  Redraw(s);
  const int n = Entries(s);
  // With 100 entries and 3 columns, moving to first column 2 needs 85 and lands bottom right;
  // moving to 3 would need 102, so the cursor goes to entry 100, at row 20.
  if (kListRows * (s.list.firstVisibleColumn + s.list.columns) <= n) {
    s.x = ScreenColumnX(s.list.columns - 1, s.list.columns);
    s.y = kListBottomRow;
  } else {
    PutCursorOn(s, n);
  }
}

bool IsKeyOf(const std::string& key, int function, std::initializer_list<std::string_view> keys) {
  // The letters given must be capitals, because LoadBrowser raises single-character keys before
  // they get here.
  if (function > 0 && key == pc98::FKey(function)) return true;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Acts on one key; true when the screen ends.
bool ActOnKey(LoadScreen& s, const std::string& key) {
  const int item = Item(s);
  if (key == "\r") {
    if (KindOf(item, s.list.dirCount) != EntryKind::kFile) {
      Enter(s, item);
      return false;
    }
    return LoadFile(s, item);
  }
  if (IsKeyOf(key, 1, {"\x1b", "Q", kKanaQ})) {
    if (Confirmed("ファイル読込みを中止しますか (Y/N)?  N")) {
      conditionRecord.dataName = s.keptName;
      dialogCancelled = -1;
      return true;
    }
    ShowLoadKeyBar();
  } else if (IsKeyOf(key, 2, {"Z", "ﾂ"})) {
    if (s.list.firstVisibleColumn != 0) {
      s.list.firstVisibleColumn = 0;
      ShowList(s);
    }
    // The main loop sees this row on its next pass and opens the path field.
    s.y = kPathRow;
  } else if (IsKeyOf(key, 3, {"N", "ﾐ"})) {
    Rename(s, item);
  } else if (IsKeyOf(key, 4, {"D", "ｼ"})) {
    Delete(s, item);
  } else if (IsKeyOf(key, 5, {"P", "ｾ"})) {
    PrintList(s);
  } else if (IsKeyOf(key, 6, {"S"})) {
    // Switches the row of sortIndex that FileOf reads; the files are neither read nor sorted
    // again.
    conditionRecord.listByDate = static_cast<int16_t>(conditionRecord.listByDate != 0 ? 0 : 1);
    s.list.firstVisibleColumn = 0;
    Redraw(s);
  } else if (IsKeyOf(key, 7, {"F"})) {
    Convert(s, item);
  } else if (IsKeyOf(key, 8, {"1"})) {
    ChangeColumns(s, 1);
  } else if (IsKeyOf(key, 9, {"3"})) {
    ChangeColumns(s, 3);
  } else if (IsKeyOf(key, 10, {"5"})) {
    ChangeColumns(s, 5);
  } else if (pc98::IsSpecialKey(key, pc98::kRight)) {
    MoveRight(s);
  } else if (pc98::IsSpecialKey(key, pc98::kLeft)) {
    MoveLeft(s);
  } else if (pc98::IsSpecialKey(key, pc98::kUp)) {
    MoveUp(s);
  } else if (pc98::IsSpecialKey(key, pc98::kDown)) {
    MoveDown(s);
  } else if (pc98::IsSpecialKey(key, pc98::kRollDown)) {
    RollDown(s);
  } else if (pc98::IsSpecialKey(key, pc98::kRollUp)) {
    RollUp(s);
  }
  return false;
}

void EndLoadScreen(const LoadScreen& s) {
  ConditionRecord& r = conditionRecord;
  // The column count is kept for the next visit, even when the user quit.
  r.listColumns = static_cast<int16_t>(s.list.columns);
  if (r.screenContent != kDataLoaded) r.dataName = s.keptName;
  if (r.screenContent == kNothingShown) r.requestCode = kNewDataRequest;
  if (r.screenContent == kGridEdited || r.screenContent == kDataLoaded)
    r.requestCode = kEditRequest;
}

}  // namespace

void LoadBrowser() {
  LoadScreen s;
  ConditionRecord& r = conditionRecord;
  s.keptName = r.dataName.Text();
  const int columns = r.listColumns;
  // Any other stored value becomes 3, as the column arithmetic relies on 1, 3 or 5.
  s.list.columns = columns == 1 || columns == 5 ? columns : 3;
  dialogCancelled = 0;
  DrawBrowserScreen(kLoadTitle);
  ReadListing(s, ListedDirectory());
  ShowList(s);
  ShowLoadKeyBar();
  CursorAfterListing(s);
  for (;;) {
    if (s.y == kPathRow) {
      EditPath(s.list);
      ShowLoadKeyBar();
      if (dialogCancelled != 0) break;
      // With nothing listed the cursor stays in the path field and the edit opens again.
      if (s.list.dirCount + s.list.fileCount > 0) PutCursorOn(s, r.lastDrive + 1);
      continue;
    }
    // The cursor never rests beyond the list, whatever the last step left.
    if (Item(s) < 1 || Item(s) > Entries(s)) {
      CursorAfterListing(s);
      // The cursor may now be in the path field, so the pass starts over before an entry is shown.
      continue;
    }
    ShowEntry(s, true);
    std::string key;
    do {
      key = pc98::WaitKey();
    } while (key.empty());
    // Longer keys are special key codes, which a change of case could turn into other keys.
    if (key.size() == 1) key = UpperCase(key);
    // The highlight goes before the action, while the cursor and the list still match what is on
    // the screen.
    ShowEntry(s, false);
    if (ActOnKey(s, key)) break;
  }
  EndLoadScreen(s);
}

}  // namespace zemo
