/*
 * Draws on the text plane held in the shared machine() state, where the cursor, attribute, scroll
 * window and row count also live, so every call sees what earlier ones left. Printed characters
 * pass through Put, which first repairs any double-byte pair it would split. A print that fills
 * column 80 only sets wrapPending; NextLine acts on it at the next character, and the calls that
 * place the cursor clear it.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace pc98 {
namespace {

Cell& At(int row, int col) {
  return machine().text[row - 1][col - 1];
}

Cell Blank(uint8_t attr) {
  return Cell{' ', Half::kSingle, attr, 0};
}

// Only the colour bits reach the blanks: with attribute 12 (red, reverse) the row becomes plain
// red 4, not a reversed bar.
void BlankRow(int row) {
  uint8_t attr = machine().textAttr & 7;
  for (int c = 1; c <= kColumns; ++c) At(row, c) = Blank(attr);
}

// The other half of a double-byte character that is being overprinted loses its character.
void BreakPair(int row, int col) {
  // The neighbour keeps its own attribute. The cell itself is left alone, as Put overwrites it
  // next; calling this after the write would lose the old half.
  Cell& cell = At(row, col);
  if (cell.half == Half::kLeft && col < kColumns) {
    At(row, col + 1) = Blank(At(row, col + 1).attr);
  } else if (cell.half == Half::kRight && col > 1) {
    At(row, col - 1) = Blank(At(row, col - 1).attr);
  }
}

// Rows top+1 to bottom move up by one, overlapping, hence memmove. A window of one row is just
// blanked.
void ScrollUp(int top, int bottom) {
  Machine& m = machine();
  if (bottom > top) {
    std::memmove(&m.text[top - 1], &m.text[top], sizeof(m.text[0]) * (bottom - top));
  }
  BlankRow(bottom);
}

// Moves to the start of the next line; at the bottom of the scroll window the window scrolls.
void NextLine() {
  Machine& m = machine();
  m.wrapPending = 0;
  m.cursorCol = 1;
  // Only the window's last row scrolls. A cursor below the window moves down and then stays on the
  // last row.
  if (m.cursorRow == m.scrollBottom) {
    ScrollUp(m.scrollTop, m.scrollBottom);
  } else if (m.cursorRow < m.rowCount) {
    ++m.cursorRow;
  }
}

void Put(int row, int col, uint8_t byte, Half half) {
  BreakPair(row, col);
  At(row, col) = Cell{byte, half, machine().textAttr, 0};
}

}  // namespace

void Locate(int row, int col) {
  Machine& m = machine();
  m.cursorRow = std::clamp(row, 1, static_cast<int>(m.rowCount));
  m.cursorCol = std::clamp(col, 1, kColumns);
  m.wrapPending = 0;
}

int CursorRow() {
  return machine().cursorRow;
}
int CursorCol() {
  return machine().cursorCol;
}

void SetColour(int attr) {
  machine().textAttr = static_cast<uint8_t>(attr & 31);
}
int Colour() {
  return machine().textAttr;
}

void Print(std::string_view sjis) {
  Machine& m = machine();
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<unsigned char>(sjis[i]);
    bool wide = CharLength(sjis, i) == 2;
    // A double-byte character never straddles two rows: at column 80 it starts the next one and
    // leaves that cell as it was.
    if (m.wrapPending || (wide && m.cursorCol == kColumns)) NextLine();
    int row = m.cursorRow;
    int col = m.cursorCol;
    if (wide) {
      Put(row, col, b, Half::kLeft);
      Put(row, col + 1, static_cast<unsigned char>(sjis[++i]), Half::kRight);
    } else {
      Put(row, col, b, Half::kSingle);
    }
    int next = col + (wide ? 2 : 1);
    // The cursor stays on the character just printed: a wide one at column 79 gives next 81, so
    // CursorCol still returns 79.
    if (next > kColumns) {
      m.wrapPending = 1;
    } else {
      m.cursorCol = next;
    }
  }
}

void NewLine() {
  NextLine();
}

void ClearScreen() {
  Machine& m = machine();
  for (int r = 1; r <= kRows; ++r) BlankRow(r);
  m.cursorRow = m.scrollTop;
  m.cursorCol = 1;
  m.wrapPending = 0;
}

void ClearWindow() {
  Machine& m = machine();
  for (int r = m.scrollTop; r <= m.scrollBottom; ++r) BlankRow(r);
  m.cursorRow = m.scrollTop;
  m.cursorCol = 1;
  m.wrapPending = 0;
}

void SetScrollWindow(int top, int bottom) {
  Machine& m = machine();
  top = std::clamp(top, 1, static_cast<int>(m.rowCount));
  bottom = std::clamp(bottom, top, static_cast<int>(m.rowCount));
  m.scrollTop = top;
  m.scrollBottom = bottom;
  m.cursorRow = top;
  m.cursorCol = 1;
  m.wrapPending = 0;
}

int ScrollTop() {
  return machine().scrollTop;
}
int ScrollBottom() {
  return machine().scrollBottom;
}

// Any value but 20 means 25 rows. The window is set first because ClearScreen puts the cursor at
// scrollTop.
void SetRowMode(int rows) {
  Machine& m = machine();
  m.rowCount = rows == 20 ? 20 : kRows;
  m.scrollTop = 1;
  m.scrollBottom = m.rowCount;
  ClearScreen();
}

int RowCount() {
  return machine().rowCount;
}

void SetCursorVisible(bool visible) {
  machine().cursorVisible = visible ? 1 : 0;
}

void SetCursorShape(int from, int to) {
  Machine& m = machine();
  m.cursorFrom = static_cast<uint8_t>(std::clamp(from, 0, 15));
  m.cursorTo = static_cast<uint8_t>(std::clamp(to, static_cast<int>(m.cursorFrom), 15));
}

void SetFunctionKeyLine(bool on) {
  machine().functionKeyLine = on ? 1 : 0;
}
bool FunctionKeyLine() {
  return machine().functionKeyLine != 0;
}

CellText ReadCell(int row, int col) {
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kColumns);
  const Cell& cell = At(row, col);
  return CellText{cell.byte, cell.half, cell.attr};
}

}  // namespace pc98
