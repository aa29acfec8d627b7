// GEN_ZEMO: the condition record, the state of the whole system, and its colour table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemo {

// A fixed-width Shift-JIS text field of the record: exactly N bytes, no terminator. Zero bytes
// until first assigned; an assigned text is blank-padded on the right or cut to N bytes.
template <int N>
struct FixedText {
  std::array<char, N> bytes{};

  FixedText& operator=(std::string_view text) {
    for (int i = 0; i < N; ++i) bytes[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
    return *this;
  }
  // All N bytes, padding included.
  std::string Text() const { return std::string(bytes.data(), N); }
  operator std::string_view() const { return std::string_view(bytes.data(), N); }
  bool operator==(std::string_view text) const { return std::string_view(*this) == text; }
  bool operator==(const FixedText&) const = default;
};

// The state of the whole system, 385 bytes in the state file. Integers are 16-bit, reals 4-byte
// IEEE; the fields lie back to back in the file, so several start at odd offsets.
struct ConditionRecord {
  int16_t monochrome = 0;
  int16_t fepFlag = 0;
  int16_t screenContent = 0;
  int16_t unsavedChanges = 0;
  int16_t xPointCount = 0;
  int16_t yPointCount = 0;
  int16_t requestCode = 0;
  FixedText<2> dataDrive;
  FixedText<55> dataPath;
  FixedText<5> fileMask;
  int16_t listByDate = 0;
  int16_t listColumns = 0;
  int16_t lastDrive = 0;
  FixedText<12> dataName;
  int16_t printFlags = 0;
  int16_t printerType = 0;
  float printFrameX = 0;
  float printFrameY = 0;
  float printFrameWidth = 0;
  float printFrameHeight = 0;
  FixedText<52> commentLine1;
  FixedText<52> commentLine2;
  FixedText<52> commentLine3;
  float mapScale = 0;
  float mapStartValue = 0;
  float mapInterval = 0;
  int16_t mapDivisionCount = 0;
  FixedText<7> mapColours;
  FixedText<1> mapBoundaryColour;
  FixedText<1> contourStyle;
  int16_t rdsMethod = 0;
  int16_t rdsDotCount = 0;
  int16_t rdsLevels = 0;
  float solidScale = 0;
  float solidHeightScale = 0;
  float solidBaseLevel = 0;
  float solidHorizontalAngle = 0;
  float solidElevationAngle = 0;
  FixedText<1> solidDensity;
  FixedText<1> solidDimensionConversion;
  FixedText<1> solidHiddenLine;
  float solidStartValue = 0;
  float solidInterval = 0;
  int16_t solidDivisionCount = 0;
  FixedText<7> solidColours;
  FixedText<1> solidBoundaryColour;
  FixedText<1> solidStyle;
  int16_t appliedValueConversion = 0;
  float appliedReferenceValue = 0;
  float enteredMean = 0;
  float enteredStdDev = 0;
  float enteredMax = 0;
  float enteredMin = 0;
  int16_t valueConversion = 0;
  float referenceValue = 0;
  float gridMean = 0;
  float gridStdDev = 0;
  float gridMax = 0;
  float gridMin = 0;

  bool operator==(const ConditionRecord&) const = default;
};

constexpr int kConditionRecordSize = 385;
constexpr int kColourTableSize = 13;

// The record's 385 bytes, little-endian, field after field. Decoding needs at least 385 bytes.
std::string EncodeRecord(const ConditionRecord& record);
ConditionRecord DecodeRecord(std::string_view bytes);

// The text colours of the screen elements, indexes 0 to 12.
using ColourTable = std::array<int16_t, kColourTableSize>;

}  // namespace zemo
