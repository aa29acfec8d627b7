// GENF: the save screen. The 8-character data name with the list of the data files of the
// directory, the path field that may create a directory, and the save with its error messages.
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
#include "platform/text.h"

namespace zemo {

namespace {

// Runs the screen that names and writes a data file. SaveBrowser loops over the keys of the name
// field: RETURN goes to Save, while the path field goes to EditSavePath, which can switch
// directory and refill the list. One ListState per run carries the counts, the column layout and
// the scroll position between them; drive, path, mask and name live in the global conditionRecord.
// Failures of the disk work reach the messages through errorFlag and errorCode. The rows file has
// to pass ExchangeLinesWhole before SaveDataFile takes the cells from it.
constexpr int kSaveTitle = 7;
constexpr int kNameWidth = 8;
// Raised by Save itself and shown like a platform error, so it must differ from the pc98 codes: a
// repeated case label in the switch would not compile.
constexpr int kTooManyFilesCode = 100;
constexpr char kDataFilter[] = ".ZE2";
constexpr char kDataMask[] = "*.ZE2";

std::string SaveErrorMessage(int code) {
  switch (code) {
    case pc98::kBadFileNumber:
    case pc98::kBadFileName:
      return "ファイル名が不適切です ....";
    case pc98::kDeviceUnavailable:
    case pc98::kDiskNotReady:
      return "ディスクが準備されていません ....";
    case pc98::kWriteProtected:
      return "ディスクが書き込み禁止です ....";
    case pc98::kDiskFull:
      return "ディスクに書き込むスペースがありません ....";
    case kTooManyFilesCode:
      return "同じﾃﾞｨﾚｸﾄﾘｰに保存できるﾌｧｲﾙは192個までです。別のﾊﾟｽ名を指定して下さい...";
    default:
      return "書き込み時、エラーが発生しました (ERR=" + NumberText(code) + ") ....";
  }
}

void ShowList(ListState& list) {
  DrawFileList(list.firstVisibleColumn, list.fileCount, list.dirCount, list.columns);
}

void ReadDataFiles(ListState& list, const std::string& previous) {
  ReadDirectory(list.fileCount, list.dirCount, kDataFilter, previous);
}

bool HoldsForbiddenChar(const std::string& name) {
  return name.find_first_of(forbiddenNameChars) != std::string::npos;
}

// fileList counts from 1 and the match is exact, so the caller has to pass the blank-padded
// upper-case name with its extension. An empty listing gives false.
bool IsListed(const ListState& list, std::string_view name) {
  for (int k = 1; k <= list.fileCount; ++k) {
    if (fileList[k].entryName == name) return true;
  }
  return false;
}

// The save of RETURN in the name field; true when the data were saved.
bool Save(const ListState& list, const std::string& name) {
  ConditionRecord& r = conditionRecord;
  errorFlag = 0;
  bool refused = false;
  if (HoldsForbiddenChar(name)) {
    ShowMessage("ﾌｧｲﾙ名には[ " + std::string(forbiddenNameChars) + "  ]は使用できません　.......",
                colourTable[kMessageColour]);
    refused = true;
    ShowSaveKeyBar();
  } else if (Trim(name).empty()) {
    // Eight blanks are no name the platform could take.
    ShowMessage(SaveErrorMessage(pc98::kBadFileName), colourTable[kMessageColour]);
    refused = true;
    ShowSaveKeyBar();
  }
  // The blanks stay between name and extension: with ".ZE2", "abc" becomes "ABC", five blanks and
  // ".ZE2", twelve characters, the layout PaddedName gives a loaded name.
  r.dataName = FitText(UpperCase(name), kNameWidth) + dataExtension;
  if (refused) return false;
  // The cells come from the rows file: one cut short would save a file with cells lost.
  const std::string rowsFile = tempDir + std::string(kRowsFileName);
  // One header record plus one per Y point: 10 points need 11 lines, the records 0 to 10 that
  // ReadRowsFile takes.
  if (!ExchangeLinesWhole(rowsFile, r.yPointCount + 1)) {
    ShowFailedRead(rowsFile);
    ShowSaveKeyBar();
    return false;
  }

  // The disk steps share one trap, so a failure in one skips those after it and shows up in
  // errorFlag for the tests below.
  TrapError([&] {
    pc98::ChangeDir(DirectoryToEnter());
    if (IsListed(list, r.dataName)) {
      pc98::Beep();
      refused = !Confirmed("同名ファイルがあります。上書きしますか (Y/N)?　N");
      ShowSaveKeyBar();
    }
    if (list.fileCount >= kMaxListedFiles) RaiseError(kTooManyFilesCode);
    if (!refused) SaveDataFile();
  });
  // A declined overwrite raises no error, so both flags are tested before the data count as saved.
  if (errorFlag == 0 && !refused) {
    r.unsavedChanges = 0;
    return true;
  }
  if (errorFlag != 0) {
    ShowMessage(SaveErrorMessage(errorCode), colourTable[kMessageColour]);
    ShowSaveKeyBar();
  }
  return false;
}

// The path field of the save screen: a directory that does not exist may be created.
void EditSavePath(ListState& list) {
  ConditionRecord& r = conditionRecord;
  errorFlag = 0;
  const std::string previous = ListedDirectory();
  std::string typed;
  EditPath(list, &typed);
  // EditPath sets -1 when ESC is pressed over a listing without files. An empty directory is still
  // a valid place to save, so that must not end as a cancelled dialog.
  dialogCancelled = 0;
  // errorFlag was cleared before EditPath, so it is set here only by this edit; errorCode alone
  // could be left from an earlier failure.
  const bool missing = errorFlag != 0 && errorCode == pc98::kPathNotFound;
  if (missing && Confirmed("新しくディレクトリーを作成しますか (Y/N)?  N")) {
    std::string dir = typed;
    // The new directory is named without its final "\": "A:\NEW\" becomes "A:\NEW". The size test
    // spares a root such as "A:\", which is 3 characters long.
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    if (Guarded([&] { pc98::MakeDir(dir); })) {
      r.dataDrive = typed.substr(0, 2);
      r.dataPath = typed.substr(2);
      ReadDataFiles(list, previous);
      list.firstVisibleColumn = 0;
      ShowList(list);
    } else {
      ShowMessage("ディレクトリーを作成できません (ERR=" + NumberText(errorCode) + ") ....",
                  colourTable[kMessageColour]);
    }
  }
  // Only data files are listed here, whatever mask was typed.
  if (TrimRight(r.fileMask) != kDataMask) {
    r.fileMask = kDataMask;
    ReadDataFiles(list, ListedDirectory());
    list.firstVisibleColumn = 0;
    ShowList(list);
  }
  ShowPathField(r.fileMask);
  ShowSaveKeyBar();
}

void Scroll(ListState& list, int step) {
  // The column is held at 0 or above: a step of -1 at column 0 only redraws.
  list.firstVisibleColumn = std::max(0, list.firstVisibleColumn + step);
  ShowList(list);
  ShowSaveKeyBar();
}

}  // namespace

// Returns after a completed save or a confirmed cancel; the caller tells them apart by
// dialogCancelled, 0 or -1. The mask of the record is replaced during the run and put back on both
// ways out.
void SaveBrowser() {
  ConditionRecord& r = conditionRecord;
  // The stored name holds 12 characters with its extension; only the first 8 are edited. NULs in a
  // name not yet set become blanks, so the field starts with printable text.
  std::string name = r.dataName.Text().substr(0, kNameWidth);
  for (char& c : name) {
    if (c == '\0') c = ' ';
  }
  const std::string keptMask = TrimRight(r.fileMask);
  r.fileMask = kDataMask;
  dialogCancelled = 0;
  ListState list;
  DrawBrowserScreen(kSaveTitle);
  ReadDataFiles(list, ListedDirectory());
  ShowList(list);
  ShowSaveKeyBar();
  // The name field starts at column 11 and is 8 wide, so the extension follows directly at column
  // 19.
  PrintAt(4, 19, dataExtension, colourTable[kCellColour]);
  bool inPathField = false;
  for (;;) {
    if (inPathField) {
      EditSavePath(list);
      inPathField = false;
      continue;
    }
    std::string key;
    pc98::Locate(4, 11);
    name = EditLine(name, kNameWidth, key, 0, insertMode, colourTable[kCellColour],
                    colourTable[kTitleColour]);
    if (key == "\r") {
      if (Save(list, name)) break;
    } else if (key == "\x1b" || key == pc98::FKey(1)) {
      if (Confirmed("ファイル保存を中止しますか (Y/N)?  N")) {
        dialogCancelled = -1;
        break;
      }
      ShowSaveKeyBar();
    } else if (key == pc98::FKey(2) || pc98::IsSpecialKey(key, pc98::kUp)) {
      inPathField = true;
    } else if (key == pc98::FKey(6)) {
      r.listByDate = static_cast<int16_t>(r.listByDate != 0 ? 0 : 1);
      // Stepping back by the current column lands on 0, so the list is redrawn from its start in
      // the new order.
      Scroll(list, -list.firstVisibleColumn);
    } else if (key == pc98::FKey(8) || key == pc98::FKey(9) || key == pc98::FKey(10)) {
      const int columns = key == pc98::FKey(8) ? 1 : key == pc98::FKey(9) ? 3 : 5;
      // Another layout changes what a column position points at, so the view restarts at 0;
      // choosing the current layout keeps the position.
      if (columns != list.columns) {
        list.columns = columns;
        list.firstVisibleColumn = 0;
        ShowList(list);
      }
      ShowSaveKeyBar();
    } else if (pc98::IsSpecialKey(key, pc98::kRollUp)) {
      Scroll(list, 1);
    } else if (pc98::IsSpecialKey(key, pc98::kRollDown)) {
      Scroll(list, -1);
    } else {
      pc98::Beep();
    }
  }
  r.fileMask = keptMask;
  if (r.screenContent == kGridEdited) r.requestCode = kEditRequest;
}

}  // namespace zemo
