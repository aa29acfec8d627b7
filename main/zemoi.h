// ZEMOI: the grid editor with its rows file, the statistics and fill-in of missing cells, and the
// coordinate dialogs of brand-new data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"

namespace zemo {

// The argument of EditGrid.
enum GridEditMode : int {
  kBrandNewData = 1,                 // the coordinate dialogs first, titles and conditions reset
  kNewDataOnCurrentCoordinates = 2,  // new data on the coordinates in force
  kContinueEditing = 3,              // the current data, read back from the rows file
};

// The requests EditGrid leaves in requestCode (see EditGrid).
enum GridExitRequest : int {
  kGridExitStartMenu = kStartMenuRequest,              // the coordinate dialogs were cancelled
  kGridExitNewData = kNewDataRequest,                  // f.1
  kGridExitLoad = kLoadRequest,                        // f.6
  kGridExitSave = kSaveRequest,                        // f.7
  kGridExitShell = kShellRequest,                      // f.9
  kGridExitSaveThenNewData = kSaveThenNewDataRequest,  // f.1, answer S
  kGridExitSaveThenQuit = kSaveThenQuitRequest,        // Shift+f.7; ESC, answer S
  kGridExitNewOnCurrent = kNewOnCurrentRequest,        // Shift+f.1
  kGridExitSaveThenNewOnCurrent = kSaveThenNewOnCurrentRequest,  // Shift+f.1, answer S
  // f.3, f.4, f.5, f.8 give the dialogs' requests; their Shift forms the drawing requests.
};

// True while gridValue, the statistics and the values file are out of date with the cells: set
// by every cell change and by every load of data, cleared only when the grid has been recomputed
// and the values file written. The main program sets it after each load; the editor recomputes
// on every way out to a dialog, a drawing or a save while it is set.
extern bool gridStale;

// -1 when the user cancelled the last dialog (coordinate, condition or print dialog), else 0.
extern int dialogCancelled;

// For a way to a drawing or a save that does not pass through the editor (the main menu after a
// load): when gridStale is set, reads the rows file, recomputes the grid and writes the values
// file. False, with its message, when a corner cell is empty (only the editor can mend that) or
// the values file could not be written.
bool RefreshStaleGrid();

// Runs the grid editor until the user leaves it; leaves the next request in requestCode (and
// screenContent 2 on most ways out), or ends the program on a confirmed quit.
void EditGrid(int gridEditMode);

// ---- The cells and the rows file

// The editor's master copy of the data: rowText[0] the X header, rowText[j] the cells of Y row j,
// each 5 bytes per X point (five blanks for an empty cell).
extern std::vector<std::string> rowText;

// The 5 bytes of cell column (1-based) in rowText[row]; row 0 gives the X header's field.
std::string CellText(int column, int row);

// Writes rowText[0..yPointCount] to tempDir + "~zemo_m.$$$", one quoted text item a line. False,
// with the message on row 25, when it could not be written; the file is then as it was.
bool WriteRowsFile();
// A rows file that has gone or lost lines since this program last wrote it, put it back or took
// it from a load is written again from that copy, with the message on row 25.
void MendRowsFile();
// Reads yPointCount + 1 lines of the rows file into rowText, each fitted to 5 * xPointCount bytes,
// mending the file first; lines a file lacks that this program never had come back as empty
// cells.
void ReadRowsFile();
// Whether the rows file holds the yPointCount + 1 lines the record calls for; when it does it
// becomes the copy ReadRowsFile goes back to.
bool KeepRowsFileIfWhole();
// The rows file's bytes as they stand (none when there is no such file), and putting them back
// (a failure shows the message on row 25).
std::optional<std::string> RowsFileBytes();
void PutRowsFileBack(const std::optional<std::string>& bytes);

// ---- The editor's blocks

// Resets the grid arrays and the drawing conditions for new data (titles and styles too for
// brand-new data).
void InitNewData(int gridEditMode);
// The cells, labels, headers and scroll markers of the window at its current origin.
void RedrawGridWindow();
// Row 25: the key captions and the clock; switches the editor's minute event on.
void DrawKeyGuide();
// The minute event's handler: the clock at row 25, column 39.
void ShowEditorClock();

// The text the editor keeps for a typed cell text: five blanks for an empty text, "0    " for a
// value too near zero, else the value's number text fitted to 5 bytes. Empty result when the
// value lies outside -9999 to 99999 (the cell is refused).
std::string CellTextFor(std::string_view typed);
// Stores the typed text into cell (column, row) of rowText and shows it; a refused value beeps
// and leaves the cell as it was. Returns false when refused.
bool StoreCell(int column, int row, std::string_view typed);
// The corner check before a way out (key is the key that asked for it): false, with the corner
// message, when a corner cell is empty and the key is not f.6; otherwise writes the rows file when
// rows changed and returns whether that went well.
bool CheckCornersAndSaveRows(const std::string& key);
// The corner message: the four corner cells must hold values.
extern const char kCornerMessage[];

// ---- Statistics and fill-in

// Rebuilds gridValue from rowText (MissingValue in empty cells) with the entered statistics and
// the column and row means.
void ComputeStatistics();
// Fills every empty cell: linear along the edges, inverse-distance weighted inside.
void FillMissingCells();
// Mean and spread of the whole filled grid and the filled means.
void RecomputeFullStatistics();

// ---- Data-table print

// Prints the entered cells, their means and statistics on the printer of printerType; a printer
// that is not installed or a print that did not complete is reported on row 25.
void PrintDataTable();

// ---- Coordinate dialogs

// What the form of one axis returns.
struct CoordinateForm {
  int pointCount = 2;
  float startValue = 0;
  std::string intervalType = "C";  // "C" constant, "F" free
  float interval = 10;
};

// Runs the X form, then the Y form, and stores counts and coordinates when both are executed;
// dialogCancelled is -1 after a cancel, which leaves the previous counts and coordinates.
void DefineGridCoordinates();
// The form of one axis ("X" or "Y") with its panel's top edge at (row, column).
CoordinateForm RunCoordinateForm(const std::string& axis, int row, int column);

}  // namespace zemo
