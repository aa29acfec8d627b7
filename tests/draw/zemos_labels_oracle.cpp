// The edge labels as they were placed before the crossings of a label's level were found by
// halving: each border cell edge walks every level from the start (upward) or from the level
// above the grid's highest value (downward), and each crossing is tried in turn.
#include "tests/draw/zemos_labels_oracle.h"

#include <algorithm>
#include <string>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"

namespace zemo::labels_oracle {

namespace {

// Visits the crossings of one cell edge by rising t: a rising edge walks the levels upward, a
// falling one downward. The callers' overlap checks rely on that order. A flat edge, two ends
// below the start value or an interval not above 0 gives no visits.
template <class Visit>
void ForEachEdgeCrossing(float za, float zb, float d, Visit&& visit) {
  const ConditionRecord& r = conditionRecord;
  const float s = r.mapStartValue;
  const float iv = r.mapInterval;
  const float eps = (r.gridMax - r.gridMin) / 101;
  const float dz = zb - za;
  if (!(za >= s || zb >= s) || dz == 0 || !(iv > 0)) return;
  auto cross = [&](float level) {
    // The surface counts as raised by eps: with za 0, zb 200, d 100 and eps 200 / 101, level 10
    // crosses at t = 4.01, not 5.
    const float t = (level - (za + eps)) * d / dz;
    if (0 < t && t < d) visit(level, t);
  };
  if (dz > 0) {
    for (float level = s; level <= r.gridMax;) {
      cross(level);
      // An interval too small to change the float would keep the loop running forever.
      const float next = level + iv;
      if (!(next > level)) return;
      level = next;
    }
    return;
  }
  // Start 10, interval 10 and gridMax 200 give k = 20: the walk comes down from level 210.
  const double k = std::clamp(RoundHalfEven((r.gridMax - s) / iv + 1), -1e9, 1e9);
  for (float level = s + static_cast<float>(k) * iv; level >= s;) {
    cross(level);
    const float next = level + -iv;
    if (!(next < level)) return;
    level = next;
  }
}

std::string LevelText(float level) {
  return WrittenNumber(RoundSignificant(level, 3));
}

// next carries over from cell to cell and starts at 0, so a label beginning left of column 0 is
// dropped.
void HorizontalEdge(int j, int x0, int y, std::vector<PlacedLabel>& labels) {
  const float scale = conditionRecord.mapScale;
  int next = 0;
  for (int i = 1; i < conditionRecord.xPointCount; ++i) {
    const float d = xCoord(1, i + 1) - xCoord(1, i);
    ForEachEdgeCrossing(gridValue(i, j), gridValue(i + 1, j), d, [&](float level, float t) {
      const float at = static_cast<float>(x0) + (xCoord(1, i) + t) * scale;
      const std::string text = LevelText(level);
      const int n = static_cast<int>(text.size());
      // Centred at 8 dots a character: a two-character text at 128 starts at 120, and the next
      // label may start from 140.
      const int lx = RoundToDot(at - static_cast<float>(4 * n));
      if (lx < next) return;
      labels.push_back({text, lx, y});
      next = lx + 8 * n + 4;
    });
  }
}

void VerticalEdge(int i, bool left, const PlotArea& p, std::vector<PlacedLabel>& labels) {
  const float scale = conditionRecord.mapScale;
  int next = 0;
  for (int j = 1; j < conditionRecord.yPointCount; ++j) {
    const float d = yCoord(1, j + 1) - yCoord(1, j);
    ForEachEdgeCrossing(gridValue(i, j), gridValue(i, j + 1), d, [&](float level, float t) {
      const int ly = RoundToDot((yCoord(1, j) + t) * scale + static_cast<float>(p.y0 - 4));
      if (ly < next) return;
      const std::string text = LevelText(level);
      const int n = static_cast<int>(text.size());
      // Left labels end 4 dots short of the plot, so their start depends on the text's length.
      const int lx = left ? p.x0 - 4 - 8 * n : p.x0 + p.w + 4;
      labels.push_back({text, lx, ly});
      next = ly + 12;
    });
  }
}

}  // namespace

// The order of the four edges matters, because the test compares the lists element by element.
std::vector<PlacedLabel> PlaceEdgeLabels(int x0, int y0, int w, int h) {
  const PlotArea p{x0, y0, w, h};
  std::vector<PlacedLabel> labels;
  HorizontalEdge(1, x0, y0 - 12, labels);
  HorizontalEdge(conditionRecord.yPointCount, x0, y0 + h + 4, labels);
  VerticalEdge(1, true, p, labels);
  VerticalEdge(conditionRecord.xPointCount, false, p, labels);
  return labels;
}

}  // namespace zemo::labels_oracle
