// ZEMOS: the random-dot stereogram. A depth map of the grid is painted with the colour-map
// machinery and kept on page 1; page 0 then gets random dot shapes, each repeated along its row
// at a distance that the depth under it sets.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kTitleStereogram = 8;
constexpr int kPictureEntry = 14;
constexpr int kCounterRow = 25;
constexpr int kCounterColumn = 49;
constexpr int kFewestLevels = 2;
constexpr int kMostLevels = 15;

// The four dot shapes in the glyph layout: width, height, two words of plane bytes a row, a
// spare word. Image 0 in entry 14, 1 in 10, 2 in 13, 3 in 12.
constexpr int kDotImageSize = 9;
constexpr std::array<int16_t, 4 * kDotImageSize> kDotImages = {
    3,
    3,
    int16_t(0xE000),
    int16_t(0xE0E0),
    int16_t(0xE000),
    int16_t(0xE0E0),
    int16_t(0xE000),
    int16_t(0xE0E0),
    0,
    3,
    3,
    int16_t(0xE000),
    int16_t(0xE000),
    int16_t(0xC000),
    int16_t(0xC000),
    int16_t(0x6000),
    int16_t(0x6000),
    0,
    3,
    3,
    int16_t(0x00A0),
    int16_t(0xA0A0),
    int16_t(0x00E0),
    int16_t(0xE0E0),
    int16_t(0x0040),
    int16_t(0x4040),
    0,
    3,
    3,
    int16_t(0x0000),
    int16_t(0xE0E0),
    int16_t(0x0000),
    int16_t(0xC0C0),
    int16_t(0x0000),
    int16_t(0x8080),
    0,
};

int Rounded(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

// The map conditions the depth map borrows, as the record held them before.
struct MapConditions {
  int16_t divisionCount;
  float interval;
  float startValue;
};

MapConditions SaveMapConditions() {
  const ConditionRecord& r = conditionRecord;
  return {r.mapDivisionCount, r.mapInterval, r.mapStartValue};
}

void RestoreMapConditions(const MapConditions& saved) {
  ConditionRecord& r = conditionRecord;
  r.mapDivisionCount = saved.divisionCount;
  r.mapInterval = saved.interval;
  r.mapStartValue = saved.startValue;
}

void SetFirstUseDefaults() {
  ConditionRecord& r = conditionRecord;
  if (r.rdsDotCount != 0) return;
  r.rdsMethod = 0;
  r.rdsDotCount = 1000;
  r.rdsLevels = 15;
}

// One random hue of the eight corners of the colour cube but black, as a ramp that reaches full
// brightness at entry n; the monochrome set alternates two greys.
void SetDepthPalette(int n) {
  if (conditionRecord.monochrome != 0) {
    for (int i = 1; i <= 15; ++i) pc98::SetPalette(i, i % 2 != 0 ? 0xFFF : 0x7D0);
    return;
  }
  const int r = static_cast<int>(std::floor(pc98::Rnd() * 7 + 1));
  const int hue = (r & 4) * 64 + (r & 2) * 8 + (r & 1);
  for (int i = 1; i <= 15; ++i) pc98::SetPalette(i, std::min(i - n + 15, 15) * hue);
}

void SetPicturePalette() {
  pc98::SetPalette(10, 0xF00);
  pc98::SetPalette(12, 0x0FF);
  pc98::SetPalette(13, 0xFF0);
  pc98::SetPalette(14, 0xFFF);
}

// A flat grid has no interval to divide it by: its depth map is the one band 0, in entry 1.
void DrawDepthMap(int x0, int y0, int w, int h) {
  if (!(conditionRecord.mapInterval > 0)) {
    if (w > 1 && h > 1) pc98::BoxFill(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, 1);
    return;
  }
  DrawContourLines(kContourBoundaries, x0, y0);
  FillLevels(kFillColours, x0, y0);
  DrawContourLines(kContourLevelColours, x0, y0);
}

void DrawFrameAndGuides(const StereogramGeometry& g, int y0, int h) {
  pc98::Box(g.left - 1, y0, g.left + g.total + 4, y0 + h + 3, kPictureEntry);
  pc98::CircleFill(320 - g.period / 2.0, y0 - 6, 2, kPictureEntry);
  pc98::CircleFill(320 + g.period / 2.0, y0 - 6, 2, kPictureEntry);
}

// Two bars below the picture for parallel viewing, a cross for cross viewing, on a base line.
void DrawMethodSymbol(int method, int b) {
  const int c = kPictureEntry;
  if (method == 0) {
    pc98::Line(316, b + 8, 316, b + 15, c);
    pc98::Line(317, b + 7, 317, b + 15, c);
    pc98::Line(323, b + 7, 323, b + 15, c);
    pc98::Line(324, b + 8, 324, b + 15, c);
  } else {
    pc98::Line(316, b + 7, 324, b + 15, c);
    pc98::Line(316, b + 8, 323, b + 15, c);
    pc98::Line(324, b + 7, 316, b + 15, c);
    pc98::Line(324, b + 8, 317, b + 15, c);
  }
  pc98::Line(316, b + 17, 324, b + 17, c);
}

std::string CounterText(int left) {
  const std::string digits = std::to_string(left);
  return digits.size() >= 4 ? digits : std::string(4 - digits.size(), ' ') + digits;
}

void ShowCounter(int left) {
  pc98::Locate(kCounterRow, kCounterColumn);
  pc98::SetColour(colourTable[kStatusColour]);
  pc98::Print(CounterText(left));
}

int DepthAt(int x, int y) {
  pc98::SetActivePage(1);
  const int p = pc98::Point(x, y);
  pc98::SetActivePage(0);
  return p;
}

// One dot shape repeated along its row. A step that does not move to the right would walk the
// same places for ever (a narrow plot with few levels): the row ends there.
void WalkRow(const StereogramGeometry& g, int m, int x, int y) {
  const std::span<const int16_t> image(kDotImages.data() + kDotImageSize * m, kDotImageSize);
  for (;;) {
    const int d = DepthAt(x, y) - g.mid;
    pc98::Paste(x - g.shift, y, image, pc98::PasteMode::kPset);
    const int step = g.period + g.dir * d * g.gain;
    if (step <= 0) return;
    x += step;
    if (x > g.right) return;
  }
}

}  // namespace

