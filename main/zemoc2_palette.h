// ZEMOC2, the picture palette: the colour codes of the division colours, their palette values,
// the allowed division counts, and the palette that belongs to the picture on the screen.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/gen_zemo_record.h"

namespace zemo {

// A ColourCode: one hexadecimal digit, 0 black to F light grey, in either case.
using ColourCode = char;

// Three hexadecimal digits, green, red and blue, for each ColourCode in code order.
inline constexpr std::string_view paletteGrb = "00000FF00F0F0F00FFFF0FFF77700AA00A0A0A00AAAA0AAA";

// The palette value of a colour code; anything but a hexadecimal digit (the boundary colour "-"
// among them) gives black.
int PaletteValue(ColourCode code);

// The allowed division counts for 2 to 7 colours (element colours - 2), each 19 characters.
inline constexpr std::array<std::string_view, 6> divisionCountLists = {
    "( 2, 3, 5, 9,17,33)", "( 3, 5, 9,17)      ", "( 4, 7,13,25)      ",
    "( 5, 9,17,33)      ", "( 6,11,21,41)      ", "( 7,13,25,49)      ",
};

// Division colour k of the list (without its trailing blanks) goes to palette entry k.
void ApplyColourList(std::string_view colours);

// The conditions the drawing program handed back with the picture on the screen. A dialog may
// store others since without drawing (f･5): the picture keeps the colours it was drawn in. Unset,
// the picture's colours are those of conditionRecord.
extern std::optional<ConditionRecord> drawnConditions;

// The palette entries the pictures draw in: division colour n is entry n (1 to 7); the others
// keep their roles in every picture.
inline constexpr int kBackgroundEntry = 0;
inline constexpr int kReliefLitEntry = 4;     // the lit side of relief contour lines
inline constexpr int kBevelEntry = 6;         // the bevel of the relief map's frame
inline constexpr int kReliefShadedEntry = 8;  // the shaded side of relief contour lines
inline constexpr int kPlainLineEntry = 9;     // plain contour lines and the plain map's box
inline constexpr int kFrameEntry = 14;        // frames and ticks of the plot and the legends
inline constexpr int kBoundaryEntry = 15;     // boundary lines, the plot box, the legend boxes

// Sets the palette of the picture that screenContent names: the fixed entries of every picture
// and the picture's own.
void ApplyScreenPalette();

}  // namespace zemo
