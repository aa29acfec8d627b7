// The hard copy of the picture on graphics page 0: dot by dot in bands on the dot-matrix printers
// (in black, or in four colour passes), row by row from the bit planes on LIPS.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "main/zemoi_table.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "print/zemop.h"

namespace zemo {

namespace {

constexpr char kEsc = '\x1b';
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kPlaneRowBytes = 80;
constexpr int kLipsRowBytes = 78;  // bytes 1 to 78 of a screen row: dots 8 to 631

// The colour codes each of the first three passes inks: the codes without the blue, the green
// and the red bit.
constexpr std::string_view kPassCodes[] = {"02468ACE", "014589CD", "012389AB"};
// One selection per pass, in the order of PassInk's passes 1 to 4; the fourth goes with the
// indexes above 7.
constexpr std::string_view kPcPr201PassSelection[] = {"\033C3", "\033C6", "\033C5", "\033C0"};
constexpr std::string_view kEscPPassSelection[] = {"\033r3", "\033r6", "\033r5", "\033r0"};
// The order of the second plane's choice for a colour picture.
constexpr std::string_view kPlaneOrder = "0145236789CDABEF";

// Pads with zeros on the left: Digits(641, 4) gives "0641". A value with more digits than width is
// not cut, so callers must keep it in range.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// True when ESC is waiting; the other keys waiting are taken and dropped.
bool EscPressed() {
  // Draining the queue keeps an earlier key from hiding an ESC behind it. Keys after the ESC stay
  // waiting.
  for (std::string key = pc98::CheckKey(); !key.empty(); key = pc98::CheckKey()) {
    if (key == std::string(1, kEsc)) return true;
  }
  return false;
}

// Anything but a colour map yields the solid view's colours, so the result means something only
// when KindOfPicture says kColour.
std::string_view PictureColours(const ConditionRecord& record) {
  return record.screenContent == kColourMapShown ? std::string_view(record.mapColours)
                                                 : std::string_view(record.solidColours);
}

bool ColourPrinter(int printerType) {
  return printerType == kPcPr201Colour || printerType == kEscPColour;
}

// The palette indexes of the band's dots, row by row; -1 off the screen.
std::vector<int> BandIndexes(const CopyFrame& frame, int top, int height) {
  // Both edges of the frame belong to the copy, hence width + 1. A frame at x 0 with width 640 has
  // 641 columns, and the last one stays -1.
  const int columns = frame.width + 1;
  std::vector<int> indexes(static_cast<size_t>(columns) * height, -1);
  for (int row = 0; row < height; ++row) {
    const int y = top + row;
    if (y >= kScreenHeight) break;
    for (int column = 0; column < columns; ++column) {
      const int x = frame.x + column;
      if (x < kScreenWidth)
        indexes[static_cast<size_t>(row) * columns + column] = pc98::Point(x, y);
    }
  }
  return indexes;
}

void PrintBlackBands(const CopyFrame& frame, const BandFormat& format, const InkTable& ink) {
  const int columns = frame.width + 1;
  // The bottom edge is included and the last band may run past it. With y 0, height 400 and bands
  // of 24 dots, tops run from 0 to 384: 17 bands, the last with 16 rows on the screen and 8 that
  // stay blank.
  for (int top = frame.y; top <= frame.y + frame.height; top += format.height) {
    // ESC is looked at between bands, so a band is never cut in the middle of its data. The caller
    // still sends the end sequence.
    if (EscPressed()) return;
    const std::vector<int> indexes = BandIndexes(frame, top, format.height);
    SendToPrinterPort(format.header + BandData(format, indexes.data(), columns, ink) + "\r\n");
  }
}

void PrintColourBands(const CopyFrame& frame, const BandFormat& format,
                      const ConditionRecord& record) {
  const int columns = frame.width + 1;
  const auto& selection =
      PrinterFamily(record.printerType) == kEscP ? kEscPPassSelection : kPcPr201PassSelection;
  InkTable inks[4];
  // The tables depend only on the record, so they are made once for all bands.
  for (int pass = 1; pass <= 4; ++pass) inks[pass - 1] = PassInk(record, pass);
  for (int top = frame.y; top <= frame.y + frame.height; top += format.height) {
    if (EscPressed()) return;
    const std::vector<int> indexes = BandIndexes(frame, top, format.height);
    std::string passes[4];
    for (int pass = 0; pass < 4; ++pass) {
      // Each pass ends with a carriage return alone, so the next colour prints over the same band.
      // The line feed follows only after the fourth.
      passes[pass] = std::string(selection[pass]) + format.header +
                     BandData(format, indexes.data(), columns, inks[pass]) + "\r";
    }
    for (const std::string& pass : passes) SendToPrinterPort(pass);
    SendToPrinterPort("\n");
  }
}

struct LipsSize {
  std::string_view position;
  std::string_view resolution;
  // Divides the row count when PrintLipsHardcopy works out the feed past the picture.
  int rowsPerFeed;
};

// The reduced flag wins when both are set. A higher resolution makes a smaller picture (80/120 is
// two thirds, 80/240 one third), so more rows go into one feed.
LipsSize LipsSizeOf(int printFlags) {
  if (printFlags & kPrintReduced) return {"26", "240", 39};
  if (printFlags & kPrintTwoThirds) return {"13", "120", 20};
  return {"0", "80", 13};
}

void PrintLipsRows(int y, int rows, uint16_t second) {
  // The 78s in this header are the byte count of the row that follows; they must change together
  // with kLipsRowBytes.
  const std::string rowHeader = std::string(1, kEsc) + "[78;78.r";
  for (int r = y; r < y + rows; ++r) {
    if (EscPressed()) return;
    std::string line = rowHeader;
    for (int c = 1; c <= kLipsRowBytes; ++c) {
      // r is a row of the screen, not of the frame, and c starts at 1 to skip the first byte: row
      // 10 reads offsets 801 to 878. The caller keeps y + rows within 400, so the last offset is
      // 80 * 399 + 78 = 31998.
      const int offset = kPlaneRowBytes * r + c;
      uint8_t byte = pc98::PlaneByte(pc98::kPlane3, offset);
      // A dot is black when either plane has it; second is 0 when the picture needs only plane 3.
      if (second != 0) byte |= pc98::PlaneByte(second, offset);
      line += static_cast<char>(byte);
    }
    SendToPrinterPort(line);
  }
}

// A coordinate of printFrame rounded to a whole dot. A damaged state file may hold a real beyond
// any integer or not a number at all: the dot is then held far off the screen, or taken as 0.
int FrameDot(float value) {
  // The limit of 1048576 leaves room for the callers' sums, such as x + width, without overflowing
  // an int. NaN needs its own test because clamp would pass it on to the cast.
  constexpr double kFar = 1 << 20;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(RoundHalfEven(value), -kFar, kFar));
}

}  // namespace

