// The print run: the printer reset, the heading, the data table of the filled grid, the hard copy
// and the comment lines, each step under the program's error trap.
#include "print/zemop.h"

#include <algorithm>
#include <cstdio>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoc2_palette.h"
#include "main/zemoi_table.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kHeadingCentre = 41;
constexpr int kCommentCentre = 40;
constexpr int kDataNameBase = 8;

// Half a column rounds to the even one: a heading of 39 bytes gives 41 - 19.5 = 21.5, so column
// 22, and one of 33 bytes gives 24.5, so column 24.
int CentredColumn(int centre, int length) {
  return static_cast<int>(RoundHalfEven(centre - length / 2.0));
}

// The sequence is built inside the trap as well, so an error in either building or sending it is
// handled there.
void Send(int type, PrinterStep step) {
  TrapError([&] { SendToPrinterPort(PrinterSequence(type, step)); });
}

// An empty heading still takes its two line ends, so what follows starts at the same height
// whatever the flags.
void PrintHeading() {
  const std::string text = HeadingText(conditionRecord, pc98::Now());
  pc98::LPrintTab(CentredColumn(kHeadingCentre, static_cast<int>(text.size())));
  pc98::LPrint(text);
  pc98::LPrintNewLine();
  pc98::LPrintNewLine();
}

std::string FilledCellEntry(int c, int j) {
  return NumberEntry(gridValue(c, j));
}

// The line width is set before the pitch and the layout's rows are sent. The pitch is switched on
// and off within this one step, so the figure that follows does not inherit it.
void PrintFilledTable() {
  const ConditionRecord& r = conditionRecord;
  pc98::SetPrinterWidth(kTableLineWidth);
  SendToPrinterPort(PrinterSequence(r.printerType, PrinterStep::kPitchOn));
  const TableLayout layout = DataTableLayout(r.printerType, r.xPointCount);
  PrintTableHeading(layout, ModeText(r), r.gridMean, r.gridStdDev, r.gridMin, r.gridMax);
  PrintTableBlocks(layout, GridTableEntries(FilledCellEntry, 1, r.gridMean));
  pc98::LPrintNewLine();
  SendToPrinterPort(PrinterSequence(r.printerType, PrinterStep::kPitchOff));
}

void PrintFigure() {
  if (PrinterFamily(conditionRecord.printerType) == kLips) {
    PrintLipsHardcopy();
  } else {
    PrintDotMatrixHardcopy();
  }
}

// The three lines share one left edge, set by the longest: with 60 bytes it is column 40 - 30 =
// 10. An empty line is printed too, so the block keeps its height.
void PrintCommentLines() {
  const ConditionRecord& r = conditionRecord;
  const std::string lines[] = {RecordFieldText(r.commentLine1), RecordFieldText(r.commentLine2),
                               RecordFieldText(r.commentLine3)};
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  pc98::LPrintNewLine();
  const int column = CentredColumn(kCommentCentre, static_cast<int>(longest));
  for (const std::string& line : lines) {
    pc98::LPrintTab(column);
    pc98::LPrint(line);
    pc98::LPrintNewLine();
  }
}

}  // namespace

// The two flags work independently, and with neither the text is empty. A name of 8 characters
// with the date makes 12 + 8 + 9 + 10 = 39 bytes.
std::string HeadingText(const ConditionRecord& record, const pc98::DateTime& now) {
  std::string text;
  const std::string base =
      RecordFieldText(std::string_view(record.dataName).substr(0, kDataNameBase));
  if ((record.printFlags & kPrintFileName) && !base.empty()) {
    text = "File Name = " + base + ".ZE2     ";
  }
  if (record.printFlags & kPrintDate) {
    char date[16];
    // The remainders bound the number of digits, so the text fits the 16 bytes even for odd clock
    // values.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year % 10000, now.month % 100,
                  now.day % 100);
    text += date;
  }
  return text;
}

// It reads the applied conversion and reference value. Any code other than 1 or 2 counts as
// unconverted input.
std::string ModeText(const ConditionRecord& record) {
  const std::string reference = NumberText(record.appliedReferenceValue);
  switch (record.appliedValueConversion) {
    case 1:
      return "Differance [St'd Value =" + reference + "])";
    case 2:
      return "Percentage [St'd Value =" + reference + "])";
    default:
      return "Input Value)";
  }
}

void PrintJob() {
  const ConditionRecord& r = conditionRecord;
  const int type = r.printerType;
  // A refused reset ends the run before anything else is sent, the closing sequence included.
  if (!ResetPrinter(type, PrinterStep::kProgramReset)) return;
  Send(type, PrinterStep::kTextMode);
  TrapError(PrintHeading);
  // Without data (point counts 0) there is no table to print.
  if ((r.printFlags & kPrintTable) && ValidPointCount(r.xPointCount) && r.xPointCount > 0 &&
      ValidPointCount(r.yPointCount) && r.yPointCount > 0) {
    TrapError(PrintFilledTable);
  }
  // The figure has no flag of its own: it is printed in every run that gets past the reset.
  TrapError(PrintFigure);
  if (r.printFlags & kPrintComments) TrapError(PrintCommentLines);
  Send(type, PrinterStep::kEnd);
  FinishPrintStream();
}

void RunPrintProgram() {
  pc98::SelectGraphicsMode();
  // The hard copy reads its dots from page 0, where the picture was left; nothing here clears or
  // redraws it.
  pc98::SetActivePage(0);
  pc98::SetCursorVisible(false);
  // The whole picture in one colour while it prints; the copy reads indexes, not colours.
  for (int entry = 1; entry <= 15; ++entry) pc98::SetPalette(entry, PaletteValue('1'));

  tempDir = UpperCase(TrimLeft(pc98::CommandTail()));
  ConditionRecord& record = conditionRecord;
  // The state must be loaded before the grid, whose load takes its point counts from the record
  // just filled.
  SaveLoadState(tempDir, "LOAD", colourTable, record, xCoord, yCoord, columnMean, rowMean);
  SaveLoadGrid(tempDir, "LOAD", record.xPointCount, record.yPointCount, gridValue);
  PrintJob();
}

}  // namespace zemo
