// The text screen: 80 by 25 cells of Shift-JIS characters over the graphics.
//
// Rows and columns count from 1. A double-byte character takes two cells, its left and right
// half; overprinting one half blanks the other. Attributes are colour 0-7 (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7 white) plus 8 reverse plus 16 blink.
#pragma once

#include <string_view>

#include "platform/machine.h"
#include "platform/sjis.h"

namespace pc98 {

constexpr int kReverse = 8;
constexpr int kBlink = 16;

// Moves the cursor; a position outside the screen is clamped onto it.
void Locate(int row, int col);
int CursorRow();
int CursorCol();

// The attribute later prints use.
void SetColour(int attr);
int Colour();

// Prints Shift-JIS bytes at the cursor, which moves on. A print that ends in column 80 does not
// wrap; the next print does. Passing the bottom of the scroll window scrolls the window only.
void Print(std::string_view sjis);
// Ends the line: the cursor goes to column 1 of the next row, scrolling the window at its bottom.
void NewLine();

// Clears every row of the screen (whatever the scroll window) and homes the cursor.
void ClearScreen();
// Clears the rows of the scroll window and puts the cursor at its top.
void ClearWindow();
// The scroll window: rows top..bottom. The cursor goes to the window's top row.
void SetScrollWindow(int top, int bottom);
int ScrollTop();
int ScrollBottom();

// 25 rows of 16 dots, or 20 rows of 20 dots (the glyphs on lines 2-17 of each row).
void SetRowMode(int rows);
int RowCount();

void SetCursorVisible(bool visible);
// The cursor block covers cell lines from..to (13-15 the insert shape, 0-15 a full block).
void SetCursorShape(int from, int to);

// The function-key line of the console.
void SetFunctionKeyLine(bool on);
bool FunctionKeyLine();

// Reading back a cell: its byte (the lead byte for a left half, the trail byte for a right half),
// whether it is a single-byte character or a half, and its attribute.
struct CellText {
  unsigned char byte;
  Half half;
  int attr;
};
CellText ReadCell(int row, int col);

}  // namespace pc98
