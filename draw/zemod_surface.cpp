// ZEMOD: the surface divided into colour bands. Every cell is split at its centre into four
// triangles, every triangle is cut along the band levels into band polygons, and every band
// polygon is filled with its division's tile and edged in its band colours, so that the pieces of
// one band merge into one area.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemod.h"
#include "draw/zemosd.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace zemo {

std::array<SurfaceVertex, 3> triangleVertex;
std::array<BandPoint, 5> bandPolygon;
std::array<BandDot, 5> bandDots;

namespace {

constexpr int kOutlineEntry = 9;

// What the surface's steps share besides the projection.
struct SurfaceBands {
  int colourCount = 2;
  int divisionCount = 2;
  int levelsPerColour = 1;
  int tileStep = 0;
  float start = 0;
  float interval = 1;
  bool levelLines = true;
  FillTileArray tiles;
};
SurfaceBands bands;

float Level(int k) {
  return bands.start + static_cast<float>(k) * bands.interval;
}

BandPoint operator+(BandPoint a, BandPoint b) {
  return {a.x + b.x, a.y + b.y};
}

BandPoint At(const SurfaceVertex& v) {
  return {v.x, v.y};
}

// The point of the edge from a at value za where the level crosses it, one interval's step being
// step: a + (level - za) x step / interval.
BandPoint Crossing(const SurfaceVertex& a, float level, BandPoint step) {
  const float t = level - a.z;
  return {a.x + t * step.x / bands.interval, a.y + t * step.y / bands.interval};
}

// One interval's step along the edge from a to b, never longer than the edge.
BandPoint EdgeStep(const SurfaceVertex& a, const SurfaceVertex& b) {
  float f = b.z == a.z ? 1 : bands.interval / (b.z - a.z);
  f = std::min(f, 1.0f);
  return {(b.x - a.x) * f, (b.y - a.y) * f};
}

void DotLine(const BandDot& a, const BandDot& b, int colour, uint16_t style = pc98::kSolid) {
  pc98::Line(a.x, a.y, b.x, b.y, colour, style);
}

// The closed outline I4, I0, I1, I2, I3, I4.
void BandOutline(int colour, uint16_t style = pc98::kSolid) {
  const std::array<int, 6> order = {4, 0, 1, 2, 3, 4};
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    DotLine(bandDots[order[i]], bandDots[order[i + 1]], colour, style);
  }
}

// Which side of the line through a and b the dot c lies, as the fold-back guards weigh it.
int SideSum(const BandDot& a, const BandDot& b, const BandDot& c1, const BandDot& c2) {
  if (a.x == b.x)
    return Sign(static_cast<float>(c1.x - a.x)) + Sign(static_cast<float>(c2.x - a.x));
  const float m = static_cast<float>(a.y - b.y) / static_cast<float>(a.x - b.x);
  const auto side = [&](const BandDot& c) {
    return Sign(static_cast<float>(c.y - a.y) - static_cast<float>(c.x - a.x) * m);
  };
  return side(c1) + side(c2);
}

float Distance(float dx, float dy) {
  return std::sqrt(dx * dx + dy * dy);
}

// The incentre of the triangle I0, I1, I3 as the crossing of two angle bisectors; false when the
// triangle or a bisector is too small to hold a seed.
bool BandSeed(float& sx, float& sy) {
  const BandDot& i0 = bandDots[0];
  const BandDot& i1 = bandDots[1];
  const BandDot& i3 = bandDots[3];
  const auto fx = [](int32_t v) { return static_cast<float>(v); };
  const float a = Distance(fx(i1.x - i0.x), fx(i1.y - i0.y));
  const float b = Distance(fx(i3.x - i1.x), fx(i3.y - i1.y));
  const float c = Distance(fx(i3.x - i0.x), fx(i3.y - i0.y));
  if (a <= 1 || b <= 1 || c <= 1) return false;
  const BandPoint f0 = {fx(i1.x) + fx(i3.x - i1.x) * a / (a + c),
                        fx(i1.y) + fx(i3.y - i1.y) * a / (a + c)};
  const BandPoint f1 = {fx(i0.x) + fx(i3.x - i0.x) * a / (a + b),
                        fx(i0.y) + fx(i3.y - i0.y) * a / (a + b)};
  const BandPoint f3 = {fx(i0.x) + fx(i1.x - i0.x) * c / (c + b),
                        fx(i0.y) + fx(i1.y - i0.y) * c / (c + b)};
  if (Distance(f0.x - fx(i0.x), f0.y - fx(i0.y)) <= 1) return false;
  if (Distance(f1.x - fx(i1.x), f1.y - fx(i1.y)) <= 1) return false;
  if (Distance(f3.x - fx(i3.x), f3.y - fx(i3.y)) <= 1) return false;
  const bool verticalA = RoundedDot(f0.x) == i0.x;
  const bool verticalB = RoundedDot(f1.x) == i1.x;
  if (verticalA && verticalB) return false;
  float mA = 0, bA = 0, mB = 0, bB = 0;
  if (!verticalA) {
    mA = (f0.y - fx(i0.y)) / (f0.x - fx(i0.x));
    bA = fx(i0.y) - fx(i0.x) * mA;
  }
  if (!verticalB) {
    mB = (f1.y - fx(i1.y)) / (f1.x - fx(i1.x));
    bB = fx(i1.y) - fx(i1.x) * mB;
  }
  if (verticalA) {
    sx = fx(i0.x);
    sy = mB * sx + bB;
  } else if (verticalB) {
    sx = fx(i1.x);
    sy = mA * sx + bA;
  } else {
    sx = (bB - bA) / (mA - mB);
    sy = mA * sx + bA;
  }
  return true;
}

