// ZEMOF: the file program's start and end, and the data file (".ZE2"): its reader, which also
// writes the cells into the rows file, and its writer, which takes the cells from the rows file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/gen_zemo_exchange.h"

namespace zemo {

// The field editor's insert (-1) or overwrite (0) state, carried from field to field.
extern int insertMode;
// -1 when the user quit a screen or a dialog of the file program, else 0.
extern int dialogCancelled;
// The extension of data files, ".ZE2", set at start-up.
extern std::string dataExtension;
// The program's mode from its argument: 0 load screen, 1 save screen, any other digit the direct
// load of a named file.
extern int fileProgramMode;

// The first item of every data file.
inline constexpr std::string_view formatTag = "ぜもらく２";
// The widths of a cell's text and of the comment lines.
constexpr int kCellWidth = 5;
constexpr int kCommentWidth = 52;

// The program: reads its argument and the state file, runs the screen or the load of its mode,
// writes the state file back and gives the screen's picture back.
void RunFileProgram();
// Splits the argument "tempDir/<mode><file>" at its first "/"; a mode that is no digit is 0.
void SplitArgument(std::string_view argument, std::string& directory, int& mode, std::string& file);

// Reads a data file into the record and the arrays and its cells into the rows file. The path
// names the file (a padded name is the name without its blanks); the four list values are
// handed to the converter for a file without the format tag. errorFlag or dialogCancelled is -1
// when nothing was loaded: then the record, the arrays and the rows file are as they were.
void LoadDataFile(std::string& path, int& firstVisibleColumn, int& fileCount, int& dirCount,
                  int& columns);
// Writes the current data as dataName in the data directory, the cells from the rows file. Its
// errors are the caller's to catch.
void SaveDataFile();

// The bytes SaveDataFile writes, from the record, the arrays and the rows-file records 0 to ny.
std::string DataFileText(const std::vector<std::string>& rows);

// The converter of text tables into data files: mode 0 on a load, -1 from the load screen.
void ConvertTextFile(int mode, std::string& name, int& firstVisibleColumn, int& fileCount,
                     int& dirCount, int& columns);

// A name in the padded 8.3 form: the base blank-padded to 8, the dot and the extension; a name
// without a dot blank-padded to 12. At most 12 bytes.
std::string PaddedName(std::string_view name);
// True when the text is a number as the data file writes one (blanks ignored; an empty text
// counts as 0).
bool IsNumberText(std::string_view text);

}  // namespace zemo
