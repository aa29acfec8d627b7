// A printer that fails in the middle of a print run from the main menu: the print program's
// message, the main menu back with its state file, the data untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/gen_zemo_exchange.h"
#include "platform/dos.h"
#include "tests/harness/exchange.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {
namespace {

using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;

const std::string kPrint = "{S-F4}p{F1}{SNAP message}{WAIT 3000}{SNAP after}";

// The whole stream of the print, as a printer that takes everything gets it.
std::string WholeStream() {
  harness::Run run;
  EXPECT_EQ(run.Start("zemo2", NewFiveByFour() + kPrint, {"-"}), kScriptEnded);
  return run.Printer();
}

// The printer's command takes the first bytes of the stream and then fails, or stops reading
// while it keeps its end of the pipe open.
void ExpectFailedPrint(const std::string& command, const std::string& what,
                       bool mayFailAtReset = false) {
  SCOPED_TRACE(what);
  harness::Run run;
  run.SetEnv("PC98_PRINTER", "|" + command);
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + kPrint, {"-"}), kScriptEnded);
  const std::string message = run.SnapRow("message", 25);
  const bool incomplete =
      message.find(Utf8(u8"印刷が完了しませんでした ......")) != std::string::npos;
  const bool missing =
      message.find(Utf8(u8"｢PRINT.SYS｣が登録されていません ....")) != std::string::npos;
  EXPECT_TRUE(incomplete || (mayFailAtReset && missing)) << message;
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos)
      << run.SnapRow("after", 25);
  const main_scenario::State state = ReadState(run);
  EXPECT_EQ(state.record.xPointCount, 5);
  EXPECT_EQ(state.record.yPointCount, 4);
}

TEST(PrinterFault, APrinterThatFailsAnywhereInTheStream) {
  const std::string whole = WholeStream();
  ASSERT_GT(whole.size(), 1000u);
  // The reset, the heading, the first band, the middle and the very last byte.
  const std::vector<size_t> cuts = {0, 1, 10, 100, 1000, whole.size() / 2, whole.size() - 1};
  for (size_t cut : cuts) {
    // A command that reads nothing may be gone before the reset reaches it, or only after the
    // reset went into the pipe: either the printer is missing at the reset or the print fails.
    ExpectFailedPrint("head -c " + std::to_string(cut) + " >/dev/null; exit 1",
                      "cut at " + std::to_string(cut), cut == 0);
  }
}

TEST(PrinterFault, APrinterThatStopsTakingBytes) {
  ExpectFailedPrint("(head -c 100 >/dev/null; exec sleep 30)", "stalled after 100 bytes");
}

// For each n, the n-th write operation of every program of the run on the exchange drive fails
// on the way from the editor to a finished print: the main program goes on; the exchange files
// stay whole; the print is the whole print or none.
TEST(PrinterFault, EveryExchangeWriteOfAPrintRunFailsInTurn) {
  const std::string whole = WholeStream();
  for (int code : {pc98::kDiskFull, pc98::kWriteProtected}) {
    int struck = 0;
    int refusedForThePrint = 0;
    for (int n = 1; n <= 40; ++n) {
      const std::string fault = "B:" + std::to_string(code) + "@" + std::to_string(n);
      SCOPED_TRACE(fault);
      harness::Run run;
      run.SetEnv("PC98_DOS_FAULT", fault);
      run.SetEnv("PC98_DOS_FAULT_LOG", run.root() + "/fault.log");
      ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + kPrint, {"-"}), kScriptEnded);
      if (run.Read("fault.log").empty()) break;
      ++struck;
      for (const auto& e : std::filesystem::directory_iterator(run.Exchange())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.substr(0, 6), "~zemo_") << "a half-written file: " << name;
      }
      ColourTable colours{};
      ConditionRecord r;
      RealArray xs, ys, columns, rows, values;
      ASSERT_TRUE(ParseStateFile(run.Read(harness::kStateFile), colours, r, xs, ys, columns, rows));
      EXPECT_TRUE(r.xPointCount == 0 || r.xPointCount == 5) << r.xPointCount;
      if (r.xPointCount == 5 && run.Exists(harness::kValuesFile)) {
        EXPECT_TRUE(ParseValuesFile(run.Read(harness::kValuesFile), 5, 4, values));
      }
      EXPECT_TRUE(run.Printer().empty() || run.Printer() == whole)
          << "a print that started ends whole";
      // Past the editor, a write the print needs is refused with its file's message and the
      // main menu comes back.
      const std::string message = run.SnapRow("message", 25);
      if (message.find(Utf8(u8"に書けません")) != std::string::npos) {
        ++refusedForThePrint;
        EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos);
        EXPECT_TRUE(run.Printer().empty());
      }
    }
    EXPECT_GT(struck, 3) << "the walk reached the print";
    EXPECT_GE(refusedForThePrint, 3) << "the state file's open, bytes and name";
  }
}

}  // namespace
}  // namespace zemo
