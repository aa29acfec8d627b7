// ZEMOC: the colour-map dialog.
#include <algorithm>
#include <string>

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
#include "main/zemoc_dialog.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace zemo {
namespace {

// Field numbers are also what DialogPanel::Row turns into screen rows. These three carry on after
// the fields that EditMapLevelField handles, and kFieldEnd comes out as 9, so RunFormFields goes
// over 0 to 8.
enum Field {
  kColoursField = 6,
  kCountField,
  kBoundaryField,
  kFieldEnd,  // the colour-code lines follow; they hold no field
};
constexpr int kValueColumn = 37;  // "Max=" and "Rec="
// The allowed division counts are printed here, to the right of the two-digit count field.
constexpr int kListColumn = 26;
// The colour codes of the boundary lines, and "-" for none.
constexpr std::string_view kBoundaryColours = "0123456789ABCDEF-";

DialogPanel ColourMapPanel() {
  const int width = 44;
  return {10,
          10,
          width,
          23,
          {
              PanelTopEdge(width, 2, " 色分図の作図条件設定 "),
              PanelLine(width, " 値 変 換=[ ](V;入力値 D;差分 P;百分率) "),
              PanelLine(width, " 基 準 値=[        ]"),
              PanelLine(width, " 作図倍率=[        ](Max=           )   "),
              PanelLine(width, " 開 始 値=[        ](Rec=           )   "),
              PanelLine(width, " 間 隔 値=[        ](Rec=           )   "),
              PanelLine(width, " 分割面色=[        ](低→高順に2～7色)  "),
              PanelLine(width, " 分割面数=[  ]"),
              PanelLine(width, " 境界線色=[  ]([-]は境界線無し)"),
              PanelLine(width, "  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄 "),
              PanelLine(width, "            7白 8暗灰 9暗青 A暗緑 B暗水 "),
              PanelLine(width, "            C暗赤 D暗紫 E暗黄 F明灰"),
              PanelBottomEdge(width, 2, "[f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ"),
          }};
}

// The working copy that the fields edit. StoreColourMapForm carries it into conditionRecord at the
// end, and a cancel skips that step.
struct ColourMapForm {
  DialogPanel panel;
  Heading heading;
  MapLevels levels;
  std::string colours;
  int count = 0;
  std::string boundary;
  // Filled by ShowRecommendations as it prints them; Recalculate takes them over as the levels
  // themselves.
  float recStart = 0;
  float recInterval = 0;
};

// One character is one colour, so the length is the count. This holds only for a list without its
// trailing blanks, which is why the callers trim it first.
int ColourCountOf(const std::string& colours) {
  return static_cast<int>(colours.size());
}

void ShowRecommendations(ColourMapForm& f) {
  // A percentage of a negative reference turns the order round: 50 and 20 at reference -10 become
  // -500 and -200. Sorting the two keeps the range, and with it the recommended interval, from
  // going negative.
  ShowRecommendedLevels(f.panel.Row(kMapStartField), kValueColumn,
                        std::max(f.heading.maximum, f.heading.minimum),
                        std::min(f.heading.maximum, f.heading.minimum), f.count, f.recStart,
                        f.recInterval, colourTable);
}

// After a change of conversion the first level and the interval become the recommendations.
void Recalculate(ColourMapForm& f) {
  // Must come first, since it computes the recStart and recInterval that are copied next.
  ShowRecommendations(f);
  f.levels.start = f.recStart;
  f.levels.interval = f.recInterval;
  ShowStartAndInterval(f.panel, f.levels);
}

ColourMapForm LoadColourMapForm(const MapLevels& levels) {
  const ConditionRecord& r = conditionRecord;
  ColourMapForm f;
  f.panel = ColourMapPanel();
  f.heading = LoadHeading();
  f.levels = levels;
  f.colours = TrimRight(r.mapColours);
  f.count = r.mapDivisionCount;
  f.boundary = std::string(r.mapBoundaryColour);
  // A list the pictures cannot use (from a damaged file) gives way to the first-use colours.
  const int n = ColourCountOf(f.colours);
  // The range of n is tested first because the lists exist for 2 to 7 colours only. A good list
  // with a wrong count is replaced as well: 3 colours with 33 divisions fails, as their list is 3,
  // 5, 9, 17.
  if (n < 2 || n > 7 || !DivisionCountAllowed(f.count, DivisionCountList(n))) {
    f.colours = kFirstUseColours;
    // The count is chosen anew from the list of the replacement colours, so that the two agree
    // again.
    f.count = ReplacementCount(DivisionCountList(ColourCountOf(f.colours)));
  }
  return f;
}

void ShowColourMapForm(ColourMapForm& f) {
  const DialogPanel& p = f.panel;
  PrintAt(p.Row(kMapScaleField), kValueColumn, PrintedNumber(f.levels.maxScale),
          colourTable[kPanelColour]);
  ShowRecommendations(f);
  ShowMapLevels(p, f.heading, f.levels);
  const int c9 = colourTable[kFieldColour];
  PrintAt(p.Row(kColoursField), p.fieldColumn, f.colours, c9);
  PrintAt(p.Row(kCountField), p.fieldColumn, WrittenNumber(f.count), c9);
  PrintAt(p.Row(kBoundaryField), p.fieldColumn, f.boundary, c9);
  // The list depends on the number of colours, so EditColours prints it again after each accepted
  // edit.
  PrintAt(p.Row(kCountField), kListColumn, DivisionCountList(ColourCountOf(f.colours)),
          colourTable[kPanelColour]);
}

FormStep EditColours(ColourMapForm& f) {
  const int row = f.panel.Row(kColoursField);
  std::string key;
  pc98::Locate(row, f.panel.fieldColumn);
  const std::string edited = TrimLeft(EditLine(
      f.colours, 7, key, 0, insertMode, colourTable[kFieldColour], colourTable[kTitleColour]));
  // Dropping leading blanks may have shifted the text to the left, so the whole field is printed
  // again.
  PrintAt(row, f.panel.fieldColumn, FitText(edited, 7), colourTable[kFieldColour]);
  // Kept before the length is checked: a list that is refused stays in the form, and the next pass
  // edits what was typed.
  f.colours = TrimRight(edited);
  const int n = ColourCountOf(f.colours);
  if (n < 2) {
    pc98::Beep();
    return FormStep::kStay;
  }
  const std::string_view list = DivisionCountList(n);
  PrintAt(f.panel.Row(kCountField), kListColumn, list, colourTable[kPanelColour]);
  // Going from 2 colours with 33 divisions to 3 colours lands here, because 33 is not in the new
  // list. A count that both lists hold, such as 9, is left alone.
  if (!DivisionCountAllowed(f.count, list)) {
    f.count = ReplacementCount(list);
    // Characters 7 and 8 are the third count of the list, 9 in "( 3, 5, 9,17)". It has to be the
    // same count that ReplacementCount picks, or the screen and the form would differ.
    PrintAt(f.panel.Row(kCountField), f.panel.fieldColumn, list.substr(7, 2),
            colourTable[kFieldColour]);
    ShowRecommendations(f);
  }
  return StepOfKey(key, true);
}

FormStep EditCount(ColourMapForm& f) {
  std::string key;
  // The exit key is looked at only once the count is allowed, so no key, ESC included, leaves the
  // field on a refused one. With 4 colours 17 passes and 13 does not.
  if (!EditIntegerField(f.count, 2, f.panel.Row(kCountField), f.panel.fieldColumn, key) ||
      !DivisionCountAllowed(f.count, DivisionCountList(ColourCountOf(f.colours)))) {
    pc98::Beep();
    return FormStep::kStay;
  }
  // The recommended interval is the range divided by the count, so a new count changes both
  // recommendations.
  ShowRecommendations(f);
  return StepOfKey(key, true);
}

FormStep EditColourMapField(ColourMapForm& f, int field) {
  switch (field) {
    case kColoursField:
      return EditColours(f);
    case kCountField:
      return EditCount(f);
    case kBoundaryField:
      return EditLetterField(f.panel, field, kBoundaryColours, true, f.boundary);
    default:
      // The conversion, the reference and the levels are handled by the shared code, which gets
      // Recalculate to call back because the recommendations belong to this form.
      return EditMapLevelField(f.panel, f.heading, f.levels, field, [&f] { Recalculate(f); });
  }
}

void StoreColourMapForm(const ColourMapForm& f) {
  ConditionRecord& r = conditionRecord;
  StoreLetter(r.mapBoundaryColour, f.boundary);
  StoreMapLevels(f.levels);
  StoreInteger(r.mapDivisionCount, f.count);
  // Compared without surrounding blanks, so that mere padding does not mark the conditions as
  // changed.
  if (Trim(r.mapColours) != Trim(f.colours)) {
    r.mapColours = f.colours;
    r.unsavedChanges = -1;
  }
  StoreConversion(f.heading);
}

}  // namespace

void EditColourMapConditions() {
  ColourMapForm f = LoadColourMapForm(OpenMapLevels());
  OpenDialogPanel(f.panel);
  ShowHeadingStatistics(f.heading);
  ShowColourMapForm(f);

  // Field 0 is the panel's top edge and is never shown, so the up arrow cannot move onto it.
  const FormStep end = RunFormFields(
      kFieldEnd, kConversionField, [&f](int field) { return EditColourMapField(f, field); },
      [&f](int field) { return field > 0 && HeadingFieldShown(f.heading, field); },
      [&f](FormStep step, int& field) { return HeadingAllowsEnd(step, f.heading, field); });
  CloseDialogPanel(f.panel, true);
  // Both f･1 and f･5 store the form; they differ only in the step handed to LeaveDialog.
  if (end != FormStep::kCancel) StoreColourMapForm(f);
  LeaveDialog(end, 14);
}

}  // namespace zemo