// The style letters count in either case. A contour map is relief for every style but "N", while a
// solid view is coloured only for "S".
PictureKind KindOfPicture(const ConditionRecord& record) {
  if (record.screenContent == kColourMapShown) return PictureKind::kColour;
  if (record.screenContent == kSolidViewShown && UpperCase(record.solidStyle.Text()) == "S") {
    return PictureKind::kColour;
  }
  if (record.screenContent == kContourMapShown && UpperCase(record.contourStyle.Text()) != "N") {
    return PictureKind::kRelief;
  }
  return PictureKind::kOther;
}

std::array<char, 8> EntryColourCodes(const ConditionRecord& record) {
  std::array<char, 8> codes{};
  codes[0] = 'W';
  std::string colours(PictureColours(record));
  // Null padding becomes blanks so that TrimRight removes it. A blank between codes stays and
  // keeps later entries in place: "1 4" gives entry 1 '1', entry 2 ' ' and entry 3 '4', with 0
  // from entry 4 on.
  std::replace(colours.begin(), colours.end(), '\0', ' ');
  colours = UpperCase(TrimRight(colours));
  // Entry k takes the colour at k - 1, since entry 0 is the paper; colours after the seventh are
  // not used.
  for (size_t k = 1; k < codes.size() && k <= colours.size(); ++k) codes[k] = colours[k - 1];
  return codes;
}

