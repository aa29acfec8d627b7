// The hard copy of graphics page 0: the bands of each dot-matrix printer in black and in colour
// passes, the frame held on the screen, the LIPS rows from the bit planes, and ESC.
#include <cmath>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoi_table.h"
#include "print/zemop.h"
#include "tests/print/zemop_fixture.h"

namespace zemo {
namespace {

using zemop_test::kEsc;

// Pins the exact bytes of the hard copy: tests draw dots on the graphics page, fill the global
// conditionRecord, run the dot-matrix or LIPS copy and compare the printer file with a stream put
// together from set-up, bands or rows, and end sequence. The record, the graphics page and the key
// queue are shared state that the base fixture's SetUp resets, so a test must set them after SetUp
// and before the copy starts. The tests of frame, margins, headers, colour lists and planes use no
// printer file; they pass a local record or plain arguments to the helper and check its result.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  // Appending byte by byte keeps zeros in the data; a string built from a literal would end at the
  // first zero.
  for (int v : values) s += static_cast<char>(v);
  return s;
}

class Hardcopy : public zemop_test::PrinterTest {
 protected:
  // Width and height are distances from the first to the last dot, so the copy takes one more of
  // each: width 3 prints 4 columns, height 8 covers 9 rows.
  static void Frame(float x, float y, float width, float height) {
    conditionRecord.printFrameX = x;
    conditionRecord.printFrameY = y;
    conditionRecord.printFrameWidth = width;
    conditionRecord.printFrameHeight = height;
  }
  // Reading the stream closes the printer, so keys, dots and record fields must all be in place
  // before this call.
  static std::string Copy() {
    PrintDotMatrixHardcopy();
    return Printed();
  }
  // Four dots of a frame 4 columns wide at (10, 20): index 8 top left, 9 at the bottom of the
  // first 8 rows, 15 one row below them, and index 1, which prints in no list of this picture.
  static void FourDots() {
    Frame(10, 20, 3, 8);
    pc98::PSetDot(10, 20, 8);
    pc98::PSetDot(11, 27, 9);
    pc98::PSetDot(12, 28, 15);
    pc98::PSetDot(13, 21, 1);
  }
  // Dots in entries 1 (colour "0"), 2 ("1"), 9, 0 ("W") and 3 ("2") of a colour map 2 columns
  // wide.
  static void ColourMapDots() {
    conditionRecord.screenContent = 4;
    // The character at position i is the colour code of entry i + 1; entry 0 has no place here and
    // counts as "W".
    conditionRecord.mapColours = "012    ";
    // Height 0 is a single row, but a band is always printed to its full depth, so the dots in
    // rows 1 and 2 still show up in the expected data.
    Frame(0, 0, 1, 0);
    pc98::PSetDot(0, 0, 1);
    pc98::PSetDot(0, 1, 2);
    pc98::PSetDot(1, 0, 9);
    pc98::PSetDot(1, 1, 0);
    pc98::PSetDot(1, 2, 3);
  }
};

// Strings at namespace scope are built in the order they are defined, so the end sequences must
// stay above the band strings that append them.
const std::string kPcPr201End = kEsc + "M" + kEsc + "A" + kEsc + "L000";
const std::string kEscPEnd = kEsc + "2" + kEsc + "l" + "\x01";

std::string PcPr201SetUp(const char* margin) {
  return kEsc + "N" + kEsc + "!" + kEsc + "T16" + kEsc + "D" + kEsc + "L" + margin;
}

struct BandCase {
  const char* name;
  // 1 and 4 take the PC-PR201 commands, 2 and 5 the ESC/P ones; 4 and 5 are the colour models.
  // Type 3, LIPS, has its own tests below.
  int type;
  // 15 is 7 plus bit 8, the reduced copy.
  int flags;
  std::string expected;
};

// GoogleTest finds this overload by its argument type and shows the case name in messages; without
// it the struct would appear as raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

// One byte per column with the top dot in bit 0: (10, 20) gives 1 and (11, 27), seven rows down,
// gives 0x80. Row 28 opens the second band, where (12, 28) gives 1 in the third column. The fourth
// column stays 0 because index 1 carries no ink.
const std::string kEightDots = PcPr201SetUp("039") + kEsc + "S0004" + Bytes({1, 0x80, 0, 0}) +
                               "\r\n" + kEsc + "S0004" + Bytes({0, 0, 1, 0}) + "\r\n" + kPcPr201End;
// Two bytes per column, upper eight rows first, so all nine rows fit in one band: (12, 28) is bit
// 0 of the third column's second byte.
const std::string kSixteenDots = PcPr201SetUp("039") + kEsc + "I0004" +
                                 Bytes({1, 0, 0x80, 0, 0, 1, 0, 0}) + "\r\n" + kPcPr201End;
// Three bytes per column with the top dot in bit 7, the reverse of the PC-PR201: (10, 20) gives
// 0x80, (11, 27) gives 1, and (12, 28) gives 0x80 in the second byte. The ")" is byte 41, the
// margin left for so narrow a frame.
const std::string kTwentyFourDots = kEsc + "l" + ")" + kEsc + "0" + kEsc + "*" +
                                    Bytes({0x27, 4, 0, 0x80, 0, 0, 1, 0, 0, 0, 0x80, 0, 0, 0, 0}) +
                                    "\r\n" + kEscPEnd;

// Hardcopy already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Bands : public Hardcopy, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, HoldTheFrameDotByDot) {
  const BandCase& c = GetParam();
  FourDots();
  conditionRecord.printerType = static_cast<int16_t>(c.type);
  conditionRecord.printFlags = static_cast<int16_t>(c.flags);
  EXPECT_EQ(Copy(), c.expected);
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(
    Printers, Bands,
    ::testing::Values(BandCase{"PcPr201EightDots", 1, 7, kEightDots},
                      BandCase{"PcPr201ReducedSixteenDots", 1, 15, kSixteenDots},
                      BandCase{"PcPr201ColourOtherPictureInBlack", 4, 7, kEightDots},
                      BandCase{"EscPTwentyFourDots", 2, 7, kTwentyFourDots},
                      BandCase{"EscPReducedChangesNothing", 2, 15, kTwentyFourDots},
                      BandCase{"EscPColourOtherPictureInBlack", 5, 15, kTwentyFourDots}),
    [](const auto& info) { return std::string(info.param.name); });

// Each pass reprints the same band with its own entries and ends in a bare CR, so the next pass
// lands on the same line; the LF comes after the fourth. The first pass inks codes "0" and "2",
// entries 1 and 3: row 0 of the left column gives 1, row 2 of the right gives 4. The last pass
// holds only index 9, at the top right.
TEST_F(Hardcopy, ColourPassesOnPcPr201Colour) {
  ColourMapDots();
  conditionRecord.printerType = 4;
  const std::string header = kEsc + "S0002";
  EXPECT_EQ(Copy(), PcPr201SetUp("039") + kEsc + "C3" + header + Bytes({1, 4}) + "\r" + kEsc +
                        "C6" + header + Bytes({3, 0}) + "\r" + kEsc + "C5" + header +
                        Bytes({3, 4}) + "\r" + kEsc + "C0" + header + Bytes({0, 1}) + "\r" + "\n" +
                        kPcPr201End);
}

// The same four passes as on the PC-PR201, with bit 7 on top: rows 0 and 1 of the left column
// together give 0xC0, row 2 of the right gives 0x20.
TEST_F(Hardcopy, ColourPassesOnEscPColour) {
  ColourMapDots();
  conditionRecord.printerType = 5;
  const std::string header = kEsc + "*" + Bytes({0x27, 2, 0});
  EXPECT_EQ(Copy(), kEsc + "l" + ")" + kEsc + "0" + kEsc + "r3" + header +
                        Bytes({0x80, 0, 0, 0x20, 0, 0}) + "\r" + kEsc + "r6" + header +
                        Bytes({0xC0, 0, 0, 0, 0, 0}) + "\r" + kEsc + "r5" + header +
                        Bytes({0xC0, 0, 0, 0x20, 0, 0}) + "\r" + kEsc + "r0" + header +
                        Bytes({0, 0, 0, 0x80, 0, 0}) + "\r" + "\n" + kEscPEnd);
}

struct InkCase {
  const char* name;
  int screenContent;
  const char* contourStyle;
  const char* solidStyle;
  int type;
  std::string data;  // the two columns of the one band
};

// Index 9 at the top right prints in every case, so the second byte is at least 1. Entry 1 adds 1
// to the first byte, and entry 3 in row 2 adds 4 to the second, which makes 5 for the relief maps.
TEST_F(Hardcopy, BlackCopyInksTheBlackListAndEntriesAbove7) {
  const InkCase cases[] = {
      // Entry 1 has colour "0": black; 0 ("W"), 2 and 3 stay white.
      {"colour map on PC-PR201", 4, "N", "W", 1, Bytes({1, 1})},
      {"banded surface on PC-PR201", 5, "N", "S", 1, Bytes({1, 1})},
      // Entries 1, 3 and 5 of a relief map, on a colour printer too.
      {"relief map on PC-PR201 colour", 3, "D", "W", 4, Bytes({1, 5})},
      {"relief map F", 3, "F", "W", 1, Bytes({1, 5})},
      {"plain contour map", 3, "N", "W", 4, Bytes({0, 1})},
      {"wire frame on a colour printer", 5, "N", "W", 4, Bytes({0, 1})},
  };
  for (const InkCase& c : cases) {
    // Every case needs an empty printer file, a clean page and a fresh record; otherwise the
    // stream would still hold the previous case's copy.
    SetUp();
    ColourMapDots();
    // Must follow ColourMapDots, which sets the screen content to 4.
    conditionRecord.screenContent = static_cast<int16_t>(c.screenContent);
    conditionRecord.contourStyle = c.contourStyle;
    conditionRecord.solidStyle = c.solidStyle;
    conditionRecord.solidColours = "012    ";
    conditionRecord.printerType = static_cast<int16_t>(c.type);
    EXPECT_EQ(Copy(), PcPr201SetUp("039") + kEsc + "S0002" + c.data + "\r\n" + kPcPr201End)
        << c.name;
  }
}

// Entries 1 to 6 get the codes 0, A, F, 9, blank and 3. The third pass, for example, takes 0, A, 9
// and 3, which are entries 1, 2, 4 and 6; "W" and "F" are in none of the lists.
TEST(PassInk, ListsOfTheColourCodes) {
  ConditionRecord r;
  r.screenContent = 4;
  r.mapColours = "0aF9 3";  // lower case counts; a blank has no code; entry 7 none
  const std::array<char, 8> codes = EntryColourCodes(r);
  EXPECT_EQ(std::string(codes.data(), 7), std::string("W0AF9 3"));
  EXPECT_EQ(codes[7], 0);
  const bool expected[4][8] = {
      {false, true, true, false, false, false, false, false},  // "02468ACE"
      {false, true, false, false, true, false, false, false},  // "014589CD"
      {false, true, true, false, true, false, true, false},    // "012389AB"
      {false, false, false, false, false, false, false, false},
  };
  for (int pass = 1; pass <= 4; ++pass) {
    const InkTable ink = PassInk(r, pass);
    for (int index = 0; index < 8; ++index) {
      EXPECT_EQ(ink[index], expected[pass - 1][index]) << "pass " << pass << " entry " << index;
    }
    // Entries 8 to 15 print in the fourth pass alone, whatever the colour codes are.
    for (int index = 8; index < 16; ++index) EXPECT_EQ(ink[index], pass == 4);
  }
}

// The PC-PR201 takes the count as four decimal digits, ESC/P as a low and a high byte: 401 = 145 +
// 1 * 256.
TEST(DotMatrixBand, HeaderCountsTheColumns) {
  EXPECT_EQ(DotMatrixBand(1, false, 401).header, kEsc + "S0401");
  EXPECT_EQ(DotMatrixBand(4, true, 401).header, kEsc + "I0401");
  EXPECT_EQ(DotMatrixBand(2, false, 401).header, kEsc + "*" + Bytes({0x27, 145, 1}));
  EXPECT_EQ(DotMatrixBand(5, true, 401).header, kEsc + "*" + Bytes({0x27, 145, 1}));
}

// Halves round to even, so 54.5 becomes 54 and 388.5 becomes 388. The position is held first and
// the size is then cut to what remains: x 300 leaves 640 - 300 = 340, and y 500 becomes 399 with a
// height of 1.
TEST(DotMatrixFrame, RoundedAndHeldOnTheScreen) {
  struct {
    const char* name;
    float x, y, width, height;
    CopyFrame expected;
  } cases[] = {
      {"inside", 126.4f, 54.5f, 388.5f, 291, {126, 54, 388, 291}},
      {"left of the screen", -5, 10, 100, 10, {0, 10, 100, 10}},
      {"past the right edge", 300, 10, 400, 10, {300, 10, 340, 10}},
      {"above the screen", 10, -3, 10, 10, {10, 0, 10, 10}},
      {"past the bottom", 10, 390, 10, 30, {10, 390, 10, 10}},
      {"below the screen", 10, 500, 10, 30, {10, 399, 10, 1}},
      // A damaged state file: sizes beyond any integer reach the screen's edges, a position
      // that is not a number counts as 0.
      {"huge size", 10, 20, 1e30f, 3e38f, {10, 20, 630, 380}},
      {"huge negative position", -1e30f, -3e38f, 100, 10, {0, 0, 100, 10}},
      {"huge negative size", 10, 20, -1e30f, -1e30f, {10, 20, 0, 0}},
      {"not a number", NAN, NAN, NAN, NAN, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ConditionRecord r;
    r.printFrameX = c.x;
    r.printFrameY = c.y;
    r.printFrameWidth = c.width;
    r.printFrameHeight = c.height;
    const CopyFrame f = DotMatrixFrame(r);
    EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.name;
  }
}

// The PC-PR201 margin is 39 less a sixteenth of the width, or a thirty-second when reduced; ESC/P
// uses 41 less a thirty-second. Halves go to even, 26.5 to 26 and 28.5 to 28, and a negative
// margin becomes 0.
TEST(DotMatrixSetUp, MarginsOfTheFrameWidth) {
  EXPECT_EQ(DotMatrixSetUp(1, 400, false), PcPr201SetUp("014"));  // 39 - 25
  EXPECT_EQ(DotMatrixSetUp(1, 388, false), PcPr201SetUp("015"));  // 39 - 24.25
  EXPECT_EQ(DotMatrixSetUp(4, 400, true), PcPr201SetUp("026"));   // 39 - 12.5, half to even
  EXPECT_EQ(DotMatrixSetUp(1, 640, false), PcPr201SetUp("000"));  // would be -1
  EXPECT_EQ(DotMatrixSetUp(2, 400, false), kEsc + "l" + Bytes({28}) + kEsc + "0");  // 41 - 12.5
  EXPECT_EQ(DotMatrixEnd(5), kEscPEnd);
  EXPECT_EQ(DotMatrixEnd(4), kPcPr201End);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Rows 100 to 116 are 17 rows, one too many for two bands of 8. The third band starts at row 116,
// so the two dots are bits 0 and 1 and give 3.
TEST_F(Hardcopy, FrameOfHeight16PrintsThreeBandsTheLastWithTheBottomRow) {
  Frame(0, 100, 0, 16);
  pc98::PSetDot(0, 116, 8);
  pc98::PSetDot(0, 117, 8);  // below the frame, in its last band
  conditionRecord.printerType = 1;
  const std::string stream = Copy();
  EXPECT_EQ(Count(stream, kEsc + "S0001"), 3u);
  EXPECT_NE(stream.find(kEsc + "S0001" + Bytes({3}) + "\r\n" + kPcPr201End), std::string::npos);
}

// Width 5 is cut to 640 - 638 = 2, which still makes three columns, the last one off the screen
// and blank. Of the band's eight rows only 396 to 399 exist, hence 0x0F.
TEST_F(Hardcopy, DotsOffTheScreenCarryNoInk) {
  pc98::BoxFill(0, 0, 639, 399, 8);
  Frame(638, 396, 5, 10);  // columns 638 to 640, rows 396 to 399
  conditionRecord.printerType = 1;
  EXPECT_EQ(Copy(),
            PcPr201SetUp("039") + kEsc + "S0003" + Bytes({0x0F, 0x0F, 0}) + "\r\n" + kPcPr201End);
}

// Keys are taken before the first band: "x" is dropped, the ESC behind it ends the copy, and the
// queue is left empty. The end sequence must still follow so that the printer settings are put
// back.
TEST_F(Hardcopy, EscStopsTheCopyAndTheEndSequenceStillGoesOut) {
  FourDots();
  conditionRecord.printerType = 1;
  pc98::QueueKey("x");
  pc98::QueueKey(std::string(1, '\x1b'));
  EXPECT_EQ(Copy(), PcPr201SetUp("039") + kPcPr201End);
  EXPECT_EQ(pc98::CheckKey(), "");
}

TEST_F(Hardcopy, OtherKeysAreDroppedAndTheCopyGoesOn) {
  FourDots();
  conditionRecord.printerType = 1;
  pc98::QueueKey("x");
  pc98::QueueKey("y");
  EXPECT_EQ(Copy(), kEightDots);
  EXPECT_EQ(pc98::CheckKey(), "");
}

// ---- LIPS

struct LipsCase {
  const char* name;
  int flags;
  int frameY;
  int frameHeight;
  // Start column, then bytes per row, number of rows and resolution.
  std::string start;
  // The line feeds in these cases fit 2 plus the whole part of rows * 6 / resolution: 361 * 6 / 80
  // = 27.075 gives 29.
  std::string end;
};

class LipsSizes : public Hardcopy, public ::testing::WithParamInterface<LipsCase> {};

TEST_P(LipsSizes, PositionResolutionAndLineFeeds) {
  const LipsCase& c = GetParam();
  conditionRecord.printerType = 3;
  conditionRecord.printFlags = static_cast<int16_t>(c.flags);
  // The frame's x and width leave no trace in the stream: each row is 78 bytes whatever they are.
  Frame(100, static_cast<float>(c.frameY), 10, static_cast<float>(c.frameHeight));
  PrintLipsHardcopy();
  const std::string stream = Printed();
  EXPECT_EQ(stream.substr(0, c.start.size()), c.start);
  EXPECT_EQ(stream.substr(stream.size() - c.end.size()), c.end);
  // From row 300 a height of 200 would need 201 rows, but only 400 - 300 = 100 are left on the
  // screen.
  const int rows = std::min(c.frameHeight + 1, 400 - c.frameY);
  // Each row is a 9-byte command, ESC [78;78.r, followed by its 78 data bytes.
  EXPECT_EQ(stream.size(), c.start.size() + rows * (9 + 78) + c.end.size());
}

void PrintTo(const LipsCase& c, std::ostream* os) {
  *os << c.name;
}

// Bit 8 selects one third (7 + 8 = 15) and bit 128 two thirds (7 + 128 = 135). The picture shrinks
// as the resolution rises from 80 to 240 or 120.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LipsSizes,
    ::testing::Values(LipsCase{"Normal", 7, 20, 360, kEsc + "[0`" + kEsc + "[78;361;80&u",
                               kEsc + "[1`" + kEsc + "[29e"},
                      LipsCase{"OneThird", 15, 20, 360, kEsc + "[26`" + kEsc + "[78;361;240&u",
                               kEsc + "[1`" + kEsc + "[11e"},
                      LipsCase{"TwoThirds", 135, 20, 360, kEsc + "[13`" + kEsc + "[78;361;120&u",
                               kEsc + "[1`" + kEsc + "[20e"},
                      LipsCase{"HeldAtTheBottom", 7, 300, 200, kEsc + "[0`" + kEsc + "[78;100;80&u",
                               kEsc + "[1`" + kEsc + "[9e"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged state file's frame: the rows run from the held top to the bottom of the screen.
TEST_F(Hardcopy, LipsFrameBeyondAnyIntegerIsHeldOnTheScreen) {
  conditionRecord.printerType = 3;
  Frame(0, 390, 0, 1e30f);
  PrintLipsHardcopy();
  const std::string start = kEsc + "[0`" + kEsc + "[78;10;80&u";
  const std::string stream = Printed();
  EXPECT_EQ(stream.substr(0, start.size()), start);
  EXPECT_EQ(stream.size(), start.size() + 10 * (9 + 78) + (kEsc + "[1`" + kEsc + "[2e").size());
}

// A result of 0 means no second plane. Swapping the first two codes, "12" to "21", moves the
// result from plane 0 to plane 1. The order meant is not that of the digits, since "24" gives
// plane 1 although it ascends like "12".
TEST(LipsSecondPlane, ByPictureAndDivisionColours) {
  struct {
    const char* name;
    int screenContent;
    const char* contourStyle;
    const char* colours;
    uint16_t plane;
  } cases[] = {
      {"relief map", 3, "D", "12645  ", pc98::kPlane0},
      {"plain contour map", 3, "N", "12645  ", 0},
      {"colour map, second later in the order", 4, "N", "12645  ", pc98::kPlane0},
      {"colour map, second earlier in the order", 4, "N", "21645  ", pc98::kPlane1},
      {"colour map, 4 after 2 in the order", 4, "N", "24     ", pc98::kPlane1},
      {"nothing drawn", 0, "N", "12645  ", 0},
  };
  for (const auto& c : cases) {
    ConditionRecord r;
    r.screenContent = static_cast<int16_t>(c.screenContent);
    r.contourStyle = c.contourStyle;
    r.mapColours = c.colours;
    EXPECT_EQ(LipsSecondPlane(r), c.plane) << c.name;
  }
}

TEST_F(Hardcopy, LipsRowsAreBytes1To78OfThePlanes) {
  conditionRecord.printerType = 3;
  conditionRecord.screenContent = 3;
  conditionRecord.contourStyle = "D";
  Frame(0, 50, 0, 0);
  pc98::PSetDot(8, 50, 8);    // plane E000h: byte 1, bit 7
  pc98::PSetDot(9, 50, 1);    // plane A800h joins it
  pc98::PSetDot(10, 50, 2);   // plane B000h does not
  // Index 9 sets the dot in both planes, and it must come out inked, so the planes are joined by
  // OR; an exclusive OR would blank it.
  pc98::PSetDot(631, 50, 9);  // the last dot copied
  pc98::PSetDot(7, 50, 8);    // left of the copied bytes
  pc98::PSetDot(632, 50, 8);  // right of them
  PrintLipsHardcopy();
  std::string row(78, '\0');
  // Dots 8 and 9 are bits 7 and 6 of screen byte 1, which is the first byte sent.
  row[0] = '\xC0';
  row[77] = '\x01';
  EXPECT_EQ(Printed(), kEsc + "[0`" + kEsc + "[78;1;80&u" + kEsc + "[78;78.r" + row + kEsc + "[1`" +
                           kEsc + "[2e");
}

// The header still announces all 11 rows although none follows, and the closing sequence goes out
// as after a full copy.
TEST_F(Hardcopy, EscStopsTheLipsRows) {
  conditionRecord.printerType = 3;
  Frame(0, 0, 0, 10);
  pc98::QueueKey(std::string(1, '\x1b'));
  PrintLipsHardcopy();
  EXPECT_EQ(Printed(), kEsc + "[0`" + kEsc + "[78;11;80&u" + kEsc + "[1`" + kEsc + "[2e");
}

}  // namespace
}  // namespace zemo
