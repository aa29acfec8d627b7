// ZEMOF: the converter of text tables into data files. It reads the table once for its separator
// and once to convert, writes the grid's lines into a work file (and, for X-Y-Z triples, the
// matrix of the points into another), and writes the data file from the work file: in load mode
// into the exchange directory for the load to read, from the load screen as a new data file of
// the listed directory, added to the list.
#include "file/zemof_convert.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_bytes.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/genf.h"
#include "file/genf_screen.h"
#include "file/zemof.h"
#include "main/zemoc2_form.h"
#include "platform/beep.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr int kPanelRow = 11;
constexpr int kPanelColumn = 20;
constexpr int kPanelWidth = 52;
constexpr int kNameRow = 12;
constexpr int kLayoutRow = 13;
constexpr int kFieldColumn = 37;
constexpr int kNameWidth = 8;
constexpr int kControlTestBytes = 16;
constexpr char kBadNameMessage[] = "ファイル名が不適当です  .....";
constexpr char kSameNameMessage[] = "同名のファイルがあります .....";
constexpr char kNotListedMessage[] =
    "ファイルを作成しましたが、一覧には入りません (192個まで) .....";

std::string WithoutBlanksAndQuotes(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '"'; });
  return text;
}

float FieldValue(const std::string& field) {
  return static_cast<float>(TextValue(field));
}

// The first item of a work line as a number the load can read: a corner or a Y value that is no
// number ("Y\X") stands as its value.
std::string WithNumericFirstItem(const std::string& line) {
  const size_t comma = line.find(',');
  const std::string first = line.substr(0, comma);
  if (IsNumberText(first)) return line;
  const std::string rest = comma == std::string::npos ? "" : line.substr(comma);
  return WrittenNumber(FieldValue(first)) + rest;
}

// The last row again, as the mean row: its items that are no numbers stand empty, so the load
// takes them as means without entered cells; the editor recomputes them anyway.
std::string MeanRowItems(const std::string& line) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t comma = line.find(',', from);
    const std::string item = line.substr(from, comma - from);
    if (from > 0) out += ',';
    out += from == 0 || IsNumberText(item) ? item : "";
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

// Puts value into the ascending list unless it is there; false when a 51st value would be needed.
bool InsertAscending(std::vector<float>& list, float value) {
  const auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at != list.end() && *at == value) return true;
  if (list.size() >= static_cast<size_t>(kMaxAxisPoints)) return false;
  list.insert(at, value);
  return true;
}

int IndexOf(const std::vector<float>& list, float value) {
  const auto at = std::find(list.begin(), list.end(), value);
  return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

}  // namespace

bool IsCommentLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return true;
  return commentChars.find(line[0]) != std::string_view::npos;
}

char ChooseSeparator(std::string_view line) {
  for (char separator : {',', '\t', '\xff'}) {
    if (line.find(separator) != std::string_view::npos) return separator;
  }
  return ' ';
}

bool HoldsControlByte(std::string_view line) {
  for (unsigned char c : line.substr(0, kControlTestBytes)) {
    if (c < 31 && c != '\t') return true;
  }
  return false;
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
  if (separator == ' ') {
    const size_t first = line.find_first_not_of(' ');
    line = first == std::string_view::npos
               ? ""
               : line.substr(first, line.find_last_not_of(' ') + 1 - first);
  }
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    const size_t at = line.find(separator, from);
    fields.emplace_back(line.substr(from, at - from));
    if (at == std::string_view::npos) return fields;
    from = at + 1;
  }
}

std::string NormaliseLine(std::string_view line, char separator, int& fields) {
  const std::vector<std::string> parts = SplitFields(line, separator);
  fields = static_cast<int>(parts.size());
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += ',';
    out += WithoutBlanksAndQuotes(parts[k]);
  }
  return out;
}

