// ZEMOS: the map program's start, the plot frame, the contour map and the edge and corner labels.
#include "draw/zemos.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kTitleContourMap = 3;

// Palette entries of the frames, boxes and labels.
constexpr int kTickLength = 3;

// The right-most dot column a corner label may reach.
constexpr int kLabelRightLimit = 631;
constexpr int kLabelLeftLimit = 9;

// The margins of the contour map's printFrame around its plot area.
constexpr int kFrameMarginX = 85;
constexpr int kContourMarginY = 32;

// The offset of a grid point's coordinate from the plot's edge, rounded to a dot.
int PointOffset(const RealArray& coord, int index) {
  return RoundToDot(coord(1, index) * conditionRecord.mapScale);
}

struct FrameColours {
  int outer;
  int box;
};

FrameColours ColoursOf(int mode) {
  switch (mode) {
    case kPlainContourFrame:
      return {kFrameEntry, kPlainLineEntry};
    case kReliefFrame:
      return {kBevelEntry, kBoundaryEntry};
    default:
      return {kFrameEntry, kBoundaryEntry};
  }
}

// Outer frame and the tick marks of the inner grid points, pointing outward.
void OuterFrame(int outerEntry, const PlotArea& p) {
  pc98::Box(p.x0 - 1, p.y0 - 1, p.x0 + p.w + 1, p.y0 + p.h + 1, outerEntry);
  for (int i = 2; i < conditionRecord.xPointCount; ++i) {
    const int x = p.x0 + PointOffset(xCoord, i);
    pc98::Line(x, p.y0 - 1, x, p.y0 - kTickLength, kFrameEntry);
    pc98::Line(x, p.y0 + p.h + 1, x, p.y0 + p.h + kTickLength, kFrameEntry);
  }
  for (int j = 2; j < conditionRecord.yPointCount; ++j) {
    const int y = p.y0 + PointOffset(yCoord, j);
    pc98::Line(p.x0 - 1, y, p.x0 - kTickLength, y, kFrameEntry);
    pc98::Line(p.x0 + p.w + 1, y, p.x0 + p.w + kTickLength, y, kFrameEntry);
  }
}

// The plot background of the relief styles: one flat colour shown through a checkerboard of two
// entries set alike.
void SetBevelPalette() {
  const bool mono = conditionRecord.monochrome != 0;
  pc98::SetPalette(1, mono ? 0x0F0 : 0x727);
  pc98::SetPalette(2, mono ? 0x0F0 : 0x727);
  pc98::SetPalette(kBevelEntry, mono ? 0x00F : 0xA4A);
  pc98::SetPalette(kBoundaryEntry, mono ? 0xF0F : 0x303);
}

// A 3-dot bevel, light on the top and left, dark on the bottom and right, around the tiled plot.
void Bevel(const PlotArea& p) {
  SetBevelPalette();
  for (int i = 0; i <= 2; ++i) {
    pc98::Box(p.x0 - i, p.y0 - i, p.x0 + p.w + i, p.y0 + p.h + i, kBevelEntry);
    if (i == 0) {
      pc98::Paint(p.x0 + p.w - 1, p.y0 + p.h - 1, std::string_view(kBevelTile, 16), kBevelEntry);
    }
    pc98::Line(p.x0 - i, p.y0 + p.h + i, p.x0 + p.w + i, p.y0 + p.h + i, kBoundaryEntry);
    pc98::LineTo(p.x0 + p.w + i, p.y0 - i, kBoundaryEntry);
  }
}

void SetContourMapPalette() {
  pc98::SetPalette(9, 0xFFF);
  pc98::SetPalette(10, 0xF0F);
  pc98::SetPalette(11, 0xF00);
  pc98::SetPalette(14, 0xFFF);
}

// The levels an edge visits, upward from the start to the highest grid value or downward from
// the first level above it back to the start, each the 4-byte sum of the one before and the
// interval, while visit(level) asks for more. A sum that no longer moves ends the walk, so a
// tiny interval against large levels ends too.
template <class Visit>
void WalkEdgeLevels(bool upward, Visit&& visit) {
  const ConditionRecord& r = conditionRecord;
  const float s = r.mapStartValue;
  const float iv = r.mapInterval;
  if (upward) {
    for (float level = s; level <= r.gridMax;) {
      if (!visit(level)) return;
      const float next = level + iv;
      if (!(next > level)) return;
      level = next;
    }
    return;
  }
  const double k = std::clamp(RoundHalfEven((r.gridMax - s) / iv + 1), -1e9, 1e9);
  for (float level = s + static_cast<float>(k) * iv; level >= s;) {
    if (!visit(level)) return;
    const float next = level + -iv;
    if (!(next < level)) return;
    level = next;
  }
}