// The band colour pair of band k, never past the loaded division colours.
PalettePair BandPair(int k) {
  const PalettePair p = BandColourPair(k, bands.levelsPerColour);
  const int last = std::max(bands.colourCount, 1);
  return {std::clamp(p.first, 1, last), std::clamp(p.second, 1, last)};
}

void LevelLine(const BandDot& a, const BandDot& b) {
  if (bands.levelLines) DotLine(a, b, kBoundaryEntry);
}

}  // namespace

int SurfaceBand(float z) {
  const float q = (z - bands.start) / bands.interval;
  if (!(q >= -1)) return 0;  // also a value that is not a number
  const double k = std::floor(static_cast<double>(q)) + 1;
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(bands.divisionCount - 1)));
}

void SetSurfacePalette() {
  const ConditionRecord& r = conditionRecord;
  pc98::SetPalette(kSolidFrameEntry, 0xF0F);
  pc98::SetPalette(kOutlineEntry, 0x000);
  pc98::SetPalette(kSmallTextEntry, 0xF00);
  pc98::SetPalette(kBoundaryEntry, PaletteValue(r.solidBoundaryColour.bytes[0]));
  ApplyColourList(r.solidColours);
}

void DrawSurface() {
  SolidView& v = solidView;
  const ConditionRecord& r = conditionRecord;
  bands = SurfaceBands{};
  bands.colourCount = ColourCount(r.solidColours);
  bands.divisionCount = std::max<int>(r.solidDivisionCount, 1);
  bands.levelsPerColour = LevelsPerColour(bands.divisionCount, bands.colourCount);
  bands.tileStep = TileStep(bands.divisionCount, bands.colourCount);
  bands.start = r.solidStartValue;
  bands.interval = r.solidInterval;
  bands.levelLines = r.solidBoundaryColour.bytes[0] != '-';
  LoadFillTiles(bands.tiles, bands.colourCount);

  for (int p = v.P; p >= 2; --p) {
    for (int q = 2; q <= v.Q; ++q) {
      pc98::ExitIfPoweredOff();
      const auto corner = [&](int pp, int qq) {
        return SurfaceVertex{v.X(pp, qq), v.Y(pp, qq), v.Z(pp, qq)};
      };
      const SurfaceVertex a = corner(p - 1, q - 1);
      const SurfaceVertex b = corner(p - 1, q);
      const SurfaceVertex c = corner(p, q - 1);
      const SurfaceVertex d = corner(p, q);
      const SurfaceVertex m = {(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4,
                               (a.z + b.z + c.z + d.z) / 4};
      const bool cRight = c.x > m.x;
      const std::array<std::array<SurfaceVertex, 2>, 4> triangles =
          cRight ? std::array<std::array<SurfaceVertex, 2>, 4>{{{a, c}, {d, c}, {a, b}, {d, b}}}
                 : std::array<std::array<SurfaceVertex, 2>, 4>{{{d, c}, {a, c}, {d, b}, {a, b}}};
      for (const auto& t : triangles) {
        triangleVertex = {m, t[0], t[1]};
        DrawTriangleBands();
      }
    }
  }

  DrawBaseFrame();
  pc98::Line(v.X(1, 1), v.Y(1, 1), v.X(1, 2), v.Y(1, 2), kSolidFrameEntry);
  for (int q = 3; q <= v.Q; ++q) pc98::LineTo(v.X(1, q), v.Y(1, q), kSolidFrameEntry);
  for (int p = 2; p <= v.P; ++p) pc98::LineTo(v.X(p, v.Q), v.Y(p, v.Q), kSolidFrameEntry);
  pc98::Paint(static_cast<float>(v.seedShift) + v.X(1, v.Q), static_cast<float>(v.frontBaseY), 0,
              kSolidFrameEntry);
}

void DrawTriangleBands() {
  std::array<SurfaceVertex, 3>& t = triangleVertex;
  int32_t xLow = RoundedDot(t[0].x), xHigh = xLow;
  int32_t yLow = RoundedDot(t[0].y), yHigh = yLow;
  for (const SurfaceVertex& v : t) {
    xLow = std::min(xLow, RoundedDot(v.x));
    xHigh = std::max(xHigh, RoundedDot(v.x));
    yLow = std::min(yLow, RoundedDot(v.y));
    yHigh = std::max(yHigh, RoundedDot(v.y));
  }
  if (xHigh - xLow <= 1 || yHigh - yLow <= 1) return;
  if (t[1].z < t[0].z) std::swap(t[0], t[1]);
  if (t[2].z < t[1].z) std::swap(t[2], t[1]);
  if (t[1].z < t[0].z) std::swap(t[0], t[1]);
  static std::vector<BandPiece> pieces;
  CutTriangleBands(pieces);
  for (const BandPiece& piece : pieces) {
    bandPolygon = piece.polygon;
    FillBandPolygon(piece.band);
    if (piece.lowerLevel) LevelLine(bandDots[0], bandDots[4]);
    if (piece.upperLevel) LevelLine(bandDots[1], bandDots[2]);
  }
}

void CutTriangleBands(std::vector<BandPiece>& pieces) {
  const SurfaceVertex& v0 = triangleVertex[0];
  const SurfaceVertex& v1 = triangleVertex[1];
  const SurfaceVertex& v2 = triangleVertex[2];
  pieces.clear();
  const int k0 = SurfaceBand(v0.z);
  const int k2 = SurfaceBand(v2.z);
  if (k0 >= k2) {
    pieces.push_back({k0, {At(v0), At(v1), At(v1), At(v2), At(v0)}, false, false});
    return;
  }
  const BandPoint d02 = EdgeStep(v0, v2);
  const BandPoint d01 = EdgeStep(v0, v1);
  const BandPoint d12 = EdgeStep(v1, v2);

  std::array<BandPoint, 5> poly;
  float level = Level(k0);
  poly[0] = At(v0);
  poly[4] = At(v0);
  poly[1] = Crossing(v0, level, d02);
  bool upperEdge = v1.z < level;  // the current short edge runs from V1 to V2
  BandPoint ds = upperEdge ? d12 : d01;
  if (upperEdge) {
    poly[2] = Crossing(v1, level, d12);
    poly[3] = At(v1);
  } else {
    poly[2] = Crossing(v0, level, d01);
    poly[3] = poly[2];
  }
  pieces.push_back({k0, poly, false, true});
  poly[0] = poly[1];
  poly[4] = poly[2];

  for (int k = k0 + 1; k <= k2; ++k) {
    level = Level(k);
    poly[1] = poly[0] + d02;
    poly[2] = poly[4] + ds;
    if (!upperEdge && (v1.z <= level || k == k2)) {
      upperEdge = true;
      ds = d12;
      poly[2] = Crossing(v1, level, d12);
      poly[3] = At(v1);
    } else if (!upperEdge) {
      poly[3] = poly[2];
    } else {
      poly[3] = poly[4];
    }
    if (k == k2) {
      poly[1] = At(v2);
      poly[2] = At(v2);
    }
    // The lower level is drawn again over this band's fill, the upper one below the next band.
    pieces.push_back({k, poly, true, k != k2});
    poly[0] = poly[1];
    poly[4] = poly[2];
  }
}

void FillBandPolygon(int k) {
  for (size_t i = 0; i < bandDots.size(); ++i) {
    bandDots[i] = {RoundedDot(bandPolygon[i].x), RoundedDot(bandPolygon[i].y)};
  }
  std::array<BandDot, 5>& I = bandDots;
  if (std::abs(SideSum(I[1], I[3], I[2], I[0])) == 2) I[2] = I[1];
  if (std::abs(SideSum(I[0], I[3], I[4], I[1])) == 2) I[4] = I[0];
  BandOutline(kOutlineEntry);
  float sx = 0, sy = 0;
  if (BandSeed(sx, sy) && pc98::Point(sx, sy) != kOutlineEntry) {
    const int tile = DivisionTile(k, bands.tileStep, bands.colourCount);
    pc98::Paint(sx, sy, bands.tiles[tile], kOutlineEntry);
  }
  const PalettePair pair = BandPair(k);
  BandOutline(pair.first);
  BandOutline(pair.second, kMixStyle);
}

}  // namespace zemo
