// GENF: reading a directory into the list and showing the list.
#include "file/genf.h"

#include <cstdio>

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
#include "file/genf_screen.h"
#include "file/zemof.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/text.h"

namespace zemo {

// Turns a directory on disk into the arrays the list is drawn from, and draws them. ReadDirectory
// changes into the directory before Scan fills dirNames and fileList in the order found; SortIn
// keeps both rows of sortIndex ordered as each file arrives, so a change of sort order needs no
// new reading. The display uses one running entry number over drives, directories and files, which
// KindOf splits and FileOf maps through the chosen row. Entry 0's date marks whether the titles
// were read, so a new reading clears it before DrawFileList runs.
std::array<FileListEntry, kMaxListedFiles + 1> fileList;
std::array<std::array<int, kMaxListedFiles + 1>, 2> sortIndex;
std::array<FixedText<12>, kMaxListedDirs + 1> dirNames;
std::array<FixedText<5>, 27> driveLabels;

namespace {

constexpr char kLoadingStatus[] = "読 込 中";
constexpr char kNotReadyPrompt[] = "ディスクが準備されていません。(R:再試行 Q:中止)?  R";
constexpr int kCountRow = 1;
constexpr int kCountColumn = 43;
constexpr int kCountWidth = 37;

// The free space of the last reading, for the count shown after a deletion.
int32_t lastFreeBytes = 0;

// Step 4 of the reading: the directory change, with the retry prompt of a drive not ready.
bool EnterDirectory() {
  const std::string dir = DirectoryToEnter();
  for (;;) {
    errorFlag = 0;
    TrapError([&] { pc98::ChangeDir(dir); });
    if (errorFlag == 0) return true;
    // Other errors go straight back to the caller with errorCode set; a drive that is not ready is
    // tried again unless the answer is Q.
    if (errorCode != pc98::kDiskNotReady) return false;
    pc98::Beep();
    pc98::Beep();
    std::string answer;
    AskKey(kNotReadyPrompt, answer, colourTable[kMessageColour]);
    if (answer == "Q" || answer == kKanaQ) return false;
  }
}

// Sorts the new file n into both rows: by name ascending, and by date with the one found later
// first among equal dates.
void SortIn(int n) {
  // Slots 1 to n - 1 are already in order, so the new number moves down from slot n until its
  // neighbour fits. With names B and D in slots 1 and 2, a third file A passes both and the row
  // becomes 3, 1, 2.
  for (int k = n; k > 1; --k) {
    int* row = sortIndex[0].data();
    if (std::string_view(fileList[row[k]].entryName) >
        std::string_view(fileList[row[k - 1]].entryName))
      break;
    std::swap(row[k], row[k - 1]);
  }
  for (int k = n; k > 1; --k) {
    int* row = sortIndex[1].data();
    if (std::string_view(fileList[row[k]].entryDate) <
        std::string_view(fileList[row[k - 1]].entryDate))
      break;
    std::swap(row[k], row[k - 1]);
  }
}

void Scan(int& fileCount, int& dirCount, const std::string& filter) {
  const int drive = conditionRecord.dataDrive.bytes[0] - 'A' + 1;
  const int32_t freeBytes = pc98::FreeSpace(drive);
  // The pattern takes in everything because the mask is applied to file names below; used here it
  // would drop sub-directories too.
  const std::string pattern =
      std::string(conditionRecord.dataDrive) + TrimRight(conditionRecord.dataPath) + "*.*";
  for (const pc98::DirEntry& e : pc98::FindFiles(pattern, pc98::kAttrDirectory)) {
    if (fileCount >= kMaxListedFiles) break;
    if (e.name == ".") continue;
    if (e.attributes & pc98::kAttrDirectory) {
      // Directories beyond the array's room are not listed; the files still are.
      if (dirCount < kMaxListedDirs) {
        dirNames[++dirCount] = e.name == ".." ? std::string(kParentDirName) : FitText(e.name, 12);
      }
      continue;
    }
    // A substring test: the mask "*.ZE2" arrives as ".ZE2", and "*" alone leaves an empty filter
    // that every name passes.
    if (e.name.find(filter) == std::string::npos) continue;
    const int n = ++fileCount;
    sortIndex[0][n] = n;
    sortIndex[1][n] = n;
    fileList[n].entryName = PaddedName(e.name);
    fileList[n].entrySize = SizeText(e.size);
    fileList[n].entryDate = DateText(e.date);
    // The name and date must be filled in first, since the sorting compares them.
    SortIn(n);
  }
  lastFreeBytes = freeBytes;
  PrintAt(25, 1, std::string(80, ' '), 0);
  ShowFileCount(fileCount);
}

}  // namespace

std::string ReadErrorMessage(int code) {
  switch (code) {
    case pc98::kDiskMediaError:
      return "ディスクが異常です ....";
    case pc98::kPathFileAccessError:
      return "パス名が不適切です ....";
    case pc98::kPathNotFound:
      return "パス名が見つかりません ....";
    default:
      return "読み込み時、エラーが発生しました (ERR=" + NumberText(code) + ") ....";
  }
}

std::string SizeText(uint32_t size) {
  // Size 1234 gives " 1234" and is padded to eight columns; an eight-digit size gives up its
  // leading blank to fit. The cut to 8 keeps the count of blanks below from wrapping under zero.
  std::string text = " " + std::to_string(size);
  if (text.size() > 8) text.erase(0, 1);
  text = CutText(text, 8);
  return std::string(8 - text.size(), ' ') + text;
}

std::string DateText(uint16_t date) {
  // The DOS date packs the year since 1980 in the top seven bits, the month in four and the day in
  // five: 0x1ECA is 15, 6 and 10, shown as "95-06-10".
  const int year = (date >> 9) + 1980;
  const int month = (date >> 5) & 0x0F;
  const int day = date & 0x1F;
  char text[9];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", year % 100, month % 100, day % 100);
  return text;
}

std::string DirectoryToEnter() {
  const std::string path = TrimRight(conditionRecord.dataPath);
  std::string dir = std::string(conditionRecord.dataDrive) + path;
  // DOS refuses a closing backslash except on the root, so "A:\DATA\" becomes "A:\DATA" while
  // "A:\" stays.
  if (path != "\\" && !dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

void ShowFileCount(int fileCount) {
  PrintAt(kCountRow, kCountColumn,
          FitText(NumberText(fileCount) + " ﾌｧｲﾙ、" + NumberText(lastFreeBytes) + " ﾊﾞｲﾄﾌﾘｰ",
                  kCountWidth),
          colourTable[kNameColour] + pc98::kReverse);
}

void ClearRows(int from, int to) {
  for (int row = from; row <= to; ++row) PrintAt(row, 1, std::string(80, ' '), 0);
}

std::string ListedDirectory() {
  // Callers append a file name directly, so dataPath has to end in a backslash.
  return std::string(conditionRecord.dataDrive) + TrimRight(conditionRecord.dataPath);
}

void ReadDirectory(int& fileCount, int& dirCount, std::string_view mask,
                   std::string_view previousPath) {
  std::string filter = TrimRight(mask);
  std::erase(filter, '*');
  ClearRows(kListTopRow, kListBottomRow);
  if (!EnterDirectory()) {
    // A drive not ready was already answered at the retry prompt and gets no second message.
    if (errorCode != pc98::kDiskNotReady)
      ShowMessage(ReadErrorMessage(errorCode), colourTable[kMessageColour]);
    // "A:\DATA\" splits into "A:" and "\DATA\"; the min keeps substr from throwing on a path
    // shorter than two characters.
    conditionRecord.dataDrive = previousPath.substr(0, 2);
    conditionRecord.dataPath = previousPath.substr(std::min<size_t>(2, previousPath.size()));
    errorFlag = -1;
    return;
  }
  // The counts are reset after the directory was entered, so a failed change leaves the old
  // listing usable.
  fileCount = 0;
  dirCount = 0;
  fileList[0].entryDate = "";
  std::string status = kLoadingStatus;
  ShowStatus(status, colourTable[kStatusColour]);
  Scan(fileCount, dirCount, filter);
}

// ---- Showing the list

int EntryCount(int fileCount, int dirCount) {
  return conditionRecord.lastDrive + dirCount + fileCount;
}

EntryKind KindOf(int entry, int dirCount) {
  // With lastDrive 4 and dirCount 3, entries 1 to 4 are drives, 5 to 7 directories and files start
  // at 8.
  if (entry <= conditionRecord.lastDrive) return EntryKind::kDrive;
  if (entry <= conditionRecord.lastDrive + dirCount) return EntryKind::kDirectory;
  return EntryKind::kFile;
}

int FileOf(int entry, int dirCount) {
  // Valid for file entries alone, as a smaller entry would index before slot 1. With 4 drives and
  // 3 directories, entry 10 is slot 3 of the row.
  return sortIndex[conditionRecord.listByDate != 0 ? 1 : 0]
                  [entry - dirCount - conditionRecord.lastDrive];
}

std::string EntryText(int entry, int dirCount, int columns) {
  switch (KindOf(entry, dirCount)) {
    case EntryKind::kDrive:
      return driveLabels[entry].Text();
    case EntryKind::kDirectory:
      return dirNames[entry - conditionRecord.lastDrive].Text() + (columns < 5 ? "  <DIR>" : "");
    case EntryKind::kFile:
      break;
  }
  const FileListEntry& f = fileList[FileOf(entry, dirCount)];
  std::string text = f.entryName.Text();
  if (columns < 5) text += "  " + f.entryDate.Text();
  if (columns < 3) text += "  " + f.entryTitle.Text();
  return text;
}

int EntryColour(int entry, int dirCount) {
  return KindOf(entry, dirCount) == EntryKind::kFile ? colourTable[kCellColour]
                                                     : colourTable[kDirectoryColour];
}

int ScreenColumnX(int column, int columns) {
  return column * 75 / columns + 5;
}

void ReadTitle(int file) {
  FileListEntry& f = fileList[file];
  // Position 8 starts the extension because the name is held padded; an unpadded name would break
  // this test.
  if (std::string_view(f.entryName).substr(8) != ".ZE2") {
    f.entryTitle = "";
    return;
  }
  int number = 0;
  TrapError([&] {
    number = pc98::OpenFile(ListedDirectory() + f.entryName.Text(), pc98::FileMode::kInput);
    // The first item of the file is read and dropped; the title is the second.
    pc98::InputItem(number);
    f.entryTitle = FitText(pc98::InputItem(number), 48);
  });
  // Closing has its own trap: a read error leaves the block above with the file still open, and
  // number 0 means it was not opened.
  if (number != 0) TrapError([&] { pc98::CloseFile(number); });
}

void DrawFileList(int& firstVisibleColumn, int fileCount, int dirCount, int columns) {
  for (int k = 1; k <= conditionRecord.lastDrive && k <= 26; ++k) {
    driveLabels[k] = std::string("-[") + static_cast<char>('A' + k - 1) + "]-";
  }
  ClearRows(kListTopRow, 24);
  const int n = EntryCount(fileCount, dirCount);
  if (n == 0) return;
  // Reading titles opens the data files one by one, so it waits until the 1-column list needs them
  // and is done once per listing.
  if (columns == 1 && fileList[0].entryDate != kTitlesRead) {
    std::string status = kLoadingStatus;
    ShowStatus(status, colourTable[kStatusColour]);
    for (int k = 1; k <= fileCount; ++k) ReadTitle(k);
    fileList[0].entryDate = kTitlesRead;
    PrintAt(25, 1, std::string(80, ' '), 0);
  }
  // With 100 entries and 3 columns this is 5 - 3 + 1 = 3, so list columns 3 to 5 fill the screen.
  // A short list gives a negative value, which is why the clamp to 0 comes second.
  const int lastUseful = (n - 1) / kListRows - columns + 1;
  if (firstVisibleColumn > lastUseful) firstVisibleColumn = lastUseful;
  if (firstVisibleColumn < 0) firstVisibleColumn = 0;
  const int skipped = firstVisibleColumn * kListRows;
  const int last = std::min(kListRows * (firstVisibleColumn + columns), n);
  for (int w = skipped + 1; w <= last; ++w) {
    // With 51 entries skipped, entry 69 is offset 17: screen column 1, top row.
    const int x = ScreenColumnX((w - 1 - skipped) / kListRows, columns);
    const int y = (w - 1 - skipped) % kListRows + kListTopRow;
    PrintAt(y, x, EntryText(w, dirCount, columns), EntryColour(w, dirCount));
  }
  const int indicator = colourTable[kMessageColour] + pc98::kReverse;
  if (firstVisibleColumn > 0) PrintAt(kListTopRow, 4, columns == 1 ? "^" : "<", indicator);
  if (n > last) {
    PrintAt(kListBottomRow, columns == 1 ? 4 : 77, columns == 1 ? "v" : ">", indicator);
  }
}

}  // namespace zemo
