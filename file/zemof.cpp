// ZEMOF: the data file. The reader takes the file item by item, so where its lines break does not
// matter; it reads the whole file before it changes anything, so a file that breaks off or holds
// nonsense is refused with the program's data and the rows file as they were.
#include "file/zemof.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "platform/dos.h"

namespace zemo {

int insertMode = kOverwriteMode;
int dialogCancelled = 0;
std::string dataExtension = ".ZE2";
int fileProgramMode = 0;

namespace {

constexpr char kLoadingStatus[] = "読 込 中";
constexpr char kSavingStatus[] = "保 存 中";
constexpr char kMalformedMessage[] = "データファイルの内容が正しくありません  .....";
constexpr int kSkippedCommentItems = 5;
constexpr int kReservedItems = 3;
constexpr int kMinPoints = 2;
constexpr int kMaxPoints = 50;

// A data file that cannot be taken as it stands.
struct MalformedFile {};

// The items of an open data file, one at a time.
class ItemReader {
 public:
  explicit ItemReader(int file) : file_(file) {}

  std::string Text() {
    try {
      return pc98::InputItem(file_);
    } catch (const pc98::DosError&) {
      throw MalformedFile{};
    }
  }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) Text();
  }
  float Real() {
    const std::string item = Text();
    if (!IsNumberText(item)) throw MalformedFile{};
    return static_cast<float>(TextValue(item));
  }
  int16_t Integer() {
    const std::string item = Text();
    if (!IsNumberText(item)) throw MalformedFile{};
    const std::optional<int16_t> value = ToInteger(TextValue(item));
    if (!value) throw MalformedFile{};
    return *value;
  }
  // A mean item: empty or the missing value stores 0.
  float Mean() {
    const std::string item = Text();
    if (item.empty() || item == "999999") return 0;
    if (!IsNumberText(item)) throw MalformedFile{};
    return static_cast<float>(TextValue(item));
  }

 private:
  int file_;
};

// What a data file holds, read in full before any of it is taken.
struct LoadedData {
  ConditionRecord record;
  RealArray xCoord, yCoord, columnMean, rowMean;
  std::vector<std::string> rows;  // the rows file's records: 0 the X header, j the cells of row j
  int cutCells = 0;               // cells whose value changed by the cut to 5 characters
};

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

// A cell item as the rows file holds it: 5 bytes, blank for an empty item or the missing value.
std::string CellField(const std::string& item, int& cutCells) {
  if (item.empty() || item == "999999") return std::string(kCellWidth, ' ');
  const std::string cell = WithoutQuotes(item);
  const std::string field = FitText(cell, kCellWidth);
  if (TextValue(field) != TextValue(cell)) ++cutCells;
  return field;
}

void ReadComments(ItemReader& in, ConditionRecord& r) {
  for (FixedText<kCommentWidth>* line : {&r.commentLine1, &r.commentLine2, &r.commentLine3}) {
    *line = FitText(ConvertQuotes(in.Text(), 0), kCommentWidth);
  }
  in.Skip(kSkippedCommentItems);
}

void ReadCounts(ItemReader& in, LoadedData& d) {
  ConditionRecord& r = d.record;
  r.xPointCount = in.Integer();
  r.yPointCount = in.Integer();
  for (int count : {r.xPointCount, r.yPointCount}) {
    if (count < kMinPoints || count > kMaxPoints) throw MalformedFile{};
  }
  r.enteredStdDev = in.Real();
  d.xCoord.Resize(1, r.xPointCount);
  d.columnMean.Resize(1, r.xPointCount);
  d.yCoord.Resize(1, r.yPointCount);
  d.rowMean.Resize(1, r.yPointCount);
}

void ReadHeader(ItemReader& in, LoadedData& d) {
  const int nx = d.record.xPointCount;
  std::string header;
  for (int i = 1; i <= nx; ++i) {
    const std::string item = WithoutQuotes(in.Text());
    d.xCoord(0, i) = static_cast<float>(TextValue(item));
    header += FitText(item, kCellWidth);
  }
  d.rows.push_back(header);
  d.record.enteredMax = in.Real();
}

