// ZEMOD: the solid program. One run draws the solid view of the grid, a parallel projection seen
// from a horizontal angle and an elevation, as a wire frame (solidStyle "W", with or without the
// hidden lines) or as a surface divided into colour bands, from the state and values files of the
// exchange directory its command tail names. It hands printFrame, the first-use defaults and the
// applied value conversion back through the state file; the picture stays on graphics page 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/zemoc2_palette.h"

namespace zemo {

// The variables the steps of DrawSolidView share: the viewing parameters, the projected grid and
// the placement of the picture. Rebuilt by ProjectGrid on every run.
struct SolidView {
  // Viewing parameters: scale, height scale, base level, the plan angles and the elevation's
  // cosine and sine (both 1 with dimension conversion "N").
  float s = 0;
  float h = 0;
  float base = 0;
  float alpha = 0;
  float beta = 0;
  float ce = 1;
  float se = 0;
  int viewQuadrant = 0;

  // The plan axes p = 1 to P and q = 1 to Q; element 0 of each array is unused.
  int P = 0;
  int Q = 0;
  std::vector<float> planU;
  std::vector<float> planV;
  float Umax = 0;
  float Vmax = 0;
  // pointZ, screenX and screenY of point (p, q) at [p * (Q + 1) + q].
  std::vector<float> pointZ;
  std::vector<float> screenX;
  std::vector<float> screenY;

  // Base-level points and the picture's size and place. Rounded positions are held wider than
  // 16 bits, so that a large scale draws a clipped picture.
  int32_t frontBaseY = 0;
  int32_t backBaseY = 0;
  int32_t rightBaseY = 0;
  int32_t topY = 0;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  int32_t originX = 0;
  int32_t originY = 0;

  // The left, front and right corner labels and their screen positions.
  std::array<std::string, 3> cornerLabels;
  std::array<int32_t, 3> labelX{};
  std::array<int32_t, 3> labelY{};
  int labelShift = 0;
  int32_t legendX = 0;
  int seedShift = 0;
  int hatchStep = 0;

  size_t At(int p, int q) const { return static_cast<size_t>(p * (Q + 1) + q); }
  float& Z(int p, int q) { return pointZ[At(p, q)]; }
  float& X(int p, int q) { return screenX[At(p, q)]; }
  float& Y(int p, int q) { return screenY[At(p, q)]; }
  float Z(int p, int q) const { return pointZ[At(p, q)]; }
  float X(int p, int q) const { return screenX[At(p, q)]; }
  float Y(int p, int q) const { return screenY[At(p, q)]; }
};
extern SolidView solidView;

constexpr int kLeftLabel = 0;
constexpr int kFrontLabel = 1;
constexpr int kRightLabel = 2;

// Palette entries of the picture.
constexpr int kMeshEntry = 9;
constexpr int kSolidFrameEntry = 10;
constexpr int kSmallTextEntry = 11;

// The program's start: load, draw, write the state file back.
void RunSolidProgram();

// The whole picture, title bar to corner labels.
void DrawSolidView();

// The projection, the picture's size and place, the labels and printFrame.
void ProjectGrid();
// Picture coordinate (x, y) on screen dot (originX + x, originY + y), over the whole screen.
void SetPictureCoordinates();
// The rounding of every position the steps name: to the nearest integer, halves to even, held
// far off the screen when it lies there.
int32_t RoundedDot(float v);

// The wire frame.
void SetWireFramePalette();
void DrawBackOutline();
void DrawBaseFrame();
void DrawWireMesh();
void DrawFrontWalls();
void DrawZScale();
void DrawSolidCornerLabels();

// One cell of the mesh with its far corner at (p, q): its edges and hatching, all but the erase
// of what the cells still to come hide.
void DrawMeshCell(int p, int q);
// The mesh lines along the two front edges that end the hidden-line mesh.
void DrawMeshFrontEdges();
// The outline in entry 10 of the part of the picture that lies in front of the cells drawn up to
// cell (p, q): its segments in picture coordinates, in the order they are drawn, and the drawing.
struct OutlineSegment {
  float x1;
  float y1;
  float x2;
  float y2;
  bool operator==(const OutlineSegment&) const = default;
};
void HiddenOutline(int p, int q, std::vector<OutlineSegment>& segments);
void DrawOutlineSegment(const OutlineSegment& s);
void DrawHiddenOutline(int p, int q);
// The seed from which the region the outline encloses is erased, in screen dots.
struct ScreenDot {
  int32_t x;
  int32_t y;
};
ScreenDot HiddenEraseSeed();
// The screen dot of a picture coordinate, as the picture coordinates place it.
int32_t ScreenDotX(float x);
int32_t ScreenDotY(float y);

// A line's course as the screen draws it between two screen dots: from the end with the smaller
// coordinate along the axis it runs farther on (its major axis), one dot a step along that axis
// for n steps, the other axis at step i offset by (2 i dMinor + n) / 2n rounded down.
struct LineCourse {
  bool xMajor = false;
  int64_t major = 0;
  int64_t minor = 0;
  int64_t n = 0;
  int64_t dMinor = 0;
  bool operator==(const LineCourse&) const = default;
};
LineCourse CourseBetween(int64_t ax, int64_t ay, int64_t bx, int64_t by);
int64_t CourseOffset(const LineCourse& c, int64_t i);

// The erase of the region in front of the cells drawn so far, dot for dot as outlining it and
// flood-filling it with entry 0 would leave the screen, but touching only what can change.
void StartHiddenLineErase();
void EraseHiddenPart(int p, int q);

// The banded surface.
void SetSurfacePalette();
void DrawSurface();

// One triangle of a cell: V0 the cell's centre, V1 and V2 two of its corners.
struct SurfaceVertex {
  float x;
  float y;
  float z;
};
extern std::array<SurfaceVertex, 3> triangleVertex;
void DrawTriangleBands();

// One band of one triangle: the closed outline P4, P0, P1, P2, P3, P4, and its rounded copy.
struct BandPoint {
  float x;
  float y;
  bool operator==(const BandPoint&) const = default;
};
// The bands of the sorted triangle from the lowest up, each with its outline and whether the
// level below it and the level above it are drawn after its fill.
struct BandPiece {
  int band;
  std::array<BandPoint, 5> polygon;
  bool lowerLevel;
  bool upperLevel;
};
void CutTriangleBands(std::vector<BandPiece>& pieces);

extern std::array<BandPoint, 5> bandPolygon;
struct BandDot {
  int32_t x;
  int32_t y;
  bool operator==(const BandDot&) const = default;
};
extern std::array<BandDot, 5> bandDots;
void FillBandPolygon(int k);

// The band of a value: 0 below solidStartValue, up to solidDivisionCount - 1.
int SurfaceBand(float z);

}  // namespace zemo