// Whether the levels can cross a border cell edge from za to zb at all.
bool EdgeCrossable(float za, float zb) {
  const ConditionRecord& r = conditionRecord;
  const float s = r.mapStartValue;
  return (za >= s || zb >= s) && zb - za != 0 && r.mapInterval > 0;
}

// The distance of a level's crossing from the edge's first point, the edge being d coordinate
// units long and rising by dz from its first value raised, base.
float EdgeCrossing(float level, float base, float d, float dz) {
  return (level - base) * d / dz;
}

float EdgeRaise() {
  const ConditionRecord& r = conditionRecord;
  return (r.gridMax - r.gridMin) / 101;
}

// The crossings of the levels with one border cell edge from za to zb, d coordinate units long,
// in order of their distance t from its first point.
template <class Visit>
void ForEachEdgeCrossing(float za, float zb, float d, Visit&& visit) {
  if (!EdgeCrossable(za, zb)) return;
  const float base = za + EdgeRaise();
  const float dz = zb - za;
  WalkEdgeLevels(dz > 0, [&](float level) {
    const float t = EdgeCrossing(level, base, d, dz);
    if (0 < t && t < d) visit(level, t);
    return true;
  });
}

// The levels every edge visits, walked once for all of them: upward and downward. Not held when
// they are too many.
struct EdgeLevels {
  bool held = false;
  std::vector<float> up;
  std::vector<float> down;
};

EdgeLevels HoldEdgeLevels() {
  constexpr size_t kMostLevels = size_t{1} << 24;
  EdgeLevels e;
  for (std::vector<float>* levels : {&e.up, &e.down}) {
    WalkEdgeLevels(levels == &e.up, [&](float level) {
      levels->push_back(level);
      return levels->size() <= kMostLevels;
    });
    if (levels->size() > kMostLevels) return EdgeLevels{};
  }
  e.held = true;
  return e;
}

// The held levels that cross one edge, [first, end) in the order the edge visits them, with
// their distances from its first point: these never decrease, so a label's level is found by
// halving instead of visiting every crossing.
struct EdgeRun {
  const std::vector<float>* levels;
  int first;
  int end;
  float base;
  float d;
  float dz;
  float Level(int k) const { return (*levels)[static_cast<size_t>(k)]; }
  float T(int k) const { return EdgeCrossing(Level(k), base, d, dz); }
};

// False when the edge's numbers are not all finite, or the plot not mapped forward: the
// crossings are then visited one by one.
bool HeldEdgeRun(const EdgeLevels& held, float za, float zb, float d, float offset, EdgeRun& run) {
  const float scale = conditionRecord.mapScale;
  const float base = za + EdgeRaise();
  const float dz = zb - za;
  if (!held.held || !std::isfinite(base) || !std::isfinite(dz) || !std::isfinite(d) ||
      !std::isfinite(offset) || !std::isfinite(scale) || !(scale > 0)) {
    return false;
  }
  run = {dz > 0 ? &held.up : &held.down, 0, 0, base, d, dz};
  if (!EdgeCrossable(za, zb) || !(d > 0)) return true;
  const int count = static_cast<int>(run.levels->size());
  run.first = FirstHolding(0, count, [&](int k) { return run.T(k) > 0; });
  run.end = FirstHolding(run.first, count, [&](int k) { return !(run.T(k) < d); });
  return true;
}

std::string LevelText(float level) {
  return WrittenNumber(RoundSignificant(level, 3));
}

