// ZEMOC: the colour change of the colour map or the banded solid surface on the screen. Every
// picture draws in palette entries, so new colours show at once through the palette; only
// switching a colour map's boundary lines on or off draws on the picture.
#include <string>
#include <vector>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_panel.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc.h"
#include "main/zemoc2.h"
#include "main/zemoc2_form.h"
#include "main/zemoc2_palette.h"
#include "main/zemoc_dialog.h"
#include "main/zemoi.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {

namespace {

// The requestCode for the colour map; LoadCopies takes any other code as the solid surface.
constexpr int kColourMapChange = 24;
// kColoursRow and kBoundaryRow are the first two lines below this edge, so they have to move with
// it.
constexpr int kTop = 13;
constexpr int kLeft = 10;
constexpr int kWidth = 44;
constexpr int kFieldColumn = 23;
// Falls in the three blanks that the colour-list line leaves before its closing 色, where OpenPanel
// prints the number of colours.
constexpr int kCountColumn = 42;
constexpr int kColoursRow = 14;
constexpr int kBoundaryRow = 15;
constexpr int kColoursField = 0;
constexpr int kBoundaryField = 1;

// The copies the dialog edits, and the picture's fields they come from.
struct ColourChange {
  bool colourMap;
  bool boundaryField;
  // Both pointers lead into conditionRecord itself. They are read for the old values throughout
  // the dialog, and only StoreChange writes through them.
  FixedText<7>* storedColours;
  FixedText<1>* storedBoundary;
  std::string colours;  // without trailing blanks
  // Set on loading and not changed afterwards: an edited list must have this same length, since
  // the picture is recoloured through the palette and its divisions are not drawn again.
  int n;
  char boundary;
};

ColourChange LoadCopies() {
  ConditionRecord& r = conditionRecord;
  ColourChange c{};
  c.colourMap = r.requestCode == kColourMapChange;
  c.storedColours = c.colourMap ? &r.mapColours : &r.solidColours;
  c.storedBoundary = c.colourMap ? &r.mapBoundaryColour : &r.solidBoundaryColour;
  // Without the padding of the fixed-width field the length gives the number of colours directly.
  c.colours = TrimRight(*c.storedColours);
  c.n = static_cast<int>(c.colours.size());
  c.boundary = c.storedBoundary->bytes[0];
  // A solid surface drawn without boundary lines gets no boundary field, because this dialog can
  // draw such lines only on a colour map.
  c.boundaryField = c.colourMap || c.boundary != '-';
  return c;
}

// Each case yields one line, a blank one where there is no field, so the colour table below keeps
// its rows.
std::string BoundaryLine(const ColourChange& c) {
  if (c.colourMap) return PanelLine(kWidth, " 境界線色=[ ]      ([-]は境界線無し)    ");
  if (c.boundaryField) return PanelLine(kWidth, " 境界線色=[ ]");
  return BlankPanelLine(kWidth);
}

std::vector<std::string> PanelLines(const ColourChange& c) {
  return {
      PanelTopEdge(kWidth, 6, " 色彩の変更 "),
      PanelLine(kWidth, " 分割面色=[       ](低→高順に   色)    "),
      BoundaryLine(c),
      PanelLine(kWidth, "  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄 "),
      PanelLine(kWidth, "            7白 8暗灰 9暗青 A暗緑 B暗水 "),
      PanelLine(kWidth, "            C暗赤 D暗紫 E暗黄 F明灰"),
      PanelBottomEdge(kWidth, 4, " [f･1]実行 [ESC]ｷｬﾝｾﾙ "),
  };
}

void OpenPanel(const ColourChange& c) {
  // Keeps the picture on page 1 while the panel is open; ClosePanel copies it back. Nothing may
  // draw on page 1 in between.
  pc98::CopyPage(0, 1);
  DrawPanel(kTop, kLeft, 7, kWidth, PanelLines(c), colourTable[kPanelColour],
            colourTable[kShadowColour]);
  ClearTextRow(25);
  PrintAt(kColoursRow, kCountColumn, PrintedNumber(c.n), colourTable[kPanelColour]);
  PrintAt(kColoursRow, kFieldColumn, c.colours, colourTable[kFieldColour]);
  if (c.boundaryField)
    PrintAt(kBoundaryRow, kFieldColumn, std::string(1, c.boundary), colourTable[kFieldColour]);
}

void ClosePanel() {
  pc98::CopyPage(1, 0);
  // Clears 8 rows of 45 columns, one more each way than the 7 by 44 panel, which takes in its
  // shadow.
  for (int row = kTop; row <= kTop + 7; ++row) PrintAt(row, kLeft, std::string(45, ' '), 0);
}

// A list of the wrong length beeps and is edited again, whatever key ended it.
FormStep EditColoursField(ColourChange& c) {
  std::string key;
  pc98::Locate(kColoursRow, kFieldColumn);
  c.colours = TrimLeft(EditLine(c.colours, c.n, key, 0, insertMode, colourTable[kFieldColour],
                                colourTable[kTitleColour]));
  if (static_cast<int>(Trim(c.colours).size()) != c.n) {
    pc98::Beep();
    return FormStep::kStay;
  }
  switch (StepOfKey(key, false)) {
    case FormStep::kExecute:
      // The new colours show on the picture at once, before anything is stored.
      // RestoreStoredColours takes them back after a cancel.
      ApplyColourList(c.colours);
      return FormStep::kExecute;
    case FormStep::kCancel:
      return FormStep::kCancel;
    case FormStep::kNext:
      // Where there is no boundary field, the form finds no next field and stays here, so RETURN
      // simply previews the list.
      ApplyColourList(c.colours);
      return FormStep::kNext;
    // The up arrow also ends here, as this is the first field.
    default:
      return FormStep::kStay;
  }
}

bool IsColourCode(const std::string& key) {
  // Special keys arrive as longer strings and are no colour codes.
  if (key.size() != 1) return false;
  const char k = key[0];
  // Upper case is enough, because ReadFieldKey has already converted the key.
  return (k >= '0' && k <= '9') || (k >= 'A' && k <= 'F');
}

FormStep EditBoundaryField(ColourChange& c) {
  const std::string key = ReadFieldKey(kBoundaryRow, kFieldColumn);
  const FormStep step = StepOfKey(key, false);
  // Leaving is decided before the key is taken as a colour, and c.boundary keeps the last accepted
  // code.
  if (step == FormStep::kExecute || step == FormStep::kCancel) return step;
  // StepOfKey reads RETURN as next, but this is the last field, so it is turned into a step back
  // to the colour list. The down arrow is not turned round and ends in the beep.
  if (key == std::string(1, pc98::kReturn) || step == FormStep::kPrevious) {
    return FormStep::kPrevious;
  }
  // For a solid surface "-" is refused, so its boundary lines can change colour but not be
  // removed.
  if (IsColourCode(key) || (key == "-" && c.colourMap)) {
    c.boundary = key[0];
    PrintAt(kBoundaryRow, kFieldColumn, key, colourTable[kFieldColour]);
    // A colour map's boundary lines keep their colour until they are taken away at the end.
    if (key != "-") pc98::SetPalette(kBoundaryEntry, PaletteValue(c.boundary));
    return FormStep::kStay;
  }
  pc98::Beep();
  return FormStep::kStay;
}

// The picture's own colours again, as the palette of the picture sets them.
void RestoreStoredColours(const ColourChange& c) {
  // The record still holds the old colours at this point, since edits go only to the copies and
  // the palette.
  pc98::SetPalette(kBoundaryEntry, PaletteValue(c.storedBoundary->bytes[0]));
  ApplyColourList(*c.storedColours);
}

// The boundary lines of the colour map switched on or off over the map the map program drew, at
// the plot area its printFrame describes; from one colour to another the palette has done it.
// The legend's dividers follow the new setting.
void RedrawBoundaries(char newBoundary, char oldBoundary) {
  const ConditionRecord& r = conditionRecord;
  // The print frame includes a margin on each side. The origin therefore moves in by one margin,
  // while the width and height lose two: with a margin of 10, a frame 300 wide leaves a plot of
  // 280.
  const int x0 = static_cast<int>(RoundHalfEven(r.printFrameX + kColourMapMarginX));
  const int y0 = static_cast<int>(RoundHalfEven(r.printFrameY + kColourMapMarginY));
  const int w = static_cast<int>(RoundHalfEven(r.printFrameWidth - 2 * kColourMapMarginX));
  const int h = static_cast<int>(RoundHalfEven(r.printFrameHeight - 2 * kColourMapMarginY));
  pc98::SetActivePage(0);
  if (newBoundary == '-') {
    DrawContourLines(kContourBandBoundaries, x0, y0);
  } else if (oldBoundary == '-') {
    DrawContourLines(kContourBoundaries, x0, y0);
  }
  // For "-" PaletteValue gives black, which the plot box and the legend boxes take on too, as they
  // share this entry.
  pc98::SetPalette(kBoundaryEntry, PaletteValue(newBoundary));
  int moved = 0;
  DrawLegendLines(0, x0 + w + kColourLegendGap, y0, h, moved);
}

void StoreChange(const ColourChange& c) {
  ConditionRecord& r = conditionRecord;
  // Read before the record is overwritten through the pointer, because RedrawBoundaries needs the
  // old setting to tell switching on from a change of colour.
  const char stored = c.storedBoundary->bytes[0];
  if (c.boundaryField && c.boundary != stored) {
    r.unsavedChanges = -1;
    *c.storedBoundary = std::string(1, c.boundary);
    // On a solid surface the palette entry set during editing has already done the whole change.
    if (c.colourMap) RedrawBoundaries(c.boundary, stored);
  }
  // The stored list may carry padding to its 7 characters, so both sides are trimmed before they
  // are compared.
  if (TrimRight(c.colours) != TrimRight(*c.storedColours)) {
    r.unsavedChanges = -1;
    *c.storedColours = c.colours;
  }
}

}  // namespace