void ReadGridRows(ItemReader& in, LoadedData& d) {
  const int nx = d.record.xPointCount;
  for (int j = 1; j <= d.record.yPointCount; ++j) {
    d.yCoord(0, j) = in.Real();
    std::string row;
    for (int i = 1; i <= nx; ++i) row += CellField(in.Text(), d.cutCells);
    d.rows.push_back(row);
    d.rowMean(0, j) = in.Mean();
  }
}

void ReadMeanRow(ItemReader& in, LoadedData& d) {
  d.record.enteredMin = in.Real();
  for (int i = 1; i <= d.record.xPointCount; ++i) d.columnMean(0, i) = in.Mean();
  d.record.enteredMean = in.Real();
}

template <int N>
void ReadRaw(ItemReader& in, FixedText<N>& field) {
  field = in.Text();
}

void ReadConditions(ItemReader& in, ConditionRecord& r) {
  r.mapScale = in.Real();
  r.mapStartValue = in.Real();
  r.mapInterval = in.Real();
  r.mapDivisionCount = in.Integer();
  ReadRaw(in, r.mapColours);
  ReadRaw(in, r.mapBoundaryColour);
  ReadRaw(in, r.contourStyle);
  r.solidStartValue = in.Real();
  r.solidInterval = in.Real();

  r.solidScale = in.Real();
  r.solidHeightScale = in.Real();
  r.solidBaseLevel = in.Real();
  r.solidHorizontalAngle = in.Real();
  r.solidElevationAngle = in.Real();
  ReadRaw(in, r.solidDensity);
  ReadRaw(in, r.solidDimensionConversion);
  ReadRaw(in, r.solidHiddenLine);
  ReadRaw(in, r.solidStyle);
  ReadRaw(in, r.solidColours);
  ReadRaw(in, r.solidBoundaryColour);

  r.valueConversion = in.Integer();
  r.referenceValue = in.Real();
  r.solidDivisionCount = in.Integer();
  in.Skip(kReservedItems);
}

// Every item after the format tag, into a copy of the record.
LoadedData ReadDataItems(int file) {
  LoadedData d;
  d.record = conditionRecord;
  ItemReader in(file);
  ReadComments(in, d.record);
  ReadCounts(in, d);
  ReadHeader(in, d);
  ReadGridRows(in, d);
  ReadMeanRow(in, d);
  ReadConditions(in, d.record);
  return d;
}

// Steps 11 and 12 of a load: the distances from the first point, the applied conversion, and
// the defaults of fields that files of older versions leave blank.
void DeriveAndFixUp(LoadedData& d) {
  ConditionRecord& r = d.record;
  for (int i = 1; i <= r.xPointCount; ++i) {
    d.xCoord(1, i) = std::abs(d.xCoord(0, i) - d.xCoord(0, 1));
  }
  for (int j = 1; j <= r.yPointCount; ++j) {
    d.yCoord(1, j) = std::abs(d.yCoord(0, j) - d.yCoord(0, 1));
  }
  r.appliedValueConversion = r.valueConversion;
  r.appliedReferenceValue = r.referenceValue;
  if (r.contourStyle == " ") r.contourStyle = "N";
  if (r.solidStyle == " ") {
    r.solidStyle = "W";
    r.solidColours = "12645  ";
    r.solidBoundaryColour = "0";
    r.solidInterval = 10;
  }
}

// The rows file is written before anything else is taken: the platform writes it under a
// temporary name and puts it in place only when it is closed whole.
void WriteRows(const std::vector<std::string>& rows) {
  const int file = pc98::OpenFile(tempDir + std::string(kRowsFileName), pc98::FileMode::kOutput);
  try {
    for (const std::string& row : rows) pc98::WriteLine(file, {{row, true}});
  } catch (const pc98::DosError&) {
    pc98::DiscardFile(file);
    throw;
  }
  pc98::CloseFile(file);
}

void TakeLoadedData(LoadedData& d) {
  conditionRecord = d.record;
  xCoord = d.xCoord;
  yCoord = d.yCoord;
  columnMean = d.columnMean;
  rowMean = d.rowMean;
}