InkTable BlackInk(const ConditionRecord& record) {
  InkTable ink{};
  for (int index = 8; index < 16; ++index) ink[index] = true;
  switch (KindOfPicture(record)) {
    case PictureKind::kColour: {
      const std::array<char, 8> codes = EntryColourCodes(record);
      // Only entries coloured '0' print black. Entry 0 has 'W' and so stays paper, and indexes 8
      // to 15 keep the ink set above.
      for (int index = 0; index < 8; ++index) ink[index] = codes[index] == '0';
      break;
    }
    case PictureKind::kRelief:
      ink[1] = ink[3] = ink[5] = true;
      break;
    case PictureKind::kOther:
      break;
  }
  return ink;
}

// A colour may ink in several passes, which mix on the paper: code '1' is in the second and third
// lists, '0' in all three, '7' and 'W' in none. The pass must be 1 to 4, as it selects the list.
InkTable PassInk(const ConditionRecord& record, int pass) {
  InkTable ink{};
  if (pass == 4) {
    for (int index = 8; index < 16; ++index) ink[index] = true;
    return ink;
  }
  const std::array<char, 8> codes = EntryColourCodes(record);
  for (int index = 0; index < 8; ++index) {
    ink[index] = codes[index] != 0 && kPassCodes[pass - 1].find(codes[index]) != std::string::npos;
  }
  return ink;
}

BandFormat DotMatrixBand(int printerType, bool reduced, int columns) {
  // These printers get one band format whether reduced or not. The column count goes as low byte,
  // then high byte: 641 is sent as 129 and 2.
  if (PrinterFamily(printerType) == kEscP) {
    std::string header = std::string(1, kEsc) + "*";
    header += '\x27';
    header += static_cast<char>(columns % 256);
    header += static_cast<char>(columns / 256);
    return {header, 24, 3, false};
  }
  // Here the count goes as four decimal digits. The reduced band packs 16 dots into its height
  // where the other has 8, so a copy needs half as many bands.
  if (reduced) return {std::string(1, kEsc) + "I" + Digits(columns, 4), 16, 2, true};
  return {std::string(1, kEsc) + "S" + Digits(columns, 4), 8, 1, true};
}

// The dots come row by row but leave column by column, each column's bytes from top to bottom.
// Indexes must hold height times columns entries.
std::string BandData(const BandFormat& format, const int* indexes, int columns,
                     const InkTable& ink) {
  std::string data(static_cast<size_t>(columns) * format.bytesPerColumn, '\0');
  for (int column = 0; column < columns; ++column) {
    for (int byte = 0; byte < format.bytesPerColumn; ++byte) {
      unsigned value = 0;
      for (int dot = 0; dot < 8; ++dot) {
        const int index = indexes[static_cast<size_t>(byte * 8 + dot) * columns + column];
        if (index < 0 || !ink[index]) continue;
        // The tenth dot from the top (row 9) is dot 1 of byte 1: it sets 0x02 when the top dot is
        // in bit 0, else 0x40.
        value |= format.topDotInBit0 ? 1u << dot : 0x80u >> dot;
      }
      data[static_cast<size_t>(column) * format.bytesPerColumn + byte] = static_cast<char>(value);
    }
  }
  return data;
}

CopyFrame DotMatrixFrame(const ConditionRecord& record) {
  CopyFrame f{FrameDot(record.printFrameX), FrameDot(record.printFrameY),
              FrameDot(record.printFrameWidth), FrameDot(record.printFrameHeight)};
  // The origin is held first because the size is cut against it: x 600 with width 100 leaves width
  // 40. A negative size becomes 0, which still copies one column or row, as both edges count.
  f.x = std::clamp(f.x, 0, kScreenWidth - 1);
  if (f.x + f.width > kScreenWidth) f.width = kScreenWidth - f.x;
  f.width = std::max(f.width, 0);
  f.y = std::clamp(f.y, 0, kScreenHeight - 1);
  if (f.y + f.height > kScreenHeight) f.height = kScreenHeight - f.y;
  f.height = std::max(f.height, 0);
  return f;
}

