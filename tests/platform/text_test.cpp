/*
 * Drives the text screen through Locate, Print, NewLine and the scroll window, then reads single
 * cells and the cursor back. Rows and columns count from 1, and a double-byte character fills two
 * cells marked as left and right half. The fixture starts each test with 25 rows, colour 7 and a
 * cleared screen; tests that narrow the scroll window widen it again themselves, as the screen is
 * shared.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace pc98 {
namespace {

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRowMode(25);
    SetColour(7);
    ClearScreen();
  }
  // The characters of a row as bytes, trailing blanks kept.
  static std::string Row(int row) {
    // Column c ends up at index c - 1, so substr(9, 4) of a row is columns 10 to 13.
    std::string out;
    for (int c = 1; c <= kColumns; ++c) out.push_back(static_cast<char>(ReadCell(row, c).byte));
    return out;
  }
};

const char kKanji[] = "\x88\x9F";  // a double-byte character

TEST_F(TextScreen, DoubleByteCharacterTakesTwoHalves) {
  Locate(3, 10);
  Print(kKanji);
  EXPECT_EQ(ReadCell(3, 10).half, Half::kLeft);
  EXPECT_EQ(ReadCell(3, 10).byte, 0x88);
  EXPECT_EQ(ReadCell(3, 11).half, Half::kRight);
  EXPECT_EQ(ReadCell(3, 11).byte, 0x9F);
  EXPECT_EQ(CursorCol(), 12);
}

TEST_F(TextScreen, LeadBytesTakeTwoCellsAndKanaOne) {
  struct Case {
    // The values lie on both sides of the edges of the lead byte ranges 0x81-0x9F and 0xE0-0xFC.
    unsigned char first;
    bool wide;
  } cases[] = {{0x81, true},  {0x9F, true},  {0xE0, true},  {0xFC, true},  {0x80, false},
               {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xFD, false}, {0x7E, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    Locate(7, 1);
    Print(std::string{static_cast<char>(c.first), '\x40'});
    EXPECT_EQ(ReadCell(7, 1).half, c.wide ? Half::kLeft : Half::kSingle);
    EXPECT_EQ(ReadCell(7, 2).half, c.wide ? Half::kRight : Half::kSingle);
    // 0x40 lands in the second cell either way, as trail byte or as a character of its own; only
    // the half tells the two apart.
    EXPECT_EQ(ReadCell(7, 2).byte, 0x40);
    EXPECT_EQ(CursorCol(), 3);
  }
}

TEST_F(TextScreen, OverprintingOneHalfBlanksTheOther) {
  struct Case {
    const char* name;
    int col;  // where "x" is printed over the character at columns 10-11
    int other;
  } cases[] = {{"left half", 10, 11}, {"right half", 11, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Locate(5, 10);
    Print(kKanji);
    Locate(5, c.col);
    Print("x");
    EXPECT_EQ(ReadCell(5, c.col).byte, 'x');
    EXPECT_EQ(ReadCell(5, c.col).half, Half::kSingle);
    EXPECT_EQ(ReadCell(5, c.other).byte, ' ');
    EXPECT_EQ(ReadCell(5, c.other).half, Half::kSingle);
  }
}

TEST_F(TextScreen, DoubleByteOverHalvesOfTwoOthersBlanksBothOuterHalves) {
  Locate(6, 10);
  Print("\x88\x9F\x88\x9F");  // columns 10-13
  Locate(6, 11);
  Print(kKanji);  // over the right half of the first and the left half of the second
  EXPECT_EQ(Row(6).substr(9, 4), std::string(" \x88\x9F "));
  EXPECT_EQ(ReadCell(6, 11).half, Half::kLeft);
  EXPECT_EQ(ReadCell(6, 13).half, Half::kSingle);
}

TEST_F(TextScreen, PrintingColumn80OfRow25DoesNotScroll) {
  Locate(1, 1);
  Print("top");
  Locate(25, 80);
  Print("z");
  EXPECT_EQ(Row(1).substr(0, 3), "top");
  EXPECT_EQ(ReadCell(25, 80).byte, 'z');
  EXPECT_EQ(CursorRow(), 25);
  // The cursor waits on column 80 after the print instead of wrapping at once, which is what keeps
  // row 1 on the screen.
  EXPECT_EQ(CursorCol(), 80);
  Print("w");  // the next print wraps, scrolling the window
  EXPECT_EQ(ReadCell(24, 80).byte, 'z');
  EXPECT_EQ(ReadCell(25, 1).byte, 'w');
}

TEST_F(TextScreen, DoubleByteAtColumn80WrapsWhole) {
  Locate(2, 80);
  Print(kKanji);
  // The character is not split over two rows: column 80 stays blank and both halves go to the next
  // row.
  EXPECT_EQ(ReadCell(2, 80).byte, ' ');
  EXPECT_EQ(ReadCell(3, 1).half, Half::kLeft);
  EXPECT_EQ(ReadCell(3, 2).half, Half::kRight);
}

TEST_F(TextScreen, ScrollingStaysInsideTheWindow) {
  Locate(23, 1);
  Print("above");
  SetScrollWindow(24, 25);
  Locate(24, 1);
  Print("first");
  NewLine();
  Print("second");
  // The first NewLine only moved from row 24 to 25. This one is at the bottom of the window, so
  // "second" moves up over "first" and row 23 stays.
  NewLine();
  Print("third");
  EXPECT_EQ(Row(23).substr(0, 5), "above");
  EXPECT_EQ(Row(24).substr(0, 6), "second");
  EXPECT_EQ(Row(25).substr(0, 5), "third");
  SetScrollWindow(1, 25);
}

TEST_F(TextScreen, ClearWindowLeavesRowsOutside) {
  Locate(1, 1);
  Print("title");
  Locate(25, 1);
  Print("status");
  SetScrollWindow(2, 24);
  Locate(10, 1);
  Print("inside");
  ClearWindow();
  EXPECT_EQ(Row(1).substr(0, 5), "title");
  EXPECT_EQ(Row(25).substr(0, 6), "status");
  EXPECT_EQ(Row(10).substr(0, 6), "      ");
  // Clearing the window also takes the cursor to its top row.
  EXPECT_EQ(CursorRow(), 2);
  // The window is still 2 to 24 here, yet ClearScreen has to blank rows 1 and 25 as well.
  ClearScreen();
  EXPECT_EQ(Row(1).substr(0, 5), "     ");
  EXPECT_EQ(Row(25).substr(0, 6), "      ");
  SetScrollWindow(1, 25);
}

TEST_F(TextScreen, AttributesAreKeptPerCell) {
  Locate(4, 1);
  SetColour(2 + kReverse);
  Print("a");
  SetColour(6 + kBlink);
  Print("b");
  EXPECT_EQ(ReadCell(4, 1).attr, 2 + kReverse);
  EXPECT_EQ(ReadCell(4, 2).attr, 6 + kBlink);
}

TEST_F(TextScreen, TwentyRowModeClampsTheCursor) {
  SetRowMode(20);
  EXPECT_EQ(RowCount(), 20);
  Locate(25, 1);
  EXPECT_EQ(CursorRow(), 20);
  SetRowMode(25);
  // Going back to 25 rows must also bring the bottom of the scroll window back down.
  EXPECT_EQ(ScrollBottom(), 25);
}

}  // namespace
}  // namespace pc98
