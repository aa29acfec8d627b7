// GEN_ZEMO: the condition record, its arrays and exchange files, the title bar and the panels.
#include "common/gen_zemo.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>

#include "common/gen2.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/text.h"

// Holds the state the programs share and moves it through two exchange files, one with the
// condition record, colours, coordinates and means, the other with the grid values. Separate
// functions turn that state into bytes and back; SaveLoadState and SaveLoadGrid wrap them with
// file access and end the program on failure. The values file carries no counts, so a loader has
// to know them beforehand, as from the state file. The functions work on their parameters rather
// than on the globals defined here. The title bar and panel drawing at the end do not depend on
// the files.
ConditionRecord conditionRecord;
ColourTable colourTable{};
std::string tempDir;
RealArray gridValue;
RealArray xCoord;
RealArray yCoord;
RealArray columnMean;
RealArray rowMean;
int16_t errorFlag = 0;
int16_t errorCode = 0;

// ---- The grid arrays ----

void RealArray::Resize(int upper1, int upper2) {
  // The bounds are the highest valid indexes, so (1, 50) holds 2 by 51 values. All old values are
  // lost and the new ones are 0; a negative bound throws before anything changes.
  if (upper1 < 0 || upper2 < 0) throw std::out_of_range("RealArray: negative bound");
  upper1_ = upper1;
  upper2_ = upper2;
  values_.assign(static_cast<size_t>(upper1 + 1) * static_cast<size_t>(upper2 + 1), 0.0f);
}

size_t RealArray::Index(int i, int j) const {
  if (i < 0 || i > upper1_ || j < 0 || j > upper2_) {
    throw std::out_of_range("RealArray: index (" + std::to_string(i) + ", " + std::to_string(j) +
                            ") outside (0 to " + std::to_string(upper1_) + ", 0 to " +
                            std::to_string(upper2_) + ")");
  }
  // The second index runs fastest: with upper2_ of 50, (1, 3) lies at 1 * 51 + 3 = 54.
  return static_cast<size_t>(i) * static_cast<size_t>(upper2_ + 1) + static_cast<size_t>(j);
}

// ---- The record, field by field ----

