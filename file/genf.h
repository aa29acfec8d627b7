// GENF: the directory browser. The list of drives, sub-directories and files of the data
// directory (read by ReadDirectory, shown by DrawFileList in 1, 3 or 5 columns), the load screen
// and the save screen that show it, and their shared frame and path field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"

namespace zemo {

// One listed file.
struct FileListEntry {
  FixedText<12> entryName;   // the padded 8.3 form
  FixedText<8> entrySize;    // the size's number text, right-aligned
  FixedText<8> entryDate;    // "YY-MM-DD"
  FixedText<48> entryTitle;  // the first comment line of a data file, read for the 1-column list
};

constexpr int kMaxListedFiles = 192;
constexpr int kMaxListedDirs = 50;
constexpr int kListRows = 17;
constexpr int kListTopRow = 6;
constexpr int kListBottomRow = 22;

// Entries 1 to fileCount in the order found; entry 0's entryDate holds kTitlesRead once the titles
// of the listing were read.
extern std::array<FileListEntry, kMaxListedFiles + 1> fileList;
// Row 0: entry numbers by name ascending; row 1: by date, newest first.
extern std::array<std::array<int, kMaxListedFiles + 1>, 2> sortIndex;
// Entries 1 to dirCount; the parent directory is held as kParentDirName.
extern std::array<FixedText<12>, kMaxListedDirs + 1> dirNames;
// Entry k is "-[" + drive letter k (A = 1) + "]-".
extern std::array<FixedText<5>, 27> driveLabels;

inline constexpr std::string_view kTitlesRead = "yomikomi";
inline constexpr std::string_view kParentDirName = "親ﾃﾞｨﾚｸﾄﾘ";

// The list state a screen keeps and hands to the list routines.
struct ListState {
  int fileCount = 0;
  int dirCount = 0;
  int firstVisibleColumn = 0;
  int columns = 3;
};

// Reads the directory of dataDrive and dataPath into the arrays, with the files whose names hold
// the mask's text without its "*". When the directory cannot be entered, errorFlag is -1 with
// errorCode, the arrays and counts are as they were and dataDrive and dataPath are set back to the
// previous path (drive letter, ":" and directory).
void ReadDirectory(int& fileCount, int& dirCount, std::string_view mask,
                   std::string_view previousPath);
// The message of a directory that could not be entered, by the platform's error.
std::string ReadErrorMessage(int code);
// Shows the list in rows 6 to 22; lowers firstVisibleColumn when the last column would be empty.
void DrawFileList(int& firstVisibleColumn, int fileCount, int dirCount, int columns);

// ---- The list's entries, numbered from 1: the drives, the directories, then the files in the
// chosen sort order.
enum class EntryKind { kDrive, kDirectory, kFile };
int EntryCount(int fileCount, int dirCount);
EntryKind KindOf(int entry, int dirCount);
// The fileList number of a file entry of the list.
int FileOf(int entry, int dirCount);
// The text the list shows for an entry with the column count, and its colour.
std::string EntryText(int entry, int dirCount, int columns);
int EntryColour(int entry, int dirCount);
// The text column of a screen column: 5 + column * 75 / columns.
int ScreenColumnX(int column, int columns);
// The listed directory: dataDrive + dataPath without trailing blanks.
std::string ListedDirectory();
// The size and date fields of a listed file from its directory entry.
std::string SizeText(uint32_t size);
std::string DateText(uint16_t date);
// Reads a data file's title into entryTitle under the trap; other files get a blank title.
void ReadTitle(int file);

// ---- The screens

// The frame of the load (6) and save (7) screens: palette entry 8, cleared screens, title bar,
// the path and file fields and the graphics box.
void DrawBrowserScreen(int titleCode);
// Edits the path field; on a change stores dataDrive, dataPath and fileMask, reads the new
// directory and shows it from its first column. dialogCancelled is -1 only when the field was
// left with ESC while no file is listed. Declared with the screens' helpers (genf_screen.h).
// The load screen: ends with a file loaded, or with dialogCancelled -1 when the user quit.
void LoadBrowser();
// The save screen: ends with unsavedChanges 0 after a save, or with dialogCancelled -1.
void SaveBrowser();

// The characters a data name may not hold, in the order the save screen lists them.
inline constexpr std::string_view forbiddenNameChars = ";:.,\"<>[]|?\\/*+=";

// Half-width kana on the letter keys the screens accept as well.
inline constexpr std::string_view kKanaY = "ﾝ";
inline constexpr std::string_view kKanaQ = "ﾀ";

// The captions of the key bar, in colourTable(5) + 8 on a blanked row 25.
void ShowLoadKeyBar();
void ShowSaveKeyBar();
// Blanks text rows from to to.
void ClearRows(int from, int to);

}  // namespace zemo
