// ZEMOP, the print program: one print run of the heading, the data table, the hard copy of the
// picture on the screen and the comment lines, as printFlags asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/gen_zemo_record.h"
#include "platform/clock.h"

namespace zemo {

// The program's start: the palette while it prints, the exchange files, the run.
void RunPrintProgram();
// The whole run: reset, text mode, heading, table, figure, comment lines, end.
void PrintJob();

// The texts of the run, as the printer gets them.
std::string HeadingText(const ConditionRecord& record, const pc98::DateTime& now);
std::string ModeText(const ConditionRecord& record);

// ---- Hard copy of the picture on graphics page 0

enum class PictureKind { kColour, kRelief, kOther };
PictureKind KindOfPicture(const ConditionRecord& record);

// The colour code of palette entries 0 to 7 of a colour picture ('W' the paper for entry 0), 0
// for an entry without one.
std::array<char, 8> EntryColourCodes(const ConditionRecord& record);

// Which palette indexes ink a dot: one table per pass of the copy.
using InkTable = std::array<bool, 16>;
// The black copy: indexes above 7 and the black list of the picture.
InkTable BlackInk(const ConditionRecord& record);
// Colour pass 1 to 4 of a colour picture.
InkTable PassInk(const ConditionRecord& record, int pass);

// The band format of a dot-matrix printer for a band of n columns.
struct BandFormat {
  std::string header;
  int height;          // dots
  int bytesPerColumn;  // height / 8
  bool topDotInBit0;   // else bit 7
};
BandFormat DotMatrixBand(int printerType, bool reduced, int columns);

// The data bytes of a band from the palette indexes of its dots (row by row, columns wide; -1
// for a dot off the screen, which never inks).
std::string BandData(const BandFormat& format, const int* indexes, int columns,
                     const InkTable& ink);

// The rectangle a dot-matrix copy reads: printFrame rounded and held on the screen.
struct CopyFrame {
  int x, y, width, height;
};
CopyFrame DotMatrixFrame(const ConditionRecord& record);

std::string DotMatrixSetUp(int printerType, int width, bool reduced);
std::string DotMatrixEnd(int printerType);

// The LIPS copy's second plane beside E000h, 0 for none.
uint16_t LipsSecondPlane(const ConditionRecord& record);

void PrintDotMatrixHardcopy();
void PrintLipsHardcopy();

}  // namespace zemo
