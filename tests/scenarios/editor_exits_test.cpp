// The ways out of the real zemo2's grid editor, seen where they lead: the request and screen
// content the next program is handed, and the rows and values files in the exchange directory.
// Then the stale-grid cases: however the editor was left before, the values file a drawing or a
// save gets holds the filled grid of the current cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/exchange.h"
#include "tests/scenarios/editor_scenario.h"

namespace zemo {

namespace {

using editor_scenario::kCorners;
using editor_scenario::kRowsFile;
using editor_scenario::kScriptEnded;
using editor_scenario::kThreeByThree;
using editor_scenario::kValuesFile;
using editor_scenario::LoopRun;

// The corners 1, 3, 7, 9 filled out: the edges take 2, 4, 6, 8 and the centre 5.
const std::vector<std::vector<float>> kFilledCorners = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
// The same with the centre typed as 50.
const std::vector<std::vector<float>> kFilledCentre50 = {{1, 2, 3}, {4, 50, 6}, {7, 8, 9}};

struct ExitCase {
  const char* name;
  const char* keys;        // after the corners, on the last cell
  const char* child;       // the child the way out leads to
  const char* settings;    // what the stand-in child leaves
  const char* handedOver;  // the start of the child's log line
  bool valuesFile;
};

const ExitCase kExitCases[] = {
    {"f.6 to the load screen", "{F6}", "zemof", "", "zemof B:\\/0 rc=6 sc=2", false},
    {"f.7 to the save screen", "{F7}", "zemof", "", "zemof B:\\/1 rc=7 sc=2", true},
    {"Shift+f.7 to save then quit", "{S-F7}", "zemof", "us=-1", "zemof B:\\/1 rc=17 sc=2", true},
    {"f.1 answer S to save then new data", "{F1}S", "zemof", "us=-1", "zemof B:\\/1 rc=11 sc=2",
     true},
    {"Shift+f.1 answer S", "{S-F1}S", "zemof", "us=-1", "zemof B:\\/1 rc=31 sc=2", true},
    {"ESC answer S to save then quit", "{ESC}S", "zemof", "us=-1", "zemof B:\\/1 rc=17 sc=2", true},
    {"Shift+f.4 draws the colour map", "{S-F4}", "zemos", "", "zemos B:\\ rc=14 sc=2", true},
    {"Shift+f.5 draws the solid view", "{S-F5}", "zemod", "", "zemod B:\\ rc=15 sc=2", true},
};

TEST(EditorExits, EachWayOutHandsOnItsRequest) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.name);
    LoopRun loop;
    loop.AddChild(c.child, c.settings);
    const std::string script = std::string(kThreeByThree) + kCorners + c.keys;
    EXPECT_EQ(loop.Start(script, {"-X"}), kScriptEnded);
    const auto children = loop.Children();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children[0].rfind(c.handedOver, 0), 0u) << children[0];
    // Rows changed, so every way out left them in the rows file.
    const auto rows = editor_scenario::RowsFile(loop.run);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "\"1         3    \"");
    EXPECT_EQ(rows[3], "\"7         9    \"");
    // The drawing programs' stand-ins write a values file of their own.
    if (c.valuesFile && std::string(c.child) == "zemof") {
      EXPECT_EQ(editor_scenario::ValuesFile(loop.run, 3, 3), kFilledCorners);
    }
    if (!c.valuesFile) {
      EXPECT_FALSE(loop.run.Exists(kValuesFile));
    }
  }
}

TEST(EditorExits, QuitDeletesTheExchangeFilesAndEnds) {
  LoopRun loop;
  loop.AddChild("zemof", "rc=2");  // a cancelled load: editing goes on with the rows file written
  EXPECT_EQ(loop.Start(std::string(kThreeByThree) + kCorners + "{F6}{ESC}Y", {"-X"}), 0);
  EXPECT_EQ(loop.Children().size(), 1u);
  EXPECT_FALSE(loop.run.Exists(kRowsFile));
  EXPECT_FALSE(loop.run.Exists(editor_scenario::kValuesFile));
  EXPECT_FALSE(loop.run.Exists(harness::kStateFile));
}

TEST(EditorExits, CancelledCoordinatesLeadToTheStartMenu) {
  LoopRun loop;
  EXPECT_EQ(loop.Start("{ESC}{SNAP menu}", {"-X"}), kScriptEnded);
  // The start menu offers only new data and load.
  const std::string row = loop.run.SnapRow("menu", 25);
  EXPECT_NE(row.find(editor_scenario::Utf8(u8"N:新規")), std::string::npos);
  EXPECT_EQ(row.find(editor_scenario::Utf8(u8"S:保存")), std::string::npos);
}

struct StaleCase {
  const char* name;
  const char* keys;      // after the corners
  const char* settings;  // the file program's answers, call by call
  std::vector<std::vector<float>> filled;
};

const StaleCase kStaleCases[] = {
    // A load: the file program leaves screen content 6 and editing goes on (request 2).
    {"f.7 after a load", "{F6}{F7}", "rc=2,sc=6,us=0;us=-1", kFilledCorners},
    // A cancelled load leaves screen content 2; the centre typed before still counts.
    {"f.7 after a cancelled load", "{UP}{LEFT}50{F6}{F7}", "rc=2;us=-1", kFilledCentre50},
    // The S answer's save cancelled: editing goes on, and a save later finds the grid current.
    {"the S answer with the save cancelled, then f.7", "{UP}{LEFT}50{F1}S{F7}", "rc=2,us=-1;us=-1",
     kFilledCentre50},
};

TEST(EditorExits, ValuesFileHoldsTheFilledGridOfTheCurrentCells) {
  for (const StaleCase& c : kStaleCases) {
    SCOPED_TRACE(c.name);
    LoopRun loop;
    loop.AddChild("zemof", c.settings);
    EXPECT_EQ(loop.Start(std::string(kThreeByThree) + kCorners + c.keys, {"-X"}), kScriptEnded);
    const auto children = loop.Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1].rfind("zemof B:\\/1 rc=7 sc=2", 0), 0u) << children[1];
    EXPECT_EQ(editor_scenario::ValuesFile(loop.run, 3, 3), c.filled);
  }
}

}  // namespace

}  // namespace zemo
