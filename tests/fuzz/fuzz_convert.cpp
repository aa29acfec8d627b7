// The text-table converter over a table of any bytes, in each of its three layouts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file/zemof_convert.h"

namespace {

// Splits the input into lines, drops the leading comment lines and runs the rest through the grid,
// axis-list and triple converters, all with the separator chosen from the first line kept. Work
// lines whose axis counts are in range go on to ConvertedDataText. No result is compared, so a
// failure shows only as a crash or a sanitizer report.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    // CR LF is one break, but a lone CR or LF also ends a line: "a\r\n\nb" gives "a", "" and "b".
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zemo;
  const std::vector<std::string> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t first = 0;
  while (first < lines.size() && IsCommentLine(lines[first])) ++first;
  // table[0] is read below, so input that is empty or all comment lines stops here.
  if (first == lines.size()) return 0;
  const std::vector<std::string> table(lines.begin() + first, lines.end());
  const char separator = ChooseSeparator(table[0]);
  HoldsControlByte(table[0]);
  int fields = 0;
  for (const std::string& line : table) NormaliseLine(line, separator, fields);
  for (const WorkTable& w :
       {GridWorkTable(table, separator), AxisListWorkTable(table, separator)}) {
    // A table with fewer rows than its Y list ends early when its work file is read back.
    if (w.code == 0 && w.nx >= 2 && w.ny >= 2 && w.nx <= kMaxAxisPoints && w.ny <= kMaxAxisPoints &&
        w.lines.size() > static_cast<size_t>(w.ny)) {
      ConvertedDataText(w.lines, w.nx, w.ny);
    }
  }
  const TripleMatrix m = CollectTriples(table, separator);
  if (m.code == 0) {
    const std::vector<std::string> work = TripleWorkLines(m);
    // The counts are those of the X and Y values collected, not numbers read from a header.
    const int nx = static_cast<int>(m.xs.size()), ny = static_cast<int>(m.ys.size());
    if (nx >= 2 && ny >= 2 && nx <= kMaxAxisPoints && ny <= kMaxAxisPoints) {
      ConvertedDataText(work, nx, ny);
    }
  }
  return 0;
}
