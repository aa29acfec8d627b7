// ZEMOC2: the largest map and solid scales with their first-use defaults, and the recommended
// first level and interval of the colour-map and solid-view dialogs.
//
// Every quantity is a 4-byte real, as the condition record holds them, and the angles go through
// the 3.14159 of the conditions' own arithmetic, so that the dialogs and the drawing programs come
// to the same figures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kHalfPi = 1.570795f;

// A zero range or extent would divide by zero; 1 stands in for it.
float NonZero(float v) {
  return v == 0 ? 1.0f : v;
}

// Rounded to the nearest integer (halves to even) in a 64-bit integer, so that counts far beyond
// 16 bits keep their value; infinities clamp, NaN gives 0.
int64_t RoundWide(float v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// The multiple of the interval nearest to the minimum, one interval higher when it lies below it.
float FirstUseStart(float minimum, float interval) {
  const int64_t n = RoundWide(minimum / interval);
  float start = RoundSignificant(static_cast<float>(n) * interval, 3);
  if (start < minimum) start = start + interval;
  return start;
}

int DefaultDivisionCount(float maximum, float start, float interval) {
  const int64_t c = RoundWide((maximum - start) / interval);
  if (c <= 8) return 9;
  if (c <= 17) return 17;
  return 33;
}

float AxisExtent(const RealArray& coord, int count) {
  return std::fabs(coord(0, count) - coord(0, 1));
}

// The angle of the plan folded into the first quadrant; -180 counts as 180.
float PlanAngle(float horizontalAngle) {
  float alpha = horizontalAngle * kPi / 180;
  if (alpha == -kPi) alpha = kPi;
  if (alpha < 0) alpha = alpha + kPi;
  if (alpha > kHalfPi) alpha = alpha - kHalfPi;
  return alpha;
}

// The corner value zc taken from the grid's conversion into the one the view will be drawn in.
float ConvertCorner(float zc, std::string_view letter, float reference) {
  const ConditionRecord& r = conditionRecord;
  if (r.appliedValueConversion == 1) zc = zc + r.appliedReferenceValue;
  if (r.appliedValueConversion == 2) zc = zc * r.appliedReferenceValue / 100;
  if (letter == "D") zc = zc - reference;
  // A percentage of a zero reference converts nothing, as in ApplyValueConversion.
  if (letter == "P" && reference != 0) zc = zc / reference * 100;
  return zc;
}

// The horizontal angle picks the extent that goes with alpha (q) and with beta (p) and the grid
// corner whose value enters the height of the view.
struct ViewCorner {
  float q;
  float p;
  float zc;
};
ViewCorner CornerFor(float horizontalAngle, float extentW, float extentH) {
  const int nx = conditionRecord.xPointCount;
  const int ny = conditionRecord.yPointCount;
  if (horizontalAngle > 90) return {extentH, extentW, gridValue(nx, ny)};
  if (horizontalAngle >= 0) return {extentW, extentH, gridValue(nx, 1)};
  if (horizontalAngle > -90) return {extentH, extentW, gridValue(1, 1)};
  return {extentW, extentH, gridValue(1, ny)};
}

void SetSolidDefaults(float extentW, float extentH, float& heightScale, float& baseLevel) {
  ConditionRecord& r = conditionRecord;
  const float range = NonZero(r.gridMax - r.gridMin);
  r.solidHeightScale = RoundSignificant(std::max(extentW, extentH) / (range * 3), 2);
  r.solidBaseLevel = RoundSignificant(r.gridMin, 3);
  if (r.gridMin > 0 && r.gridMax / r.gridMin > 2) r.solidBaseLevel = 0;
  heightScale = r.solidHeightScale;
  baseLevel = r.solidBaseLevel;
  r.solidInterval = RoundSignificant(std::fabs(range) / 7, 10);
  r.solidStartValue = FirstUseStart(r.gridMin, r.solidInterval);
}

// The digit count of the recommended start: the bound nearer to zero in units of the range. It
// stays below 10, where RoundSignificant would take it for its one-digit snap.
int StartDigits(float maximum, float minimum, float range) {
  if (Sign(minimum) != Sign(maximum)) return 1;
  const float r = (maximum < 0 ? -maximum : minimum) / range;
  const float d = std::floor(std::log10(r) + 1.5f);
  if (!(d >= 1)) return 1;
  return d > 9 ? 9 : static_cast<int>(d);
}

}  // namespace