std::string DotMatrixSetUp(int printerType, int width, bool reduced) {
  const std::string esc(1, kEsc);
  if (PrinterFamily(printerType) == kEscP) {
    // The margin centres the picture around column 41: width 640 gives 41 - 20 = 21. The reduced
    // flag plays no part, as the band format ignores it too.
    const int margin = static_cast<int>(RoundHalfEven(41 - width / 32.0));
    return esc + "l" + static_cast<char>(std::clamp(margin, 0, 255)) + esc + "0";
  }
  // A frame wider than 632 dots would ask for a margin below 0: it starts at the left edge.
  const int margin = static_cast<int>(RoundHalfEven(39 - width / (reduced ? 32.0 : 16.0)));
  return esc + "N" + esc + "!" + esc + "T16" + esc + "D" + esc + "L" +
         Digits(std::clamp(margin, 0, 999), 3);
}

// Undoes the set-up, so that the comment lines printed next do not start from the picture's
// margin.
std::string DotMatrixEnd(int printerType) {
  const std::string esc(1, kEsc);
  if (PrinterFamily(printerType) == kEscP) return esc + "2" + esc + "l" + '\x01';
  return esc + "M" + esc + "A" + esc + "L000";
}

uint16_t LipsSecondPlane(const ConditionRecord& record) {
  switch (KindOfPicture(record)) {
    case PictureKind::kRelief:
      return pc98::kPlane0;
    case PictureKind::kColour: {
      const std::string colours = UpperCase(PictureColours(record));
      const size_t first = kPlaneOrder.find(colours[0]);
      const size_t second = kPlaneOrder.find(colours[1]);
      // The first two colours belong to entries 1 and 2, which plane 0 and plane 1 tell apart. The
      // one earlier in kPlaneOrder is inked: "02" has positions 0 and 4 and gives plane 0, "20"
      // gives plane 1. Equal colours give plane 1, and a code not in the list counts as last.
      return second > first ? pc98::kPlane0 : pc98::kPlane1;
    }
    case PictureKind::kOther:
      break;
  }
  return 0;
}

void PrintDotMatrixHardcopy() {
  const ConditionRecord& r = conditionRecord;
  const CopyFrame frame = DotMatrixFrame(r);
  const bool reduced = (r.printFlags & kPrintReduced) != 0;
  // The header's column count and the width + 1 columns of the band data must agree, or the
  // printer would take the wrong number of bytes as dots.
  const BandFormat format = DotMatrixBand(r.printerType, reduced, frame.width + 1);
  TrapError([&] { SendToPrinterPort(DotMatrixSetUp(r.printerType, frame.width, reduced)); });
  // All bands are one step: each band after one the printer refused would wait for it again, and
  // the copy would take that wait once a band.
  if (ColourPrinter(r.printerType) && KindOfPicture(r) == PictureKind::kColour) {
    TrapError([&] { PrintColourBands(frame, format, r); });
  } else {
    TrapError([&] { PrintBlackBands(frame, format, BlackInk(r)); });
  }
  // Trapped apart from the bands, so it is tried after a copy stopped by ESC too.
  TrapError([&] { SendToPrinterPort(DotMatrixEnd(r.printerType)); });
}

void PrintLipsHardcopy() {
  const ConditionRecord& r = conditionRecord;
  const LipsSize size = LipsSizeOf(r.printFlags);
  // Only the frame's vertical part counts here; each row is sent at its fixed width. y is held
  // first because the row limit is 400 - y. Height 399 at y 0 gives 400 rows, and a height below
  // -1 gives none.
  const int y = std::clamp(FrameDot(r.printFrameY), 0, kScreenHeight - 1);
  const int rows = std::clamp(FrameDot(r.printFrameHeight) + 1, 0, kScreenHeight - y);
  const uint16_t second = LipsSecondPlane(r);
  const std::string esc(1, kEsc);
  TrapError([&] {
    SendToPrinterPort(esc + "[" + std::string(size.position) + "`" + esc + "[78;" +
                      std::to_string(rows) + ";" + std::string(size.resolution) + "&u");
  });
  TrapError([&] { PrintLipsRows(y, rows, second); });  // one step, as the bands are
  TrapError([&] {
    // Whole feeds for the rows plus 2 to clear the picture: 400 rows give 400 / 13 + 2 = 32 at
    // full size and 400 / 39 + 2 = 12 reduced.
    SendToPrinterPort(esc + "[1`" + esc + "[" + std::to_string(rows / size.rowsPerFeed + 2) + "e");
  });
}

}  // namespace zemo
