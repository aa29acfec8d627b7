#include "main/zemoc2_palette.h"

#include <string>

#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "platform/graphics.h"

namespace zemo {

std::optional<ConditionRecord> drawnConditions;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct PaletteEntry {
  int entry;
  int grb;
};

// The entries every picture shares: the background, the text-over-picture colours of the menus
// and the frames.
constexpr PaletteEntry kFixedEntries[] = {
    {0, 0x000}, {9, 0xFFF}, {10, 0xF0F}, {11, 0xF00}, {12, 0x0FF}, {13, 0xFF0}, {14, 0xFFF},
};

// The contour map's line colours: entries 4 and 8 are the lit and shaded sides of relief lines.
constexpr PaletteEntry kContourEntries[] = {
    {1, 0x727}, {2, 0x727}, {4, 0xFFF}, {6, 0xA4A}, {8, 0x000}, {15, 0x303},
};
constexpr PaletteEntry kContourMonochromeEntries[] = {
    {1, 0x0F0}, {2, 0x0F0}, {4, 0x000}, {6, 0x00F}, {8, 0xFFF}, {15, 0xF0F},
};

template <size_t N>
void SetEntries(const PaletteEntry (&entries)[N]) {
  for (const PaletteEntry& e : entries) pc98::SetPalette(e.entry, e.grb);
}

// Division colours and boundary colour of a colour map or a solid surface.
void ApplyPictureColours(std::string_view colours, char boundary) {
  ApplyColourList(colours);
  pc98::SetPalette(kBoundaryEntry, PaletteValue(boundary));
}

}  // namespace

int PaletteValue(ColourCode code) {
  int v = HexDigit(code);
  if (v < 0) return 0;
  int grb = 0;
  for (int i = 0; i < 3; ++i) grb = grb * 16 + HexDigit(paletteGrb[3 * v + i]);
  return grb;
}

void ApplyColourList(std::string_view colours) {
  std::string list = TrimRight(colours);
  // A list holds at most 7 colours; entries 8 and up belong to the fixed set.
  for (size_t k = 1; k <= list.size() && k <= 7; ++k) {
    pc98::SetPalette(static_cast<int>(k), PaletteValue(list[k - 1]));
  }
}

void ApplyScreenPalette() {
  const ConditionRecord& picture = drawnConditions ? *drawnConditions : conditionRecord;
  SetEntries(kFixedEntries);
  switch (conditionRecord.screenContent) {
    case kContourMapShown:
      if (conditionRecord.monochrome != 0) {
        SetEntries(kContourMonochromeEntries);
      } else {
        SetEntries(kContourEntries);
      }
      break;
    case kStereogramShown:
      break;
    case kColourMapShown:
      ApplyPictureColours(picture.mapColours, picture.mapBoundaryColour.bytes[0]);
      break;
    case kSolidViewShown:
      ApplyPictureColours(picture.solidColours, picture.solidBoundaryColour.bytes[0]);
      break;
    default:
      pc98::SetPalette(kBoundaryEntry, 0x000);
      break;
  }
}

}  // namespace zemo
