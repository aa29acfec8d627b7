// GEN_ZEMO: the condition record and the arrays that travel with it, the state and values exchange
// files, the error trap of the guarded modules, the title bar and the text panels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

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

// A two-dimensional array of reals with the index ranges (0 to upper1, 0 to upper2). Resizing
// drops the old contents. An index outside the ranges throws std::out_of_range.
class RealArray {
 public:
  RealArray() : RealArray(1, 1) {}
  RealArray(int upper1, int upper2) { Resize(upper1, upper2); }

  void Resize(int upper1, int upper2);
  int Upper1() const { return upper1_; }
  int Upper2() const { return upper2_; }

  float& operator()(int i, int j) { return values_[Index(i, j)]; }
  float operator()(int i, int j) const { return values_[Index(i, j)]; }

  bool operator==(const RealArray&) const = default;

 private:
  size_t Index(int i, int j) const;

  int upper1_ = 0;
  int upper2_ = 0;
  std::vector<float> values_;
};

// The mark of an empty cell and of a mean without entered cells.
constexpr float MissingValue = 999999.0f;

// The program's own copy of the state; the main program's copy is the master.
extern ConditionRecord conditionRecord;
extern ColourTable colourTable;
extern RealArray gridValue;   // (0 to xPointCount, 0 to yPointCount)
extern RealArray xCoord;      // (0 to 1, 0 to xPointCount)
extern RealArray yCoord;      // (0 to 1, 0 to yPointCount)
extern RealArray columnMean;  // (0 to 1, 0 to xPointCount)
extern RealArray rowMean;     // (0 to 1, 0 to yPointCount)

// The exchange files' own names, appended directly to the exchange directory.
inline constexpr std::string_view kStateFileName = "~zemo_c.$$$";
inline constexpr std::string_view kValuesFileName = "~zemo_v.$$$";

// The contents of the state file and of the values file. Parsing checks the counts (0, or 2 to 50)
// and the length before it touches the targets, so a refused file changes nothing; bytes after
// the data are ignored.
std::string StateFileBytes(const ColourTable& colours, const ConditionRecord& record,
                           const RealArray& xCoords, const RealArray& yCoords,
                           const RealArray& columnMeans, const RealArray& rowMeans);
bool ParseStateFile(std::string_view bytes, ColourTable& colours, ConditionRecord& record,
                    RealArray& xCoords, RealArray& yCoords, RealArray& columnMeans,
                    RealArray& rowMeans);
std::string ValuesFileBytes(int xPointCount, int yPointCount, const RealArray& values);
bool ParseValuesFile(std::string_view bytes, int xPointCount, int yPointCount, RealArray& values);

// The length of the state file for the counts, and whether counts are possible ones (0 before
// any data exist, else 2 to 50).
int StateFileSize(int xPointCount, int yPointCount);
bool ValidPointCount(int count);

// Mode "SAVE" (exactly these capitals) writes directory + "~zemo_c.$$$", any other mode reads it
// and replaces the record, the colours and the four arrays with their new bounds. A file that is
// missing, short or holds impossible counts ends the program with a message naming it.
void SaveLoadState(const std::string& directory, const std::string& mode, ColourTable& colours,
                   ConditionRecord& record, RealArray& xCoords, RealArray& yCoords,
                   RealArray& columnMeans, RealArray& rowMeans);
// Mode "SAVE" writes directory + "~zemo_v.$$$" over the given counts, any other mode reads it into
// values, resized to (0 to xPointCount, 0 to yPointCount). Failures end the program as above.
void SaveLoadGrid(const std::string& directory, const std::string& mode, int xPointCount,
                  int yPointCount, RealArray& values);

// The exchange directory, ending in "\": the main program derives it, a child takes its command
// tail. The routines that several programs link name it here.
extern std::string tempDir;

// The error trap of a module that guards risky steps: a trapped error sets errorFlag to -1 and
// errorCode to the DOS error number or to one of the system's own codes 100 to 102, and the code
// goes on with the next step.
extern int16_t errorFlag;
extern int16_t errorCode;

// One step under the trap: a DOS error inside it is recorded in errorFlag and errorCode and the
// code goes on after the step. errorFlag is left as it was when the step succeeds.
template <class Step>
void TrapError(Step&& step) {
  try {
    step();
  } catch (const pc98::DosError& error) {
    errorFlag = -1;
    errorCode = static_cast<int16_t>(error.code());
  }
}
// A guarded operation: errorFlag cleared, the step run under the trap; true when nothing failed.
template <class Step>
bool Guarded(Step&& step) {
  errorFlag = 0;
  TrapError(step);
  return errorFlag == 0;
}
// Fails the current step with one of the system's own codes (100 to 102), as the trap sees it.
[[noreturn]] void RaiseError(int code);

// Text row 1: the title of a ScreenContent code (none for other codes) and the data name.
void DrawTitleBar(int titleCode, std::string_view name, int colour, int nameColour);

namespace zemo {

// The lines of a framed panel, each exactly width bytes (the frame characters take two each).
// An edge is its corner, lead horizontal characters, the text, and horizontal characters up to
// the other corner (a blank fills an odd byte left over).
std::string PanelTopEdge(int width, int lead, std::string_view title);
std::string PanelBottomEdge(int width, int lead, std::string_view captions);
// A vertical frame character at each end of text fitted between them.
std::string PanelLine(int width, std::string_view text);
// The line that stands for a hidden line of the panel.
std::string BlankPanelLine(int width);

}  // namespace zemo

// A boxed panel of ready-made lines (frames included) with its shadow, at row and column, over
// graphics erased to palette entry 0; lines[0] is the panel's first line.
void DrawPanel(int row, int column, int lineCount, int width, const std::vector<std::string>& lines,
               int colour, int shadowColour);
