// ZEMOI: what both table prints share, the grid editor's and the print program's: the printer
// control sequences of each printer type, the port writer that sends them, and the layout of the
// data table in blocks of columns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// The printer types of printerType.
enum PrinterType : int {
  kPcPr201 = 1,
  kEscP = 2,
  kLips = 3,
  kPcPr201Colour = 4,
  kEscPColour = 5,
};

// The bits of printFlags.
enum PrintFlag : int {
  kPrintFileName = 1,
  kPrintDate = 2,
  kPrintAlways = 4,  // set by the print dialog; nothing tests it
  kPrintReduced = 8,
  kPrintComments = 16,
  kPrintTable = 32,
  kPrintTwoThirds = 128,
};

// The printer families the control sequences tell apart: a colour printer speaks as its
// family's monochrome one; a type outside 1 to 5 is taken for PC-PR201.
PrinterType PrinterFamily(int printerType);

// The control sequences of the table prints.
enum class PrinterStep {
  kTableReset,    // the grid editor's data-table print starts
  kProgramReset,  // the print program starts
  kTextMode,
  kPitchOn,  // the narrow pitch of the table
  kPitchOff,
  kEnd,
};
std::string PrinterSequence(int printerType, PrinterStep step);

// Sends bytes straight to the printer port, in order, each once the printer is ready; the text
// printed before has left already. A printer that is missing or stays not ready throws DosError.
void SendToPrinterPort(std::string_view bytes);

// The print's own texts on row 25.
extern const char kPrinterMissingMessage[];
extern const char kPrintIncompleteMessage[];
extern const char kPrintingStatus[];

// Arms the error trap (errorFlag cleared) and sends the reset of the printer type. False, with
// the message of a printer that is not installed, when it failed: nothing more may be sent then.
// Otherwise the status of a running print stays on row 25.
bool ResetPrinter(int printerType, PrinterStep reset);
// Ends the printer stream (a piped command is waited for). False, with the message of an
// incomplete print, when any step since ResetPrinter failed.
bool FinishPrintStream();

// A text field of the record as the prints and the print dialog show it: zero bytes (a field
// never assigned) count as blanks; trimmed on the right.
std::string RecordFieldText(std::string_view field);

// The printer's line width while a table prints.
constexpr int kTableLineWidth = 160;

// Where the table stands on the line and how many grid columns a block holds.
struct TableLayout {
  int centreColumn;
  int columnsPerBlock;
  int left;  // the column of the row labels
};
TableLayout DataTableLayout(int printerType, int xPointCount);

// The table as printed entries: rows 0 (the X header), 1 to yPointCount (the grid rows) and
// yPointCount + 1 (the AVE line); columns 0 (the row label) to xPointCount + 1 (the AVE column).
// Entry [0][0] is the corner label.
using TableEntries = std::vector<std::vector<std::string>>;

// The corner label "Y`､X" over the row labels.
extern const char kCornerLabel[];
// The entry of an empty cell, and of a mean without entered cells.
extern const char kEmptyEntry[];

// A header entry: the number's text of the value rounded to 3 significant digits, of its own
// length.
std::string HeaderEntry(float value);
// Any other number entry: the rounded value as a printed number (its text and one blank).
std::string NumberEntry(float value);
// A mean: MissingValue, the mean of a row or column without entered cells, gives the empty entry.
std::string MeanEntry(float mean);

// The entries of the grid in force: the X coordinates (xCoord row 0) as header entries and " AVE",
// the Y coordinates (yCoord row 0) as row labels, cell(c, j) for the grid's cells, row meanRow of
// rowMean and columnMean for the means and overallMean where the AVE column meets the AVE line.
TableEntries GridTableEntries(const std::function<std::string(int, int)>& cell, int meanRow,
                              float overallMean);

// The mode line, the statistics line of the four values and an empty line, each from column left.
void PrintTableHeading(const TableLayout& layout, std::string_view mode, float mean, float stdDev,
                       float min, float max);
// One block, the table columns k + 1 up to k + columnsPerBlock or the AVE column: the header line,
// the grid rows and the AVE line, then an empty line. Only the first block (k = 0) prints the row
// labels; its header continues the corner label.
void PrintTableBlock(const TableLayout& layout, const TableEntries& entries, int k);
// Every block in turn.
void PrintTableBlocks(const TableLayout& layout, const TableEntries& entries);

}  // namespace zemo
