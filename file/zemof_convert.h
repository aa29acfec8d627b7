// ZEMOF: the converter of text tables written by other software into data files. The steps that
// need no file: which lines count, the separator, the test for a file that is no text, the work
// lines of the three layouts and the data file written from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// A line that begins with one of these, or holds nothing but blanks, is skipped.
inline constexpr std::string_view commentChars = "%#;*'";

// The work files of a conversion, in the exchange directory.
inline constexpr std::string_view normalisedTextFile = "~zemo_fc.$$$";
inline constexpr std::string_view tripleMatrixFile = "~zemo_f2.$$$";
inline constexpr std::string_view conversionProbeFile = "~zemo_fl.$$$";
inline constexpr std::string_view convertedDataFile = "~zemo_@.$$$";

// The layouts a table may have, as the dialog numbers them.
enum TableLayout { gridLayout = 1, axisListLayout = 2, tripleLayout = 3 };

// The converter's own failures beside the platform's error numbers.
constexpr int kFormatError = 101;
constexpr int kNotTextError = 102;
constexpr int kSubscriptError = 9;

// Most values on one axis.
constexpr int kMaxAxisPoints = 50;

bool IsCommentLine(std::string_view line);
// The separator of a table from its first line that counts: comma, TAB, FFh, else the blank.
char ChooseSeparator(std::string_view line);
// True when one of the first 16 bytes is a control code below 31 other than TAB.
bool HoldsControlByte(std::string_view line);

// The fields of a line: the texts between separators. A blank-separated line loses its leading
// and trailing blanks first, so only blanks between values make empty fields.
std::vector<std::string> SplitFields(std::string_view line, char separator);
// A line as the data file holds it: the fields joined by commas, every blank and double quote
// removed. fields receives their number.
std::string NormaliseLine(std::string_view line, char separator, int& fields);

// The work lines of a table: the X line (corner, X values), then one line per Y point (Y value,
// cells). code is 0, kFormatError or kSubscriptError; the counts are what the reading reached.
struct WorkTable {
  std::vector<std::string> lines;
  int nx = 0;
  int ny = 0;
  int code = 0;
};

// The X-Y-Z triples of a table: the distinct X and Y values ascending and the matrix of
// (ny + 1) rows by (nx + 1) columns, row 0 holding 0 and the X values, every point without a
// Z value MissingValue.
struct TripleMatrix {
  std::vector<float> xs;
  std::vector<float> ys;
  std::vector<float> values;
  int code = 0;
  float& At(int row, int column) { return values[row * (xs.size() + 1) + column]; }
  float At(int row, int column) const { return values[row * (xs.size() + 1) + column]; }
};

// The lines after the comment lines are taken out, from the first one that counts.
WorkTable GridWorkTable(const std::vector<std::string>& lines, char separator);
WorkTable AxisListWorkTable(const std::vector<std::string>& lines, char separator);
TripleMatrix CollectTriples(const std::vector<std::string>& lines, char separator);
// The work lines of a matrix read back: row j's Y value (0 for row 0) and its values, a point
// without one empty.
std::vector<std::string> TripleWorkLines(const TripleMatrix& matrix);

// The data file of work lines 0 to ny (nx X values); it leaves the statistics, means and
// conditions to the defaults of new data.
std::string ConvertedDataText(const std::vector<std::string>& lines, int nx, int ny);

// The lines of the dialog's framed panel, 52 bytes each.
std::vector<std::string> ConversionPanelLines();
// The dialog: the name of the new data (8 characters at most) and the layout. dialogCancelled is
// -1 when it was left with ESC.
void ConversionDialog(std::string& name, int& layout);

// The row-25 text for a failed conversion's error code.
std::string ConversionErrorMessage(int code);

}  // namespace zemo