WorkTable GridWorkTable(const std::vector<std::string>& lines, char separator) {
  WorkTable t;
  if (lines.empty()) return t;
  int fields = 0;
  const std::string xLine = NormaliseLine(lines[0], separator, fields);
  t.nx = fields - 1;
  if (t.nx > kMaxAxisPoints) {
    t.code = kFormatError;
    return t;
  }
  t.lines.push_back(WithNumericFirstItem(xLine));
  for (size_t k = 1; k < lines.size(); ++k) {
    if (++t.ny > kMaxAxisPoints) {
      t.code = kFormatError;
      return t;
    }
    const std::string row = NormaliseLine(lines[k], separator, fields);
    if (fields != t.nx + 1) {
      t.code = kFormatError;
      return t;
    }
    t.lines.push_back(WithNumericFirstItem(row));
  }
  return t;
}

WorkTable AxisListWorkTable(const std::vector<std::string>& lines, char separator) {
  WorkTable t;
  if (lines.empty()) return t;
  int fields = 0;
  const std::string xLine = NormaliseLine(lines[0], separator, fields);
  t.nx = fields;
  if (t.nx > kMaxAxisPoints) {
    t.code = kFormatError;
    return t;
  }
  t.lines.push_back("0," + xLine);
  if (lines.size() < 2) return t;
  std::vector<float> ys;
  for (const std::string& field : SplitFields(lines[1], separator)) ys.push_back(FieldValue(field));
  if (ys.size() > static_cast<size_t>(kMaxAxisPoints)) {
    t.code = kFormatError;
    return t;
  }
  t.ny = static_cast<int>(ys.size());
  // Rows beyond the Y list are checked but not used; the Y list has room for 50 of them.
  for (size_t k = 2; k < lines.size(); ++k) {
    const size_t r = k - 1;
    if (r > static_cast<size_t>(kMaxAxisPoints)) {
      t.code = kSubscriptError;
      return t;
    }
    const std::string row = NormaliseLine(lines[k], separator, fields);
    if (fields != t.nx) {
      t.code = kFormatError;
      return t;
    }
    const float y = r <= ys.size() ? ys[r - 1] : 0.0f;
    if (r <= ys.size()) t.lines.push_back(WithoutBlanksAndQuotes(NumberText(y)) + "," + row);
  }
  return t;
}

TripleMatrix CollectTriples(const std::vector<std::string>& lines, char separator) {
  TripleMatrix m;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitFields(line, separator);
    if (f.size() < 2) continue;
    if (!InsertAscending(m.xs, FieldValue(f[0])) || !InsertAscending(m.ys, FieldValue(f[1]))) {
      m.code = kSubscriptError;
      return m;
    }
  }
  const size_t nx = m.xs.size();
  m.values.assign((m.ys.size() + 1) * (nx + 1), MissingValue);
  m.At(0, 0) = 0;
  for (size_t k = 0; k < nx; ++k) m.At(0, static_cast<int>(k + 1)) = m.xs[k];
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitFields(line, separator);
    if (f.size() < 3) continue;
    const int k = IndexOf(m.xs, FieldValue(f[0]));
    const int j = IndexOf(m.ys, FieldValue(f[1]));
    if (k >= 0 && j >= 0) m.At(j + 1, k + 1) = FieldValue(f[2]);
  }
  return m;
}

std::vector<std::string> TripleWorkLines(const TripleMatrix& m) {
  std::vector<std::string> lines;
  const int nx = static_cast<int>(m.xs.size());
  for (int j = 0; j <= static_cast<int>(m.ys.size()); ++j) {
    std::string line = NumberText(j == 0 ? 0.0f : m.ys[j - 1]);
    for (int k = 1; k <= nx; ++k) {
      const float v = m.At(j, k);
      line += ",";
      if (j == 0 || v != MissingValue) line += NumberText(v);
    }
    int fields = 0;
    lines.push_back(NormaliseLine(line, ',', fields));
  }
  return lines;
}