void CalcMapMaxScale(float& maxScale) {
  ConditionRecord& r = conditionRecord;
  const float sx = mapFitWidth / NonZero(AxisExtent(xCoord, r.xPointCount));
  const float sy = mapFitHeight / NonZero(AxisExtent(yCoord, r.yPointCount));
  maxScale = RoundSignificant(std::min(sx, sy), 2);

  if (r.mapScale == 0) {
    r.mapScale = maxScale;
    // From the absolute range, so that a negative percentage reference gives a positive interval.
    r.mapInterval = RoundSignificant(std::fabs(NonZero(r.gridMax - r.gridMin)) / 10, 10);
    r.mapStartValue = FirstUseStart(r.gridMin, r.mapInterval);
  }
  if (r.mapDivisionCount == 0) {
    r.mapDivisionCount =
        static_cast<int16_t>(DefaultDivisionCount(r.gridMax, r.mapStartValue, r.mapInterval));
  }
}

void CalcSolidMaxScale(std::string_view conversionLetter, float reference, float& maxScale,
                       float& heightScale, float horizontalAngle, float elevationAngle,
                       float& baseLevel, std::string_view dimensionLetter) {
  ConditionRecord& r = conditionRecord;
  float alpha = PlanAngle(horizontalAngle);
  float beta = kHalfPi - alpha;

  const float epsilon = elevationAngle * kPi / 180;
  float ce = std::cos(epsilon);
  float se = std::sin(epsilon);
  if (dimensionLetter == "N") {
    if (alpha != kHalfPi) alpha = std::atan(std::tan(alpha) * ce);
    if (beta != kHalfPi) beta = std::atan(std::tan(beta) * ce);
    ce = 1;
    se = 1;
  }

  const float w = NonZero(AxisExtent(xCoord, r.xPointCount));
  const float h = NonZero(AxisExtent(yCoord, r.yPointCount));
  const ViewCorner corner = CornerFor(horizontalAngle, w, h);
  const float q = corner.q;
  const float p = corner.p;
  float zc = corner.zc;
  zc = ConvertCorner(zc, conversionLetter, reference);

  if (r.solidScale == 0) SetSolidDefaults(w, h, heightScale, baseLevel);

  const float fx = solidFitWidth / (q * std::cos(alpha) + p * std::cos(beta));
  const float vertical =
      (q * std::sin(alpha) + p * std::sin(beta)) * ce + (zc - baseLevel) * heightScale * se;
  // A view with no height above its base (or one hanging below it) is bounded by its width alone.
  const float fit = vertical > 0 ? std::min(fx, solidFitHeight / vertical) : fx;
  maxScale = RoundSignificant(fit, 2);

  if (r.solidDivisionCount == 0) r.solidDivisionCount = 9;
}

void ShowRecommendedLevels(int row, int column, float maximum, float minimum, int divisionCount,
                           float& recStart, float& recInterval, const ColourTable& colours) {
  const float range = NonZero(maximum - minimum);
  const int count = divisionCount > 0 ? divisionCount : 1;
  recInterval = RoundSignificant(range / count, 10);
  int digits = StartDigits(maximum, minimum, range);
  RoundSignificant(minimum + recInterval, digits, recStart);

  pc98::SetColour(colours[kPanelColour]);
  pc98::Locate(row, column);
  pc98::Print(PrintedNumber(recStart) + "   ");
  pc98::Locate(row + 1, column);
  pc98::Print(PrintedNumber(recInterval) + "   ");
}

}  // namespace zemo
