// What the file program's tests share: a data drive A: and an exchange drive B: of their own, the
// normal colours, a record with the new-data conditions, and host files read and written.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "file/zemof.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "tests/harness/exchange.h"

namespace zemo::file_test {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 public:
  void SetUp() override {
    char name[] = "/tmp/zemof-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    fs::create_directories(root_ + "/a");
    fs::create_directories(root_ + "/b");
    setenv("PC98_DRIVE_A", (root_ + "/a").c_str(), 1);
    setenv("PC98_DRIVE_B", (root_ + "/b").c_str(), 1);
    unsetenv("PC98_DOS_FAULT");
    pc98::InitDos("");
    tempDir = "B:\\";
    conditionRecord = NewRecord();
    colourTable = harness::kNormalColours;
    errorFlag = 0;
    errorCode = 0;
    zemo::dialogCancelled = 0;
    pc98::FlushKeys();
    pc98::SetScrollWindow(1, 25);
    pc98::ClearScreen();
  }

  void TearDown() override {
    try {
      pc98::CloseAllFiles();
    } catch (const pc98::DosError&) {
    }
    unsetenv("PC98_DOS_FAULT");
    fs::remove_all(root_);
  }

  // The record of new data, as the main program hands it over.
  static ConditionRecord NewRecord() {
    ConditionRecord r;
    r.screenContent = 2;
    r.unsavedChanges = -1;
    r.dataDrive = "A:";
    r.dataPath = "\\";
    r.fileMask = "*.*";
    r.listColumns = 3;
    r.lastDrive = 2;
    r.dataName = "NEW_FILE.ZE2";
    r.commentLine1 = "";
    r.commentLine2 = "";
    r.commentLine3 = "";
    r.mapInterval = 10;
    r.mapColours = "12645  ";
    r.mapBoundaryColour = "0";
    r.contourStyle = "N";
    r.solidDensity = " ";
    r.solidDimensionConversion = " ";
    r.solidHiddenLine = " ";
    r.solidInterval = 10;
    r.solidColours = "12645  ";
    r.solidBoundaryColour = "0";
    r.solidStyle = "W";
    return r;
  }

  // The counts, the coordinates and the rows file of a grid: header texts and the cell texts of
  // each row (each cut or padded to 5 bytes).
  static void MakeGrid(const std::vector<std::string>& header,
                       const std::vector<std::vector<std::string>>& cells,
                       const std::vector<float>& ys) {
    ConditionRecord& r = conditionRecord;
    const int nx = static_cast<int>(header.size());
    const int ny = static_cast<int>(cells.size());
    r.xPointCount = static_cast<int16_t>(nx);
    r.yPointCount = static_cast<int16_t>(ny);
    xCoord.Resize(1, nx);
    columnMean.Resize(1, nx);
    yCoord.Resize(1, ny);
    rowMean.Resize(1, ny);
    std::vector<std::string> rows(1);
    for (int i = 1; i <= nx; ++i) {
      rows[0] += FitText(header[i - 1], 5);
      xCoord(0, i) = static_cast<float>(TextValue(header[i - 1]));
    }
    for (int j = 1; j <= ny; ++j) {
      yCoord(0, j) = ys[j - 1];
      std::string row;
      for (const std::string& cell : cells[j - 1]) row += FitText(cell, 5);
      rows.push_back(row);
    }
    WriteRows(rows);
  }

  static void WriteRows(const std::vector<std::string>& rows) {
    const int file =
        pc98::OpenFile("B:\\" + std::string(zemo::kRowsFileName), pc98::FileMode::kOutput);
    for (const std::string& row : rows) pc98::WriteLine(file, {{row, true}});
    pc98::CloseFile(file);
  }

  // The rows file's records as the editor reads them back.
  static std::vector<std::string> ReadRows() {
    std::vector<std::string> rows;
    const int file =
        pc98::OpenFile("B:\\" + std::string(zemo::kRowsFileName), pc98::FileMode::kInput);
    while (!pc98::EndOfFile(file)) rows.push_back(pc98::InputItem(file));
    pc98::CloseFile(file);
    return rows;
  }

  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  void WriteHost(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  std::string ReadHost(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Loads a DOS path as the load screen does; true when it loaded.
  static bool Load(std::string path) {
    int column = 0, files = 0, dirs = 0, columns = 3;
    zemo::LoadDataFile(path, column, files, dirs, columns);
    return errorFlag == 0 && zemo::dialogCancelled == 0;
  }

  std::string root_;
};

}  // namespace zemo::file_test
