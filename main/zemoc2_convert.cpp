// ZEMOC2: the value conversion of the grid and the statistics line of the condition dialogs.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kConversionV = 0;
constexpr int kConversionD = 1;
constexpr int kConversionP = 2;

// True when the grid is not yet in the requested conversion. A percentage of a zero reference
// has no value, so that request is never due: the grid keeps the conversion it has.
bool ConversionDue(const ConditionRecord& r) {
  if (r.valueConversion == kConversionP && r.referenceValue == 0) return false;
  if (r.valueConversion != r.appliedValueConversion) return true;
  return r.valueConversion != kConversionV && r.referenceValue != r.appliedReferenceValue;
}

void ConvertStatistics(const ConversionMap& m, ConditionRecord& r) {
  r.gridMax = Convert(m, r.gridMax);
  r.gridMin = Convert(m, r.gridMin);
  r.gridMean = Convert(m, r.gridMean);
  r.gridStdDev = HeldReal(std::fabs(m.k) * r.gridStdDev, std::fabs(m.exactK) * r.gridStdDev);
}

// The factors of the table, in the reals of the caller's choice.
template <class Real>
void Factors(int appliedCode, Real s0, int requestedCode, Real s1, Real& k, Real& c) {
  k = 1;
  c = 0;
  switch (appliedCode * 3 + requestedCode) {
    case kConversionV * 3 + kConversionD:
      c = -s1;
      break;
    case kConversionV * 3 + kConversionP:
      k = 100 / s1;
      break;
    case kConversionD * 3 + kConversionV:
      c = s0;
      break;
    case kConversionD * 3 + kConversionD:
      c = s0 - s1;
      break;
    case kConversionD * 3 + kConversionP:
      k = 100 / s1;
      c = k * s0;
      break;
    case kConversionP * 3 + kConversionV:
      k = s0 / 100;
      break;
    case kConversionP * 3 + kConversionD:
      k = s0 / 100;
      c = -s1;
      break;
    case kConversionP * 3 + kConversionP:
      k = s0 / s1;
      break;
    default:  // V to V, or a code outside the set: the values stay
      break;
  }
}

// Index 0 of every array carries no data and stays as it is.
void ConvertGrid(const ConversionMap& m, int nx, int ny) {
  for (int i = 1; i <= nx; ++i) {
    columnMean(1, i) = Convert(m, columnMean(1, i));
    for (int j = 1; j <= ny; ++j) gridValue(i, j) = Convert(m, gridValue(i, j));
  }
  for (int j = 1; j <= ny; ++j) rowMean(1, j) = Convert(m, rowMean(1, j));
}

void ClearRow(int row, int colour) {
  pc98::Locate(row, 1);
  pc98::SetColour(colour);
  pc98::Print(std::string(80, ' '));
}

}  // namespace

ConversionMap ConversionFactors(int appliedCode, float appliedReference, int requestedCode,
                                float requestedReference) {
  ConversionMap m;
  Factors(appliedCode, appliedReference, requestedCode, requestedReference, m.k, m.c);
  Factors<double>(appliedCode, appliedReference, requestedCode, requestedReference, m.exactK,
                  m.exactC);
  return m;
}

float Convert(const ConversionMap& m, float value) {
  return HeldReal(m.k * value + m.c, m.exactK * value + m.exactC);
}

float HeldReal(float single, double exact) {
  if (std::isfinite(single) || std::isnan(exact)) return single;
  return static_cast<float>(
      std::clamp(exact, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

void ApplyValueConversion() {
  ConditionRecord& r = conditionRecord;
  if (!ConversionDue(r)) return;

  pc98::SetScrollWindow(24, 25);
  pc98::ClearWindow();
  pc98::SetCursorVisible(false);
  std::string status = "計  算  中";
  ShowStatus(status, colourTable[kStatusColour]);

  const ConversionMap m = ConversionFactors(r.appliedValueConversion, r.appliedReferenceValue,
                                            r.valueConversion, r.referenceValue);
  ConvertStatistics(m, r);
  ConvertGrid(m, r.xPointCount, r.yPointCount);

  ClearRow(25, 0);
  pc98::SetCursorVisible(false);

  r.appliedValueConversion = r.valueConversion;
  r.appliedReferenceValue = r.referenceValue;
  SaveLoadGrid(tempDir, "SAVE", r.xPointCount, r.yPointCount, gridValue);
}

void ShowValueStatistics(std::string_view conversionLetter, float& mean, float& max, float& min,
                         float reference) {
  pc98::SetScrollWindow(1, 25);

  int row = 25;
  const char* label = "       入力値  : ";
  ConversionMap m;
  if (conversionLetter == "D") {
    row = 24;
    label = "       差分値  : ";
    m = ConversionFactors(kConversionV, 0, kConversionD, reference);
  } else if (conversionLetter == "P") {
    row = 24;
    label = "       百分率  : ";
    // A zero reference converts nothing (ApplyValueConversion leaves the grid so too).
    if (reference != 0) m = ConversionFactors(kConversionV, 0, kConversionP, reference);
  }

  max = Convert(m, conditionRecord.enteredMax);
  min = Convert(m, conditionRecord.enteredMin);
  mean = Convert(m, conditionRecord.enteredMean);

  ClearRow(24, 0);
  ClearRow(row, colourTable[kStatisticsColour]);
  pc98::Locate(row, 1);
  pc98::Print(label);
  pc98::Locate(row, 23);
  pc98::Print("平均値 =" + FormatReal(mean, 5));
  pc98::Locate(row, 40);
  pc98::Print("最大値 =" + FormatReal(max, 5));
  pc98::Locate(row, 57);
  pc98::Print("最小値 =" + FormatReal(min, 5));
}

}  // namespace zemo
