// The single-line field editor.
#include <algorithm>

#include "common/gen2_edit.h"
#include "common/gen2_fep.h"
#include "common/gen2_text.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

// Edits one fixed-width field on the screen, key by key. EditLine draws the field and the mode
// label, waits for a key and hands it to ApplyEditKey, which changes the text, the cursor or the
// insert mode without touching the screen. The loop redraws from that result until a key ends the
// edit. Between keys the field is kept at exactly width bytes, and the cursor is a byte offset
// from 0.
constexpr int kLabelRow = 1;
constexpr int kLabelColumn = 74;

// Both labels take 7 bytes in Shift-JIS, the number of blanks EditLine prints to wipe them, so a
// longer label needs a longer wipe.
std::string ModeLabel(int insertMode, int width) {
  if (width <= 1) return "";
  return insertMode != kOverwriteMode ? "<挿入> " : "<上書> ";
}

void PrintLabel(const std::string& label, int labelColour) {
  pc98::Locate(kLabelRow, kLabelColumn);
  pc98::SetColour(labelColour);
  pc98::Print(label);
}

// The byte offset where the character holding byte pos begins, counting from the start.
int CharStart(const std::string& field, int pos) {
  // Scanning has to begin at byte 0, since the second byte of a Shift-JIS character can look like
  // a lead byte. With a double-byte character at offset 0, pos 1 gives 0 and pos 2 gives 2.
  int i = 0;
  while (i < static_cast<int>(field.size())) {
    const int length = static_cast<int>(pc98::CharLength(field, i));
    if (pos < i + length) return i;
    i += length;
  }
  return pos;
}

int CharLength(const std::string& field, int start) {
  return static_cast<int>(pc98::CharLength(field, start));
}

// The keys that end the edit and go back to the caller (left and right only at the field's ends).
bool EndsEdit(const std::string& key) {
  if (key.size() == 1)
    return key[0] == pc98::kReturn || key[0] == pc98::kEsc || key[0] == pc98::kTab;
  return pc98::FunctionKeyCode(key) != 0 || pc98::IsSpecialKey(key, pc98::kUp) ||
         pc98::IsSpecialKey(key, pc98::kDown) || pc98::IsSpecialKey(key, pc98::kRollDown) ||
         pc98::IsSpecialKey(key, pc98::kRollUp);
}

}  // namespace

bool ApplyEditKey(FieldEdit& edit, const std::string& key, int& insertMode) {
  std::string& field = edit.field;
  int& cursor = edit.cursor;
  const int width = edit.width;
  if (key.empty()) return false;
  if (EndsEdit(key)) return true;
  if (pc98::IsSpecialKey(key, pc98::kHomeClr)) {
    cursor = 0;
  } else if (pc98::IsSpecialKey(key, pc98::kHelp)) {
    // HELP goes just behind the text: "ABC" in a width of 10 gives 3, while a full field gives 9,
    // or 8 when its last character is double-byte.
    cursor = CharStart(field, std::min(static_cast<int>(TrimRight(field).size()), width - 1));
  } else if (pc98::IsSpecialKey(key, pc98::kLeft)) {
    if (cursor == 0) return true;
    cursor = CharStart(field, cursor - 1);
  } else if (pc98::IsSpecialKey(key, pc98::kRight)) {
    const int start = CharStart(field, cursor);
    const int next = start + CharLength(field, start);
    if (next >= width) return true;
    cursor = next;
  } else if (pc98::IsSpecialKey(key, pc98::kIns)) {
    insertMode = insertMode == kOverwriteMode ? kInsertMode : kOverwriteMode;
  } else if (pc98::IsSpecialKey(key, pc98::kDel)) {
    const int start = CharStart(field, cursor);
    field.erase(start, CharLength(field, start));
  } else if (key.size() == 1 && key[0] == pc98::kBackspace) {
    if (cursor > 0) {
      // The character before the cursor is the one holding the byte just before it.
      cursor = CharStart(field, cursor - 1);
      field.erase(cursor, CharLength(field, cursor));
    }
  } else if (static_cast<unsigned char>(key[0]) >= 0x20) {
    const int start = CharStart(field, cursor);
    if (insertMode != kOverwriteMode) {
      field.insert(start, key);
    } else {
      // A double-byte key over a single-byte character lengthens the field by one byte and the
      // reverse shortens it; FitText below restores the width.
      field.replace(start, CharLength(field, start), key);
    }
    // At the field's end the cursor may rest on the second byte of a double-byte character;
    // CharStart leads the next key back to its first byte.
    cursor = std::min(start + static_cast<int>(key.size()), width - 1);
  }
  // Characters pushed past the end are lost, and a lead byte left alone there becomes a blank.
  field = FitText(field, width);
  return false;
}

std::string EditLine(std::string_view text, int width, std::string& key, int fepOn, int& insertMode,
                     int colour, int labelColour) {
  // Read before the label is printed, as PrintLabel moves the cursor.
  const int row = pc98::CursorRow();
  const int column = pc98::CursorCol();
  if (width > 1) PrintLabel(ModeLabel(insertMode, width), labelColour);
  // Shifts the colour by 8 while the edit lasts: 7 becomes 15 and 12 becomes 4.
  const int editColour = colour < 8 ? colour + 8 : colour - 8;
  FieldEdit edit{FitText(text, width), 0, width};
  SetFep(fepOn != 0 ? "ON" : "OFF");

  std::string shown;
  bool first = true;
  for (;;) {
    if (first || edit.field != shown) {
      pc98::Locate(row, column);
      pc98::SetColour(editColour);
      pc98::Print(edit.field);
      shown = edit.field;
      first = false;
    }
    // Needed on every pass, since printing the field or the label leaves the cursor elsewhere.
    pc98::Locate(row, column + edit.cursor);
    if (insertMode != kOverwriteMode) {
      pc98::SetCursorShape(13, 15);
    } else {
      pc98::SetCursorShape(0, 15);
    }
    pc98::SetCursorVisible(true);
    key = pc98::WaitKey();
    if (ApplyEditKey(edit, key, insertMode)) break;
    if (pc98::IsSpecialKey(key, pc98::kIns) && width > 1) {
      PrintLabel(ModeLabel(insertMode, width), labelColour);
    }
  }

  pc98::SetCursorVisible(false);
  pc98::Locate(row, column);
  pc98::SetColour(colour);
  pc98::Print(edit.field);
  PrintLabel(std::string(7, ' '), labelColour);
  SetFep("OFF");
  return TrimRight(edit.field);
}

}  // namespace zemo
