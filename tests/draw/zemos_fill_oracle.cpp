// The level fill as it was before it worked only on the part of each cell on the screen: both
// seeding passes over every dot of every cell, each dot read through Point(). The tests compare
// the fill's pictures with this one's over random grids.
#include <algorithm>
#include <cmath>

#include "common/gen2_text.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "tests/draw/zemos_fill_oracle.h"

namespace zemo::fill_oracle {

namespace {

constexpr int kBorderEntry = 15;
constexpr int kLastColour = 15;

// How the fill paints the band of a seed.
struct BandFill {
  int mode;
  float start;
  float interval;
  float eps;
  int lastDivision;
  int colourCount;
  int tileStep;
  FillTileArray tiles;
};

BandFill MakeBandFill(int mode) {
  const ConditionRecord& r = conditionRecord;
  BandFill f{};
  f.mode = mode;
  f.start = r.mapStartValue;
  f.interval = r.mapInterval;
  f.eps = (r.gridMax - r.gridMin) / 101;
  f.lastDivision = r.mapDivisionCount - 1;
  if (mode == kFillTiles) {
    f.colourCount = ColourCount(r.mapColours);
    f.tileStep = TileStep(r.mapDivisionCount, f.colourCount);
    LoadFillTiles(f.tiles, f.colourCount);
  }
  return f;
}

// One grid cell in plot dots with its bilinear surface.
struct FillCell {
  int xa;
  int ya;
  int cw;
  int ch;
  float z00;
  float a;
  float b;
  float c1;
};

float SurfaceAt(const FillCell& c, int u, int v, float eps) {
  const float fu = static_cast<float>(u);
  const float fv = static_cast<float>(v);
  return fu * c.a + fu * fv * c.b + fv * c.c1 + c.z00 + eps;
}

// A seed paints the region it falls into when nothing has painted it yet.
void TrySeed(const BandFill& f, const FillCell& c, int u, int v) {
  const int x = c.xa + u;
  const int y = c.ya + v;
  if (pc98::Point(x, y) != 0) return;
  const int k = BandIndex(SurfaceAt(c, u, v, f.eps), f.start, f.interval);
  if (f.mode == kFillTiles) {
    const int division = std::min(k, f.lastDivision);
    pc98::Paint(x, y, f.tiles[DivisionTile(division, f.tileStep, f.colourCount)], kBorderEntry);
  } else {
    pc98::Paint(x, y, std::min(k + 1, kLastColour), kBorderEntry);
  }
}

// Seeds along both diagonals of the cell, stepping along its longer side.
void SeedWalk(const BandFill& f, const FillCell& c) {
  const float cw = static_cast<float>(c.cw);
  const float ch = static_cast<float>(c.ch);
  if (cw / ch > 1) {
    for (int u = 1; u <= c.cw; ++u) {
      const int v = RoundToDot(static_cast<float>(u) * ch / cw);
      TrySeed(f, c, u, v);
      TrySeed(f, c, u, c.ch - v);
    }
  } else {
    for (int v = 1; v <= c.ch; ++v) {
      const int u = RoundToDot(static_cast<float>(v) * cw / ch);
      TrySeed(f, c, u, v);
      TrySeed(f, c, c.cw - u, v);
    }
  }
}

// Seeds every dot of the cell that no fill has reached.
void SeedRemaining(const BandFill& f, const FillCell& c) {
  for (int v = 0; v <= c.ch; ++v) {
    for (int u = 0; u <= c.cw; ++u) TrySeed(f, c, u, v);
  }
}

// Calls step(f, cell) for the cells column by column, left to right, top to bottom within a
// column; a cell closer than a dot has no dots of its own and is skipped.
void ForEachCell(const BandFill& f, void (*step)(const BandFill&, const FillCell&)) {
  const ConditionRecord& r = conditionRecord;
  const float scale = r.mapScale;
  for (int i = 1; i < r.xPointCount; ++i) {
    FillCell c{};
    c.xa = RoundToDot(xCoord(1, i) * scale);
    c.cw = RoundToDot(xCoord(1, i + 1) * scale) - c.xa;
    for (int j = 1; j < r.yPointCount; ++j) {
      c.ya = RoundToDot(yCoord(1, j) * scale);
      c.ch = RoundToDot(yCoord(1, j + 1) * scale) - c.ya;
      if (c.cw == 0 || c.ch == 0) continue;
      c.z00 = gridValue(i, j);
      const float z10 = gridValue(i + 1, j);
      const float z01 = gridValue(i, j + 1);
      const float z11 = gridValue(i + 1, j + 1);
      const float cw = static_cast<float>(c.cw);
      const float ch = static_cast<float>(c.ch);
      c.a = (z10 - c.z00) / cw;
      c.c1 = (z01 - c.z00) / ch;
      c.b = (z11 - z01 - z10 + c.z00) / (cw * ch);
      step(f, c);
    }
  }
}

}  // namespace

void FillLevels(int mode, int x0, int y0) {
  const ConditionRecord& r = conditionRecord;
  const BandFill f = MakeBandFill(mode);
  const float scale = r.mapScale;
  const int w = RoundToDot(xCoord(1, r.xPointCount) * scale);
  const int h = RoundToDot(yCoord(1, r.yPointCount) * scale);
  pc98::ResetWindow();
  pc98::Window(0, 0, w, h);
  pc98::View(x0, y0, x0 + w, y0 + h);

  // The diagonal seeds reach every region that a cell's diagonals cross; a thin band between
  // two close boundaries, or a dot the boundary dots close in, can lie off both diagonals and
  // would stay in entry 0. A second pass seeds every dot still unpainted, with its own band.
  ForEachCell(f, SeedWalk);
  ForEachCell(f, SeedRemaining);

  pc98::ResetWindow();
  pc98::ResetView();
}

}  // namespace zemo::fill_oracle
