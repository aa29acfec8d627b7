// What the print program's tests share: a printer file of their own, a grid in the exchange
// arrays, the expected text lines built from columns, and the stream read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/gen_zemo_state.h"
#include "common/gen_zemo_trap.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "tests/harness/exchange.h"
#include "tests/print/printed_lines.h"

namespace zemo {
namespace zemop_test {

inline const std::string kEsc = "\x1b";

using printed_lines::Line;

class PrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::string dir = [] {
      std::string d = (std::filesystem::temp_directory_path() / "zemop-XXXXXX").string();
      if (!mkdtemp(d.data())) std::abort();
      return d;
    }();
    directory() = dir;
    setenv("PC98_DRIVE_B", dir.c_str(), 1);
    pc98::InitDos("");
  }

  void SetUp() override {
    pc98::ClosePrinter();
    UsePrinterFile();
    std::filesystem::remove(PrinterFile());
    pc98::SetPrinterWidth(80);
    pc98::FlushKeys();
    pc98::SetScrollWindow(1, 25);
    pc98::ClearScreen();
    pc98::SelectGraphicsMode();
    pc98::SetActivePage(0);
    pc98::ClearGraphics();
    conditionRecord = ConditionRecord{};
    colourTable = harness::kNormalColours;
    errorFlag = 0;
    errorCode = 0;
  }

  void TearDown() override {
    pc98::ClosePrinter();
    setenv("PC98_PRINTER", PrinterFile().c_str(), 1);
  }

  static std::string& directory() {
    static std::string dir;
    return dir;
  }
  static std::string PrinterFile() { return directory() + "/printer.out"; }
  static void UsePrinterFile() { setenv("PC98_PRINTER", PrinterFile().c_str(), 1); }

  // A row of the text screen as bytes.
  static std::string RowText(int row) { return harness::TextRow(pc98::machine(), row); }

  // The stream so far.
  static std::string Printed() { return printed_lines::PrinterStream(PrinterFile()); }

  // Points at the given coordinates with values z(i, j) as the filled grid, the means of both
  // rows of the mean arrays and the grid's statistics.
  template <class Z>
  static void MakeGrid(const std::vector<float>& xs, const std::vector<float>& ys, Z z) {
    harness::SetProgramGrid(xs, ys, z);
  }
};

}  // namespace zemop_test
}  // namespace zemo