bool PictureMatchesConditions() {
  const ConditionRecord& r = conditionRecord;
  // With no conditions handed back there is nothing to differ from, and the picture counts as
  // matching.
  if (!drawnConditions) return true;
  const ConditionRecord& d = *drawnConditions;
  // The applied conversion and reference are compared as well as the requested ones, so a grid
  // converted since the drawing also counts as a difference.
  const bool sameValues = r.valueConversion == d.valueConversion &&
                          r.referenceValue == d.referenceValue &&
                          r.appliedValueConversion == d.appliedValueConversion &&
                          r.appliedReferenceValue == d.appliedReferenceValue;
  // Only the fields of the picture on the screen are compared: a changed solid scale does not
  // matter while a colour map is shown.
  if (r.screenContent == kColourMapShown) {
    return sameValues && r.mapScale == d.mapScale && r.mapStartValue == d.mapStartValue &&
           r.mapInterval == d.mapInterval && r.mapDivisionCount == d.mapDivisionCount &&
           r.mapColours == d.mapColours && r.mapBoundaryColour == d.mapBoundaryColour;
  }
  if (r.screenContent == kSolidViewShown) {
    return sameValues && r.solidScale == d.solidScale && r.solidHeightScale == d.solidHeightScale &&
           r.solidBaseLevel == d.solidBaseLevel &&
           r.solidHorizontalAngle == d.solidHorizontalAngle &&
           r.solidElevationAngle == d.solidElevationAngle && r.solidDensity == d.solidDensity &&
           r.solidDimensionConversion == d.solidDimensionConversion &&
           r.solidHiddenLine == d.solidHiddenLine && r.solidStartValue == d.solidStartValue &&
           r.solidInterval == d.solidInterval && r.solidDivisionCount == d.solidDivisionCount &&
           r.solidColours == d.solidColours && r.solidBoundaryColour == d.solidBoundaryColour &&
           r.solidStyle == d.solidStyle;
  }
  return true;
}

// Scales, levels and boundary colours are left as they are in the target, so
// PictureMatchesConditions still finds differences in them after this copy.
void CopyPictureInkFields(const ConditionRecord& from, ConditionRecord& to) {
  to.mapColours = from.mapColours;
  to.solidColours = from.solidColours;
  to.contourStyle = from.contourStyle;
  to.solidStyle = from.solidStyle;
}

void EditDrawingColours() {
  dialogCancelled = 0;
  ColourChange c = LoadCopies();
  OpenPanel(c);
  // The end is never refused here, because EditColoursField returns kStay for a list of the wrong
  // length and so lets no ending step through.
  const FormStep end = RunFormFields(
      2, kColoursField,
      [&](int field) {
        return field == kColoursField ? EditColoursField(c) : EditBoundaryField(c);
      },
      [&](int field) { return field == kColoursField || c.boundaryField; },
      [](FormStep, int&) { return true; });
  // Has to come before StoreChange: copying the saved page back afterwards would wipe out the
  // boundary lines that RedrawBoundaries draws on page 0.
  ClosePanel();
  if (end == FormStep::kCancel) {
    dialogCancelled = -1;
    RestoreStoredColours(c);
    return;
  }
  StoreChange(c);
}

}  // namespace zemo