// Labels along a horizontal edge: grid row j, label row y; each needs its width and 4 dots more.
void HorizontalEdge(const EdgeLevels& held, int j, int x0, int y,
                    std::vector<PlacedLabel>& labels) {
  const float scale = conditionRecord.mapScale;
  int next = 0;
  for (int i = 1; i < conditionRecord.xPointCount; ++i) {
    const float d = xCoord(1, i + 1) - xCoord(1, i);
    const float offset = xCoord(1, i);
    const float za = gridValue(i, j);
    const float zb = gridValue(i + 1, j);
    pc98::ExitIfPoweredOff();
    auto at = [&](float t) { return static_cast<float>(x0) + (offset + t) * scale; };
    EdgeRun run{};
    if (!HeldEdgeRun(held, za, zb, d, offset, run)) {
      ForEachEdgeCrossing(za, zb, d, [&](float level, float t) {
        // A label starts at least 4 dots left of its crossing: one that cannot start after the
        // previous label's end is passed over before its text is made.
        if (RoundToDot(at(t) - 4.0f) < next) return;
        const std::string text = LevelText(level);
        const int n = static_cast<int>(text.size());
        const int lx = RoundToDot(at(t) - static_cast<float>(4 * n));
        if (lx < next) return;
        labels.push_back({text, lx, y});
        next = lx + 8 * n + 4;
      });
      continue;
    }
    // The levels of one rounded value share a text, and those of one text that can start after
    // the previous label follow one another; the rounded values never turn back.
    for (int k = run.first;;) {
      k = FirstHolding(k, run.end, [&](int q) { return RoundToDot(at(run.T(q)) - 4.0f) >= next; });
      if (k == run.end) break;
      const float rounded = RoundSignificant(run.Level(k), 3);
      const int textEnd = FirstHolding(
          k + 1, run.end, [&](int q) { return RoundSignificant(run.Level(q), 3) != rounded; });
      const std::string text = WrittenNumber(rounded);
      const float width = static_cast<float>(4 * static_cast<int>(text.size()));
      const int q =
          FirstHolding(k, textEnd, [&](int p) { return RoundToDot(at(run.T(p)) - width) >= next; });
      if (q == textEnd) {
        k = textEnd;
        continue;
      }
      const int lx = RoundToDot(at(run.T(q)) - width);
      labels.push_back({text, lx, y});
      next = lx + 8 * static_cast<int>(text.size()) + 4;
      k = q + 1;
    }
  }
}

// Labels along a vertical edge: grid column i; left edge labels end 4 dots left of the plot,
// right edge labels start 4 dots right of it; each needs 12 dots below the previous one.
void VerticalEdge(const EdgeLevels& held, int i, bool left, const PlotArea& p,
                  std::vector<PlacedLabel>& labels) {
  const float scale = conditionRecord.mapScale;
  int next = 0;
  auto place = [&](float level, int ly) {
    const std::string text = LevelText(level);
    const int n = static_cast<int>(text.size());
    const int lx = left ? p.x0 - 4 - 8 * n : p.x0 + p.w + 4;
    labels.push_back({text, lx, ly});
    next = ly + 12;
  };
  for (int j = 1; j < conditionRecord.yPointCount; ++j) {
    const float d = yCoord(1, j + 1) - yCoord(1, j);
    const float offset = yCoord(1, j);
    const float za = gridValue(i, j);
    const float zb = gridValue(i, j + 1);
    pc98::ExitIfPoweredOff();
    auto row = [&](float t) {
      return RoundToDot((offset + t) * scale + static_cast<float>(p.y0 - 4));
    };
    EdgeRun run{};
    if (!HeldEdgeRun(held, za, zb, d, offset, run)) {
      ForEachEdgeCrossing(za, zb, d, [&](float level, float t) {
        if (row(t) >= next) place(level, row(t));
      });
      continue;
    }
    for (int k = run.first;; ++k) {
      k = FirstHolding(k, run.end, [&](int q) { return row(run.T(q)) >= next; });
      if (k == run.end) break;
      place(run.Level(k), row(run.T(k)));
    }
  }
}

void DrawLabel(const PlacedLabel& label, const GlyphImageArray& images) {
  int x = label.x;
  DrawGlyphText(x, label.y, label.text, images);
}

}  // namespace

void RunMapProgram() {
  zemo::StartDrawingProgram();
  const ConditionRecord& r = conditionRecord;
  const bool hasGrid = zemo::HasGrid();
  if (hasGrid && r.requestCode == kContourMapRequest) DrawContourMap();
  if (hasGrid && r.requestCode == kColourMapRequest) DrawColourMap();
  if (hasGrid && r.requestCode == kStereogramRequest) DrawRds();
  zemo::EndDrawingProgram();
}

PlotArea CalcPlotArea() {
  const ConditionRecord& r = conditionRecord;
  PlotArea p{};
  p.w = PointOffset(xCoord, r.xPointCount);
  p.h = PointOffset(yCoord, r.yPointCount);
  p.x0 = static_cast<int>(RoundHalfEven(320 - p.w / 2.0));
  p.y0 = static_cast<int>(RoundHalfEven(200 - p.h / 2.0));
  return p;
}

