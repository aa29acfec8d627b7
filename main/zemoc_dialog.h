// ZEMOC: what the condition dialogs share: the panel, the conversion and reference fields that
// head three of them, the integer fields, the commit and the way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/gen2_line.h"
#include "common/gen_zemo_record.h"
#include "main/zemoc2_form.h"

namespace zemo {

// A dialog's panel: field k (k = row - top) stands on row top + k at fieldColumn; lines[k] is the
// panel line of that row, lines[0] the top edge.
struct DialogPanel {
  int top;
  int left;
  int width;
  int fieldColumn;
  std::vector<std::string> lines;
  int Row(int field) const { return top + field; }
  int LineCount() const { return static_cast<int>(lines.size()); }
};

inline constexpr int kConversionField = 1;
inline constexpr int kReferenceField = 2;

// The working state of the conversion and reference fields, and the range the dialog's
// recalculation works from.
struct Heading {
  std::string letter;  // "V", "D" or "P"
  float reference;
  float maximum;
  float minimum;
  // The letter and reference of the last recalculation (at first those of the opening).
  std::string recalcLetter;
  float recalcReference;
};

void ClearTextRow(int row);

// The letter of a ValueConversion code and back.
std::string ConversionLetter(int code);
int ConversionCode(std::string_view letter);

// Opening, after the conversion was applied and the scale routine ran: dialogCancelled 0,
// graphics page 0 kept on page 1 and the panel drawn over it.
void OpenDialogPanel(const DialogPanel& panel);
// The heading's working copies, the range from the grid's statistics.
Heading LoadHeading();
// The statistics lines: the entered values on row 25, the converted ones on row 24.
void ShowHeadingStatistics(const Heading& heading);
// The reference line shown again, or hidden while the letter is V.
void ShowReferenceLine(const DialogPanel& panel, const Heading& heading);

// The conversion and reference fields. recalc runs the dialog's own recalculation from the
// heading's range; the heading records each one.
FormStep EditConversionField(const DialogPanel& panel, Heading& heading,
                             const std::function<void()>& recalc);
FormStep EditReferenceField(const DialogPanel& panel, Heading& heading,
                            const std::function<void()>& recalc);
bool HeadingFieldShown(const Heading& heading, int field);
// P with a reference of 0 never reaches the record (the next conversion would divide by it):
// f･1 and f･5 beep and go to the reference field.
bool HeadingAllowsEnd(FormStep step, const Heading& heading, int& field);

// A number field of 8 columns with its rule: a value that breaks it beeps and the field is
// edited again.
FormStep EditRuledNumber(const DialogPanel& panel, int field, float& value,
                         const std::function<bool(float)>& rule);

// A single-key field of a dialog: a key of letters becomes the value and is shown at the field;
// other keys act as in every field, but RETURN and down beep in a dialog's last field, as do
// keys that ask for nothing.
FormStep EditLetterField(const DialogPanel& panel, int field, std::string_view letters,
                         bool lastField, std::string& value);

// An integer field: the text FormatInt(value, width), the value that of the edited text rounded,
// shown again as FormatInt(value, width). False, with the value unchanged, beyond 16 bits.
bool EditIntegerField(int& value, int width, int row, int column, std::string& key);

// The counts of divisionCountLists allowed for colourCount colours (2 to 7), whether a count is
// allowed by them, and the count that replaces one no longer allowed.
std::string_view DivisionCountList(int colourCount);
bool DivisionCountAllowed(int count, std::string_view list);
int ReplacementCount(std::string_view list);
// The colours of a brand-new grid, for a stored list the dialogs cannot use.
inline constexpr std::string_view kFirstUseColours = "12645";

// The commit: a working value that differs from its field of the record is stored and marks the
// data changed.
void StoreReal(float& stored, float working);
void StoreInteger(int16_t& stored, int working);
void StoreLetter(FixedText<1>& stored, std::string_view working);
// The conversion letter and, for D and P, the reference; the grid stays in the applied
// conversion until the next ApplyValueConversion.
void StoreConversion(const Heading& heading);

// The conditions the colour-map and contour-map dialogs both begin with: the heading, then scale,
// first level and interval in fields 3 to 5, and the largest scale that bounds the scale.
inline constexpr int kMapScaleField = 3;
inline constexpr int kMapStartField = 4;
inline constexpr int kMapIntervalField = 5;
struct MapLevels {
  float maxScale;
  float scale;
  float start;
  float interval;
};
// Opening: the conversion applied, the largest scale (and the first-use defaults) computed, the
// working copies loaded.
MapLevels OpenMapLevels();
// The heading's letter and reference and the three values in their fields.
void ShowMapLevels(const DialogPanel& panel, const Heading& heading, const MapLevels& levels);
// First level and interval shown again after a recalculation.
void ShowStartAndInterval(const DialogPanel& panel, const MapLevels& levels);
FormStep EditMapLevelField(const DialogPanel& panel, Heading& heading, MapLevels& levels, int field,
                           const std::function<void()>& recalc);
void StoreMapLevels(const MapLevels& levels);

// Leaving: page 1 back to page 0 and the panel's rows with the shadow blanked; row 24 too when
// blankRow24.
void CloseDialogPanel(const DialogPanel& panel, bool blankRow24);
// Where control goes: the drawing code when executed, else back to the editor or the main menu.
void LeaveDialog(FormStep end, int drawingCode);

}  // namespace zemo