std::string ConvertedDataText(const std::vector<std::string>& lines, int nx, int ny) {
  std::string text = WrittenLine({QuotedItem(formatTag)});
  text += WrittenLine(std::vector<std::string>(8, QuotedItem("")));
  text += WrittenLine({PrintedNumber(nx), PrintedNumber(ny)});
  for (int j = 0; j <= ny; ++j) text += lines.at(j) + ",0\r\n";
  text += MeanRowItems(lines.at(ny)) + ",0\r\n";
  text += "0,0,10,0,\"12645  \",\"0\",\"N\",0,10\r\n";
  text += "0,0,0,30,45,\"M\",\"Y\",\"Y\",\"W\",\"12645  \",\"0\"\r\n";
  text += "0,0,0,\"\",\"\",0\r\n";
  return text;
}

std::vector<std::string> ConversionPanelLines() {
  const int w = kPanelWidth;
  return {PanelTopEdge(w, 5, " テキストファイル変換 "),
          PanelLine(w, " ファイル名 = [        .ZE2]" + std::string(20, ' ')),
          PanelLine(w, " ファイル型 = [ ] (1～3)" + std::string(24, ' ')),
          PanelLine(w, " <ﾀｲﾌﾟ1>              <ﾀｲﾌﾟ2>          <ﾀｲﾌﾟ3>  "),
          PanelLine(w, " 0 ,X1 ,X2 ,･･Xn ↓   X1,X2,･･Xn↓      X,Y,Z↓ "),
          PanelLine(w, " Y1,Z11,Z12,･･Z1n↓   Y1,Y2,･･･Ym↓     X,Y,Z↓ "),
          PanelLine(w, " Y2,Z21,Z22,･･Z2n↓   Z11,Z12,･･Z1n↓     ･     "),
          PanelLine(w, "  ･, ･ , ･ , ･･･       ･ , ･ , ･･･        ･     "),
          PanelLine(w, " Ym,Zm1,Zm2,･･Zmn↓   Zm1,Zm2,･･Zmn↓   X,Y,Z↓ "),
          PanelBottomEdge(w, 6, " [f･1]実行  [ESC]中止 ")};
}

namespace {

FormStep EditNameField(std::string& name) {
  std::string key;
  pc98::Locate(kNameRow, kFieldColumn);
  name = UpperCase(EditLine(name, kNameWidth, key, conditionRecord.fepFlag, insertMode,
                            colourTable[kFieldColour], colourTable[kTitleColour]));
  PrintAt(kNameRow, kFieldColumn, FitText(name, kNameWidth), colourTable[kFieldColour]);
  if (key == pc98::FKey(1)) return FormStep::kExecute;
  if (key == "\x1b") return FormStep::kCancel;
  if (key == "\r" || pc98::IsSpecialKey(key, pc98::kDown) || pc98::IsSpecialKey(key, pc98::kUp)) {
    return FormStep::kNext;
  }
  return FormStep::kStay;
}

FormStep EditLayoutField(int& layout) {
  const std::string key = ReadFieldKey(kLayoutRow, kFieldColumn);
  if (key == pc98::FKey(1)) return FormStep::kExecute;
  if (key == "\x1b") return FormStep::kCancel;
  if (key == "\r" || pc98::IsSpecialKey(key, pc98::kDown) || pc98::IsSpecialKey(key, pc98::kUp)) {
    return FormStep::kPrevious;
  }
  if (key == "1" || key == "2" || key == "3") {
    layout = key[0] - '0';
    PrintAt(kLayoutRow, kFieldColumn, key, colourTable[kFieldColour]);
  } else {
    pc98::Beep();
  }
  return FormStep::kStay;
}

}  // namespace