// The first item of the file when it can be opened and read, else nothing.
std::optional<std::string> FirstItem(const std::string& path, int& file) {
  file = 0;
  try {
    file = pc98::OpenFile(path, pc98::FileMode::kInput);
    return pc98::InputItem(file);
  } catch (const pc98::DosError&) {
    return std::nullopt;
  }
}

void CloseQuietly(int file) {
  if (file == 0) return;
  try {
    pc98::CloseFile(file);
  } catch (const pc98::DosError&) {
  }
}

void ShowCutCells(int count) {
  if (count == 0) return;
  ShowMessage("セルの値を5文字に切り詰めました (" + std::to_string(count) + "個)  .....",
              colourTable[kMessageColour]);
}

// ---- Writing

std::string RawText(std::string_view field) {
  std::string text(field);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

std::vector<std::string> ReadRowsFile(int rowCount) {
  const int file = pc98::OpenFile(tempDir + std::string(kRowsFileName), pc98::FileMode::kInput);
  std::vector<std::string> rows;
  for (int k = 0; k <= rowCount; ++k) rows.push_back(pc98::InputItem(file));
  pc98::CloseFile(file);
  return rows;
}

// Field i (from 1) of a rows-file record without its blanks.
std::string FieldText(std::string_view row, int i) {
  const size_t from = std::min(row.size(), static_cast<size_t>(kCellWidth * (i - 1)));
  return Trim(row.substr(from, kCellWidth));
}

std::string CommentLines() {
  const ConditionRecord& r = conditionRecord;
  std::vector<std::string> items;
  for (const auto* line : {&r.commentLine1, &r.commentLine2, &r.commentLine3}) {
    items.push_back(QuotedItem(ConvertQuotes(*line, 1)));
  }
  for (int k = 0; k < kSkippedCommentItems; ++k) items.push_back(QuotedItem(""));
  return WrittenLine(items);
}

// One line of the table: first, the nx field texts of a rows-file record, last.
std::string TableLine(float first, std::string_view row, int nx, float last) {
  std::vector<std::string> items{WrittenNumber(first)};
  for (int i = 1; i <= nx; ++i) items.push_back(FieldText(row, i));
  items.push_back(WrittenNumber(last));
  return WrittenLine(items);
}

std::string MeanLine() {
  const ConditionRecord& r = conditionRecord;
  std::vector<std::string> items{WrittenNumber(r.enteredMin)};
  for (int i = 1; i <= r.xPointCount; ++i) items.push_back(WrittenNumber(columnMean(0, i)));
  items.push_back(WrittenNumber(r.enteredMean));
  return WrittenLine(items);
}

std::string ConditionLines() {
  const ConditionRecord& r = conditionRecord;
  return WrittenLine({PrintedNumber(r.mapScale), PrintedNumber(r.mapStartValue),
                      PrintedNumber(r.mapInterval), PrintedNumber(r.mapDivisionCount),
                      RawText(r.mapColours), RawText(r.mapBoundaryColour), RawText(r.contourStyle),
                      PrintedNumber(r.solidStartValue), PrintedNumber(r.solidInterval)}) +
         WrittenLine({PrintedNumber(r.solidScale), PrintedNumber(r.solidHeightScale),
                      PrintedNumber(r.solidBaseLevel), PrintedNumber(r.solidHorizontalAngle),
                      PrintedNumber(r.solidElevationAngle), RawText(r.solidDensity),
                      RawText(r.solidDimensionConversion), RawText(r.solidHiddenLine),
                      RawText(r.solidStyle), RawText(r.solidColours),
                      RawText(r.solidBoundaryColour)}) +
         WrittenLine({PrintedNumber(r.valueConversion), PrintedNumber(r.referenceValue),
                      PrintedNumber(r.solidDivisionCount)}) +
         WrittenLine({QuotedItem(""), QuotedItem(""), QuotedItem("0")});
}

}  // namespace

