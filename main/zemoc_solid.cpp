// ZEMOC: the solid-view dialog.
#include <cmath>
#include <optional>
#include <string>

#include "common/gen2_edit.h"
#include "common/gen2_line.h"
#include "common/gen2_number.h"
#include "common/gen2_text.h"
#include "common/gen_zemo_codes.h"
#include "common/gen_zemo_frame.h"
#include "common/gen_zemo_record.h"
#include "common/gen_zemo_state.h"
#include "main/zemoc.h"
#include "main/zemoc2.h"
#include "main/zemoc_dialog.h"
#include "main/zemom.h"
#include "platform/beep.h"
#include "platform/text.h"

namespace zemo {
namespace {

// Edits the conditions of the solid view in a SolidForm, loaded by OpenSolidForm after the value
// conversion and written back by StoreSolidForm unless the user cancels. Height, base level,
// angles and dimension conversion determine the largest scale, so editing them computes it again
// and may lower the scale. A change of conversion also gives a new height and base level and, for
// a surface, new levels. The panel's lower part depends on the style: surface and wire frame share
// field numbers 11 and 12, so drawing, moving and editing all have to ask for the style first.
enum Field {
  kScaleField = 3,
  kHeightField,
  kBaseField,
  kHorizontalField,
  kElevationField,
  kDimensionField,
  kStyleField,
  // The surface's fields; the wire frame has its two in fields 11 and 12.
  kStartField,
  kIntervalField,
  kColoursField,
  kCountField,
  kBoundaryField,
  kFieldEnd,
};
// The same number as kIntervalField, as kHiddenLineField is the same as kColoursField.
// EditSolidField tells them apart by the style.
constexpr int kDensityField = 11;
constexpr int kHiddenLineField = 12;
constexpr int kLowerPartFirst = 10;
constexpr int kLowerPartLast = 17;
constexpr int kValueColumn = 37;  // "Max=" and "Rec="
// The column of the opening bracket in the panel's line of counts, so the list printed here
// replaces that text from its bracket on.
constexpr int kListColumn = 32;
constexpr int kWidth = 46;
// The colour codes of the legend in the panel, and "-" for no boundary line.
constexpr std::string_view kBoundaryColours = "0123456789ABCDEF-";

DialogPanel SolidPanel() {
  return {4,
          10,
          kWidth,
          23,
          {
              PanelTopEdge(kWidth, 5, " 立体図の作図条件設定 "),
              PanelLine(kWidth, " 値 変 換=[ ](  V;入力値 D;差分 P;百分率)"),
              PanelLine(kWidth, " 基 準 値=[        ]"),
              PanelLine(kWidth, " 作図倍率=[        ](Max=               )"),
              PanelLine(kWidth, " 高さ倍率=[        ]"),
              PanelLine(kWidth, " 水 準 値=[        ](Max=               )"),
              PanelLine(kWidth, " 水平角度=[        ](180;左側～-180;右側)"),
              PanelLine(kWidth, " 俯瞰角度=[        ](0;真上  ～  90;真横)"),
              PanelLine(kWidth, " 寸法変換=[ ]       (Y;する  N;しない   )"),
              PanelLine(kWidth, " 図 様 式=[ ]       (W;ﾜｲﾔｰﾌﾚｰﾑ  S;ｻｰﾌｪｽ)"),
              // The lower part (lines 10 to 17) is drawn by style.
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              BlankPanelLine(kWidth),
              PanelBottomEdge(kWidth, 2, " [f･1]実行  [f･5]中止  [ESC]ｷｬﾝｾﾙ "),
          }};
}

// Gives eight lines for either style, so that drawing one style covers everything the other left
// on the screen.
std::vector<std::string> LowerPart(const std::string& style) {
  if (style == "S") {
    return {
        PanelLine(kWidth, " 開 始 値=[        ](Rec=            )"),
        PanelLine(kWidth, " 間 隔 値=[        ](Rec=            )"),
        PanelLine(kWidth, " 分割面色=[        ](低→高順に2～7色)"),
        PanelLine(kWidth, " 分割面数=[  ]      ( 2, 3, 5, 9,17,33)"),
        PanelLine(kWidth, " 境界線色=[  ]      ([-]は境界線無し )"),
        PanelLine(kWidth, "  <色ｺｰﾄﾞ>  0黒 1青 2緑 3水 4赤 5紫 6黄"),
        PanelLine(kWidth, "            7白 8暗灰 9暗青 A暗緑 B暗水"),
        PanelLine(kWidth, "            C暗赤 D暗紫 E暗黄 F明灰"),
    };
  }
  std::vector<std::string> lines(8, BlankPanelLine(kWidth));
  lines[kDensityField - kLowerPartFirst] =
      PanelLine(kWidth, " 描画密度=[ ]       (L;粗  M;中  H;密)");
  lines[kHiddenLineField - kLowerPartFirst] =
      PanelLine(kWidth, " 隠線処理=[ ]       (Y;する  N;しない)");
  return lines;
}

// The working copies; nothing edited here reaches the record before StoreSolidForm. The largest
// scale and the recommended levels are derived values and are not stored.
struct SolidForm {
  DialogPanel panel;
  Heading heading;
  // The upper limit of scale, computed from the view and not open to editing.
  float maxScale = 0;
  float scale = 0;
  float height = 0;
  float base = 0;
  float horizontal = 0;
  float elevation = 0;
  float start = 0;
  float interval = 0;
  std::string colours;  // the stored 7 characters until edited
  int count = 0;
  // The count's place in the list of the colours before an edit, kept while a refused list is
  // edited again: the refused text has a list of its own.
  std::optional<size_t> countPlace;
  std::string boundary;
  std::string style;
  std::string density;
  std::string hiddenLine;
  std::string dimension;
  // Filled by ShowRecommendations; Recalculate copies this pair into start and interval.
  float recStart = 0;
  float recInterval = 0;
};

// The colours of a list, blanks trimmed on both sides.
int ColourCountOf(const std::string& colours) {
  return static_cast<int>(Trim(colours).size());
}

std::string_view CountListOf(const SolidForm& f) {
  return DivisionCountList(ColourCountOf(f.colours));
}

void PrintField(const SolidForm& f, int field, std::string_view text) {
  PrintAt(f.panel.Row(field), f.panel.fieldColumn, text, colourTable[kFieldColour]);
}

// A conversion can turn the range round, as a percentage of a negative reference does. Code that
// needs the lower or upper end uses Low and High instead of the heading's minimum and maximum.
float Low(const Heading& h) {
  return std::fmin(h.maximum, h.minimum);
}
float High(const Heading& h) {
  return std::fmax(h.maximum, h.minimum);
}

// Besides printing, this sets recStart and recInterval. They depend on the range and on the
// division count, so it is called again after either changes.
void ShowRecommendations(SolidForm& f) {
  ShowRecommendedLevels(f.panel.Row(kStartField), kValueColumn, High(f.heading), Low(f.heading),
                        f.count, f.recStart, f.recInterval, colourTable);
}

void DrawSolidLowerPart(SolidForm& f) {
  const std::vector<std::string> lines = LowerPart(f.style);
  for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
    PrintAt(f.panel.Row(kLowerPartFirst + k), f.panel.left, lines[k], colourTable[kPanelColour]);
  }
  // The wire frame has only these two values; start, interval, colours and count keep their values
  // unseen.
  if (f.style != "S") {
    PrintAt(f.panel.Row(kDensityField), f.panel.fieldColumn, f.density, colourTable[kPanelColour]);
    PrintAt(f.panel.Row(kHiddenLineField), f.panel.fieldColumn, f.hiddenLine,
            colourTable[kPanelColour]);
    return;
  }
  ShowRecommendations(f);
  PrintField(f, kStartField, FormatReal(f.start, 8));
  PrintField(f, kIntervalField, FormatReal(f.interval, 8));
  PrintField(f, kColoursField, f.colours);
  PrintField(f, kCountField, FormatInt(f.count, 2));
  // Replaces the panel's general list with the counts allowed for the present number of colours.
  PrintAt(f.panel.Row(kCountField), kListColumn, CountListOf(f), colourTable[kPanelColour]);
  PrintField(f, kBoundaryField, f.boundary);
}

void RecalcHeightAndLevel(SolidForm& f) {
  const float low = Low(f.heading);
  const float high = High(f.heading);
  // The lowest value rounded, which is also the limit that EditSolidField sets for the base level.
  const float b = RoundSignificant(low, 3);
  f.base = b;
  PrintAt(f.panel.Row(kBaseField), kValueColumn, FormatReal(b, 8), colourTable[kPanelColour]);
  // Values far above zero are drawn from zero. With low 100 and high 500 the ratio is 5 and the
  // base becomes 0; with high 150 it is 1.5 and the base stays 100. Testing low > 0 first keeps
  // the division from meeting zero or a negative value.
  if (low > 0 && high / low > 2) f.base = 0;
  PrintField(f, kBaseField, FormatReal(f.base, 8));
  const ConditionRecord& r = conditionRecord;
  // Decreasing X coordinates (from a converted table) leave the Y extent to decide.
  const float ex = xCoord(0, r.xPointCount) - xCoord(0, 1);
  const float ey = std::fabs(yCoord(0, r.yPointCount) - yCoord(0, 1));
  // The longer side of the grid sets the height.
  const float e = ey > ex ? ey : ex;
  // A flat grid has no range: 1 stands in for it.
  float range = high - low;
  if (range == 0) range = 1;
  // Makes the height of the whole range a third of the longer side: a side of 90 and a range of 10
  // give 90 / 30 = 3, and 3 * 10 = 30.
  f.height = RoundSignificant(e / (range * 3), 2);
  PrintField(f, kHeightField, FormatReal(f.height, 8));
}

void RecalcSolidMaxScale(SolidForm& f) {
  CalcSolidMaxScale(f.heading.letter, f.heading.reference, f.maxScale, f.height, f.horizontal,
                    f.elevation, f.base, f.dimension);
  PrintAt(f.panel.Row(kScaleField), kValueColumn, FormatReal(f.maxScale, 8),
          colourTable[kPanelColour]);
  // The scale is only ever lowered here. If the limit falls from 3 to 1.5, a scale of 2 becomes
  // 1.5, and it stays 1.5 when the limit rises again.
  if (f.scale > f.maxScale) {
    f.scale = f.maxScale;
    PrintField(f, kScaleField, FormatReal(f.scale, 8));
  }
}

// After a change of conversion.
void Recalculate(SolidForm& f) {
  // Height and base level come first because the largest scale is computed from them.
  RecalcHeightAndLevel(f);
  RecalcSolidMaxScale(f);
  // With a wire frame, start and interval keep their old values, as their fields are not on the
  // screen.
  if (f.style != "S") return;
  ShowRecommendations(f);
  f.start = f.recStart;
  f.interval = f.recInterval;
  PrintField(f, kStartField, FormatReal(f.start, 8));
  PrintField(f, kIntervalField, FormatReal(f.interval, 8));
}

SolidForm OpenSolidForm() {
  // Before everything else: the largest scale and the heading's range are both taken from the
  // converted grid.
  ApplyValueConversion();
  ConditionRecord& r = conditionRecord;
  SolidForm f;
  f.panel = SolidPanel();
  CalcSolidMaxScale(ConversionLetter(r.valueConversion), r.referenceValue, f.maxScale,
                    r.solidHeightScale, r.solidHorizontalAngle, r.solidElevationAngle,
                    r.solidBaseLevel, r.solidDimensionConversion);
  // Kept even when the dialog is then cancelled.
  if (r.solidScale <= 0) r.solidScale = f.maxScale;
  f.heading = LoadHeading();
  f.scale = r.solidScale;
  f.height = r.solidHeightScale;
  f.base = r.solidBaseLevel;
  f.horizontal = r.solidHorizontalAngle;
  f.elevation = r.solidElevationAngle;
  f.start = r.solidStartValue;
  f.interval = r.solidInterval;
  f.colours = r.solidColours.Text();
  f.count = r.solidDivisionCount;
  f.boundary = std::string(r.solidBoundaryColour);
  f.style = std::string(r.solidStyle);
  f.density = std::string(r.solidDensity);
  f.hiddenLine = std::string(r.solidHiddenLine);
  f.dimension = std::string(r.solidDimensionConversion);
  // A list the pictures cannot use (from a damaged file) gives way to the first-use colours.
  const int n = ColourCountOf(f.colours);
  // The limits of n are tested first, so DivisionCountList is asked only about 2 to 7 colours.
  if (n < 2 || n > 7 || !DivisionCountAllowed(f.count, DivisionCountList(n))) {
    f.colours = kFirstUseColours;
    // The colours must be replaced before this line, since CountListOf reads them to choose the
    // list.
    f.count = ReplacementCount(CountListOf(f));
  }
  return f;
}

// Takes the form by a changeable reference because drawing a surface's lower part fills in the
// recommended levels.
void ShowSolidForm(SolidForm& f) {
  const DialogPanel& p = f.panel;
  PrintAt(p.Row(kScaleField), kValueColumn, WrittenNumber(f.maxScale), colourTable[kPanelColour]);
  // The limit of the base level, rounded just as in the rule that checks the field.
  PrintAt(p.Row(kBaseField), kValueColumn, PrintedNumber(RoundSignificant(Low(f.heading), 3)),
          colourTable[kPanelColour]);
  PrintField(f, kConversionField, f.heading.letter);
  PrintField(f, kReferenceField, WrittenNumber(f.heading.reference));
  PrintField(f, kScaleField, WrittenNumber(f.scale));
  PrintField(f, kHeightField, WrittenNumber(f.height));
  PrintField(f, kBaseField, WrittenNumber(f.base));
  PrintField(f, kHorizontalField, WrittenNumber(f.horizontal));
  PrintField(f, kElevationField, WrittenNumber(f.elevation));
  PrintField(f, kDimensionField, f.dimension);
  PrintField(f, kStyleField, f.style);
  // The reference was printed above in any case; with V this call hides its line.
  if (f.heading.letter == "V") ShowReferenceLine(p, f.heading);
  DrawSolidLowerPart(f);
}

// Decides which fields the loop may enter. The upper part follows the heading's rule; below it a
// surface has fields 10 to 14, while a wire frame has 11 and 12 and skips the rest.
bool FieldShown(const SolidForm& f, int field) {
  if (field < kLowerPartFirst) return field > 0 && HeadingFieldShown(f.heading, field);
  if (f.style == "S") return field <= kBoundaryField;
  return field == kDensityField || field == kHiddenLineField;
}

// A number that bounds the view: a valid one gives the largest scale again.
FormStep EditViewNumber(SolidForm& f, int field, float& value,
                        const std::function<bool(float)>& rule) {
  const FormStep step = EditRuledNumber(f.panel, field, value, rule);
  // The rule is asked again because the returned step does not tell whether the number was
  // accepted. A refused one stays in value and must not enter the calculation of the scale.
  if (rule(value)) RecalcSolidMaxScale(f);
  return step;
}

FormStep EditColours(SolidForm& f) {
  const std::string oldText = NumberText(f.count);
  // The last two characters serve as the search text, so a count of 5 is looked up as " 5" and 17
  // as "17".
  const std::string c = oldText.substr(oldText.size() - 2);
  // In a list written like the panel's "( 2, 3, 5, 9,17,33)" the entries begin at 1, 4, 7 and 10,
  // so 10 is the fourth. A count that is not found gives npos, which the minimum turns into 10
  // too.
  if (!f.countPlace) f.countPlace = std::min<size_t>(CountListOf(f).find(c), 10);  // 4th at most
  const int row = f.panel.Row(kColoursField);
  std::string key;
  pc98::Locate(row, f.panel.fieldColumn);
  f.colours = TrimLeft(EditLine(TrimRight(f.colours), 7, key, 0, insertMode,
                                colourTable[kFieldColour], colourTable[kTitleColour]));
  PrintField(f, kColoursField, FitText(f.colours, 7));
  const int n = static_cast<int>(TrimRight(f.colours).size());
  // Fewer than two colours cannot divide anything. The return comes before the key is looked at
  // and before countPlace is cleared, so the next try still knows the count's old place.
  if (n < 2) {
    pc98::Beep();
    return FormStep::kStay;
  }
  const size_t place = *f.countPlace;
  // Cleared once the list is accepted, so that the next edit looks the place up in the new list.
  f.countPlace.reset();
  const std::string_view list = DivisionCountList(n);
  PrintAt(f.panel.Row(kCountField), kListColumn, list, colourTable[kPanelColour]);
  // A count the new list also contains is kept, and with it the recommended levels.
  if (list.find(c) == std::string_view::npos) {
    // The count moves to the entry at the same place in the new list: the third entry of the old
    // list becomes the third of the new one. substr throws if place lies beyond the end, so the
    // lists must reach as far as the cap of 10.
    const std::string_view carried = list.substr(place, 2);
    f.count = static_cast<int>(RoundHalfEven(TextValue(carried)));
    PrintField(f, kCountField, carried);
    ShowRecommendations(f);
  }
  return StepOfKey(key, true);
}

FormStep EditCount(SolidForm& f) {
  std::string key;
  // The number is already in f.count when the list is checked. A refused one stays there, and
  // kStay has the field edited again before it can be left.
  if (!EditIntegerField(f.count, 2, f.panel.Row(kCountField), f.panel.fieldColumn, key) ||
      !DivisionCountAllowed(f.count, CountListOf(f))) {
    pc98::Beep();
    return FormStep::kStay;
  }
  // The recommended levels depend on the count; start and interval themselves are left as the user
  // set them.
  ShowRecommendations(f);
  return StepOfKey(key, true);
}

// The wire frame's last field: RETURN, down and keys outside its set are ignored, silently.
FormStep EditHiddenLine(SolidForm& f) {
  const std::string key = ReadFieldKey(f.panel.Row(kHiddenLineField), f.panel.fieldColumn);
  if (key == "Y" || key == "N" || key == "M") {
    f.hiddenLine = key;
    PrintField(f, kHiddenLineField, key);
    return FormStep::kStay;
  }
  return StepOfKey(key, true);
}

// Sends each field to its editor with its rule. Those that affect the view go through
// EditViewNumber or call RecalcSolidMaxScale themselves.
FormStep EditSolidField(SolidForm& f, int field) {
  const auto recalc = [&f] { Recalculate(f); };
  const bool surface = f.style == "S";
  switch (field) {
    case kConversionField:
      return EditConversionField(f.panel, f.heading, recalc);
    case kReferenceField:
      return EditReferenceField(f.panel, f.heading, recalc);
    case kScaleField:
      // The limit is read through the reference when the number is checked, so it is the one from
      // the latest recalculation.
      return EditRuledNumber(f.panel, field, f.scale,
                             [&f](float v) { return v > 0 && v <= f.maxScale; });
    case kHeightField:
      return EditViewNumber(f, field, f.height, [](float v) { return v > 0; });
    case kBaseField: {
      // The base may not lie above the lowest value; it may lie below it without limit.
      const float highest = RoundSignificant(Low(f.heading), 3);
      return EditViewNumber(f, field, f.base, [highest](float v) { return v <= highest; });
    }
    case kHorizontalField:
      return EditViewNumber(f, field, f.horizontal, [](float v) { return v >= -180 && v <= 180; });
    case kElevationField:
      return EditViewNumber(f, field, f.elevation, [](float v) { return v >= 0 && v <= 90; });
    case kDimensionField: {
      const FormStep step = EditLetterField(f.panel, field, "YN", false, f.dimension);
      // The dimension conversion goes into the largest scale, so it is computed again after the
      // edit.
      RecalcSolidMaxScale(f);
      return step;
    }
    case kStyleField: {
      const std::string before = f.style;
      const FormStep step = EditLetterField(f.panel, field, "WS", false, f.style);
      // Redrawn only when the letter differs, as the other style has other lines in the same rows.
      if (f.style != before) DrawSolidLowerPart(f);
      return step;
    }
    case kStartField:
      return EditRuledNumber(f.panel, field, f.start, [](float) { return true; });
    case kIntervalField:  // the wire frame's density
      if (!surface) return EditLetterField(f.panel, field, "LMH", false, f.density);
      return EditRuledNumber(f.panel, field, f.interval, [](float v) { return v > 0; });
    case kColoursField:  // the wire frame's hidden lines
      return surface ? EditColours(f) : EditHiddenLine(f);
    // This field and the boundary colour are reached with a surface only, because FieldShown skips
    // them for a wire frame.
    case kCountField:
      return EditCount(f);
    default:
      return EditLetterField(f.panel, field, kBoundaryColours, true, f.boundary);
  }
}

// Called for f･1 and f･5 alike. Each helper compares before storing, so a dialog left with equal
// values does not mark the data changed through them.
void StoreSolidForm(const SolidForm& f) {
  ConditionRecord& r = conditionRecord;
  StoreReal(r.solidScale, f.scale);
  StoreReal(r.solidHeightScale, f.height);
  StoreReal(r.solidBaseLevel, f.base);
  StoreReal(r.solidHorizontalAngle, f.horizontal);
  StoreReal(r.solidElevationAngle, f.elevation);
  StoreReal(r.solidStartValue, f.start);
  StoreReal(r.solidInterval, f.interval);
  // An edited list has lost its trailing blanks: it always counts as a change.
  if (r.solidColours.Text() != f.colours) {
    r.solidColours = f.colours;
    r.unsavedChanges = -1;
  }
  StoreInteger(r.solidDivisionCount, f.count);
  StoreLetter(r.solidBoundaryColour, f.boundary);
  StoreLetter(r.solidStyle, f.style);
  StoreLetter(r.solidDimensionConversion, f.dimension);
  StoreLetter(r.solidDensity, f.density);
  StoreLetter(r.solidHiddenLine, f.hiddenLine);
  StoreConversion(f.heading);
}

}  // namespace

void EditSolidConditions() {
  SolidForm f = OpenSolidForm();
  OpenDialogPanel(f.panel);
  ShowHeadingStatistics(f.heading);
  ShowSolidForm(f);

  const FormStep end = RunFormFields(
      kFieldEnd, kConversionField, [&f](int field) { return EditSolidField(f, field); },
      [&f](int field) { return FieldShown(f, field); },
      [&f](FormStep step, int& field) { return HeadingAllowsEnd(step, f.heading, field); });
  // Row 24 goes as well, since the converted statistics were shown there.
  CloseDialogPanel(f.panel, true);
  if (end != FormStep::kCancel) StoreSolidForm(f);
  LeaveDialog(end, 15);
}

}  // namespace zemo