void ConversionDialog(std::string& name, int& layout) {
  dialogCancelled = 0;
  layout = gridLayout;
  DrawPanel(kPanelRow, kPanelColumn, 10, kPanelWidth, ConversionPanelLines(),
            colourTable[kPanelColour], colourTable[kShadowColour]);
  PrintAt(kNameRow, kFieldColumn, FitText(name, kNameWidth), colourTable[kFieldColour]);
  PrintAt(kLayoutRow, kFieldColumn, std::to_string(layout), colourTable[kFieldColour]);
  const FormStep step = RunFormFields(
      2, 0, [&](int field) { return field == 0 ? EditNameField(name) : EditLayoutField(layout); },
      [](int) { return true; }, [](FormStep, int&) { return true; });
  if (step == FormStep::kCancel) dialogCancelled = -1;
}

std::string ConversionErrorMessage(int code) {
  switch (code) {
    case kFormatError:
      return "ファイル形式が違います  .....";
    case kNotTextError:
      return "テキストファイルではありません  .....";
    default:
      return "ファイル変換できませんでした（Err＝" + NumberText(code) + "）";
  }
}

namespace {

// One run of the converter: the first error met, and the files it has open.
struct Conversion {
  bool loadMode = false;
  std::string tablePath;
  std::string targetPath;
  int target = 0;
  int workFile = 0;
  int matrixFile = 0;
  char separator = ' ';
  std::vector<std::string> lines;
  WorkTable table;
  int code = 0;
};

std::string InTemp(std::string_view name) {
  return tempDir + std::string(name);
}

// Runs a step under the trap unless an earlier one failed; false once anything failed.
template <class Step>
bool Run(Conversion& c, Step&& step) {
  if (c.code != 0) return false;
  errorFlag = 0;
  TrapError(step);
  if (errorFlag != 0) c.code = errorCode;
  return c.code == 0;
}

// The lines of the table that count, or only the first of them.
void ReadTable(Conversion& c, bool firstOnly) {
  c.lines.clear();
  Run(c, [&] {
    const int file = pc98::OpenFile(c.tablePath, pc98::FileMode::kInput);
    while (!pc98::EndOfFile(file)) {
      std::string line = pc98::LineInput(file);
      if (IsCommentLine(line)) continue;
      c.lines.push_back(std::move(line));
      if (firstOnly) break;
    }
    pc98::CloseFile(file);
  });
}

// The proposed name: the table's name without its directory, up to its first dot.
std::string ProposedName(const std::string& name) {
  const size_t start = name.find_last_of("\\:");
  std::string base = start == std::string::npos ? name : name.substr(start + 1);
  return TrimRight(CutText(base.substr(0, base.find('.')), kNameWidth));
}

bool NameAllowed(const std::string& name) {
  const std::string text = TrimRight(name);
  return !text.empty() && text.find_first_of(forbiddenNameChars) == std::string::npos &&
         text.find(' ') == std::string::npos;
}

bool FileExists(Conversion& c, const std::string& path) {
  bool found = false;
  Run(c, [&] {
    found = !pc98::FindFiles(path, pc98::kAttrDirectory | pc98::kAttrHidden | pc98::kAttrSystem)
                 .empty();
  });
  return found;
}

enum class NameOutcome { kTaken, kRefused, kFailed };

// The new name refused with a message (and the dialog run again), or the target opened.
NameOutcome OpenTarget(Conversion& c, const std::string& typed) {
  if (!NameAllowed(typed)) {
    ShowMessage(kBadNameMessage, colourTable[kMessageColour]);
    return NameOutcome::kRefused;
  }
  const std::string dataPath = ListedDirectory() + TrimRight(typed) + dataExtension;
  if (!c.loadMode) {
    if (FileExists(c, dataPath)) {
      ShowMessage(kSameNameMessage, colourTable[kMessageColour]);
      return NameOutcome::kRefused;
    }
  }
  if (c.code == 0) {
    c.targetPath = c.loadMode ? InTemp(conversionProbeFile) : dataPath;
    Run(c, [&] { c.target = pc98::OpenFile(c.targetPath, pc98::FileMode::kOutput); });
  }
  // A name the file system refuses may be met by the look for a file of that name already.
  if (c.code == pc98::kBadFileName) {
    c.code = 0;
    ShowMessage(kBadNameMessage, colourTable[kMessageColour]);
    return NameOutcome::kRefused;
  }
  return c.code == 0 ? NameOutcome::kTaken : NameOutcome::kFailed;
}

void WriteWorkLines(Conversion& c, const std::vector<std::string>& lines) {
  Run(c, [&] {
    for (const std::string& line : lines) pc98::PrintLine(c.workFile, line);
  });
}

// The matrix of the triples through its work file, read back row by row.
void ConvertTriples(Conversion& c) {
  TripleMatrix m = CollectTriples(c.lines, c.separator);
  if (m.code != 0) {
    c.code = m.code;
    return;
  }
  Run(c, [&] {
    std::string bytes;
    for (float v : m.values) PutReal(bytes, v);
    pc98::SeekFile(c.matrixFile, 0);
    pc98::WriteBytes(c.matrixFile, bytes);
    pc98::SeekFile(c.matrixFile, 0);
    const std::string back = pc98::ReadBytes(c.matrixFile, bytes.size());
    FieldReader in{back};
    for (float& v : m.values) in(v);
  });
  if (c.code != 0) return;
  c.table.nx = static_cast<int>(m.xs.size());
  c.table.ny = static_cast<int>(m.ys.size());
  WriteWorkLines(c, TripleWorkLines(m));
}

void BuildWorkFile(Conversion& c, int layout) {
  std::string status = "変 換 中";
  ShowStatus(status, colourTable[kStatusColour]);
  Run(c, [&] {
    c.workFile = pc98::OpenFile(InTemp(normalisedTextFile), pc98::FileMode::kOutput);
    c.matrixFile = pc98::OpenFile(InTemp(tripleMatrixFile), pc98::FileMode::kBinary);
  });
  if (c.code != 0) return;
  if (layout == tripleLayout) return ConvertTriples(c);
  c.table = layout == gridLayout ? GridWorkTable(c.lines, c.separator)
                                 : AxisListWorkTable(c.lines, c.separator);
  c.code = c.table.code;
  WriteWorkLines(c, c.table.lines);
}

// The data file from the work file read back; lines it lacks are an end of file.
void WriteDataFile(Conversion& c) {
  Run(c, [&] {
    pc98::CloseFile(c.workFile);
    c.workFile = pc98::OpenFile(InTemp(normalisedTextFile), pc98::FileMode::kInput);
    std::vector<std::string> lines;
    for (int j = 0; j <= c.table.ny; ++j) lines.push_back(pc98::LineInput(c.workFile));
    if (c.loadMode) {
      pc98::CloseFile(c.target);
      c.target = 0;
      pc98::DeleteFiles(c.targetPath);
      c.targetPath = InTemp(convertedDataFile);
      c.target = pc98::OpenFile(c.targetPath, pc98::FileMode::kOutput);
    }
    pc98::PrintText(c.target, ConvertedDataText(lines, c.table.nx, c.table.ny));
    const int target = c.target;
    c.target = 0;
    pc98::CloseFile(target);
  });
}

void Quietly(auto&& step) {
  const int16_t flag = errorFlag, code = errorCode;
  TrapError(step);
  errorFlag = flag;
  errorCode = code;
}

// The files closed: a failed target leaves nothing behind, an output never half written.
void CloseFiles(Conversion& c, bool failed) {
  if (failed && c.target != 0) Quietly([&] { pc98::DiscardFile(c.target); });
  if (failed && !c.targetPath.empty()) Quietly([&] { pc98::DeleteFiles(c.targetPath); });
  if (c.loadMode) Quietly([&] { pc98::DeleteFiles(InTemp(conversionProbeFile)); });
  // A converted file of an earlier run must not pass for this one's.
  if (failed && c.loadMode) Quietly([&] { pc98::DeleteFiles(InTemp(convertedDataFile)); });
  Quietly([] { pc98::CloseAllFiles(); });
}

// The new file at the end of both orders of the list, its size, date and title from the disk.
void AddToList(const std::string& fileName, int& fileCount) {
  if (fileCount >= kMaxListedFiles) {
    ShowMessage(kNotListedMessage, colourTable[kMessageColour]);
    return;
  }
  const int n = ++fileCount;
  sortIndex[0][n] = n;
  sortIndex[1][n] = n;
  FileListEntry& f = fileList[n];
  f.entryName = PaddedName(fileName);
  f.entrySize = "";
  f.entryDate = "";
  f.entryTitle = "";
  Quietly([&] {
    const auto found = pc98::FindFiles(ListedDirectory() + fileName, 0);
    if (found.empty()) return;
    f.entrySize = SizeText(found[0].size);
    f.entryDate = DateText(found[0].date);
  });
  ReadTitle(n);
}

// The first line that counts gives the separator, unless the file is no text.
bool FirstPass(Conversion& c) {
  ReadTable(c, true);
  if (c.code != 0 || c.lines.empty()) return false;
  if (HoldsControlByte(c.lines[0])) {
    c.code = kNotTextError;
    return false;
  }
  c.separator = ChooseSeparator(c.lines[0]);
  return true;
}

}  // namespace

