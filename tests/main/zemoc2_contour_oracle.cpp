// The contour-line renderer as it was before it visited only the levels and the dots of each cell
// that can show: every level of every cell solved at every dot column and dot row. The tests
// compare the renderer's pictures with this one's over random grids.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/graphics.h"
#include "tests/main/zemoc2_contour_oracle.h"

namespace zemo::contour_oracle {

namespace {

constexpr int kPlainEntry = 9;
constexpr int kBoundaryEntry = 15;
constexpr int kLitEntry = 4;     // relief: the lit side
constexpr int kShadedEntry = 8;  // relief: the shaded side
constexpr int kLegendFrameEntry = 14;
constexpr int kLegendBoxWidth = 24;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// A real rounded to the nearest dot (halves to even), held to a range no picture reaches.
int RoundToDot(float v) {
  if (!(v > -1e6f)) return -1000000;
  if (v > 1e6f) return 1000000;
  return static_cast<int>(RoundHalfEven(v));
}

// A level index from a level value; far beyond 16 bits it is clamped, never wrapped.
int LevelIndex(float v, float start, float interval) {
  const float k = (v - start) / interval + 1;
  if (!(k > -2e9f)) return -2000000000;
  if (k > 2e9f) return 2000000000;
  return static_cast<int>(RoundHalfEven(k));
}

int Sign(float v) {
  return (v > 0) - (v < 0);
}

// What one call keeps from dot to dot, level to level and cell to cell.
struct LineRenderer {
  bool relief = false;
  bool thick = false;         // relief style "F": every dot doubled
  bool levelColours = false;  // modes 2 to 7: the pair follows the level index
  float start = 0;
  float interval = 0;
  float eps = 0;
  float top = 0;
  int perColour = 1;
  int pair[2] = {0, 0};
  int sel = 0;
  bool dotForDot = false;  // the plot lies on the screen, its window mapped dot for dot
  int x0 = 0;              // the plot's top-left corner on the screen
  int y0 = 0;
};

// One grid cell on the plot: its top-left dot offset, its size in dots, its surface (raised by
// eps where the scans say so) and its rise flags for the relief shading.
struct CellSurface {
  int x;
  int y;
  int cw;
  int ch;
  float z00;
  float a;
  float b;
  float d1;
  float d2;
  int fx;
  int fy;
};

// A scan steps along one axis of the cell ("along") and finds the crossing across it. The column
// scan steps along x and crosses in y, the row scan the other way round.
enum class Scan { kColumns, kRows };

// The nearest screen dot of a screen position, halves to even, as the platform rounds it: adding
// 1.5 x 2^52 leaves an 8-byte real no fraction, so the sum is rounded in the current
// (nearest-even) mode, and subtracting it again is exact.
int NearestDot(double v) {
  constexpr double kNoFraction = 6755399441055744.0;
  return static_cast<int>((v + kNoFraction) - kNoFraction);
}

// A dot `along` dots into the scan and `across` dots across it, plus `extra` whole dots across.
// The position across is summed in 4-byte reals before it is rounded, as it always has been.
void ScanDot(const LineRenderer& r, const CellSurface& c, Scan scan, int along, float across,
             int extra, int colour) {
  const float edge = static_cast<float>(scan == Scan::kColumns ? c.y : c.x);
  const float at = edge + across + static_cast<float>(extra);
  const int step = (scan == Scan::kColumns ? c.x : c.y) + along;
  if (r.dotForDot) {
    // Rounded on the screen, not in the plot: a half dot goes to the even screen dot.
    const int origin = scan == Scan::kColumns ? r.y0 : r.x0;
    const int dot = NearestDot(origin + static_cast<double>(at)) - origin;
    if (scan == Scan::kColumns) {
      pc98::PSetDot(step, dot, colour);
    } else {
      pc98::PSetDot(dot, step, colour);
    }
  } else if (scan == Scan::kColumns) {
    pc98::PSet(step, at, colour);
  } else {
    pc98::PSet(at, step, colour);
  }
}

// The relief shading's running state of one scan of one level.
struct ReliefTrack {
  int flag;
  int n = 0;
  float previous = 0;  // the previous crossing
  float slope = 0;     // the previous change of the crossing
};

// Chooses the lit or the shaded side from how the crossing moves from column to column (or row
// to row), and draws the dots that the choice owes to the previous crossing and to thick lines.
void ReliefStep(LineRenderer& r, const CellSurface& c, Scan scan, ReliefTrack& t, int along,
                float across) {
  const int span = scan == Scan::kColumns ? c.ch : c.cw;
  auto steep = [scan](float d) { return scan == Scan::kColumns ? d > 1 : d >= 1; };
  ++t.n;
  float d = across - t.previous;
  if (t.n == 2) {
    r.sel = steep(d) ? t.flag : 1 - t.flag;
    if (0 <= t.previous && t.previous <= span) {
      ScanDot(r, c, scan, along - 1, t.previous, 0, r.pair[r.sel]);
      if (r.thick) ScanDot(r, c, scan, along - 1, t.previous, 1, r.pair[r.sel]);
    }
  } else if (t.n > 2) {
    if (Sign(d) != Sign(t.slope)) {
      t.flag = 1 - t.flag;
      d = -d;
    }
    r.sel = steep(d) ? t.flag : 1 - t.flag;
  }
  if (r.thick && 0 <= across && across <= span)
    ScanDot(r, c, scan, along, across, 1, r.pair[r.sel]);
  t.slope = d;
  t.previous = across;
}

// The level runs along the whole dot column or dot row: one line instead of dots.
void WholeLine(LineRenderer& r, const CellSurface& c, Scan scan, int along, int flag) {
  r.sel = 1 - flag;
  const int x1 = scan == Scan::kColumns ? c.x + along : c.x;
  const int y1 = scan == Scan::kColumns ? c.y : c.y + along;
  const int x2 = scan == Scan::kColumns ? x1 : c.x + c.cw;
  const int y2 = scan == Scan::kColumns ? c.y + c.ch : y1;
  pc98::Line(x1, y1, x2, y2, r.pair[r.sel]);
  if (!r.relief) {
    pc98::Line(x1, y1, x2, y2, r.pair[1 - r.sel], kMixStyle);
  } else if (r.thick && scan == Scan::kColumns) {
    pc98::Line(x1 + 1, y1, x2 + 1, y2, r.pair[r.sel]);
  } else if (r.thick) {
    pc98::Line(x1, y1 + 1, x2, y2 + 1, r.pair[r.sel]);
  }
}

// The crossing found at one step of a scan: drawn when it lies inside the cell.
void Crossing(LineRenderer& r, const CellSurface& c, Scan scan, ReliefTrack& t, int along,
              float across) {
  if (r.relief) {
    ReliefStep(r, c, scan, t, along, across);
  } else {
    r.sel = 1 - r.sel;
  }
  const int span = scan == Scan::kColumns ? c.ch : c.cw;
  if (0 <= across && across <= span) ScanDot(r, c, scan, along, across, 0, r.pair[r.sel]);
}

// Column scan: at dot column xx the level lies y = ch * num / den dots below the cell's top.
// A cell of no height has no column crossings (the row scan finds its level).
void ColumnScan(LineRenderer& r, const CellSurface& c, float v) {
  if (c.ch == 0) return;
  ReliefTrack t{c.fy};
  const float raised = c.z00 + r.eps;
  const float cw = static_cast<float>(c.cw);
  const float ch = static_cast<float>(c.ch);
  for (int xx = 0; xx <= c.cw; ++xx) {
    const float u = c.cw == 0 ? 0.0f : static_cast<float>(xx) / cw;
    const float den = c.d1 * u + c.b;
    const float num = v - raised - c.a * u;
    if (den != 0) {
      Crossing(r, c, Scan::kColumns, t, xx, ch * num / den);
    } else if (num == 0) {
      WholeLine(r, c, Scan::kColumns, xx, c.fx);
      return;
    }
  }
}

// Row scan: at dot row yy the level lies x = cw * num / den dots right of the cell's left edge.
void RowScan(LineRenderer& r, const CellSurface& c, float v) {
  if (c.cw == 0) return;
  ReliefTrack t{c.fx};
  const float cw = static_cast<float>(c.cw);
  const float ch = static_cast<float>(c.ch);
  for (int yy = 0; yy <= c.ch; ++yy) {
    const float tt = c.ch == 0 ? 0.0f : static_cast<float>(yy) / ch;
    const float den = c.d2 * tt + c.a;
    const float num = v - c.z00 - r.eps - c.b * tt;
    if (den != 0) {
      Crossing(r, c, Scan::kRows, t, yy, cw * num / den);
    } else if (num == 0) {
      WholeLine(r, c, Scan::kRows, yy, c.fy);
      return;
    }
  }
}

// Calls draw(v) for every level from the start up to the top level that lies within lo..hi.
// The levels are the start and its successive sums with the interval in 4-byte reals; they end
// when a sum no longer advances, so a tiny interval against large levels cannot loop for ever.
template <class Draw>
void ForEachLevel(const LineRenderer& r, float lo, float hi, Draw&& draw) {
  if (!(r.interval > 0)) return;
  for (float v = r.start; v <= r.top;) {
    if (v > hi) return;
    if (v >= lo) draw(v);
    const float next = v + r.interval;
    if (!(next > v)) return;
    v = next;
  }
}

// A flat cell is outlined at the level equal to its raised value, and only there.
void FlatCell(LineRenderer& r, const CellSurface& c) {
  const float raised = c.z00 + r.eps;
  ForEachLevel(r, raised, raised, [&](float v) {
    const int x2 = c.x + c.cw;
    const int y2 = c.y + c.ch;
    pc98::Box(c.x, c.y, x2, y2, r.pair[0]);
    if (r.levelColours) {
      const PalettePair p = FlatCellPair(LevelIndex(v, r.start, r.interval), r.perColour);
      pc98::Box(c.x, c.y, x2, y2, p.first);
      pc98::Box(c.x, c.y, x2, y2, p.second, kMixStyle);
    }
  });
}

void DrawCell(LineRenderer& r, CellSurface& c, float z00, float z10, float z01, float z11) {
  if (r.relief) {
    c.fy = z00 < z01 ? 1 : z00 > z01 ? 0 : (z10 > z11 ? 0 : 1);
    c.fx = z00 < z10 ? 1 : z00 > z10 ? 0 : (z01 > z11 ? 0 : 1);
  } else {
    c.fx = 0;
    c.fy = 0;
  }
  const float lo = std::min(std::min(z00, z10), std::min(z01, z11)) + r.eps;
  const float hi = std::max(std::max(z00, z10), std::max(z01, z11)) + r.eps;
  c.z00 = z00;
  if (lo == hi) {
    FlatCell(r, c);
    return;
  }
  c.a = z10 - z00;
  c.b = z01 - z00;
  c.d1 = (z11 - z01) - c.a;
  c.d2 = (z11 - z10) - c.b;
  ForEachLevel(r, lo, hi, [&](float v) {
    if (r.levelColours) {
      const PalettePair p = BandColourPair(LevelIndex(v, r.start, r.interval), r.perColour);
      r.pair[0] = p.first;
      r.pair[1] = p.second;
    }
    ColumnScan(r, c, v);
    RowScan(r, c, v);
  });
}

LineRenderer MakeRenderer(ContourLineMode mode) {
  const ConditionRecord& cr = conditionRecord;
  LineRenderer r;
  r.relief = mode > 7;
  r.thick = r.relief && cr.contourStyle == "F";
  r.levelColours = mode >= 2 && mode <= 7;
  if (mode == kContourPlain) {
    r.pair[0] = r.pair[1] = kPlainEntry;
  } else if (r.relief) {
    r.pair[0] = kLitEntry;
    r.pair[1] = kShadedEntry;
  } else {
    r.pair[0] = r.pair[1] = kBoundaryEntry;
  }
  r.start = cr.mapStartValue;
  r.interval = cr.mapInterval;
  r.eps = (cr.gridMax - cr.gridMin) / 101;
  r.top = cr.gridMax * 0.999f;
  if (mode & 1) {
    const float last = r.start + static_cast<float>(cr.mapDivisionCount - 2) * r.interval;
    if (last < cr.gridMax) r.top = last;
  }
  if (mode & 2) {
    r.perColour = LevelsPerColour(cr.mapDivisionCount, ColourCount(cr.mapColours));
  } else {
    r.perColour = 1;
  }
  return r;
}

void SetReliefPalette() {
  const bool mono = conditionRecord.monochrome != 0;
  pc98::SetPalette(kLitEntry, mono ? 0x000 : 0xFFF);
  pc98::SetPalette(kShadedEntry, mono ? 0xFFF : 0x000);
}

}  // namespace

void DrawContourLines(ContourLineMode mode, int x0, int y0) {
  LineRenderer r = MakeRenderer(mode);
  if (r.relief) SetReliefPalette();

  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  const float scale = conditionRecord.mapScale;
  const int w = RoundToDot(xCoord(1, nx) * scale);
  const int h = RoundToDot(yCoord(1, ny) * scale);
  pc98::ResetWindow();
  pc98::Window(0, 0, w, h);
  // A plot wholly on the screen has its window mapped dot for dot onto the viewport: its dots
  // are rounded here and set directly, sparing the platform mapping every one of them.
  r.dotForDot =
      x0 >= 0 && y0 >= 0 && w >= 0 && h >= 0 && x0 + w < kScreenWidth && y0 + h < kScreenHeight;
  r.x0 = x0;
  r.y0 = y0;
  pc98::View(x0, y0, x0 + w, y0 + h);

  for (int i = 1; i < nx; ++i) {
    CellSurface c{};
    c.x = RoundToDot(xCoord(1, i) * scale);
    c.cw = RoundToDot(xCoord(1, i + 1) * scale) - c.x;
    for (int j = 1; j < ny; ++j) {
      c.y = RoundToDot(yCoord(1, j) * scale);
      c.ch = RoundToDot(yCoord(1, j + 1) * scale) - c.y;
      DrawCell(r, c, gridValue(i, j), gridValue(i + 1, j), gridValue(i, j + 1),
               gridValue(i + 1, j + 1));
    }
  }

  pc98::ResetWindow();
  pc98::ResetView();
}

}  // namespace zemo::contour_oracle
