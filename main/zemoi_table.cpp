// The printer control sequences, the port writer and the data table's layout of both table
// prints.
#include "main/zemoi_table.h"

#include <algorithm>

#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "platform/printer.h"

namespace zemo {

// Builds a data table as text entries, prints it in blocks of columns that fit the printer line,
// and supplies the control bytes that switch printer modes. ResetPrinter comes first because it
// clears errorFlag, and FinishPrintStream comes last because it reads that flag. Between them,
// DataTableLayout gives the positions, GridTableEntries turns the shared grid state into text, and
// PrintTableBlocks cuts the columns up for PrintTableBlock. The printer type affects only the
// control bytes and the layout, not the entries.
const char kCornerLabel[] = "Y`\xA4X";
const char kEmptyEntry[] = "  ･   ";
const char kPrinterMissingMessage[] = "｢PRINT.SYS｣が登録されていません ....";
const char kPrintIncompleteMessage[] = "印刷が完了しませんでした ......";
const char kPrintingStatus[] = "印刷中([ESC]で中止)";

namespace {

constexpr int kSignificantDigits = 3;
constexpr int kTableColumnStep = 6;
constexpr int kLeftmostTable = 9;

struct FamilySequences {
  std::string_view tableReset;
  std::string_view programReset;
  std::string_view textMode;
  std::string_view pitchOn;
  std::string_view pitchOff;
  std::string_view end;
};

// Octal escapes, so that no letter after an escape can be taken into it.
constexpr FamilySequences kPcPr201Sequences = {
    "\033c1", "\033c1", "\r\n\033N", "\033Q", "\033N", "\033c1",
};
constexpr FamilySequences kEscPSequences = {
    "\033@", "\033@", "\033P", "\033\017", "\022", "\033@",
};
constexpr FamilySequences kLipsSequences = {
    "\033P21;240\033\\\033<", "\033P21;240;4\033\\\033<", "\033[0 K",
    "\033[100;50 B",          "\033[100;100 B",           "\033P0J\033\\",
};

const FamilySequences& SequencesOf(int printerType) {
  switch (PrinterFamily(printerType)) {
    case kEscP:
      return kEscPSequences;
    case kLips:
      return kLipsSequences;
    default:
      return kPcPr201Sequences;
  }
}

// The last table column of the block that starts after column k. With 20 X points the AVE column
// is 21: at 20 columns per block, k = 0 ends at 20 and k = 20 ends at min(40, 21) = 21.
int BlockEnd(const TableEntries& entries, const TableLayout& layout, int k) {
  const int aveColumn = static_cast<int>(entries[0].size()) - 1;
  return std::min(k + layout.columnsPerBlock, aveColumn);
}

}  // namespace

PrinterType PrinterFamily(int printerType) {
  switch (printerType) {
    case kEscP:
    case kEscPColour:
      return kEscP;
    case kLips:
      return kLips;
    default:
      return kPcPr201;
  }
}

std::string PrinterSequence(int printerType, PrinterStep step) {
  const FamilySequences& s = SequencesOf(printerType);
  switch (step) {
    case PrinterStep::kTableReset:
      return std::string(s.tableReset);
    case PrinterStep::kProgramReset:
      return std::string(s.programReset);
    case PrinterStep::kTextMode:
      return std::string(s.textMode);
    case PrinterStep::kPitchOn:
      return std::string(s.pitchOn);
    case PrinterStep::kPitchOff:
      return std::string(s.pitchOff);
    // The end sequence is returned after the switch, so a step without a case of its own would get
    // it too.
    case PrinterStep::kEnd:
      break;
  }
  return std::string(s.end);
}

void SendToPrinterPort(std::string_view bytes) {
  pc98::SendToPort(bytes);
}

bool ResetPrinter(int printerType, PrinterStep reset) {
  errorFlag = 0;
  TrapError([&] { SendToPrinterPort(PrinterSequence(printerType, reset)); });
  if (errorFlag != 0) {
    // Closing the printer is trapped as well and may overwrite errorCode, so the code of the
    // failed reset is kept across it.
    const int16_t code = errorCode;
    TrapError([] { pc98::ClosePrinter(); });
    errorCode = code;
    ShowMessage(kPrinterMissingMessage, colourTable[kMessageColour]);
    return false;
  }
  std::string status = kPrintingStatus;
  ShowStatus(status, colourTable[kStatusColour]);
  return true;
}

bool FinishPrintStream() {
  // errorFlag is not cleared beforehand, so a failure earlier in the print still counts here even
  // when the closing itself succeeds.
  TrapError([] { pc98::ClosePrinter(); });
  if (errorFlag == 0) return true;
  ShowMessage(kPrintIncompleteMessage, colourTable[kMessageColour]);
  return false;
}

std::string RecordFieldText(std::string_view field) {
  std::string text(field);
  // Must precede the trim, so that trailing zero bytes go as blanks do: "AB" followed by two zero
  // bytes gives "AB".
  std::replace(text.begin(), text.end(), '\0', ' ');
  return TrimRight(text);
}

TableLayout DataTableLayout(int printerType, int xPointCount) {
  TableLayout layout{};
  const bool lips = PrinterFamily(printerType) == kLips;
  layout.centreColumn = lips ? 80 : 68;
  layout.columnsPerBlock = lips ? 24 : 20;
  // The table is 6 * (xPointCount + 2) columns wide, and half of that is taken off the centre. For
  // 10 points at centre 68, left is 68 - 30 - 6 = 32; for 20 it would be 2 and is raised to 9.
  // From 9, the last of 20 columns starts at 129 and the last of 24 at 153, both within the
  // 160-column line.
  layout.left = std::max(layout.centreColumn - 3 * xPointCount - 6, kLeftmostTable);
  return layout;
}

std::string HeaderEntry(float value) {
  return NumberText(RoundSignificant(value, kSignificantDigits));
}

std::string NumberEntry(float value) {
  return PrintedNumber(RoundSignificant(value, kSignificantDigits));
}

std::string MeanEntry(float mean) {
  // The marker is compared exactly, hence before any rounding could alter it.
  return mean == MissingValue ? kEmptyEntry : NumberEntry(mean);
}

TableEntries GridTableEntries(const std::function<std::string(int, int)>& cell, int meanRow,
                              float overallMean) {
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  // Indexed row first, whereas cell takes the column first. With 3 X points and 2 Y points this
  // makes 4 rows of 5 entries.
  TableEntries entries(ny + 2, std::vector<std::string>(nx + 2));
  entries[0][0] = kCornerLabel;
  for (int c = 1; c <= nx; ++c) entries[0][c] = HeaderEntry(xCoord(0, c));
  entries[0][nx + 1] = " AVE";
  for (int j = 1; j <= ny; ++j) {
    entries[j][0] = NumberEntry(yCoord(0, j));
    for (int c = 1; c <= nx; ++c) entries[j][c] = cell(c, j);
    entries[j][nx + 1] = MeanEntry(rowMean(meanRow, j));
  }
  entries[ny + 1][0] = "AVE";
  for (int c = 1; c <= nx; ++c) entries[ny + 1][c] = MeanEntry(columnMean(meanRow, c));
  entries[ny + 1][nx + 1] = MeanEntry(overallMean);
  return entries;
}

void PrintTableHeading(const TableLayout& layout, std::string_view mode, float mean, float stdDev,
                       float min, float max) {
  pc98::LPrintTab(layout.left);
  pc98::LPrint("(MODE = ");
  pc98::LPrint(mode);
  pc98::LPrintNewLine();
  pc98::LPrintTab(layout.left);
  const std::pair<const char*, float> items[] = {
      {"( AVE =", mean}, {"  STD =", stdDev}, {"  MIN =", min}, {"  MAX =", max}};
  for (const auto& [label, value] : items) {
    pc98::LPrint(label);
    pc98::LPrint(PrintedNumber(RoundSignificant(value, kSignificantDigits)));
  }
  pc98::LPrint(")");
  pc98::LPrintNewLine();
  pc98::LPrintNewLine();
}

void PrintTableBlock(const TableLayout& layout, const TableEntries& entries, int k) {
  const int last = BlockEnd(entries, layout, k);
  for (const std::vector<std::string>& row : entries) {
    if (k == 0) {
      pc98::LPrintTab(layout.left);
      pc98::LPrint(row[0]);
    }
    for (int c = k + 1; c <= last; ++c) {
      // Counting from k puts the first column of each block at left + 6. With left = 9, columns 1
      // and 21 both start at 15, so later blocks line up under the first, with the label space
      // left blank.
      pc98::LPrintTab(kTableColumnStep * (c - k) + layout.left);
      pc98::LPrint(row[c]);
    }
    pc98::LPrintNewLine();
  }
  pc98::LPrintNewLine();
}

void PrintTableBlocks(const TableLayout& layout, const TableEntries& entries) {
  const int columns = static_cast<int>(entries[0].size()) - 1;  // the AVE column's number
  // The AVE column counts here: 19 X points make 20 columns and one block, while 20 make 21 and a
  // second block holding AVE alone. columnsPerBlock must be above zero or k never advances, and
  // entries needs at least its header row.
  for (int k = 0; k < columns; k += layout.columnsPerBlock) PrintTableBlock(layout, entries, k);
}

}  // namespace zemo
