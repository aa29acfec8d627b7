// A printer that fails in the middle of a print run from the main menu: the print program's
// message, the main menu back with its state file, the data untouched.
#include <gtest/gtest.h>

#include <ctime>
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

// A printer that goes away in the middle of a colour copy and is there again for the next step.
// The bands are one step: the first that fails ends them, so a printer that stays not ready costs
// one wait, not one for every band. The steps after it reach the new printer: the copy's end and
// the end sequence. The user hears of it once, at the end. The colour passes of the map fill more
// than a pipe holds, so the first printer is gone before the bands end.
TEST(PrinterFault, StepsAfterAFailureStillGoToThePrinter) {
  const std::string keys = "{S-F4}p5{F1}{SNAP message}{WAIT 3000}{SNAP after}";
  harness::Run whole;
  ASSERT_EQ(whole.Start("zemo2", NewFiveByFour() + keys, {"-"}), kScriptEnded);
  const std::string stream = whole.Printer();
  ASSERT_GT(stream.size(), 70000u);
  const std::string esc = "\x1b";
  const std::string copyEndAndEnd = esc + "2" + esc + "l\x01" + esc + "@";
  ASSERT_EQ(stream.substr(stream.size() - copyEndAndEnd.size()), copyEndAndEnd);

  harness::Run run;
  const std::string once = run.root() + "/once";
  const std::string rest = run.root() + "/rest";
  run.SetEnv("PC98_PRINTER", "|if [ -e '" + once + "' ]; then cat >>'" + rest + "'; else : >'" +
                                 once + "'; head -c 100 >/dev/null; exit 1; fi");
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + keys, {"-"}), kScriptEnded);
  ASSERT_TRUE(run.Exists("rest")) << "no step after the failure reached the printer";
  EXPECT_EQ(run.Read("rest"), copyEndAndEnd);
  EXPECT_NE(run.SnapRow("message", 25).find(Utf8(u8"印刷が完了しませんでした ......")),
            std::string::npos)
      << run.SnapRow("message", 25);
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos);
}

// However the printer fails, the user gets one message, two beeps, and the print's way back: the
// main menu after a print run, the grid editor after its data table. The steps after a failure
// still go to the printer; none of them may wait on it for long.
struct OneMessageCase {
  const char* name;
  const char* keys;     // after the five by four data, up to the message
  const char* printer;  // PC98_PRINTER; "" for a folder that does not exist
  std::u8string_view message;
  std::u8string_view back;  // a text of the screen after the message
};

void PrintTo(const OneMessageCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr std::u8string_view kMissing = u8"｢PRINT.SYS｣が登録されていません ....";
constexpr std::u8string_view kIncomplete = u8"印刷が完了しませんでした ......";
constexpr const char* kFromMainMenu = "{S-F4}p{F1}";
constexpr const char* kFromEditor = "{F10}";

class PrinterFailure : public ::testing::TestWithParam<OneMessageCase> {};

TEST_P(PrinterFailure, GivesOneMessageAndTheWayBack) {
  const OneMessageCase& c = GetParam();
  const std::string script =
      NewFiveByFour() + c.keys + "{SNAP message}{WAIT 3000}{SNAP after}{WAIT 3000}{SNAP later}";
  // The beeps of the same keys with a printer that takes everything.
  harness::Run clean;
  clean.KeepMachine();
  ASSERT_EQ(clean.Start("zemo2", script, {"-"}), kScriptEnded);
  const uint32_t cleanBeeps = clean.machine()->beeps.load();

  harness::Run run;
  run.KeepMachine();
  const std::string printer = c.printer;
  run.SetEnv("PC98_PRINTER",
             printer.empty() ? run.root() + "/no such folder/printer.out" : "|" + printer);
  const std::time_t start = std::time(nullptr);
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);
  const double seconds = std::difftime(std::time(nullptr), start);
  EXPECT_EQ(run.machine()->beeps.load(), cleanBeeps + 2) << "one message beeps twice";
  EXPECT_NE(run.SnapRow("message", 25).find(Utf8(c.message)), std::string::npos)
      << run.SnapRow("message", 25);
  for (const char* snap : {"after", "later"}) {
    EXPECT_NE(run.SnapText(snap).find(Utf8(c.back)), std::string::npos) << run.SnapText(snap);
    EXPECT_EQ(run.SnapRow(snap, 25).find(Utf8(kMissing)), std::string::npos);
    EXPECT_EQ(run.SnapRow(snap, 25).find(Utf8(kIncomplete)), std::string::npos);
  }
  // One wait of the printer (10 s) for the step it stalled at and one for its end; the slow
  // sanitizer build and a loaded machine get the rest.
  EXPECT_LT(seconds, 45) << "the print waited on the printer for every step";
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterFailure,
    ::testing::Values(
        OneMessageCase{"MissingAtTheMainMenu", kFromMainMenu, "", kMissing, u8"P:印刷"},
        OneMessageCase{"GoneAfterTheHeading", kFromMainMenu, "head -c 100 >/dev/null; exit 1",
                       kIncomplete, u8"P:印刷"},
        OneMessageCase{"GoneInTheFigure", kFromMainMenu, "head -c 5000 >/dev/null; exit 1",
                       kIncomplete, u8"P:印刷"},
        OneMessageCase{"StallsInTheFigure", kFromMainMenu,
                       "(head -c 5000 >/dev/null; exec sleep 60)", kIncomplete, u8"P:印刷"},
        OneMessageCase{"ReadsNothingAndNeverEnds", kFromMainMenu, "exec sleep 60", kIncomplete,
                       u8"P:印刷"},
        OneMessageCase{"FailsAtItsEnd", kFromMainMenu, "cat >/dev/null; exit 1", kIncomplete,
                       u8"P:印刷"},
        OneMessageCase{"MissingAtTheEditor", kFromEditor, "", kMissing, u8"新規入力"},
        OneMessageCase{"GoneInTheTable", kFromEditor, "head -c 200 >/dev/null; exit 1", kIncomplete,
                       u8"新規入力"},
        OneMessageCase{"StallsInTheTable", kFromEditor, "(head -c 200 >/dev/null; exec sleep 60)",
                       kIncomplete, u8"新規入力"},
        OneMessageCase{"TableFailsAtItsEnd", kFromEditor, "cat >/dev/null; exit 1", kIncomplete,
                       u8"新規入力"}),
    [](const auto& info) { return std::string(info.param.name); });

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
