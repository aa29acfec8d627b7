// ZEMOC2: the contour-line renderer and the colour map's legend lines.
//
// Each cell's bilinear surface is solved for every level that crosses the cell at every dot
// column and dot row of the cell, in 4-byte reals and in the order the levels and crossings have
// always been computed, so that the dots of a redrawn boundary fall exactly on those of the first
// drawing. Of a plot larger than the screen only the dot columns and rows that can show are
// solved; the others only carry the drawing pair's selection on, as solving them would have.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace zemo {

namespace {

constexpr int kLegendBoxWidth = 24;

// A level index from a level value; far beyond 16 bits it is clamped, never wrapped.
int LevelIndex(float v, float start, float interval) {
  const float k = (v - start) / interval + 1;
  if (!(k > -2e9f)) return -2000000000;
  if (k > 2e9f) return 2000000000;
  return static_cast<int>(RoundHalfEven(k));
}

struct StepWatch;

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
  // A plot reaching off the screen, mapped dot for dot: only the screen dots from (shownX1,
  // shownY1) to (shownX2, shownY2) can show.
  bool clipped = false;
  int64_t shownX1 = 0;
  int64_t shownX2 = -1;
  int64_t shownY1 = 0;
  int64_t shownY2 = -1;
  // The levels from the start to the top level, in order, that lie within the grid's raised
  // range; empty with levelTable false when they are walked for each cell instead.
  bool levelTable = false;
  std::vector<float> levels;
  // The relief shading's selection runs on from cell to cell, and its rules depend on every
  // crossing of a scan. The scans of a cell that cannot show are skipped, the selection they
  // leave unknown until a scan that shows needs it; it is found then by solving the skipped scans
  // again from the last one back, without drawing, to the last that chose the selection itself.
  bool drawing = true;
  bool selChosen = false;  // a rule of the scan being solved chose the selection
  bool selKnown = true;
  int selBefore = 0;  // the selection before the first scan skipped
  int nx = 0;
  int ny = 0;
  float scale = 0;
  std::vector<StepWatch> watches;  // the steps of the cell drawn by runs of levels
  // When given, a level draws only the dots that those of its steps marked `draw` place: the
  // column steps, then from rowsFrom on the row steps.
  const std::vector<StepWatch>* drawnSteps = nullptr;
  int rowsFrom = 0;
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

// The plot position across the scan of a crossing `across` dots into the cell, plus `extra` whole
// dots: summed in 4-byte reals before it is rounded, as it always has been.
float ScanAcross(const CellSurface& c, Scan scan, float across, int extra) {
  const float edge = static_cast<float>(scan == Scan::kColumns ? c.y : c.x);
  return edge + across + static_cast<float>(extra);
}

// The screen dot across the scan of a plot mapped dot for dot: rounded on the screen, not in
// the plot, so that a half dot goes to the even screen dot.
int ScreenDotAcross(const LineRenderer& r, const CellSurface& c, Scan scan, float across,
                    int extra) {
  const int origin = scan == Scan::kColumns ? r.y0 : r.x0;
  return NearestDot(origin + static_cast<double>(ScanAcross(c, scan, across, extra)));
}

// A dot `along` dots into the scan and `across` dots across it, plus `extra` whole dots across.
void ScanDot(const LineRenderer& r, const CellSurface& c, Scan scan, int along, float across,
             int extra, int colour) {
  if (!r.drawing) return;
  const bool columns = scan == Scan::kColumns;
  const float at = ScanAcross(c, scan, across, extra);
  const int step = (columns ? c.x : c.y) + along;
  if (r.clipped) {
    // A dot clearly off the screen is not handed to the platform; one near an edge is, so that
    // it rounds there as it always has.
    const int64_t stepDot = int64_t{columns ? r.x0 : r.y0} + step;
    const double acrossDot = (columns ? r.y0 : r.x0) + static_cast<double>(at);
    const int64_t s1 = columns ? r.shownX1 : r.shownY1;
    const int64_t s2 = columns ? r.shownX2 : r.shownY2;
    const double a1 = static_cast<double>(columns ? r.shownY1 : r.shownX1) - 1;
    const double a2 = static_cast<double>(columns ? r.shownY2 : r.shownX2) + 1;
    if (stepDot < s1 || stepDot > s2 || !(acrossDot >= a1 && acrossDot <= a2)) return;
  }
  if (r.dotForDot) {
    const int dot = ScreenDotAcross(r, c, scan, across, extra) - (columns ? r.y0 : r.x0);
    if (columns) {
      pc98::PSetDot(step, dot, colour);
    } else {
      pc98::PSetDot(dot, step, colour);
    }
  } else if (columns) {
    pc98::PSet(step, at, colour);
  } else {
    pc98::PSet(at, step, colour);
  }
}

// A crossing `across` dots into a cell `span` dots across lies on the cell and sets its dots.
bool OnCell(float across, int span) {
  return 0 <= across && across <= span;
}

// Whether the level being drawn draws the dots that a step of a scan places.
bool DrawsStep(const LineRenderer& r, Scan scan, int step);

// The relief shading's running state of one scan of one level.
struct ReliefTrack {
  int flag;
  int n = 0;
  float previous = 0;  // the previous crossing
  int previousStep = 0;
  float slope = 0;  // the previous change of the crossing
};

// Chooses the lit or the shaded side from how the crossing moves from column to column (or row
// to row), and draws the dots that the choice owes to the previous crossing and to thick lines.
void ReliefStep(LineRenderer& r, const CellSurface& c, Scan scan, ReliefTrack& t, int along,
                float across) {
  const int span = scan == Scan::kColumns ? c.ch : c.cw;
  auto steep = [scan](float d) { return scan == Scan::kColumns ? d > 1 : d >= 1; };
  ++t.n;
  float d = across - t.previous;
  if (t.n >= 2) r.selChosen = true;
  if (t.n == 2) {
    r.sel = steep(d) ? t.flag : 1 - t.flag;
    if (OnCell(t.previous, span) && DrawsStep(r, scan, t.previousStep)) {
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
  if (r.thick && OnCell(across, span) && DrawsStep(r, scan, along)) {
    ScanDot(r, c, scan, along, across, 1, r.pair[r.sel]);
  }
  t.slope = d;
  t.previous = across;
  t.previousStep = along;
}

// The level runs along the whole dot column or dot row: one line instead of dots.
void WholeLine(LineRenderer& r, const CellSurface& c, Scan scan, int along, int flag) {
  r.sel = 1 - flag;
  r.selChosen = true;
  if (!r.drawing || !DrawsStep(r, scan, along)) return;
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
  if (OnCell(across, span) && DrawsStep(r, scan, along)) {
    ScanDot(r, c, scan, along, across, 0, r.pair[r.sel]);
  }
}

// The dot steps of one scan (dot columns of the column scan, dot rows of the row scan) that can
// show: all of them, but of a cell of a plot reaching off the screen outside the relief mode
// only those on the screen. first > last when none can.
struct StepRange {
  int first;
  int last;
};

StepRange ShownSteps(const LineRenderer& r, const CellSurface& c, Scan scan) {
  const int count = scan == Scan::kColumns ? c.cw : c.ch;
  if (!r.clipped || r.relief) return {0, count};
  const bool columns = scan == Scan::kColumns;
  // The crossings of a step lie within the cell's span across the scan.
  const int64_t across1 = int64_t{columns ? r.y0 + c.y : r.x0 + c.x};
  const int64_t across2 = across1 + (columns ? c.ch : c.cw);
  const int64_t shown1 = columns ? r.shownY1 : r.shownX1;
  const int64_t shown2 = columns ? r.shownY2 : r.shownX2;
  if (std::max(across1, across2) < shown1 || std::min(across1, across2) > shown2) return {0, -1};
  const int64_t origin = int64_t{columns ? r.x0 + c.x : r.y0 + c.y};
  const int64_t first = std::max<int64_t>(0, (columns ? r.shownX1 : r.shownY1) - origin);
  const int64_t last = std::min<int64_t>(count, (columns ? r.shownX2 : r.shownY2) - origin);
  if (first > last) return {0, -1};
  return {static_cast<int>(first), static_cast<int>(last)};
}

// FirstHolding, found from a guess: the range is widened from it, doubling, before it is halved, so
// a good guess costs a few calls.
template <class Holds>
int FirstHoldingNear(int lo, int hi, int guess, Holds&& holds) {
  guess = std::clamp(guess, lo, hi);
  if (guess < hi && !holds(guess)) {
    for (int known = guess, width = 1;; width *= 2) {
      const int probe = known + width;
      if (probe >= hi) return FirstHolding(known + 1, hi, holds);
      if (holds(probe)) return FirstHolding(known + 1, probe, holds);
      known = probe;
    }
  }
  // holds(bound) is true, or bound is hi.
  for (int bound = guess, width = 1;; width *= 2) {
    const int probe = bound - width;
    if (probe < lo) return FirstHolding(lo, bound, holds);
    if (!holds(probe)) return FirstHolding(probe + 1, bound, holds);
    bound = probe;
  }
}

// The steps in [lo, hi) where f is 0, f being a function of the step that never turns back
// (monotonic): a run [first, end).
template <class F>
StepRange ZeroRun(int lo, int hi, F&& f) {
  if (lo >= hi) return {lo, lo};
  if (f(lo) <= f(hi - 1)) {
    const int first = FirstHolding(lo, hi, [&](int k) { return !(f(k) < 0); });
    return {first, FirstHolding(first, hi, [&](int k) { return f(k) > 0; })};
  }
  const int first = FirstHolding(lo, hi, [&](int k) { return !(f(k) > 0); });
  return {first, FirstHolding(first, hi, [&](int k) { return f(k) < 0; })};
}

bool FiniteSurface(const LineRenderer& r, const CellSurface& c) {
  return std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.d1) && std::isfinite(c.d2) &&
         std::isfinite(c.z00) && std::isfinite(r.eps);
}

// Steps [from, to) of a scan outside the relief mode that cannot show: each step whose crossing
// is solved flips the selection, and a level along a whole step ends the scan (true) with the
// selection its line leaves. den and num are the scan's own sums, each a product of the step's
// fraction with a fixed factor plus a fixed term in 4-byte reals, so that with finite factors they
// never turn back and their zero steps form one run each: the steps are counted, not visited.
template <class Den, class Num>
bool SkipSteps(LineRenderer& r, const CellSurface& c, int from, int to, Den&& den, Num&& num,
               int flag) {
  if (from >= to) return false;
  if (!FiniteSurface(r, c)) {
    for (int k = from; k < to; ++k) {
      if (den(k) != 0) {
        r.sel = 1 - r.sel;
      } else if (num(k) == 0) {
        r.sel = 1 - flag;
        return true;
      }
    }
    return false;
  }
  const StepRange flat = ZeroRun(from, to, den);
  const StepRange along = ZeroRun(flat.first, flat.last, num);
  if (along.first < along.last) {
    if ((flat.first - from) % 2 != 0) r.sel = 1 - r.sel;
    r.sel = 1 - flag;
    return true;
  }
  if (((to - from) - (flat.last - flat.first)) % 2 != 0) r.sel = 1 - r.sel;
  return false;
}

float ColumnFraction(const CellSurface& c, int xx) {
  return c.cw == 0 ? 0.0f : static_cast<float>(xx) / static_cast<float>(c.cw);
}
float RowFraction(const CellSurface& c, int yy) {
  return c.ch == 0 ? 0.0f : static_cast<float>(yy) / static_cast<float>(c.ch);
}

// The sum across the scan at one step: it does not depend on the level.
float StepDen(const CellSurface& c, Scan scan, int step) {
  if (scan == Scan::kColumns) return c.d1 * ColumnFraction(c, step) + c.b;
  return c.d2 * RowFraction(c, step) + c.a;
}

// The level's sum at one step. The column scan raises the corner before it subtracts it, the
// row scan subtracts the corner and then eps: the two round differently and must stay so.
float StepRise(const CellSurface& c, Scan scan, int step) {
  if (scan == Scan::kColumns) return c.a * ColumnFraction(c, step);
  return c.b * RowFraction(c, step);
}
float LevelNum(const LineRenderer& r, const CellSurface& c, Scan scan, float rise, float v) {
  if (scan == Scan::kColumns) return v - (c.z00 + r.eps) - rise;
  return v - c.z00 - r.eps - rise;
}
float StepNum(const LineRenderer& r, const CellSurface& c, Scan scan, int step, float v) {
  return LevelNum(r, c, scan, StepRise(c, scan, step), v);
}

// The crossing of a step whose sum across does not vanish, in dots across the cell.
float StepCrossing(const CellSurface& c, Scan scan, float num, float den) {
  return static_cast<float>(scan == Scan::kColumns ? c.ch : c.cw) * num / den;
}

// One step of one scan of the cell, with the first level past the current one whose places there
// differ.
struct StepPlace {
  int side;  // -1 below the cell, 0 on it, 1 above; at a step with no crossing, the sign of num
  int dot;
  int thickDot;
};

bool operator==(const StepPlace& p, const StepPlace& q) {
  return p.side == q.side && p.dot == q.dot && p.thickDot == q.thickDot;
}

struct StepWatch {
  Scan scan;
  int step;
  float den;
  float rise;  // the level-free part of num
  int change;
  int runLength;     // of the last run of levels found at the step
  bool draw;         // the level being drawn draws the dots the step places
  bool changeKnown;  // the places at change, worked out by the search that found it
  StepPlace atChange;
};

bool DrawsStep(const LineRenderer& r, Scan scan, int step) {
  if (!r.drawnSteps) return true;
  const int at = (scan == Scan::kRows ? r.rowsFrom : 0) + step;
  return (*r.drawnSteps)[static_cast<size_t>(at)].draw;
}

// One scan of one level: at dot column xx the column scan finds the level y = ch * num / den
// dots below the cell's top, at dot row yy the row scan x = cw * num / den dots right of its left
// edge. A cell of no height has no column crossings and one of no width no row crossings (the
// other scan finds its level). `steps`, when given, holds the scan's sums worked out once for
// all the levels of the cell; the steps after `through` are left unsolved, with the selection
// they would leave.
void LevelScan(LineRenderer& r, const CellSurface& c, Scan scan, float v,
               const StepWatch* steps = nullptr, int through = INT_MAX) {
  const bool columns = scan == Scan::kColumns;
  if ((columns ? c.ch : c.cw) == 0) return;
  ReliefTrack t{columns ? c.fy : c.fx};
  const int lineFlag = columns ? c.fx : c.fy;
  const int count = columns ? c.cw : c.ch;
  auto den = [&](int k) { return steps ? steps[k].den : StepDen(c, scan, k); };
  auto num = [&](int k) {
    return steps ? LevelNum(r, c, scan, steps[k].rise, v) : StepNum(r, c, scan, k, v);
  };
  const StepRange shown = ShownSteps(r, c, scan);
  if (shown.first > shown.last) {
    SkipSteps(r, c, 0, count + 1, den, num, lineFlag);
    return;
  }
  if (SkipSteps(r, c, 0, shown.first, den, num, lineFlag)) return;
  const int last = std::min(shown.last, through);
  for (int k = shown.first; k <= last; ++k) {
    const float d = den(k);
    const float n = num(k);
    if (d != 0) {
      Crossing(r, c, scan, t, k, StepCrossing(c, scan, n, d));
    } else if (n == 0) {
      WholeLine(r, c, scan, k, lineFlag);
      return;
    }
  }
  if (last < shown.last) return;
  SkipSteps(r, c, shown.last + 1, count + 1, den, num, lineFlag);
}

// Calls draw(v) for every level from the start up to the top level that lies within lo..hi.
// The levels are the start and its successive sums with the interval in 4-byte reals; they end
// when a sum no longer advances, so a tiny interval against large levels cannot loop for ever.
template <class Draw>
void WalkLevels(const LineRenderer& r, float lo, float hi, Draw&& draw) {
  if (!(r.interval > 0)) return;
  for (float v = r.start; v <= r.top;) {
    if (v > hi) return;
    if (v >= lo) draw(v);
    const float next = v + r.interval;
    if (!(next > v)) return;
    v = next;
  }
}

// The same levels, from the table when there is one.
template <class Draw>
void ForEachLevel(const LineRenderer& r, float lo, float hi, Draw&& draw) {
  if (!r.levelTable) {
    WalkLevels(r, lo, hi, draw);
    return;
  }
  auto level =
      std::partition_point(r.levels.begin(), r.levels.end(), [&](float v) { return !(v >= lo); });
  for (; level != r.levels.end() && !(*level > hi); ++level) draw(*level);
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

// Cell (i, j) on the plot: its place and size in dots.
CellSurface CellAt(const LineRenderer& r, int i, int j) {
  CellSurface c{};
  c.x = RoundToDot(xCoord(1, i) * r.scale);
  c.cw = RoundToDot(xCoord(1, i + 1) * r.scale) - c.x;
  c.y = RoundToDot(yCoord(1, j) * r.scale);
  c.ch = RoundToDot(yCoord(1, j + 1) * r.scale) - c.y;
  return c;
}

// The cell's surface and rise flags from its corners, and its raised range lo..hi.
void ShapeCell(const LineRenderer& r, CellSurface& c, int i, int j, float& lo, float& hi) {
  const float z00 = gridValue(i, j);
  const float z10 = gridValue(i + 1, j);
  const float z01 = gridValue(i, j + 1);
  const float z11 = gridValue(i + 1, j + 1);
  if (r.relief) {
    c.fy = z00 < z01 ? 1 : z00 > z01 ? 0 : (z10 > z11 ? 0 : 1);
    c.fx = z00 < z10 ? 1 : z00 > z10 ? 0 : (z01 > z11 ? 0 : 1);
  } else {
    c.fx = 0;
    c.fy = 0;
  }
  lo = std::min(std::min(z00, z10), std::min(z01, z11)) + r.eps;
  hi = std::max(std::max(z00, z10), std::max(z01, z11)) + r.eps;
  c.z00 = z00;
  c.a = z10 - z00;
  c.b = z01 - z00;
  c.d1 = (z11 - z01) - c.a;
  c.d2 = (z11 - z10) - c.b;
}

// The table's levels that cross the raised range lo..hi: indexes [first, end).
StepRange LevelsCrossing(const LineRenderer& r, float lo, float hi) {
  const auto begin = r.levels.begin();
  const auto first =
      std::partition_point(begin, r.levels.end(), [&](float v) { return !(v >= lo); });
  const auto end = std::partition_point(first, r.levels.end(), [&](float v) { return !(v > hi); });
  return {static_cast<int>(first - begin), static_cast<int>(end - begin)};
}

// A relief cell whose dots (with the thick and repeated ones) all lie off the screen.
bool ReliefCellHidden(const LineRenderer& r, const CellSurface& c) {
  if (!r.relief || !r.clipped || !r.levelTable) return false;
  const int64_t x1 = int64_t{r.x0} + c.x + std::min(0, c.cw) - 2;
  const int64_t x2 = int64_t{r.x0} + c.x + std::max(0, c.cw) + 2;
  const int64_t y1 = int64_t{r.y0} + c.y + std::min(0, c.ch) - 2;
  const int64_t y2 = int64_t{r.y0} + c.y + std::max(0, c.ch) + 2;
  return x2 < r.shownX1 || x1 > r.shownX2 || y2 < r.shownY1 || y1 > r.shownY2;
}

// One scan of the drawing order: cell (i, j), table level `level`, the column or the row scan.
struct ScanPlace {
  int i;
  int j;
  int level;
  Scan scan;
};

bool SamePlace(const ScanPlace& a, const ScanPlace& b) {
  return a.i == b.i && a.j == b.j && a.level == b.level && a.scan == b.scan;
}

ScanPlace firstSkipped{};

// The scan before place in the drawing order; false before the first.
bool PreviousScan(const LineRenderer& r, ScanPlace& place) {
  if (place.scan == Scan::kRows) {
    place.scan = Scan::kColumns;
    return true;
  }
  CellSurface c = CellAt(r, place.i, place.j);
  float lo = 0, hi = 0;
  ShapeCell(r, c, place.i, place.j, lo, hi);
  if (place.level > LevelsCrossing(r, lo, hi).first) {
    --place.level;
    place.scan = Scan::kRows;
    return true;
  }
  for (int i = place.i, j = place.j - 1;; --j) {
    if (j < 1) {
      --i;
      j = r.ny - 1;
    }
    if (i < 1) return false;
    CellSurface before = CellAt(r, i, j);
    ShapeCell(r, before, i, j, lo, hi);
    if (lo == hi) continue;
    const StepRange crossing = LevelsCrossing(r, lo, hi);
    if (crossing.first < crossing.last) {
      place = {i, j, crossing.last - 1, Scan::kRows};
      return true;
    }
  }
}

// Solves the skipped scans again, from the one before place back, for the selection they left.
void FindSkippedSelection(LineRenderer& r, ScanPlace place) {
  r.drawing = false;
  int sel = r.selBefore;
  while (PreviousScan(r, place)) {
    CellSurface c = CellAt(r, place.i, place.j);
    float lo = 0, hi = 0;
    ShapeCell(r, c, place.i, place.j, lo, hi);
    r.selChosen = false;
    const float v = r.levels[static_cast<size_t>(place.level)];
    LevelScan(r, c, place.scan, v);
    if (r.selChosen) {
      sel = r.sel;
      break;
    }
    if (SamePlace(place, firstSkipped)) break;
  }
  r.drawing = true;
  r.sel = sel;
  r.selKnown = true;
}

// In one colour (modes 0 and 1) the lines are the set of their dots, however often and in
// whatever order each is set. At a step of a scan whose sum across never vanishes, the crossing
// moves steadily with the level (its sums are monotonic in the level), so the levels that land
// on one dot form a run: each dot is set once, from the first level of its run, found by halving.
bool OneColour(const LineRenderer& r) {
  return !r.relief && !r.levelColours && r.pair[0] == r.pair[1] && r.levelTable &&
         (r.dotForDot || r.clipped);
}

template <class Across>
void SetStepDots(const LineRenderer& r, const CellSurface& c, Scan scan, int step, float den,
                 StepRange levels, Across&& across) {
  const int span = scan == Scan::kColumns ? c.ch : c.cw;
  if (span < 0) return;  // no crossing lies between 0 and a negative size
  const bool rising = den > 0;
  // The levels whose crossing lies in the cell.
  const int first = FirstHolding(levels.first, levels.last, [&](int k) {
    return rising ? across(k) >= 0 : across(k) <= span;
  });
  const int end = FirstHolding(first, levels.last,
                               [&](int k) { return rising ? across(k) > span : across(k) < 0; });
  const float edge = static_cast<float>(scan == Scan::kColumns ? c.y : c.x);
  const int origin = scan == Scan::kColumns ? r.y0 : r.x0;
  auto dot = [&](int k) {
    return NearestDot(origin + static_cast<double>(edge + across(k) + 0.0f));
  };
  for (int k = first; k < end;) {
    ScanDot(r, c, scan, step, across(k), 0, r.pair[0]);
    const int at = dot(k);
    k = FirstHolding(k + 1, end, [&](int q) { return dot(q) != at; });
  }
}

// The cell's lines in one colour by dots instead of by levels; false (nothing drawn) when a scan
// has a step whose sum across vanishes, where a level can run along the whole step.
bool OneColourCell(LineRenderer& r, const CellSurface& c, StepRange levels) {
  if (!FiniteSurface(r, c)) return false;
  for (Scan scan : {Scan::kColumns, Scan::kRows}) {
    const int count = scan == Scan::kColumns ? c.cw : c.ch;
    const StepRange flat = ZeroRun(0, count + 1, [&](int k) { return StepDen(c, scan, k); });
    if (flat.first < flat.last) return false;
  }
  for (Scan scan : {Scan::kColumns, Scan::kRows}) {
    if ((scan == Scan::kColumns ? c.ch : c.cw) == 0) continue;
    const StepRange shown = ShownSteps(r, c, scan);
    for (int step = shown.first; step <= shown.last; ++step) {
      const float d = StepDen(c, scan, step);
      SetStepDots(r, c, scan, step, d, levels, [&](int k) {
        const float v = r.levels[static_cast<size_t>(k)];
        return StepCrossing(c, scan, StepNum(r, c, scan, step, v), d);
      });
    }
  }
  return true;
}

// Relief lines with many levels to a cell. Each step of a scan sets its dots for a level at
// places that depend on the level only through where its crossing lands: below the cell, on one
// dot (and its thick dot) or above it, or, at a step whose sum across vanishes, on the sign of the
// level's sum there (zero: the whole line that ends the scan). Each of these moves steadily with
// the level. A level whose places at every step are those of the next one is drawn over wholly by
// it, whatever its colours; so of each run of levels with the same places only the last is drawn,
// with the selection that the levels before it leave. The scans of a level whose places change
// are solved as ever; the others are found by halving and are not visited.

StepPlace PlaceAt(const LineRenderer& r, const CellSurface& c, const StepWatch& w, int level) {
  const float n = LevelNum(r, c, w.scan, w.rise, r.levels[static_cast<size_t>(level)]);
  if (w.den == 0) return {Sign(n), 0, 0};
  const float across = StepCrossing(c, w.scan, n, w.den);
  const int span = w.scan == Scan::kColumns ? c.ch : c.cw;
  if (!OnCell(across, span)) return {across < 0 ? -1 : 1, 0, 0};
  const int thickDot = r.thick ? ScreenDotAcross(r, c, w.scan, across, 1) : 0;
  return {0, ScreenDotAcross(r, c, w.scan, across, 0), thickDot};
}

// The first table level in [lo, end) not below v: the levels lie almost evenly apart, so where
// v falls between the range's ends is a good guess.
int FirstLevelFrom(const LineRenderer& r, int lo, int end, double v) {
  auto notBelow = [&](int k) { return !(r.levels[static_cast<size_t>(k)] < v); };
  if (lo >= end) return end;
  const double first = r.levels[static_cast<size_t>(lo)];
  const double last = r.levels[static_cast<size_t>(end - 1)];
  const double guess = lo + (v - first) / (last - first) * (end - 1 - lo);
  if (!(guess > lo && guess < end)) return FirstHolding(lo, end, notBelow);
  return FirstHoldingNear(lo, end, static_cast<int>(guess), notBelow);
}

// The level where a step's crossing is expected to leave the place it has at `level`: where it
// reaches the next half dot or the cell's edge, the crossing moving straight with the level. -1
// when the step has no crossing or the guess is no number.
int ExpectedPlaceChange(const LineRenderer& r, const CellSurface& c, const StepWatch& w,
                        const StepPlace& here, int level, int end) {
  const int span = w.scan == Scan::kColumns ? c.ch : c.cw;
  if (w.den == 0 || span == 0) return -1;
  const double perLevel = static_cast<double>(span) / w.den;  // across per unit of level
  const int move = perLevel > 0 ? 1 : -1;
  double across = 0;
  if (here.side == 0) {
    const double edge = static_cast<float>(w.scan == Scan::kColumns ? c.y : c.x);
    const double origin = w.scan == Scan::kColumns ? r.y0 : r.x0;
    const double halfDot = here.dot + 0.5 * move - origin - edge;
    across = move > 0 ? std::min<double>(halfDot, span) : std::max(halfDot, 0.0);
  } else if (here.side == -move) {
    across = here.side < 0 ? 0 : span;
  } else {
    return end;  // moving away from the cell
  }
  const double v = static_cast<double>(c.z00) + r.eps + w.rise + across / perLevel;
  if (!std::isfinite(v)) return -1;
  return FirstLevelFrom(r, level + 1, end, v);
}

// The first level after `level` and before `end` whose places at the step differ, or end: the
// places of one step form runs of levels, so it is found by halving, in a range widened from
// the expected change (or from the length of the step's last run) as long as it falls short.
int NextPlaceChange(const LineRenderer& r, const CellSurface& c, StepWatch& w, int level, int end) {
  const StepPlace here = w.changeKnown && w.change == level ? w.atChange : PlaceAt(r, c, w, level);
  const int expected = ExpectedPlaceChange(r, c, w, here, level, end);
  int firstDiffering = end;
  const int change = FirstHoldingNear(
      level + 1, end, expected >= 0 ? expected : level + std::max(1, w.runLength), [&](int k) {
        const StepPlace place = PlaceAt(r, c, w, k);
        if (place == here) return false;
        if (k < firstDiffering) {
          firstDiffering = k;
          w.atChange = place;
        }
        return true;
      });
  w.changeKnown = firstDiffering == change;
  w.runLength = change - level;
  return change;
}

// Many levels are worth sorting into runs when the surface's sums stay far from overflowing, so
// that every crossing is a number and moves steadily with the level.
bool ReliefRunsCell(const LineRenderer& r, const CellSurface& c, StepRange levels) {
  constexpr int kFewestLevels = 8;
  constexpr float kLargest = 1e30f;
  if (!r.relief || !r.dotForDot || !r.levelTable || levels.last - levels.first < kFewestLevels)
    return false;
  const float sums[] = {c.z00,
                        c.a,
                        c.b,
                        c.d1,
                        c.d2,
                        r.eps,
                        c.z00 + r.eps,
                        r.levels[static_cast<size_t>(levels.first)],
                        r.levels[static_cast<size_t>(levels.last - 1)]};
  return std::all_of(std::begin(sums), std::end(sums),
                     [](float v) { return std::fabs(v) < kLargest; });
}

// The steps whose dots the level before `end` draws. The next level drawn has the same places
// at every step whose places change only after `end`, and draws over its dots there; so only the
// steps whose places change at `end` are drawn (all of them for the cell's last level), unless
// that changes where a scan ends: a level running along a step with no crossing.
void DrawnSteps(LineRenderer& r, int end) {
  bool whole = false;
  for (StepWatch& w : r.watches) {
    w.draw = w.change == end;
    if (w.draw && w.den == 0) whole = true;
  }
  r.drawnSteps = whole ? nullptr : &r.watches;
}

// The first crossing of a scan takes its colours from the selection the scan comes with, but when
// the next step has a crossing too, that step draws the same dots again in the colours it chooses
// itself: the selection the scan comes with is then never seen.
bool SelectionShows(const StepWatch* steps, int count) {
  const StepWatch* first =
      std::find_if(steps, steps + count, [](const StepWatch& w) { return w.den != 0; });
  return first + 1 >= steps + count || first[1].den == 0;
}

// The last step of a scan that must be solved for the dots of its drawn steps: a drawn step's
// own, but for the first crossing the second's, which draws its dots again in their colours; -1
// when no step is drawn. The scan has at least two crossings.
int LastSolvedStep(const StepWatch* steps, int count) {
  int first = -1, second = -1;
  for (int k = 0; k < count && second < 0; ++k) {
    if (steps[k].den == 0) continue;
    (first < 0 ? first : second) = k;
  }
  int through = -1;
  for (int k = 0; k < count; ++k) {
    if (steps[k].draw) through = std::max(through, k == first ? second : k);
  }
  return through;
}

// The selection that level k leaves, when both its scans choose it (each has at least two steps
// with a crossing): its row scan's, whatever came before.
void SelectionAfterLevel(LineRenderer& r, const CellSurface& c, int k, const StepWatch* rowSteps) {
  r.drawing = false;
  LevelScan(r, c, Scan::kRows, r.levels[static_cast<size_t>(k)], rowSteps);
  r.drawing = true;
}

// False, with nothing drawn, for a cell one of whose scans has fewer than two steps with a
// crossing: that scan leaves the selection as it found it, so the colours of a level would
// depend on levels far back.
bool DrawReliefRuns(LineRenderer& r, const CellSurface& c, StepRange levels) {
  std::vector<StepWatch>& watches = r.watches;
  watches.clear();
  for (Scan scan : {Scan::kColumns, Scan::kRows}) {
    if ((scan == Scan::kColumns ? c.ch : c.cw) == 0) return false;
    const int count = scan == Scan::kColumns ? c.cw : c.ch;
    int crossingSteps = 0;
    for (int step = 0; step <= count; ++step) {
      const float den = StepDen(c, scan, step);
      if (den != 0) ++crossingSteps;
      watches.push_back({scan, step, den, StepRise(c, scan, step), 0, 1, true, false, {}});
    }
    if (crossingSteps < 2) return false;
  }
  const StepWatch* columnSteps = watches.data();
  const StepWatch* rowSteps = watches.data() + c.cw + 1;
  r.rowsFrom = c.cw + 1;
  const bool selectionSeen = SelectionShows(columnSteps, c.cw + 1);
  const bool rowSelectionSeen = SelectionShows(rowSteps, c.ch + 1);
  for (StepWatch& w : watches) w.change = NextPlaceChange(r, c, w, levels.first, levels.last);
  int drawn = levels.first - 1;
  for (int k = levels.first; k < levels.last;) {
    int end = levels.last;
    for (const StepWatch& w : watches) end = std::min(end, w.change);
    const int last = end - 1;
    if (selectionSeen && last - 1 > drawn) SelectionAfterLevel(r, c, last - 1, rowSteps);
    const float v = r.levels[static_cast<size_t>(last)];
    DrawnSteps(r, end);
    if (!r.drawnSteps || selectionSeen) {
      LevelScan(r, c, Scan::kColumns, v, columnSteps);
      LevelScan(r, c, Scan::kRows, v, rowSteps);
    } else {
      // Neither the selection this level leaves nor, unless the row scan shows it, the one its
      // column scan leaves is ever seen: each scan is solved only as far as its drawn dots need.
      const int columnsThrough = rowSelectionSeen ? INT_MAX : LastSolvedStep(columnSteps, c.cw + 1);
      const int rowsThrough = LastSolvedStep(rowSteps, c.ch + 1);
      if (columnsThrough >= 0) LevelScan(r, c, Scan::kColumns, v, columnSteps, columnsThrough);
      if (rowsThrough >= 0) LevelScan(r, c, Scan::kRows, v, rowSteps, rowsThrough);
    }
    r.drawnSteps = nullptr;
    drawn = last;
    k = end;
    if (k == levels.last) break;
    for (StepWatch& w : watches) {
      if (w.change == k) w.change = NextPlaceChange(r, c, w, k, levels.last);
    }
  }
  return true;
}

void DrawCell(LineRenderer& r, int i, int j) {
  CellSurface c = CellAt(r, i, j);
  float lo = 0, hi = 0;
  ShapeCell(r, c, i, j, lo, hi);
  if (lo == hi) {
    FlatCell(r, c);
    return;
  }
  if (ReliefCellHidden(r, c)) {
    const StepRange crossing = LevelsCrossing(r, lo, hi);
    if (crossing.first < crossing.last && r.selKnown) {
      r.selKnown = false;
      r.selBefore = r.sel;
      firstSkipped = {i, j, crossing.first, Scan::kColumns};
    }
    return;
  }
  if (OneColour(r) && OneColourCell(r, c, LevelsCrossing(r, lo, hi))) return;
  if (r.relief && r.levelTable) {
    const StepRange crossing = LevelsCrossing(r, lo, hi);
    if (ReliefRunsCell(r, c, crossing) && DrawReliefRuns(r, c, crossing)) return;
  }
  int level = r.levelTable ? LevelsCrossing(r, lo, hi).first : 0;
  ForEachLevel(r, lo, hi, [&](float v) {
    if (r.levelColours) {
      const PalettePair p = BandColourPair(LevelIndex(v, r.start, r.interval), r.perColour);
      r.pair[0] = p.first;
      r.pair[1] = p.second;
    }
    if (!r.selKnown) FindSkippedSelection(r, {i, j, level, Scan::kColumns});
    LevelScan(r, c, Scan::kColumns, v);
    if (!r.selKnown) FindSkippedSelection(r, {i, j, level, Scan::kRows});
    LevelScan(r, c, Scan::kRows, v);
    ++level;
  });
}

LineRenderer MakeRenderer(ContourLineMode mode) {
  const ConditionRecord& cr = conditionRecord;
  LineRenderer r;
  r.relief = mode > 7;
  r.thick = r.relief && cr.contourStyle == "F";
  r.levelColours = mode >= 2 && mode <= 7;
  if (mode == kContourPlain) {
    r.pair[0] = r.pair[1] = kPlainLineEntry;
  } else if (r.relief) {
    r.pair[0] = kReliefLitEntry;
    r.pair[1] = kReliefShadedEntry;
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

// Levels held for the whole call instead of walked from the start for each cell: those between
// the lowest and the highest raised grid value, in order. Not when a value is not finite (a cell's
// range is then no interval) or when they would be too many to hold.
void CollectLevels(LineRenderer& r, int nx, int ny) {
  constexpr size_t kMostLevels = size_t{1} << 24;
  r.levels.clear();
  r.levelTable = false;
  if (!std::isfinite(r.eps)) return;
  float lowest = gridValue(1, 1);
  float highest = lowest;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const float z = gridValue(i, j);
      if (!std::isfinite(z)) return;
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
  }
  WalkLevels(r, lowest + r.eps, highest + r.eps, [&](float v) {
    if (r.levels.size() <= kMostLevels) r.levels.push_back(v);
  });
  r.levelTable = r.levels.size() <= kMostLevels;
  if (!r.levelTable) r.levels = std::vector<float>();
}

void SetReliefPalette() {
  const bool mono = conditionRecord.monochrome != 0;
  pc98::SetPalette(kReliefLitEntry, mono ? 0x000 : 0xFFF);
  pc98::SetPalette(kReliefShadedEntry, mono ? 0xFFF : 0x000);
}

}  // namespace

int ColourCount(std::string_view colourList) {
  return static_cast<int>(TrimRight(colourList).size());
}

int LevelsPerColour(int divisionCount, int colourCount) {
  const int steps = std::max(1, colourCount - 1);
  const double l = RoundHalfEven(static_cast<float>(divisionCount - 1) / static_cast<float>(steps));
  return std::max(1, static_cast<int>(l));
}

PalettePair BandColourPair(int levelIndex, int levelsPerColour) {
  const float q = static_cast<float>(levelIndex) / static_cast<float>(levelsPerColour);
  return {static_cast<int>(std::floor(q + 1.23f)), static_cast<int>(std::floor(q + 1.73f))};
}

PalettePair FlatCellPair(int levelIndex, int levelsPerColour) {
  const float q = static_cast<float>(levelIndex) / static_cast<float>(levelsPerColour);
  return {static_cast<int>(std::floor(q + 1.16f)), static_cast<int>(std::floor(q + 1.83f))};
}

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
  r.dotForDot = x0 >= 0 && y0 >= 0 && w >= 0 && h >= 0 && x0 + w < pc98::kScreenWidth &&
                y0 + h < pc98::kScreenHeight;
  r.x0 = x0;
  r.y0 = y0;
  r.clipped = !r.dotForDot && w > 0 && h > 0;
  r.shownX1 = std::max<int64_t>(x0, 0);
  r.shownX2 = std::min<int64_t>(int64_t{x0} + w, pc98::kScreenWidth - 1);
  r.shownY1 = std::max<int64_t>(y0, 0);
  r.shownY2 = std::min<int64_t>(int64_t{y0} + h, pc98::kScreenHeight - 1);
  pc98::View(x0, y0, x0 + w, y0 + h);
  CollectLevels(r, nx, ny);

  r.nx = nx;
  r.ny = ny;
  r.scale = scale;
  for (int i = 1; i < nx; ++i) {
    for (int j = 1; j < ny; ++j) {
      pc98::ExitIfPoweredOff();
      DrawCell(r, i, j);
    }
  }

  pc98::ResetWindow();
  pc98::ResetView();
}

LegendGeometry CalcLegendGeometry(int legendKind, int y, int availableHeight, int divisionCount) {
  const int n = std::max(1, divisionCount);
  int h = static_cast<int>(RoundHalfEven(static_cast<float>(availableHeight) / n));
  h = std::max(std::min(h, 16), 8);
  if (n * h > 350) h = static_cast<int>(RoundHalfEven(350.0f / n));
  auto centred = [&] { return static_cast<int>(RoundHalfEven(n * h / 2.0f + 200)); };
  if (legendKind == 2) {
    h = std::min(h, 12);
    return {h, centred(), false};
  }
  const int bottom = y + n * h;
  if (y + availableHeight < bottom) return {h, centred(), true};
  return {h, bottom, false};
}

void DrawLegendLines(int /*legendKind*/, int x, int y, int availableHeight, int& moved) {
  pc98::ResetWindow();
  pc98::ResetView();
  const ConditionRecord& cr = conditionRecord;
  const int n = cr.mapDivisionCount;
  const int perColour = LevelsPerColour(n, ColourCount(cr.mapColours));
  const LegendGeometry g = CalcLegendGeometry(1, y, availableHeight, n);
  if (g.recentred) moved = -1;
  const bool bandDividers = cr.mapBoundaryColour == "-";
  for (int k = 0; k < n; ++k) {
    const int yk = g.bottom - k * g.boxHeight;
    pc98::Box(x, yk, x + kLegendBoxWidth, yk - g.boxHeight, kBoundaryEntry);
    if (bandDividers && k > 0) {
      const PalettePair p = BandColourPair(k, perColour);
      pc98::Line(x + 1, yk, x + kLegendBoxWidth - 1, yk, p.first);
      pc98::Line(x + 1, yk, x + kLegendBoxWidth - 1, yk, p.second, kMixStyle);
    }
  }
  pc98::Box(x - 1, g.bottom + 1, x + kLegendBoxWidth + 1, g.bottom - n * g.boxHeight - 1,
            kFrameEntry);
}

}  // namespace zemo