namespace {

// Visits the record's fields in their order in the file.
template <class Record, class Visit>
void ForEachField(Record& r, Visit&& f) {
  // This list is the file format for both writing and reading. Moving a field makes existing files
  // decode wrongly, and adding one also changes the byte count that kConditionRecordSize has to
  // match.
  f(r.monochrome);
  f(r.fepFlag);
  f(r.screenContent);
  f(r.unsavedChanges);
  f(r.xPointCount);
  f(r.yPointCount);
  f(r.requestCode);
  f(r.dataDrive);
  f(r.dataPath);
  f(r.fileMask);
  f(r.listByDate);
  f(r.listColumns);
  f(r.lastDrive);
  f(r.dataName);
  f(r.printFlags);
  f(r.printerType);
  f(r.printFrameX);
  f(r.printFrameY);
  f(r.printFrameWidth);
  f(r.printFrameHeight);
  f(r.commentLine1);
  f(r.commentLine2);
  f(r.commentLine3);
  f(r.mapScale);
  f(r.mapStartValue);
  f(r.mapInterval);
  f(r.mapDivisionCount);
  f(r.mapColours);
  f(r.mapBoundaryColour);
  f(r.contourStyle);
  f(r.rdsMethod);
  f(r.rdsDotCount);
  f(r.rdsLevels);
  f(r.solidScale);
  f(r.solidHeightScale);
  f(r.solidBaseLevel);
  f(r.solidHorizontalAngle);
  f(r.solidElevationAngle);
  f(r.solidDensity);
  f(r.solidDimensionConversion);
  f(r.solidHiddenLine);
  f(r.solidStartValue);
  f(r.solidInterval);
  f(r.solidDivisionCount);
  f(r.solidColours);
  f(r.solidBoundaryColour);
  f(r.solidStyle);
  f(r.appliedValueConversion);
  f(r.appliedReferenceValue);
  f(r.enteredMean);
  f(r.enteredStdDev);
  f(r.enteredMax);
  f(r.enteredMin);
  f(r.valueConversion);
  f(r.referenceValue);
  f(r.gridMean);
  f(r.gridStdDev);
  f(r.gridMax);
  f(r.gridMin);
}

void PutInteger(std::string& out, int16_t value) {
  // Low byte first. Going through the unsigned type keeps the shift from copying the sign: -2 is
  // written as FEh FFh.
  const auto bits = static_cast<uint16_t>(value);
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

void PutReal(std::string& out, float value) {
  // The bits are stored unchanged, lowest byte first, so a real survives the round trip exactly;
  // 1.0 becomes 00h 00h 80h 3Fh.
  const auto bits = std::bit_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

struct FieldWriter {
  std::string& out;
  void operator()(int16_t value) const { PutInteger(out, value); }
  void operator()(float value) const { PutReal(out, value); }
  template <int N>
  void operator()(const FixedText<N>& text) const {
    out.append(text.bytes.data(), N);
  }
};

// Reads values from bytes known to hold them.
struct FieldReader {
  std::string_view in;
  size_t pos = 0;

  // There is no bounds check here, so callers compare the size first. pos carries on from one
  // field to the next.
  uint8_t Byte() { return static_cast<uint8_t>(in[pos++]); }
  void operator()(int16_t& value) {
    // Read in its own statement because C++ does not fix the order in which the operands of | are
    // evaluated.
    const uint16_t low = Byte();
    value = static_cast<int16_t>(low | static_cast<uint16_t>(Byte()) << 8);
  }
  void operator()(float& value) {
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(Byte()) << shift;
    value = std::bit_cast<float>(bits);
  }
  template <int N>
  void operator()(FixedText<N>& text) {
    for (char& c : text.bytes) c = static_cast<char>(Byte());
  }
};

}  // namespace

std::string EncodeRecord(const ConditionRecord& record) {
  std::string bytes;
  bytes.reserve(kConditionRecordSize);
  ForEachField(record, FieldWriter{bytes});
  return bytes;
}

ConditionRecord DecodeRecord(std::string_view bytes) {
  // Bytes beyond the record are ignored, which lets ParseStateFile pass in the whole file.
  if (bytes.size() < static_cast<size_t>(kConditionRecordSize)) {
    throw std::invalid_argument("DecodeRecord: fewer than 385 bytes");
  }
  ConditionRecord record;
  FieldReader reader{bytes};
  ForEachField(record, reader);
  return record;
}

// ---- The exchange files ----

namespace {

constexpr int kColoursOffset = kConditionRecordSize;
constexpr int kPairsOffset = kColoursOffset + 2 * kColourTableSize;  // 411

}  // namespace

// Counts of 1, below 0 or above 50 are refused. The parsers ask this before sizing an array from a
// count.
bool ValidPointCount(int count) {
  return count == 0 || (count >= 2 && count <= 50);
}

int StateFileSize(int xPointCount, int yPointCount) {
  // Each index takes two pairs of 4-byte reals, 16 bytes in all, and the 2 is for index 0 on both
  // axes. Counts of 50 and 50 give 411 + 16 * 102 = 2043 bytes.
  return kPairsOffset + 16 * (xPointCount + yPointCount + 2);
}

std::string StateFileBytes(const ColourTable& colours, const ConditionRecord& record,
                           const RealArray& xCoords, const RealArray& yCoords,
                           const RealArray& columnMeans, const RealArray& rowMeans) {
  // The order is the record, the colours, then for i of 0 and 1 the x pairs followed by the y
  // pairs. ParseStateFile mirrors these loops, so the two must change together.
  std::string bytes = EncodeRecord(record);
  bytes.reserve(StateFileSize(record.xPointCount, record.yPointCount));
  for (int16_t colour : colours) PutInteger(bytes, colour);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= record.xPointCount; ++j) {
      PutReal(bytes, xCoords(i, j));
      PutReal(bytes, columnMeans(i, j));
    }
    for (int j = 0; j <= record.yPointCount; ++j) {
      PutReal(bytes, yCoords(i, j));
      PutReal(bytes, rowMeans(i, j));
    }
  }
  return bytes;
}