bool IsNumberText(std::string_view text) {
  std::string t;
  for (char c : text) {
    if (c != ' ') t += c;
  }
  size_t k = 0;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
  int digits = 0;
  while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++digits;
  if (k < t.size() && t[k] == '.') {
    ++k;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++digits;
  }
  if (t.empty()) return true;
  if (digits == 0) return false;
  if (k < t.size() && std::strchr("EeDd", t[k])) {
    ++k;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    int exponentDigits = 0;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return k == t.size();
}

std::string PaddedName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return FitText(name, 12);
  std::string base = TrimRight(name.substr(0, dot));
  if (base.size() < 8) base.resize(8, ' ');
  return FitText(base + std::string(name.substr(dot)), 12);
}

void LoadDataFile(std::string& path, int& firstVisibleColumn, int& fileCount, int& dirCount,
                  int& columns) {
  dialogCancelled = 0;
  errorFlag = 0;
  const size_t slash = path.rfind('\\');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  int file = 0;
  std::string dataPath = path;
  bool converted = false;
  if (FirstItem(path, file) != formatTag) {
    CloseQuietly(file);
    pc98::CloseAllFiles();
    // The converter reads the file given here, wherever it lies, and names the new data.
    std::string tableName = path;
    ConvertTextFile(0, tableName, firstVisibleColumn, fileCount, dirCount, columns);
    if (errorFlag != 0 || dialogCancelled != 0) return;
    name = tableName;
    dataPath = tempDir + "~zemo_@.$$$";
    if (FirstItem(dataPath, file) != formatTag) {
      CloseQuietly(file);
      errorFlag = -1;
      return;
    }
    converted = true;
  }

  std::string status = kLoadingStatus;
  ShowStatus(status, colourTable[kStatusColour]);
  LoadedData d;
  try {
    d = ReadDataItems(file);
  } catch (const MalformedFile&) {
    CloseQuietly(file);
    ShowMessage(kMalformedMessage, colourTable[kMessageColour]);
    errorFlag = -1;
    return;
  }
  CloseQuietly(file);
  DeriveAndFixUp(d);
  d.record.unsavedChanges = static_cast<int16_t>(converted ? -1 : 0);
  d.record.screenContent = kDataLoaded;
  d.record.dataName = PaddedName(name);
  // The rows file is the other half of the data: without it nothing is loaded, and the rows of
  // before still match the data in memory.
  try {
    WriteRows(d.rows);
  } catch (const pc98::DosError& e) {
    ShowFailedWrite(tempDir + std::string(kRowsFileName));
    errorFlag = -1;
    errorCode = static_cast<int16_t>(e.code());
    return;
  }
  TakeLoadedData(d);
  ShowCutCells(d.cutCells);
}

std::string DataFileText(const std::vector<std::string>& rows) {
  const ConditionRecord& r = conditionRecord;
  const int nx = r.xPointCount;
  const int ny = r.yPointCount;
  std::string text = WrittenLine({QuotedItem(formatTag)}) + CommentLines() +
                     WrittenLine({WrittenNumber(nx), WrittenNumber(ny)}) +
                     TableLine(r.enteredStdDev, rows.at(0), nx, r.enteredMax);
  for (int j = 1; j <= ny; ++j) text += TableLine(yCoord(0, j), rows.at(j), nx, rowMean(0, j));
  return text + MeanLine() + ConditionLines();
}

void SaveDataFile() {
  std::string status = kSavingStatus;
  ShowStatus(status, colourTable[kStatusColour]);
  const ConditionRecord& r = conditionRecord;
  const std::string text = DataFileText(ReadRowsFile(r.yPointCount));
  const std::string path =
      std::string(r.dataDrive) + TrimRight(r.dataPath) + std::string(r.dataName);
  // The platform writes the file under a temporary name beside the old one and renames it over
  // that only when it is closed whole, so a full disk leaves the old file as it was.
  const int file = pc98::OpenFile(path, pc98::FileMode::kOutput);
  try {
    pc98::PrintText(file, text);
  } catch (const pc98::DosError&) {
    pc98::DiscardFile(file);
    throw;
  }
  pc98::CloseFile(file);
}

}  // namespace zemo
