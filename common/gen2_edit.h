// GEN2: the field editor.
#pragma once

#include <string>
#include <string_view>

namespace zemo {

// The insert (-1) and overwrite (0) values of a caller's insertMode.
constexpr int kInsertMode = -1;
constexpr int kOverwriteMode = 0;

// A field edit as keys arrive: exactly width bytes of text and the cursor's byte offset.
struct FieldEdit {
  std::string field;
  int cursor;
  int width;
};
// Acts on one key of the edit; true when the key ends it (field and cursor are then unchanged).
bool ApplyEditKey(FieldEdit& edit, const std::string& key, int& insertMode);

// Edits width bytes in place from the cursor's position. key receives the key that ended the
// edit; insertMode is toggled by INS. fepOn nonzero switches the front end on for the edit; it is
// always off afterwards. Returns the text trimmed on the right.
std::string EditLine(std::string_view text, int width, std::string& key, int fepOn, int& insertMode,
                     int colour, int labelColour);

}  // namespace zemo