void ConvertTextFile(int mode, std::string& name, int& firstVisibleColumn, int& fileCount,
                     int& dirCount, int& columns) {
  errorFlag = 0;
  dialogCancelled = 0;
  PrintAt(25, 1, std::string(80, ' '), 0);
  Conversion c;
  c.loadMode = mode == 0;
  c.tablePath = c.loadMode ? name : ListedDirectory() + name;
  std::string newName = ProposedName(name);
  bool cancelled = false;
  if (FirstPass(c)) {
    for (;;) {
      int layout = gridLayout;
      ConversionDialog(newName, layout);
      if (dialogCancelled != 0) {
        cancelled = true;
        break;
      }
      const NameOutcome outcome = OpenTarget(c, newName);
      if (outcome == NameOutcome::kRefused) continue;
      if (outcome == NameOutcome::kFailed) break;
      ReadTable(c, false);
      if (c.code == 0) BuildWorkFile(c, layout);
      if (c.code == 0 && (c.table.nx < 2 || c.table.ny < 2)) c.code = kFormatError;
      WriteDataFile(c);
      break;
    }
  }
  // What the reading found: a table that ends before two X values and two rows.
  if (!cancelled && c.code == 0 && (c.table.nx < 2 || c.table.ny < 2)) c.code = kFormatError;
  const bool failed = !cancelled && c.code != 0;
  CloseFiles(c, failed);
  const std::string padded = PaddedName(FitText(newName, kNameWidth) + dataExtension);
  if (failed) {
    ShowMessage(ConversionErrorMessage(c.code), colourTable[kMessageColour]);
  } else if (!cancelled && c.loadMode) {
    name = padded;
  } else if (!cancelled) {
    AddToList(TrimRight(newName) + dataExtension, fileCount);
  }
  Quietly([] { pc98::DeleteFiles(InTemp(normalisedTextFile)); });
  Quietly([] { pc98::DeleteFiles(InTemp(tripleMatrixFile)); });
  if (columns == 1 || columns == 3 || columns == 5) {
    DrawFileList(firstVisibleColumn, fileCount, dirCount, columns);
    ShowFileCount(fileCount);
  } else {
    ClearRows(kListTopRow, 24);
  }
  errorFlag = static_cast<int16_t>(failed ? -1 : 0);
  errorCode = static_cast<int16_t>(failed ? c.code : 0);
  if (cancelled) dialogCancelled = -1;
}

}  // namespace zemo