bool ParseStateFile(std::string_view bytes, ColourTable& colours, ConditionRecord& record,
                    RealArray& xCoords, RealArray& yCoords, RealArray& columnMeans,
                    RealArray& rowMeans) {
  if (bytes.size() < static_cast<size_t>(kConditionRecordSize)) return false;
  // Decoded into a local first: the caller's record and arrays are left alone until every check
  // has passed.
  const ConditionRecord read = DecodeRecord(bytes);
  const int nx = read.xPointCount;
  const int ny = read.yPointCount;
  if (!ValidPointCount(nx) || !ValidPointCount(ny)) return false;
  if (bytes.size() < static_cast<size_t>(StateFileSize(nx, ny))) return false;

  record = read;
  xCoords.Resize(1, nx);
  columnMeans.Resize(1, nx);
  yCoords.Resize(1, ny);
  rowMeans.Resize(1, ny);
  FieldReader reader{bytes, static_cast<size_t>(kColoursOffset)};
  for (int16_t& colour : colours) reader(colour);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= nx; ++j) {
      reader(xCoords(i, j));
      reader(columnMeans(i, j));
    }
    for (int j = 0; j <= ny; ++j) {
      reader(yCoords(i, j));
      reader(rowMeans(i, j));
    }
  }
  return true;
}

std::string ValuesFileBytes(int xPointCount, int yPointCount, const RealArray& values) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(xPointCount + 1) * (yPointCount + 1) * 4);
  for (int i = 0; i <= xPointCount; ++i) {
    for (int j = 0; j <= yPointCount; ++j) PutReal(bytes, values(i, j));
  }
  return bytes;
}

bool ParseValuesFile(std::string_view bytes, int xPointCount, int yPointCount, RealArray& values) {
  if (!ValidPointCount(xPointCount) || !ValidPointCount(yPointCount)) return false;
  // The counts are checked by now, so the product stays small: 50 by 50 needs 51 * 51 * 4 = 10404
  // bytes.
  const size_t size = static_cast<size_t>(xPointCount + 1) * (yPointCount + 1) * 4;
  if (bytes.size() < size) return false;
  values.Resize(xPointCount, yPointCount);
  FieldReader reader{bytes};
  for (int i = 0; i <= xPointCount; ++i) {
    for (int j = 0; j <= yPointCount; ++j) reader(values(i, j));
  }
  return true;
}

namespace {

constexpr int kExchangeFailureStatus = 1;
constexpr int kExchangeMessageColour = 5;

// A program cannot go on without its exchange files: the message stays on row 25 as it ends.
[[noreturn]] void EndWithExchangeMessage(const std::string& path, bool writing) {
  const std::string message = path + (writing ? " に書けません  ...." : " が読めません  ....");
  pc98::SetScrollWindow(1, pc98::RowCount());
  pc98::SetCursorVisible(false);
  pc98::Locate(25, 1);
  pc98::SetColour(kExchangeMessageColour + pc98::kReverse);
  pc98::Print(CentredLine(message));
  pc98::Beep();
  pc98::Beep();
  pc98::WaitKeyFor(2000);
  std::exit(pc98::EndProgram(kExchangeFailureStatus));
}

// The failed file may refuse its close too; the program ends all the same.
void CloseAllAfterFailure() {
  try {
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
  }
}

void WriteExchangeFile(const std::string& path, const std::string& bytes) {
  try {
    const int file = pc98::OpenFile(path, pc98::FileMode::kBinary);
    pc98::WriteBytes(file, bytes);
    // Closing stays inside the try block so that an error reported only at the close counts as a
    // failed write.
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
    CloseAllAfterFailure();
    EndWithExchangeMessage(path, true);
  }
}

// The bytes of an exchange file up to the length the parser may need; the parser refuses what
// is short.
std::string ReadExchangeFile(const std::string& path, int64_t wanted) {
  std::string bytes;
  try {
    const int file = pc98::OpenFile(path, pc98::FileMode::kBinaryRead);
    const int64_t length = pc98::FileLength(file);
    bytes = pc98::ReadBytes(file, static_cast<size_t>(std::min(length, wanted)));
    pc98::CloseAllFiles();
  } catch (const pc98::DosError&) {
    CloseAllAfterFailure();
    EndWithExchangeMessage(path, false);
  }
  return bytes;
}

}  // namespace

