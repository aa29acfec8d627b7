// ZEMOC2: the value conversion and the statistics line of the condition dialogs, the recommended
// levels and the largest scales, the contour-line renderer and the colour map's legend lines.
// Linked into the drawing programs as well as the main program, so it uses only the common
// library and the platform.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/gen_zemo_record.h"

namespace zemo {

// ---- Value conversion and statistics line

// The map new = k * old + c that takes a value from one conversion (0 V, 1 D, 2 P, with its
// reference value) straight to another.
struct ConversionMap {
  float k = 1;
  float c = 0;
  // The same map in 8-byte reals, for a value that the 4-byte map takes beyond the range.
  double exactK = 1;
  double exactC = 0;
};
// k times value plus c as 4-byte reals, or, when that leaves their range, in 8-byte reals held at
// the largest real of its sign.
float Convert(const ConversionMap& m, float value);

// A result worked out in 4-byte reals, or, when that left their range (a sum of values near the
// largest real, a factor of a tiny reference), the same worked out in 8-byte reals and held at
// the largest real of its sign.
float HeldReal(float single, double exact);
ConversionMap ConversionFactors(int appliedCode, float appliedReference, int requestedCode,
                                float requestedReference);

// Brings gridValue, row 1 of the mean arrays and the grid statistics from the applied conversion
// to the requested one and rewrites the values file; does nothing when they already agree.
void ApplyValueConversion();

// The statistics line of the entered cells in the conversion named by letter ("V" row 25, "D" or
// "P" row 24); hands the converted mean, maximum and minimum back.
void ShowValueStatistics(std::string_view conversionLetter, float& mean, float& max, float& min,
                         float reference);

// ---- Recommended levels and maximum scales

constexpr int mapFitWidth = 454;
constexpr int mapFitHeight = 292;
constexpr int solidFitWidth = 440;
constexpr int solidFitHeight = 340;

// The largest map scale (two significant digits); on first use (mapScale 0) also the map scale,
// interval and start level, and a default division count when mapDivisionCount is 0.
void CalcMapMaxScale(float& maxScale);

// The largest solid-view scale for the given conversion, height scale, angles (degrees), base
// level and dimension letter ("Y" or "N"); on first use (solidScale 0) the solid defaults, which
// also replace heightScale and baseLevel. solidScale itself is left to the caller.
void CalcSolidMaxScale(std::string_view conversionLetter, float reference, float& maxScale,
                       float& heightScale, float horizontalAngle, float elevationAngle,
                       float& baseLevel, std::string_view dimensionLetter);

// The recommended first level and interval for the range divided into divisionCount divisions,
// printed as the "Rec=" values at (row, column) and (row + 1, column).
void ShowRecommendedLevels(int row, int column, float maximum, float minimum, int divisionCount,
                           float& recStart, float& recInterval, const ColourTable& colours);

// ---- Contour-line renderer and legend lines

// DrawContourLines' mode, read as bits: bit 0 stops below the last division, bit 1 takes band
// colours from the division colours, bit 2 gives every level its own colour; above 7 relief.
using ContourLineMode = int;
constexpr ContourLineMode kContourPlain = 0;
constexpr ContourLineMode kContourBoundaries = 1;
constexpr ContourLineMode kContourBandBoundaries = 3;
constexpr ContourLineMode kContourLevelColours = 5;
constexpr ContourLineMode kContourRelief = 8;

// The dash pattern that mixes a line's two palette entries dot by dot.
constexpr uint16_t kMixStyle = 0xAAAA;

// The number of colours of a colour list: its length without trailing blanks.
int ColourCount(std::string_view colourList);
// levelsPerColour: the divisions between two neighbouring colours, at least 1.
int LevelsPerColour(int divisionCount, int colourCount);

struct PalettePair {
  int first;
  int second;
  bool operator==(const PalettePair&) const = default;
};
// bandColourPair of level index k: one entry on a level where the colours change, the two
// neighbouring entries between them.
PalettePair BandColourPair(int levelIndex, int levelsPerColour);
// The wider pair a flat cell's outline is drawn in.
PalettePair FlatCellPair(int levelIndex, int levelsPerColour);

// Draws the level lines of the grid over the plot area whose top-left corner is (x0, y0).
void DrawContourLines(ContourLineMode mode, int x0, int y0);

// The first index in [lo, hi) where holds(index) is true, holds being false and then true (hi
// when it never holds): crossings of steadily moving levels are found by halving.
template <class Holds>
int FirstHolding(int lo, int hi, Holds&& holds) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// The column of a colour legend (LegendKind 1 colour map, 2 solid surface) with n divisions:
// the box height, the bottom line, and whether a colour map's column was re-centred on dot
// line 200 because it is taller than the available height.
struct LegendGeometry {
  int boxHeight;
  int bottom;
  bool recentred;
  bool operator==(const LegendGeometry&) const = default;
};
LegendGeometry CalcLegendGeometry(int legendKind, int y, int availableHeight, int divisionCount);

// The colour map's printFrame around its plot area and its legend's place right of it: the map
// program draws by them, and the colour change finds the plot area on the screen by them.
constexpr int kColourMapMarginX = 85;
constexpr int kColourMapMarginY = 20;
constexpr int kColourLegendGap = 16;

// Redraws the box outlines, dividers and frame of the colour map's legend at x, y; moved becomes
// -1 when the column is re-centred and is left alone otherwise. The kind is ignored.
void DrawLegendLines(int legendKind, int x, int y, int availableHeight, int& moved);

}  // namespace zemo
