// The colour codes' palette values, the division-count lists and the palette of the picture on
// the screen.
#include <gtest/gtest.h>

#include <string>

#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc2_palette.h"
#include "platform/graphics.h"

namespace zemo {

namespace {

TEST(PaletteValue, EveryCodeInEitherCase) {
  const int expected[16] = {0x000, 0x00F, 0xF00, 0xF0F, 0x0F0, 0x0FF, 0xFF0, 0xFFF,
                            0x777, 0x00A, 0xA00, 0xA0A, 0x0A0, 0x0AA, 0xAA0, 0xAAA};
  const char codes[] = "0123456789ABCDEF";
  for (int v = 0; v < 16; ++v) {
    EXPECT_EQ(PaletteValue(codes[v]), expected[v]) << codes[v];
    EXPECT_EQ(PaletteValue(static_cast<char>(std::tolower(codes[v]))), expected[v]) << codes[v];
  }
  for (char c : {'-', ' ', 'G', '\0'}) EXPECT_EQ(PaletteValue(c), 0) << int(c);
}

TEST(DivisionCountLists, NineteenCharactersEach) {
  for (std::string_view list : divisionCountLists) EXPECT_EQ(list.size(), 19u) << list;
  EXPECT_EQ(divisionCountLists[0], "( 2, 3, 5, 9,17,33)");
  EXPECT_EQ(divisionCountLists[5].substr(7, 2), "25");
}

// The palette with a marker in every entry, so that entries left alone show.
void MarkPalette() {
  for (int e = 0; e < 16; ++e) pc98::SetPalette(e, 0x123);
}

void ExpectFixedEntries() {
  const int fixed[][2] = {{0, 0x000},  {9, 0xFFF},  {10, 0xF0F}, {11, 0xF00},
                          {12, 0x0FF}, {13, 0xFF0}, {14, 0xFFF}};
  for (const auto& f : fixed) EXPECT_EQ(pc98::Palette(f[0]), f[1]) << "entry " << f[0];
}

struct PictureCase {
  const char* name;
  int screenContent;
  int monochrome;
  const char* colours;  // map and solid lists alike
  char boundary;
  int entries[9];  // entries 1 to 8 and 15 as expected after the call
};

const PictureCase kPictureCases[] = {
    {"ContourMap", 3, 0, "", '0', {0x727, 0x727, 0x123, 0xFFF, 0x123, 0xA4A, 0x123, 0x000, 0x303}},
    {"ContourMapMonochrome",
     3,
     -1,
     "",
     '0',
     {0x0F0, 0x0F0, 0x123, 0x000, 0x123, 0x00F, 0x123, 0xFFF, 0xF0F}},
    {"ColourMap",
     4,
     0,
     "12645  ",
     '4',
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x123, 0x123, 0x123, 0x0F0}},
    {"ColourMapWithoutBoundaries",
     4,
     0,
     "12645  ",
     '-',
     {0x00F, 0xF00, 0xFF0, 0x0F0, 0x0FF, 0x123, 0x123, 0x123, 0x000}},
    {"SolidSurface",
     5,
     0,
     "7FE    ",
     '3',
     {0xFFF, 0xAAA, 0xAA0, 0x123, 0x123, 0x123, 0x123, 0x123, 0xF0F}},
    {"LoadedDataBlackBoundary",
     6,
     0,
     "12645  ",
     '4',
     {0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x000}},
    {"StereogramKeepsItsOwn",
     8,
     0,
     "12645  ",
     '4',
     {0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x123, 0x123}},
};

class ScreenPalette : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ScreenPalette, ApplyScreenPalette) {
  const PictureCase& c = GetParam();
  ConditionRecord& r = conditionRecord;
  r.screenContent = static_cast<int16_t>(c.screenContent);
  r.monochrome = static_cast<int16_t>(c.monochrome);
  r.mapColours = c.colours;
  r.solidColours = c.colours;
  r.mapBoundaryColour = std::string(1, c.boundary);
  r.solidBoundaryColour = std::string(1, c.boundary);
  MarkPalette();
  ApplyScreenPalette();
  ExpectFixedEntries();
  for (int e = 1; e <= 8; ++e) EXPECT_EQ(pc98::Palette(e), c.entries[e - 1]) << "entry " << e;
  EXPECT_EQ(pc98::Palette(15), c.entries[8]) << "entry 15";
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenPalette, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zemo
