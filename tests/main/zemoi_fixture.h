// What the grid editor's tests share: an exchange drive of their own, the normal colours, a grid
// set up from cell texts, keys queued for the editor and the screen read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoi.h"
#include "main/zemom.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "tests/harness/exchange.h"
#include "tests/harness/harness.h"

namespace zemo {

namespace zemoi_test {

inline const std::string kRet = "\r";
inline const std::string kTab = "\t";
inline const std::string kEsc = "\x1b";
inline std::string F(int n) {
  return pc98::FKey(n);
}
inline std::string ShiftF(int n) {
  return pc98::ShiftFKey(n);
}
inline const std::string kUp = pc98::SpecialKey(pc98::kUp);
inline const std::string kDown = pc98::SpecialKey(pc98::kDown);
inline const std::string kLeft = pc98::SpecialKey(pc98::kLeft);
inline const std::string kRight = pc98::SpecialKey(pc98::kRight);
inline const std::string kRollUp = pc98::SpecialKey(pc98::kRollUp);
inline const std::string kRollDown = pc98::SpecialKey(pc98::kRollDown);
inline const std::string kDel = pc98::SpecialKey(pc98::kDel);

// Queues keys: each string is one key, except that a plain text is typed character by character.
inline void Keys(std::initializer_list<std::string> keys) {
  for (const std::string& key : keys) {
    if (!key.empty() && key[0] == '\0') {
      pc98::QueueKey(key);
    } else {
      for (char c : key) pc98::QueueKey(std::string(1, c));
    }
  }
}

// A 5-byte cell text.
inline std::string C(const std::string& text) {
  return FitText(text, 5);
}

class GridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::string exchange = [] {
      std::string dir = (std::filesystem::temp_directory_path() / "zemoi-XXXXXX").string();
      if (!mkdtemp(dir.data())) std::abort();
      return dir;
    }();
    setenv("PC98_DRIVE_B", exchange.c_str(), 1);
    setenv("PC98_PRINTER", (exchange + ".prn").c_str(), 1);
    pc98::InitDos("");
    exchangeDir() = exchange;
  }

  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(exchangeDir())) {
      std::filesystem::remove(entry.path());
    }
    harness::ResetState();
    tempDir = "B:\\";
    PutRowsFileBack(std::nullopt);  // no rows file of an earlier test to go back to
    colourTable = harness::kNormalColours;
    gridStale = false;
    pc98::FlushKeys();
    pc98::SetScrollWindow(1, 25);
    pc98::ClearScreen();
  }

  static std::string& exchangeDir() {
    static std::string dir;
    return dir;
  }

  // Counts, coordinates 0, 10, 20, ... on both axes (or as given) and the cells of each row.
  static void MakeGrid(const std::vector<std::vector<std::string>>& rows,
                       std::vector<float> xs = {}, std::vector<float> ys = {}) {
    const int ny = static_cast<int>(rows.size());
    const int nx = static_cast<int>(rows[0].size());
    conditionRecord.xPointCount = static_cast<int16_t>(nx);
    conditionRecord.yPointCount = static_cast<int16_t>(ny);
    xCoord.Resize(1, nx);
    yCoord.Resize(1, ny);
    columnMean.Resize(1, nx);
    rowMean.Resize(1, ny);
    gridValue.Resize(nx, ny);
    for (int i = 1; i <= nx; ++i) xCoord(0, i) = xs.empty() ? 10.0f * (i - 1) : xs[i - 1];
    for (int j = 1; j <= ny; ++j) yCoord(0, j) = ys.empty() ? 10.0f * (j - 1) : ys[j - 1];
    rowText.assign(ny + 1, "");
    for (int i = 1; i <= nx; ++i) rowText[0] += FormatReal(xCoord(0, i), 5);
    for (int j = 1; j <= ny; ++j) {
      for (const std::string& cell : rows[j - 1]) rowText[j] += C(cell);
    }
  }

  // The rows file as the file program's load leaves it, with the given cells.
  static void WriteRows() { WriteRowsFile(); }

  static std::string HostFile(const std::string& name) { return exchangeDir() + "/" + name; }
  static bool Exists(const std::string& name) { return std::filesystem::exists(HostFile(name)); }
  static std::string Read(const std::string& name) {
    std::ifstream in(HostFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Remove(const std::string& name) { std::filesystem::remove(HostFile(name)); }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(HostFile(name), std::ios::binary) << bytes;
  }

  // The values file read back over the current counts.
  static RealArray ValuesFile() {
    RealArray values;
    SaveLoadGrid(tempDir, "LOAD", conditionRecord.xPointCount, conditionRecord.yPointCount, values);
    return values;
  }

  // A row of the text screen as bytes (Shift-JIS), trailing blanks kept.
  static std::string ScreenRow(int row) { return harness::TextRow(pc98::machine(), row); }
  static std::string ScreenText(int row, int column, int length) {
    return ScreenRow(row).substr(column - 1, length);
  }
};

}  // namespace zemoi_test

}  // namespace zemo
