// The grid editor's data-table print: the entered cells with their means and statistics.
#include <string>

#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoi.h"
#include "main/zemoi_table.h"
#include "platform/printer.h"

namespace zemo {

namespace {

// An empty cell prints the empty entry; the means count the entered cells only.
std::string EnteredCellEntry(int c, int j) {
  const std::string cell = CellText(c, j);
  return TrimRight(cell).empty() ? kEmptyEntry : NumberEntry(TextValue(cell));
}

void PrintEnteredTable(const TableLayout& layout) {
  const ConditionRecord& r = conditionRecord;
  PrintTableHeading(layout, "Input Value)", r.enteredMean, r.enteredStdDev, r.enteredMin,
                    r.enteredMax);
  PrintTableBlocks(layout, GridTableEntries(EnteredCellEntry, 0, r.enteredMean));
  pc98::LPrintNewLine();
}

}  // namespace

void PrintDataTable() {
  const int type = conditionRecord.printerType;
  if (!ResetPrinter(type, PrinterStep::kTableReset)) return;
  pc98::SetPrinterWidth(kTableLineWidth);
  const TableLayout layout = DataTableLayout(type, conditionRecord.xPointCount);
  TrapError([&] {
    SendToPrinterPort(PrinterSequence(type, PrinterStep::kTextMode) +
                      PrinterSequence(type, PrinterStep::kPitchOn));
  });
  TrapError([&] { PrintEnteredTable(layout); });
  TrapError([&] {
    SendToPrinterPort(PrinterSequence(type, PrinterStep::kPitchOff) +
                      PrinterSequence(type, PrinterStep::kEnd));
  });
  FinishPrintStream();
}

}  // namespace zemo