int DepthLevelCount(int rdsLevels) {
  return std::clamp(rdsLevels, kFewestLevels, kMostLevels);
}

StereogramGeometry CalcStereogramGeometry(int x0, int w, int levels, int method) {
  StereogramGeometry g{};
  g.rep = Rounded(w / 80.0);
  if (g.rep == 0) g.rep = 1;
  g.period = Rounded(static_cast<double>(w) / g.rep);
  g.total = (g.rep + 1) * g.period;
  g.shift = Rounded((g.total - w) / 2.0);
  g.left = x0 - g.shift;
  g.right = Rounded(w / 2.0 + 320 + g.period);
  g.dir = 2 * method - 1;
  g.gain = Rounded(15.0 / levels);
  g.mid = Rounded(levels / 2.0);
  return g;
}

void DrawStereogramDots(int x0, int y0, int w, int h) {
  const ConditionRecord& r = conditionRecord;
  const StereogramGeometry g =
      CalcStereogramGeometry(x0, w, DepthLevelCount(r.rdsLevels), r.rdsMethod != 0 ? 1 : 0);

  pc98::CopyPage(0, 1);
  pc98::ClearGraphics();
  SetPicturePalette();
  DrawFrameAndGuides(g, y0, h);
  DrawMethodSymbol(r.rdsMethod != 0 ? 1 : 0, y0 + h);

  std::string status = "描画中([ESC]で中止)    ";
  ShowStatus(status, colourTable[kStatusColour]);
  // An ESC pressed while the depth map was drawn is not meant for the dots.
  pc98::FlushKeys();

  for (int k = 1; k <= r.rdsDotCount; ++k) {
    pc98::ExitIfPoweredOff();
    if (pc98::CheckKey() == std::string(1, pc98::kEsc)) break;
    ShowCounter(r.rdsDotCount - k);
    const int m = static_cast<int>(std::floor(pc98::Rnd() * 4));
    const int x = static_cast<int>(
        std::floor(static_cast<float>(x0) + static_cast<float>(g.period + 15) * pc98::Rnd()));
    const int y = static_cast<int>(
        std::floor(static_cast<float>(y0 + 1) + static_cast<float>(h - 1) * pc98::Rnd()));
    WalkRow(g, m, x, y);
  }
}

void DrawRds() {
  ConditionRecord& r = conditionRecord;
  DrawTitleBar(kTitleStereogram, r.dataName, colourTable[kTitleColour], colourTable[kNameColour]);
  SetFirstUseDefaults();
  const MapConditions saved = SaveMapConditions();
  float maxScale = 0;
  CalcMapMaxScale(maxScale);

  const int n = DepthLevelCount(r.rdsLevels);
  const float interval = RoundSignificant((r.gridMax - r.gridMin) / static_cast<float>(n), 2);
  r.mapDivisionCount = static_cast<int16_t>(n);
  r.mapInterval = interval;
  r.mapStartValue = RoundSignificant(r.gridMin + interval, 2);

  pc98::Randomize(pc98::SecondsSinceMidnight());
  SetDepthPalette(n);

  int x0 = 0, y0 = 0, w = 0, h = 0;
  PlotFrame(kPlotBoxOnly, x0, y0, w, h);
  DrawDepthMap(x0, y0, w, h);
  DrawStereogramDots(x0, y0, w, h);

  RestoreMapConditions(saved);
  const StereogramGeometry g = CalcStereogramGeometry(x0, w, n, r.rdsMethod != 0 ? 1 : 0);
  r.printFrameX = static_cast<float>(g.left - 3);
  r.printFrameY = static_cast<float>(y0 - 20);
  r.printFrameWidth = static_cast<float>(g.total + 10);
  r.printFrameHeight = static_cast<float>(h + 40);
}

}  // namespace zemo
