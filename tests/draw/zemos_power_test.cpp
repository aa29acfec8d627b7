// A drawing stops at once, with the switched-off machine's status, when the machine is switched
// off while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "draw/zemos.h"
#include "main/zemoc2.h"
#include "platform/machine.h"
#include "tests/draw/map_fixture.h"

namespace zemo {
namespace {

// One drawing to interrupt; name also becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct LongDrawing {
  const char* name;
  void (*draw)();
};

void PrintTo(const LongDrawing& d, std::ostream* os) {
  *os << d.name;
}

class SwitchedOff : public MapTest, public ::testing::WithParamInterface<LongDrawing> {
 protected:
  // The drawings called directly take their scale and levels from here. 20 points one unit apart
  // at scale 10 span 190 dots, the size handed to DrawEdgeLabels, and the values lie within 20 to
  // 80.
  void SetUp() override {
    MapTest::SetUp();
    harness::SetProgramGrid(Steps(20, 1), Steps(20, 1), [](int i, int j) {
      return 50 + 30 * std::sin((i - 1) / 3.0f) * std::cos((j - 1) / 4.0f);
    });
    ConditionRecord& r = conditionRecord;
    r.mapScale = 10;
    r.mapStartValue = 20;
    r.mapInterval = 5;
    r.mapDivisionCount = 9;
    r.mapColours = "12645  ";
    r.mapBoundaryColour = "0";
    r.contourStyle = "N";
  }
  // The machine file is shared with the child the death test runs in.
  void TearDown() override { pc98::machine().poweredOff = 0; }
};

// The power goes off only inside the child process, after SetUp has run. A drawing that returns
// normally reaches std::exit(0), and that status fails the expectation.
TEST_P(SwitchedOff, DrawingEndsWithStatusThree) {
  EXPECT_EXIT(
      {
        pc98::machine().poweredOff = 1;
        GetParam().draw();
        std::exit(0);
      },
      ::testing::ExitedWithCode(pc98::kPowerOffStatus), "");
}

const LongDrawing kDrawings[] = {
    {"ContourLines", [] { DrawContourLines(kContourPlain, 100, 20); }},
    {"ReliefLines", [] { DrawContourLines(kContourRelief, 100, 20); }},
    {"LevelFill", [] { FillLevels(kFillTiles, 100, 20); }},
    {"EdgeLabels", [] { DrawEdgeLabels(100, 20, 190, 190); }},
    {"ContourMap", DrawContourMap},
    {"ColourMap", DrawColourMap},
    {"StereogramDots",
     [] {
       // SetUp above leaves the dot count alone, so it is set here, just before the dots are
       // drawn.
       conditionRecord.rdsDotCount = 500;
       DrawStereogramDots(100, 20, 400, 300);
     }},
};
INSTANTIATE_TEST_SUITE_P(Drawings, SwitchedOff, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zemo
