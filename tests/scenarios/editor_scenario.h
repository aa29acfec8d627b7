// The grid editor's scenarios: zemo2 started with option X (new data at once) beside stand-in
// children, and the cells, rows file and values file it leaves.
#pragma once

#include <string>
#include <vector>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {

namespace editor_scenario {

using main_scenario::kScriptEnded;
using main_scenario::LoopRun;
using main_scenario::Utf8;

inline const char kRowsFile[] = "b/~zemo_m.$$$";
inline const char kValuesFile[] = "b/~zemo_v.$$$";

// 3 by 3 points at 0, 10, 20 on both axes, through both dialogs.
inline const char kThreeByThree[] = "3{RET}{RET}{RET}{F1}3{F1}";
// The corners 1, 3, 7, 9 typed from the first cell, ending on the last cell.
inline const char kCorners[] = "1{RET}{RET}3{RET}{RET}{RET}{RET}7{RET}{RET}9";

// A row of a snapshot padded to 80 bytes, so that its first columns can be compared (they are
// single-byte characters in the editor's label column).
inline std::string Padded(const harness::Run& run, const std::string& snap, int row) {
  return run.SnapRow(snap, row) + std::string(80, ' ');
}

// The attribute of a cell in a snapshot, as its two hex digits.
inline std::string AttrAt(const harness::Run& run, const std::string& snap, int row, int column) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : run.SnapAttr(snap)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (row > static_cast<int>(lines.size())) return "";
  return lines[row - 1].substr(2 * (column - 1), 2);
}

// The values file over nx by ny points, rows top first.
inline std::vector<std::vector<float>> ValuesFile(const harness::Run& run, int nx, int ny) {
  const std::string bytes = run.Read(kValuesFile);
  RealArray values;
  if (!ParseValuesFile(bytes, nx, ny, values)) {
    ADD_FAILURE() << "no values file of " << nx << " by " << ny;
    return {};
  }
  std::vector<std::vector<float>> rows(ny, std::vector<float>(nx));
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) rows[j - 1][i - 1] = values(i, j);
  }
  return rows;
}

// The lines of the rows file without their line ends.
inline std::vector<std::string> RowsFile(const harness::Run& run) {
  std::vector<std::string> lines;
  const std::string text = run.Read(kRowsFile);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

}  // namespace editor_scenario

}  // namespace zemo
