// Snapshots of the screen, as the headless key script's {SNAP name} asks for them.
#pragma once

#include <string>

namespace pc98 {

// Writes dir/name.txt (text plane, 25 lines of UTF-8, trailing blanks removed), name.attr
// (25 lines of 80 two-hex-digit attributes), name.png (the composed picture) and
// name-graphics.png (the displayed page as an indexed PNG with the current palette).
void WriteSnapshot(const std::string& dir, const std::string& name);

// The text plane as UTF-8 lines, as in name.txt.
std::string TextPlaneUtf8();

}  // namespace pc98
