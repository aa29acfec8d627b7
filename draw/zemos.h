// ZEMOS: the map program. One run draws one picture, chosen by requestCode: the contour map (13),
// the colour map (14) or the stereogram (18), from the state and values files of the exchange
// directory its command tail names, and hands printFrame, first-use defaults and the applied
// value conversion back through the state file. The picture stays on graphics page 0.
#pragma once

#include <string>
#include <vector>

#include "draw/zemosd.h"

namespace zemo {

// The program's start: load, draw, write the state file back.
void RunMapProgram();

// PlotFrameMode: 0 plot box only (stereogram depth map), 1 contour map of style "N", 2 relief
// contour map (styles "D" and "F"), 3 colour map.
constexpr int kPlotBoxOnly = 0;
constexpr int kPlainContourFrame = 1;
constexpr int kReliefFrame = 2;
constexpr int kColourMapFrame = 3;

// The plot area in screen dots: left x0, top y0, width w, height h.
struct PlotArea {
  int x0;
  int y0;
  int w;
  int h;
  bool operator==(const PlotArea&) const = default;
};

// Sizes and centres the plot area from mapScale and row 1 of the coordinates, and draws its
// frame as the mode says.
void PlotFrame(int mode, int& x0, int& y0, int& w, int& h);
// The plot area alone, as PlotFrame computes it.
PlotArea CalcPlotArea();

// The bevel tile of the relief frame: a checkerboard of entries 1 and 2.
inline constexpr char kBevelTile[] =
    "\xAA\x55\x00\x00\x55\xAA\x00\x00\xAA\x55\x00\x00\x55\xAA\x00\x00";

// The contour map for request 13.
void DrawContourMap();

// The labels of the contour levels where they cross the outer edges of the grid.
void DrawEdgeLabels(int x0, int y0, int w, int h);

// A label text and the screen dot of its top-left corner.
struct PlacedLabel {
  std::string text;
  int x;
  int y;
  bool operator==(const PlacedLabel&) const = default;
};
// The edge labels DrawEdgeLabels writes: top edge, bottom edge, left edge, right edge, each in
// the order of its cells and crossings.
std::vector<PlacedLabel> PlaceEdgeLabels(int x0, int y0, int w, int h);

// CornerLabelMode: 0 contour map, 1 colour map, 2 colour map whose legend was re-centred.
constexpr int kContourCorners = 0;
constexpr int kColourMapCorners = 1;
constexpr int kRecentredLegendCorners = 2;

// The coordinates of the two corners of the plot that hold the first and the last grid point.
void DrawCornerLabels(int mode, int x0, int y0, int w, int h);

// The two labels of DrawCornerLabels and where they stand.
struct CornerLabels {
  PlacedLabel first;
  PlacedLabel second;
};
CornerLabels PlaceCornerLabels(int mode, int x0, int y0, int w, int h);

// The colour map for request 14.
void DrawColourMap();

// FillLevels mode: 0 fills with the division tiles (colour map), any other value with the plain
// palette colour band index + 1 (stereogram depth map).
constexpr int kFillTiles = 0;
constexpr int kFillColours = -1;

// Fills every unpainted region of the plot area whose top-left corner is (x0, y0). The band
// boundaries and the plot box must stand in entry 15 and the rest of the plot area in entry 0.
void FillLevels(int mode, int x0, int y0);

// The band index of a value already raised by levelEpsilon: 0 below mapStartValue, k between
// level k - 1 and level k.
int BandIndex(float z, float start, float interval);

// The stereogram for request 18: the depth map of rdsLevels levels, kept on page 1, then the dots.
void DrawRds();

// The stereogram's dots, frame, guide dots and method symbol on page 0, from the depth map that
// page 0 holds for the plot area (x0, y0, w, h) when it is called. ESC stops the dots.
void DrawStereogramDots(int x0, int y0, int w, int h);

// Where the stereogram's rows repeat: rep repeats of period dots over the plot's width w, the
// picture spanning total dots from left (shift dots left of the plot), a row going on up to x
// right; a depth d moves the next repeat by dir * d * gain, d counted from mid.
struct StereogramGeometry {
  int rep;
  int period;
  int total;
  int shift;
  int left;
  int right;
  int dir;
  int gain;
  int mid;
  bool operator==(const StereogramGeometry&) const = default;
};
StereogramGeometry CalcStereogramGeometry(int x0, int w, int levels, int method);

// The depth levels drawn for rdsLevels: the levels the stereogram dialog allows, 2 to 15.
int DepthLevelCount(int rdsLevels);

}  // namespace zemo
