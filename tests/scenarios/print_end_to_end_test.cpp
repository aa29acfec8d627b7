// Printing as a user does it: a colour map, a contour map, a wire frame, a banded surface or a
// stereogram drawn from the grid editor and the main menu, then P in the main menu, the print
// dialog executed with f･1, and the real print program. The figure bands of the printer stream are
// decoded back into dots and compared with the screen's rectangle. The data table is printed from
// the editor with f･10.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/gen_zemo_record.h"
#include "tests/print/printed_lines.h"
#include "tests/scenarios/main_scenario.h"

namespace zemo {
namespace {

using main_scenario::kScriptEnded;
using main_scenario::NewFiveByFour;
using main_scenario::ReadState;
using main_scenario::Utf8;
using printed_lines::Line;

const std::string kEsc = "\x1b";

// The dots of a copy, one image per pass: rows from the frame's top on, columns from its left.
using Dots = std::vector<std::vector<bool>>;

struct DecodedCopy {
  int columns = 0;
  int bandHeight = 0;
  std::map<std::string, Dots> passes;  // by colour selection; "" for the black copy
  bool ended = false;                  // the end sequence closed the copy
};

// Reads bands of a dot-matrix copy: an optional colour selection of 3 bytes, the band header,
// the data bytes, and CR with LF, or CR alone between the passes of a colour band. PC-PR201's
// header tells 8-dot bands (ESC "S") from the reduced size's 16-dot ones (ESC "I").
DecodedCopy DecodeBands(const std::string& s, size_t at, bool escP) {
  DecodedCopy copy;
  int band = 0;
  const std::string end = escP ? kEsc + "2" + kEsc + "l\x01" : kEsc + "M" + kEsc + "A";
  while (at < s.size()) {
    if (s.compare(at, end.size(), end) == 0) {
      copy.ended = true;
      break;
    }
    std::string selection;
    if (s[at] == '\x1b' && (s[at + 1] == 'C' || s[at + 1] == 'r')) {
      selection = s.substr(at, 3);
      at += 3;
    }
    int n = 0;
    int height = 24;
    if (escP) {
      EXPECT_EQ(s.substr(at, 3), kEsc + "*\x27") << "band header at " << at;
      n = static_cast<unsigned char>(s[at + 3]) + 256 * static_cast<unsigned char>(s[at + 4]);
      at += 5;
    } else {
      EXPECT_TRUE(s.substr(at, 2) == kEsc + "S" || s.substr(at, 2) == kEsc + "I")
          << "band header at " << at;
      height = s[at + 1] == 'I' ? 16 : 8;
      n = std::stoi(s.substr(at + 2, 4));
      at += 6;
    }
    const int bytes = height / 8;
    if (copy.bandHeight != 0) {
      EXPECT_EQ(height, copy.bandHeight) << "band " << band;
    }
    copy.bandHeight = height;
    copy.columns = n;
    Dots& dots = copy.passes[selection];
    dots.resize(static_cast<size_t>(height) * (band + 1), std::vector<bool>(n));
    for (int c = 0; c < n; ++c) {
      for (int b = 0; b < bytes; ++b) {
        const auto byte = static_cast<unsigned char>(s[at + c * bytes + b]);
        for (int bit = 0; bit < 8; ++bit) {
          const bool on = escP ? (byte & (0x80 >> bit)) : (byte & (1 << bit));
          dots[band * height + b * 8 + bit][c] = on;
        }
      }
    }
    at += static_cast<size_t>(n) * bytes;
    if (s.compare(at, 2, "\r\n") == 0) {
      at += 2;
      ++band;
    } else {
      EXPECT_EQ(s[at], '\r');
      ++at;
      if (s[at] == '\n') {
        ++at;
        ++band;
      }
    }
  }
  return copy;
}

// Compares a pass with the screen's dots under the copy: ink(index) tells which dots print.
void ExpectPassMatchesScreen(const Dots& dots, const harness::Picture& screen, int x0, int y0,
                             const std::function<bool(int)>& ink, const std::string& what) {
  int mismatches = 0;
  int inked = 0;
  for (size_t r = 0; r < dots.size(); ++r) {
    for (size_t c = 0; c < dots[r].size(); ++c) {
      const int x = x0 + static_cast<int>(c);
      const int y = y0 + static_cast<int>(r);
      const bool expected = x < 640 && y < 400 && ink(static_cast<int>(screen.At(x, y)));
      inked += dots[r][c];
      if (dots[r][c] != expected && ++mismatches <= 5) {
        ADD_FAILURE() << what << ": dot (" << x << ", " << y << ") printed " << dots[r][c]
                      << ", screen index " << screen.At(x, y);
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
  EXPECT_GT(inked, 100) << what << ": the copy holds the picture";
}

// The keys after the five by four data that leave each picture under the main menu.
const std::string kColourMap = "{S-F4}";
const std::string kContourMap = "{S-F3}";
const std::string kWireFrame = "{S-F5}";
// The solid-view dialog from the main menu, its style field set to the surface.
const std::string kSurface = "{S-F5}d{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}S{F1}";
const std::string kStereogram = "{S-F4}{S-F8}";
// The contour-map dialog from the main menu, its style field set to thin relief lines.
const std::string kReliefMap = "{S-F3}t{DOWN}{DOWN}{DOWN}{DOWN}D{F1}";

// The palette entries of a picture that print in a pass with the given colour codes: "" the black
// copy (entries above 7, the colour picture's entries whose code is "0", the relief map's 1, 3
// and 5), "8-15" the fourth colour pass, else the entries 0 to 7 whose code is in the list.
std::function<bool(int)> PassInk(const ConditionRecord& r, const std::string& codes) {
  const bool colourPicture =
      r.screenContent == 4 || (r.screenContent == 5 && std::string(r.solidStyle) == "S");
  const bool relief = r.screenContent == 3 && std::string(r.contourStyle) != "N";
  const std::string entryCodes =
      "W" + std::string(r.screenContent == 4 ? r.mapColours : r.solidColours);
  return [=](int index) {
    if (index > 7) return codes.empty() || codes == "8-15";
    if (codes == "8-15") return false;
    if (codes.empty() && relief) return index == 1 || index == 3 || index == 5;
    if (!colourPicture || static_cast<size_t>(index) >= entryCodes.size()) return false;
    const char code = entryCodes[index];
    if (code == ' ') return false;
    return codes.empty() ? code == '0' : codes.find(code) != std::string::npos;
  };
}

const std::map<std::string, std::string> kBlackCopy = {{"", ""}};
const std::map<std::string, std::string> kPcPr201Passes = {{kEsc + "C3", "02468ACE"},
                                                           {kEsc + "C6", "014589CD"},
                                                           {kEsc + "C5", "012389AB"},
                                                           {kEsc + "C0", "8-15"}};
const std::map<std::string, std::string> kEscPPasses = {{kEsc + "r3", "02468ACE"},
                                                        {kEsc + "r6", "014589CD"},
                                                        {kEsc + "r5", "012389AB"},
                                                        {kEsc + "r0", "8-15"}};

// Over a colour map, its dialog storing the list 10645 without drawing.
const std::string kStoreBlackList = "h{DOWN}{DOWN}{DOWN}{DOWN}10645{F5}";

// The figure-size field set to 1 (reduced), on the printer in force or on PC-PR201 colour.
constexpr const char* kReduced = "{DOWN}{DOWN}{DOWN}{DOWN}1";
constexpr const char* kReducedColour = "4{DOWN}{DOWN}{DOWN}{DOWN}1";

struct FigureCase {
  const char* name;
  std::string drawKeys;    // after the data, up to the picture under the main menu
  const char* dialogKeys;  // in the print dialog, before f･1
  bool escP;
  int bandHeight;
  std::map<std::string, std::string> passLists;  // selection: colour codes it inks ("" black)
  // The colour list the picture was drawn in, when a dialog stored another since; "" the list of
  // the state file.
  const char* drawnColours = "";
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintFromMainMenu : public ::testing::TestWithParam<FigureCase> {};

TEST_P(PrintFromMainMenu, FigureBandsHoldTheScreensRectangle) {
  const FigureCase& c = GetParam();
  harness::Run run;
  run.SetEnv("PC98_CLOCK", "2027-01-02T10:00:00");
  const std::string script = NewFiveByFour() + c.drawKeys + "{SNAP picture}p{SNAP dialog}" +
                             c.dialogKeys + "{F1}{SNAP after}";
  ASSERT_EQ(run.Start("zemo2", script, {"-"}), kScriptEnded);

  EXPECT_NE(run.SnapRow("dialog", 11).find(Utf8(u8" 印刷条件設定 ")), std::string::npos)
      << run.SnapText("dialog");
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos)
      << "back in the main menu";

  ConditionRecord r = ReadState(run).record;
  if (*c.drawnColours != 0) r.mapColours = c.drawnColours;
  if (c.drawKeys == kReliefMap) {
    EXPECT_EQ(std::string(r.contourStyle), "D") << "a relief map was drawn";
  }
  // The frame of a solid view stands half a dot off when its width is odd: a half goes to the
  // even dot.
  const int x0 = static_cast<int>(std::nearbyint(r.printFrameX));
  const int y0 = static_cast<int>(std::nearbyint(r.printFrameY));
  const int width = static_cast<int>(std::nearbyint(r.printFrameWidth));
  const int height = static_cast<int>(std::nearbyint(r.printFrameHeight));
  const harness::Picture screen = run.SnapGraphics("picture");
  ASSERT_EQ(screen.width, 640);

  // The print program's one-colour palette is undone under the main menu, for every entry the
  // picture uses.
  const harness::Picture after = run.SnapGraphics("after");
  std::vector<bool> used(16);
  for (uint32_t index : screen.dots) used[index] = true;
  for (int entry = 0; entry < 16; ++entry) {
    if (used[entry]) {
      EXPECT_EQ(after.palette[entry], screen.palette[entry]) << "entry " << entry;
    }
  }

  const std::string stream = run.Printer();
  // The start-up flags 7: file name and date, centred on column 41.
  EXPECT_NE(stream.find(Line({{22, "File Name = NEW_FILE.ZE2     2027-01-02"}}) + "\r\n"),
            std::string::npos);
  const std::string setUp = c.escP ? kEsc + "l" : kEsc + "N" + kEsc + "!" + kEsc + "T16";
  const size_t start = stream.find(setUp);
  ASSERT_NE(start, std::string::npos);
  const DecodedCopy copy = DecodeBands(stream, start + (c.escP ? 5 : 15), c.escP);
  EXPECT_TRUE(copy.ended);
  EXPECT_EQ(copy.columns, width + 1);
  ASSERT_EQ(copy.passes.size(), c.passLists.size());
  for (const auto& [selection, codes] : c.passLists) {
    ASSERT_TRUE(copy.passes.count(selection)) << "pass " << selection;
    const Dots& dots = copy.passes.at(selection);
    EXPECT_EQ(copy.bandHeight, c.bandHeight);
    EXPECT_GE(static_cast<int>(dots.size()), height + 1);
    EXPECT_LT(static_cast<int>(dots.size()), height + 1 + c.bandHeight);
    ExpectPassMatchesScreen(dots, screen, x0, y0, PassInk(r, codes),
                            std::string(c.name) + " pass " + selection);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PrintFromMainMenu,
    ::testing::Values(
        // The default printer PC-PR201: entries 8 to 15 in black.
        FigureCase{"ColourMapOnPcPr201", kColourMap, "", false, 8, kBlackCopy},
        FigureCase{"ContourMapOnPcPr201", kContourMap, "", false, 8, kBlackCopy},
        // ESC/P: the figure size becomes 1/2 as the printer changes; 24-dot bands.
        FigureCase{"ContourMapOnEscP", kContourMap, "2", true, 24, kBlackCopy},
        FigureCase{"ColourMapOnPcPr201Colour", kColourMap, "4", false, 8, kPcPr201Passes},
        FigureCase{"ColourMapOnEscPColour", kColourMap, "5", true, 24, kEscPPasses},
        // The wire frame is drawn in entries 9 to 11 only: black on every printer, colour ones
        // included.
        FigureCase{"WireFrameOnPcPr201", kWireFrame, "", false, 8, kBlackCopy},
        FigureCase{"WireFrameOnEscP", kWireFrame, "2", true, 24, kBlackCopy},
        FigureCase{"WireFrameOnPcPr201Colour", kWireFrame, "4", false, 8, kBlackCopy},
        FigureCase{"WireFrameOnEscPColour", kWireFrame, "5", true, 24, kBlackCopy},
        // The banded surface is a colour picture of the solid colours.
        FigureCase{"SurfaceOnPcPr201", kSurface, "", false, 8, kBlackCopy},
        FigureCase{"SurfaceOnEscP", kSurface, "2", true, 24, kBlackCopy},
        FigureCase{"SurfaceOnPcPr201Colour", kSurface, "4", false, 8, kPcPr201Passes},
        FigureCase{"SurfaceOnEscPColour", kSurface, "5", true, 24, kEscPPasses},
        // The stereogram's dots and frame stand in entries 10 to 14.
        FigureCase{"StereogramOnPcPr201", kStereogram, "", false, 8, kBlackCopy},
        FigureCase{"StereogramOnEscP", kStereogram, "2", true, 24, kBlackCopy},
        FigureCase{"StereogramOnPcPr201Colour", kStereogram, "4", false, 8, kBlackCopy},
        FigureCase{"StereogramOnEscPColour", kStereogram, "5", true, 24, kBlackCopy},
        // A relief contour map prints entries 1, 3 and 5 and those above 7 in black, on the
        // colour printers too.
        FigureCase{"ReliefMapOnPcPr201", kReliefMap, "", false, 8, kBlackCopy},
        FigureCase{"ReliefMapOnEscP", kReliefMap, "2", true, 24, kBlackCopy},
        FigureCase{"ReliefMapOnPcPr201Colour", kReliefMap, "4", false, 8, kBlackCopy},
        FigureCase{"ReliefMapOnEscPColour", kReliefMap, "5", true, 24, kBlackCopy},
        // The reduced size on PC-PR201: 16-dot bands, in black and in the colour passes.
        FigureCase{"ColourMapReducedOnPcPr201", kColourMap, kReduced, false, 16, kBlackCopy},
        FigureCase{"SurfaceReducedOnPcPr201Colour", kSurface, kReducedColour, false, 16,
                   kPcPr201Passes},
        FigureCase{"StereogramReducedOnPcPr201", kStereogram, kReduced, false, 16, kBlackCopy},
        FigureCase{"WireFrameReducedOnPcPr201Colour", kWireFrame, kReducedColour, false, 16,
                   kBlackCopy},
        // The colour-map dialog stores a list with black (f･5) over the map: the copy inks the
        // map as it stands on the screen, in the list it was drawn in.
        FigureCase{"ColourMapWithColoursStoredSince", kColourMap + kStoreBlackList, "", false, 8,
                   kBlackCopy, "12645  "},
        FigureCase{"ColourMapWithColoursStoredSinceInColour", kColourMap + kStoreBlackList, "4",
                   false, 8, kPcPr201Passes, "12645  "}),
    [](const auto& info) { return std::string(info.param.name); });

// LIPS copies whole rows, bytes 1 to 78 of each (dots 8 to 631), from plane E000h (bit 3 of the
// index) ORed with the second plane: A800h (bit 0) for a colour picture whose second colour
// stands after its first in 0145236789CDABEF, as "2" after "1" of both colour lists here; none
// for the wire frame and the stereogram; A800h for a relief contour map.
struct LipsCase {
  const char* name;
  std::string drawKeys;
  int secondPlaneBit;         // 0 for none
  const char* sizeKeys = "";  // in the figure-size field
  const char* position = "0";
  const char* resolution = "80";
  int rowsPerFeed = 13;
};

void PrintTo(const LipsCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintFromMainMenuOnLips : public ::testing::TestWithParam<LipsCase> {};

TEST_P(PrintFromMainMenuOnLips, RowsHoldThePlanesOfTheFramesRows) {
  const LipsCase& c = GetParam();
  harness::Run run;
  run.SetEnv("PC98_CLOCK", "2027-01-02T10:00:00");
  ASSERT_EQ(run.Start("zemo2",
                      NewFiveByFour() + c.drawKeys + "{SNAP picture}p3{DOWN}{DOWN}{DOWN}{DOWN}" +
                          c.sizeKeys + "{F1}{SNAP after}",
                      {"-"}),
            kScriptEnded);
  const ConditionRecord r = ReadState(run).record;
  const int y0 = static_cast<int>(std::nearbyint(r.printFrameY));
  const int rows = static_cast<int>(std::nearbyint(r.printFrameHeight)) + 1;
  const harness::Picture screen = run.SnapGraphics("picture");
  const std::string stream = run.Printer();
  const std::string start = kEsc + "[" + c.position + "`" + kEsc + "[78;" + std::to_string(rows) +
                            ";" + c.resolution + "&u";
  size_t at = stream.find(start);
  ASSERT_NE(at, std::string::npos);
  at += start.size();
  const std::string rowHeader = kEsc + "[78;78.r";
  int mismatches = 0;
  int inked = 0;
  for (int k = 0; k < rows; ++k) {
    ASSERT_EQ(stream.substr(at, rowHeader.size()), rowHeader) << "row " << k;
    at += rowHeader.size();
    for (int dot = 0; dot < 78 * 8; ++dot) {
      const bool printed = static_cast<unsigned char>(stream[at + dot / 8]) & (0x80 >> dot % 8);
      const int index = static_cast<int>(screen.At(8 + dot, y0 + k));
      inked += printed;
      if (printed != ((index & 8) || (index & c.secondPlaneBit)) && ++mismatches <= 5) {
        ADD_FAILURE() << "dot (" << 8 + dot << ", " << y0 + k << ") index " << index;
      }
    }
    at += 78;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(stream.substr(at, 4), kEsc + "[1`");
  const std::string feeds = std::to_string(rows / c.rowsPerFeed + 2);
  EXPECT_EQ(stream.substr(at + 4, 2 + feeds.size() + 1), kEsc + "[" + feeds + "e");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PrintFromMainMenuOnLips,
    ::testing::Values(LipsCase{"ColourMap", kColourMap, 1}, LipsCase{"WireFrame", kWireFrame, 0},
                      LipsCase{"Surface", kSurface, 1}, LipsCase{"Stereogram", kStereogram, 0},
                      LipsCase{"ReliefMap", kReliefMap, 1},
                      LipsCase{"SurfaceOneThird", kSurface, 1, "1", "26", "240", 39},
                      LipsCase{"StereogramTwoThirds", kStereogram, 0, "2", "13", "120", 20}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC at the first band: the copy stops at once and the end sequences still go out.
TEST(PrintFromMainMenu, EscStopsTheCopyAndTheEndSequenceFollows) {
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + "{S-F4}p{F1}{CHECK {ESC}}{SNAP after}", {"-"}),
            kScriptEnded);
  const std::string stream = run.Printer();
  const std::string setUp = kEsc + "N" + kEsc + "!" + kEsc + "T16" + kEsc + "D" + kEsc + "L";
  const size_t at = stream.find(setUp);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(stream.substr(at + setUp.size() + 3),
            kEsc + "M" + kEsc + "A" + kEsc + "L000" + kEsc + "c1");
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos);
}

// A printer that cannot be opened: the print program's message, nothing printed, the main menu.
TEST(PrintFromMainMenu, MissingPrinterGivesTheMessage) {
  harness::Run run;
  run.SetEnv("PC98_PRINTER", run.root() + "/no such folder/printer.out");
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + "{S-F4}p{F1}{SNAP message}{WAIT 3000}{SNAP after}",
                      {"-"}),
            kScriptEnded);
  EXPECT_NE(run.SnapRow("message", 25).find(Utf8(u8"｢PRINT.SYS｣が登録されていません ....")),
            std::string::npos)
      << run.SnapRow("message", 25);
  EXPECT_NE(run.SnapRow("after", 25).find(Utf8(u8"P:印刷")), std::string::npos);
}

TEST(PrintFromEditor, DataTableOfTheEnteredCells) {
  harness::Run run;
  ASSERT_EQ(run.Start("zemo2", NewFiveByFour() + "{F10}{SNAP editing}", {"-"}), kScriptEnded);
  EXPECT_NE(run.SnapText("editing").find(Utf8(u8"新規入力")), std::string::npos)
      << "still in the editor: " << run.SnapText("editing");
  const std::string stream = run.Printer();
  const std::string start = kEsc + "c1" + "\r\n" + kEsc + "N" + kEsc + "Q";
  EXPECT_EQ(stream.substr(0, start.size()), start);
  // Five columns: the table starts in column 68 - 15 - 6 = 47.
  EXPECT_NE(stream.find(Line({{47, "(MODE = Input Value)"}})), std::string::npos) << stream;
  EXPECT_NE(stream.find(Line({{47, "Y`\xA4X"},
                              {53, " 0"},
                              {59, " 10"},
                              {65, " 20"},
                              {71, " 30"},
                              {77, " 40"},
                              {83, " AVE"}})),
            std::string::npos)
      << stream;
  EXPECT_NE(stream.find(Line({{47, " 0 "},
                              {53, " 10 "},
                              {59, " 20 "},
                              {65, " 30 "},
                              {71, " 20 "},
                              {77, " 10 "},
                              {83, " 18 "}})),
            std::string::npos)
      << stream;
  const std::string end = "\r\n\r\n" + kEsc + "N" + kEsc + "c1";
  ASSERT_GE(stream.size(), end.size());
  EXPECT_EQ(stream.substr(stream.size() - end.size()), end);
}

}  // namespace
}  // namespace zemo