void SaveLoadState(const std::string& directory, const std::string& mode, ColourTable& colours,
                   ConditionRecord& record, RealArray& xCoords, RealArray& yCoords,
                   RealArray& columnMeans, RealArray& rowMeans) {
  // directory is joined without a separator, so it has to end with one.
  const std::string path = directory + std::string(kStateFileName);
  // Any mode other than exactly "SAVE" loads.
  if (mode == "SAVE") {
    WriteExchangeFile(path,
                      StateFileBytes(colours, record, xCoords, yCoords, columnMeans, rowMeans));
    return;
  }
  // The counts are inside the file, so the largest possible state, 2043 bytes, is asked for.
  const std::string bytes = ReadExchangeFile(path, StateFileSize(50, 50));
  if (!ParseStateFile(bytes, colours, record, xCoords, yCoords, columnMeans, rowMeans)) {
    EndWithExchangeMessage(path, false);
  }
}

void SaveLoadGrid(const std::string& directory, const std::string& mode, int xPointCount,
                  int yPointCount, RealArray& values) {
  const std::string path = directory + std::string(kValuesFileName);
  if (mode == "SAVE") {
    WriteExchangeFile(path, ValuesFileBytes(xPointCount, yPointCount, values));
    return;
  }
  const int64_t wanted = static_cast<int64_t>(xPointCount + 1) * (yPointCount + 1) * 4;
  // Negative counts can make wanted negative, which would turn huge as a size_t; held at 0, it
  // leads to a refusal by ParseValuesFile.
  const std::string bytes = ReadExchangeFile(path, std::max<int64_t>(wanted, 0));
  if (!ParseValuesFile(bytes, xPointCount, yPointCount, values)) {
    EndWithExchangeMessage(path, false);
  }
}

void RaiseError(int code) {
  // Throws the same type that the file handlers above catch, carrying the caller's code.
  throw pc98::DosError(code, "error " + std::to_string(code));
}

// ---- Title bar and panels ----

namespace {

// Indexed by title code, with entry 0 as filler; a new title also needs the upper limit in
// DrawTitleBar raised.
const char* const kTitles[] = {
    "",
    "  ぜもらくⅡ＿新規入力",
    "  ぜもらくⅡ＿データ更新",
    "  ぜもらくⅡ＿等値線",
    "  ぜもらくⅡ＿色分図",
    "  ぜもらくⅡ＿立体図",
    "  ぜもらくⅡ＿ファイル読込み",
    "  ぜもらくⅡ＿ファイル保存",
    "  ぜもらくⅡ＿ＲＤＳ(^_^)",
};

}  // namespace

void DrawTitleBar(int titleCode, std::string_view name, int colour, int nameColour) {
  pc98::SetScrollWindow(1, pc98::RowCount());
  const char* title = titleCode >= 1 && titleCode <= 8 ? kTitles[titleCode] : "";
  pc98::Locate(1, 1);
  pc98::SetColour(colour);
  // Blanks the whole row first so that nothing of a longer title or name remains.
  pc98::Print(std::string(80, ' '));
  pc98::Locate(1, 1);
  pc98::Print(title);
  pc98::Locate(1, 30);
  pc98::SetColour(nameColour + pc98::kReverse);
  pc98::Print(name);
}

void DrawPanel(int row, int column, int lineCount, int width, const std::vector<std::string>& lines,
               int colour, int shadowColour) {
  // Character cells are 8 by 16 dots, so the box starts 2 dots left of and 1 dot above the first
  // cell. Row 5 and column 10 give x 70 and y 63.
  const int x = 8 * column - 10;
  const int y = 16 * row - 17;
  pc98::BoxFill(x, y, x + 8 * width, y + 16 * lineCount, 0);
  pc98::SetScrollWindow(1, pc98::RowCount());
  for (int i = 1; i <= lineCount; ++i) {
    pc98::Locate(row + i - 1, column);
    pc98::SetColour(colour);
    // Each line should fill width columns, as the shadow blank is printed right behind it; fewer
    // lines than lineCount make at() throw.
    pc98::Print(lines.at(i - 1));
    if (i >= 2) {
      pc98::SetColour(shadowColour);
      pc98::Print(" ");
    }
  }
  // The bottom shadow is set one column right: column 10 and width 20 cover columns 11 to 30,
  // ending under the right-hand shadow.
  pc98::Locate(row + lineCount, column + 1);
  pc98::Print(std::string(width, ' '));
}
