// ZEMOSD: the drawing module the map program and the solid program share: the fill tiles of the
// colour bands, the two small number fonts pasted as images, the colour legend beside a colour
// map or a banded solid surface, and number texts written with those fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// A fillTile: four rows of four plane bytes, top row first, plane 0 first in each row.
using FillTile = std::string;
// Tiles 0 to 48; the two-colour set fills 0 to 32 and leaves the rest empty.
using FillTileArray = std::array<FillTile, 49>;

// The last tile of each set: the plain last colour of the two-colour set, the plain entry 7 of the
// graded set.
constexpr int kLastTwoColourTile = 32;
constexpr int kLastGradedTile = 48;

// Loads the two-colour set for colourCount 2, the graded set for any other count.
void LoadFillTiles(FillTileArray& tiles, int colourCount);

// The glyph font: images of "(" to "9" held in 16-bit integers, back to back.
using GlyphImageArray = std::vector<int16_t>;
// GlyphSet 1 is the 8x14 font in palette entry 10; any other value (callers pass 4) the 8x8 font
// in palette entry 11.
constexpr int kGlyphSet8x14 = 1;
constexpr int kGlyphSet8x8 = 4;
constexpr int kGlyphStride8x14 = 31;
constexpr int kGlyphStride8x8 = 19;
constexpr int kGlyphCount = 18;

// Replaces images by the 18 images of the chosen font (558 or 342 integers).
void LoadGlyphFont(int glyphSet, GlyphImageArray& images);

// Writes text with its top-left corner at (x, y) in screen dots; x advances by 8 dots a character.
// A character the font lacks (the "E" of an exponent form) leaves its cell empty.
void DrawGlyphText(int& x, int y, std::string_view text, const GlyphImageArray& images);

// The tile number step from one division to the next: 32 / levelsPerColour rounded for two
// colours, else 8 / levelsPerColour rounded.
int TileStep(int divisionCount, int colourCount);
// The tile of division k, never past the last tile of the set loaded for colourCount.
int DivisionTile(int division, int tileStep, int colourCount);

// A division count allowed for colourCount colours stays; any other becomes that colour count's
// replacement count. Colour counts without a list (below 2, above 7) keep the count.
int AllowedDivisionCount(int divisionCount, int colourCount);

// LegendKind: the colour map's legend and the solid surface's.
constexpr int kColourMapLegend = 1;
constexpr int kSolidLegend = 2;

// Draws the legend column at left edge x with its top at y when it fits in availableHeight, else
// centred on dot line 200 (always for the solid legend); moved becomes -1 when a colour map's
// column is re-centred and is left alone otherwise. Loads fillTiles and glyphImages anew.
void DrawColourLegend(int kind, int x, int y, int availableHeight, int& moved);

// The module's own tiles and font, as DrawColourLegend last loaded them.
extern FillTileArray fillTiles;
extern GlyphImageArray glyphImages;

// The exchange directory of a drawing program: its command tail.
std::string ChildTempDir(std::string_view commandTail);

// The start of a drawing program: fresh arrays, the analog 16-colour mode over the whole screen
// with the cursor hidden, the exchange directory from the command tail, and the state and values
// files loaded from it.
void StartDrawingProgram();
// The state file written back, the last thing a drawing program does.
void EndDrawingProgram();
// Whether the loaded data hold a grid to draw: the main menu reached without data hands over
// point counts 0.
bool HasGrid();

}  // namespace zemo