void PlotFrame(int mode, int& x0, int& y0, int& w, int& h) {
  pc98::ResetWindow();
  pc98::ResetView();
  const PlotArea p = CalcPlotArea();
  x0 = p.x0;
  y0 = p.y0;
  w = p.w;
  h = p.h;
  const FrameColours colours = ColoursOf(mode);
  if (mode > 0) OuterFrame(colours.outer, p);
  pc98::Box(p.x0, p.y0, p.x0 + p.w, p.y0 + p.h, colours.box);
  if (mode == kReliefFrame) Bevel(p);
}

void DrawContourMap() {
  ConditionRecord& r = conditionRecord;
  DrawTitleBar(kTitleContourMap, r.dataName, colourTable[kTitleColour], colourTable[kNameColour]);
  ApplyValueConversion();
  float maxScale = 0;
  CalcMapMaxScale(maxScale);
  SetContourMapPalette();

  int x0 = 0, y0 = 0, w = 0, h = 0;
  if (r.contourStyle == "N") {
    PlotFrame(kPlainContourFrame, x0, y0, w, h);
    DrawContourLines(kContourPlain, x0, y0);
  } else {
    PlotFrame(kReliefFrame, x0, y0, w, h);
    DrawContourLines(kContourRelief, x0, y0);
  }
  DrawEdgeLabels(x0, y0, w, h);
  DrawCornerLabels(kContourCorners, x0, y0, w, h);

  r.printFrameX = static_cast<float>(x0 - kFrameMarginX);
  r.printFrameY = static_cast<float>(y0 - kContourMarginY);
  r.printFrameWidth = static_cast<float>(w + 2 * kFrameMarginX);
  r.printFrameHeight = static_cast<float>(h + 2 * kContourMarginY);
}

std::vector<PlacedLabel> PlaceEdgeLabels(int x0, int y0, int w, int h) {
  const PlotArea p{x0, y0, w, h};
  std::vector<PlacedLabel> labels;
  const EdgeLevels held = HoldEdgeLevels();
  HorizontalEdge(held, 1, x0, y0 - 12, labels);
  HorizontalEdge(held, conditionRecord.yPointCount, x0, y0 + h + 4, labels);
  VerticalEdge(held, 1, true, p, labels);
  VerticalEdge(held, conditionRecord.xPointCount, false, p, labels);
  return labels;
}

void DrawEdgeLabels(int x0, int y0, int w, int h) {
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x8, images);
  for (const PlacedLabel& label : PlaceEdgeLabels(x0, y0, w, h)) DrawLabel(label, images);
}

CornerLabels PlaceCornerLabels(int mode, int x0, int y0, int w, int h) {
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  int firstRow = mode == kContourCorners ? y0 - 32 : y0 - 20;
  int secondRow = mode == kContourCorners ? y0 + h + 16 : y0 + h + 4;
  std::string y1 = WrittenNumber(yCoord(0, 1));
  std::string yn = WrittenNumber(yCoord(0, ny));
  // Descending Y puts the first grid row at the bottom: the labels follow their corners.
  if (yCoord(0, 1) > yCoord(0, ny)) {
    std::swap(firstRow, secondRow);
    std::swap(y1, yn);
  }
  CornerLabels labels;
  labels.first.text = "(" + WrittenNumber(xCoord(0, 1)) + "," + y1 + ")";
  labels.second.text = "(" + WrittenNumber(xCoord(0, nx)) + "," + yn + ")";
  const int n1 = static_cast<int>(labels.first.text.size());
  const int n2 = static_cast<int>(labels.second.text.size());
  labels.first.x = std::max(x0 - 4 * n1, kLabelLeftLimit);
  labels.first.y = firstRow;
  // Beside a re-centred legend the label ends 8 dots right of the plot, clear of the column.
  if (mode == kRecentredLegendCorners) {
    labels.second.x = x0 + w - 8 * n2 + 8;
  } else {
    labels.second.x = std::min(x0 + w - 4 * n2, kLabelRightLimit - 8 * n2);
  }
  labels.second.y = secondRow;
  return labels;
}

void DrawCornerLabels(int mode, int x0, int y0, int w, int h) {
  GlyphImageArray images;
  LoadGlyphFont(kGlyphSet8x14, images);
  const CornerLabels labels = PlaceCornerLabels(mode, x0, y0, w, h);
  DrawLabel(labels.first, images);
  DrawLabel(labels.second, images);
}

}  // namespace zemo
