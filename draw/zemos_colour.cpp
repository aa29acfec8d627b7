// ZEMOS: the colour map and the level fill of its bands (also the stereogram's depth map).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace zemo {

namespace {

constexpr int kTitleColourMap = 4;
constexpr int kLastColour = 15;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// Entry 15 is the border of every fill while drawing and takes the boundary colour at the end.
void SetColourMapPalette() {
  pc98::SetPalette(kBoundaryEntry, 0xFFF);
  pc98::SetPalette(14, 0xFFF);
  pc98::SetPalette(10, 0xF0F);
  pc98::SetPalette(11, 0xF00);
  ApplyColourList(conditionRecord.mapColours);
}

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
  // A plot mapped dot for dot reads its dots straight from the page rows, and only the screen
  // dots from (shownX1, shownY1) to (shownX2, shownY2) can take a seed: the others lie off the
  // screen or outside the plot, where a fill paints nothing.
  bool direct;
  int64_t x0;
  int64_t y0;
  int64_t shownX1;
  int64_t shownX2;
  int64_t shownY1;
  int64_t shownY2;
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

// Paints the region of the seed (u, v) of the cell in the band of its value.
void PaintSeed(const BandFill& f, const FillCell& c, int u, int v) {
  const int x = c.xa + u;
  const int y = c.ya + v;
  const int k = BandIndex(SurfaceAt(c, u, v, f.eps), f.start, f.interval);
  if (f.mode == kFillTiles) {
    const int division = std::min(k, f.lastDivision);
    pc98::Paint(x, y, f.tiles[DivisionTile(division, f.tileStep, f.colourCount)], kBoundaryEntry);
  } else {
    pc98::Paint(x, y, std::min(k + 1, kLastColour), kBoundaryEntry);
  }
}

// A seed paints the region it falls into when nothing has painted it yet.
void TrySeed(const BandFill& f, const FillCell& c, int u, int v) {
  const int x = c.xa + u;
  const int y = c.ya + v;
  if (f.direct) {
    const int64_t sx = f.x0 + x;
    const int64_t sy = f.y0 + y;
    if (sx < f.shownX1 || sx > f.shownX2 || sy < f.shownY1 || sy > f.shownY2) return;
    if (pc98::PageRow(static_cast<int>(sy))[sx] != 0) return;
  } else if (pc98::Point(x, y) != 0) {
    return;
  }
  PaintSeed(f, c, u, v);
}

// The steps lo to hi along one side of a cell whose dots can take a seed, origin being the screen
// dot of step 0 and shown1 to shown2 the screen dots shown on that axis; first > last for none.
struct StepRange {
  int first;
  int last;
};

StepRange ShownSteps(const BandFill& f, int lo, int hi, int64_t origin, int64_t shown1,
                     int64_t shown2) {
  if (!f.direct) return {lo, hi};
  const int64_t first = std::max<int64_t>(lo, shown1 - origin);
  const int64_t last = std::min<int64_t>(hi, shown2 - origin);
  if (first > last) return {1, 0};
  return {static_cast<int>(first), static_cast<int>(last)};
}

StepRange ShownColumns(const BandFill& f, const FillCell& c, int first) {
  return ShownSteps(f, first, c.cw, f.x0 + c.xa, f.shownX1, f.shownX2);
}
StepRange ShownRows(const BandFill& f, const FillCell& c, int first) {
  return ShownSteps(f, first, c.ch, f.y0 + c.ya, f.shownY1, f.shownY2);
}

// Seeds along both diagonals of the cell, stepping along its longer side.
void SeedWalk(const BandFill& f, const FillCell& c) {
  const float cw = static_cast<float>(c.cw);
  const float ch = static_cast<float>(c.ch);
  if (cw / ch > 1) {
    const StepRange walk = ShownColumns(f, c, 1);
    for (int u = walk.first; u <= walk.last; ++u) {
      const int v = RoundToDot(static_cast<float>(u) * ch / cw);
      TrySeed(f, c, u, v);
      TrySeed(f, c, u, c.ch - v);
    }
  } else {
    const StepRange walk = ShownRows(f, c, 1);
    for (int v = walk.first; v <= walk.last; ++v) {
      const int u = RoundToDot(static_cast<float>(v) * cw / ch);
      TrySeed(f, c, u, v);
      TrySeed(f, c, c.cw - u, v);
    }
  }
}

// Seeds every dot of the cell that no fill has reached.
void SeedRemaining(const BandFill& f, const FillCell& c) {
  const StepRange columns = ShownColumns(f, c, 0);
  const StepRange rows = ShownRows(f, c, 0);
  if (!f.direct) {
    for (int v = rows.first; v <= rows.last; ++v) {
      for (int u = columns.first; u <= columns.last; ++u) TrySeed(f, c, u, v);
    }
    return;
  }
  // Straight from the page rows: only the unpainted dots stop the search, and a fill from one
  // paints it, so the search goes on past it.
  const int64_t left = f.x0 + c.xa;
  for (int v = rows.first; v <= rows.last; ++v) {
    const uint8_t* row = pc98::PageRow(static_cast<int>(f.y0 + c.ya + v)) + left;
    for (int u = columns.first; u <= columns.last; ++u) {
      const void* open = std::memchr(row + u, 0, static_cast<size_t>(columns.last - u + 1));
      if (open == nullptr) break;
      u = static_cast<int>(static_cast<const uint8_t*>(open) - row);
      PaintSeed(f, c, u, v);
    }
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
      pc98::ExitIfPoweredOff();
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

int BandIndex(float z, float start, float interval) {
  const double k = std::floor(static_cast<double>((z - start) / interval)) + 1;
  if (!(k > 0)) return 0;
  return static_cast<int>(std::min(k, 1e9));
}

void FillLevels(int mode, int x0, int y0) {
  const ConditionRecord& r = conditionRecord;
  BandFill f = MakeBandFill(mode);
  const float scale = r.mapScale;
  const int w = RoundToDot(xCoord(1, r.xPointCount) * scale);
  const int h = RoundToDot(yCoord(1, r.yPointCount) * scale);
  // With a width and a height the window maps plot dot (x, y) onto screen dot (x0 + x, y0 + y).
  f.direct = w > 0 && h > 0;
  f.x0 = x0;
  f.y0 = y0;
  f.shownX1 = std::max<int64_t>(x0, 0);
  f.shownX2 = std::min<int64_t>(int64_t{x0} + w, kScreenWidth - 1);
  f.shownY1 = std::max<int64_t>(y0, 0);
  f.shownY2 = std::min<int64_t>(int64_t{y0} + h, kScreenHeight - 1);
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

void DrawColourMap() {
  ConditionRecord& r = conditionRecord;
  DrawTitleBar(kTitleColourMap, r.dataName, colourTable[kTitleColour], colourTable[kNameColour]);
  ApplyValueConversion();
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  // A count the colours do not allow (new data keep the colours but not the count) would run
  // the divisions past the tiles; the legend and the colour change read the count back too.
  r.mapDivisionCount =
      static_cast<int16_t>(AllowedDivisionCount(r.mapDivisionCount, ColourCount(r.mapColours)));
  SetColourMapPalette();

  int x0 = 0, y0 = 0, w = 0, h = 0;
  PlotFrame(kColourMapFrame, x0, y0, w, h);
  DrawContourLines(kContourBoundaries, x0, y0);
  FillLevels(kFillTiles, x0, y0);
  const char boundary = r.mapBoundaryColour.bytes[0];
  if (boundary == '-') DrawContourLines(kContourBandBoundaries, x0, y0);
  pc98::SetPalette(kBoundaryEntry, PaletteValue(boundary));

  int moved = 0;
  DrawColourLegend(kColourMapLegend, x0 + w + kColourLegendGap, y0, h, moved);
  DrawCornerLabels(moved != 0 ? kRecentredLegendCorners : kColourMapCorners, x0, y0, w, h);

  pc98::ResetWindow();
  pc98::ResetView();
  r.printFrameX = static_cast<float>(x0 - kColourMapMarginX);
  r.printFrameY = static_cast<float>(y0 - kColourMapMarginY);
  r.printFrameWidth = static_cast<float>(w + 2 * kColourMapMarginX);
  r.printFrameHeight = static_cast<float>(h + 2 * kColourMapMarginY);
}

}  // namespace zemo
