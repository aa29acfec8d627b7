// GEN_ZEMO: the condition record, field by field.
#include "common/gen_zemo_record.h"

#include <stdexcept>

#include "common/gen_zemo_bytes.h"

namespace zemo {

// ---- The record, field by field ----

namespace {

// Visits the record's fields in their order in the file.
template <class Record, class Visit>
void ForEachField(Record& r, Visit&& f) {
  // Writing and reading both walk this list, so its order is the file layout. Moving, adding or
  // dropping a field shifts those after it and makes existing state files unreadable; the widths
  // must still add up to kConditionRecordSize.
  f(r.monochrome);
  f(r.fepFlag);
  f(r.screenContent);
  f(r.unsavedChanges);
  f(r.xPointCount);
  f(r.yPointCount);
  f(r.requestCode);
  f(r.dataDrive);
  f(r.dataPath);
  f(r.fileMask);
  f(r.listByDate);
  f(r.listColumns);
  f(r.lastDrive);
  f(r.dataName);
  f(r.printFlags);
  f(r.printerType);
  f(r.printFrameX);
  f(r.printFrameY);
  f(r.printFrameWidth);
  f(r.printFrameHeight);
  f(r.commentLine1);
  f(r.commentLine2);
  f(r.commentLine3);
  f(r.mapScale);
  f(r.mapStartValue);
  f(r.mapInterval);
  f(r.mapDivisionCount);
  f(r.mapColours);
  f(r.mapBoundaryColour);
  f(r.contourStyle);
  // Starts at byte 293: mapColours begins at 284, and its 7 bytes and two single characters
  // precede this field. With no padding, the struct cannot be copied to the file whole.
  f(r.rdsMethod);
  f(r.rdsDotCount);
  f(r.rdsLevels);
  f(r.solidScale);
  f(r.solidHeightScale);
  f(r.solidBaseLevel);
  f(r.solidHorizontalAngle);
  f(r.solidElevationAngle);
  f(r.solidDensity);
  f(r.solidDimensionConversion);
  f(r.solidHiddenLine);
  f(r.solidStartValue);
  f(r.solidInterval);
  f(r.solidDivisionCount);
  f(r.solidColours);
  f(r.solidBoundaryColour);
  f(r.solidStyle);
  f(r.appliedValueConversion);
  f(r.appliedReferenceValue);
  f(r.enteredMean);
  f(r.enteredStdDev);
  f(r.enteredMax);
  f(r.enteredMin);
  f(r.valueConversion);
  f(r.referenceValue);
  f(r.gridMean);
  f(r.gridStdDev);
  f(r.gridMax);
  f(r.gridMin);
}

// The field's type picks the overload and so its width in the file; a plain int field would be
// ambiguous and not compile.
struct FieldWriter {
  std::string& out;
  void operator()(int16_t value) const { PutInteger(out, value); }
  void operator()(float value) const { PutReal(out, value); }
  template <int N>
  void operator()(const FixedText<N>& text) const {
    // The explicit length keeps the zero bytes of a field never assigned, where a C string would
    // stop at the first.
    out.append(text.bytes.data(), N);
  }
};

}  // namespace

std::string EncodeRecord(const ConditionRecord& record) {
  std::string bytes;
  bytes.reserve(kConditionRecordSize);
  ForEachField(record, FieldWriter{bytes});
  return bytes;
}

ConditionRecord DecodeRecord(std::string_view bytes) {
  // Checked once before any field is read, so a short input yields no half-filled record. Longer
  // input passes.
  if (bytes.size() < static_cast<size_t>(kConditionRecordSize)) {
    throw std::invalid_argument("DecodeRecord: fewer than 385 bytes");
  }
  ConditionRecord record;
  FieldReader reader{bytes};
  ForEachField(record, reader);
  return record;
}

}  // namespace zemo
