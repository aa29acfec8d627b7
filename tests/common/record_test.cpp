// The condition record's layout, the state and values files, and the grid arrays.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/gen_zemo_array.h"
#include "common/gen_zemo_exchange.h"
#include "common/gen_zemo_record.h"

namespace zemo {

namespace {

// Checks the record, the state file and the values file byte by byte, against bytes these helpers
// make without the encoder under test. Int16 and Real build a field's bytes, RealAt reads a real
// back and Patch lays bytes into an expected image. The file tests encode known contents, compare
// sizes and offsets, then parse the bytes into arrays of other bounds to show that the reader sets
// them. Counts travel inside the state file's record, while the values file has none and relies on
// the caller to give them.
std::string Int16(int value) {
  // Going through an unsigned type gives a negative value its two's complement bits: -1 becomes FF
  // FF. The low byte goes first, so 0x0102 becomes 02 01.
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string Real(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  std::string bytes;
  // Shifting the bits out gives low byte first whatever the host's own order: 470 has the bits
  // 43EB0000 and becomes 00 00 EB 43.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((bits >> shift) & 0xFF);
  return bytes;
}

float RealAt(const std::string& bytes, size_t offset) {
  uint32_t bits = 0;
  // The step through uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
  // spread one bits over the higher bytes.
  for (int k = 0; k < 4; ++k)
    bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + k])) << (8 * k);
  return std::bit_cast<float>(bits);
}

// Replaces as many bytes as it puts in, so the length and the later offsets stay as they were.
// This holds while the new bytes end inside the string.
void Patch(std::string& bytes, size_t offset, const std::string& with) {
  bytes.replace(offset, with.size(), with);
}

using Record = ConditionRecord;

// Every field with its offset in the file, a distinct value and the bytes that value takes.
struct FieldCase {
  // Must equal the summed lengths of the rows before it, which the layout test checks.
  int offset;
  const char* name;
  // Assigns the one field, so a single table can drive members of different types.
  std::function<void(Record&)> set;
  // Its length is also the field's width in the file, so text values are given here with their
  // padding.
  std::string bytes;
};

// A backslash and 60 letters make 61 bytes, six more than the field holds.
const std::string kLongPath = "\\" + std::string(60, 'P');  // cut to 55 bytes

// Rows stand in file order with no gaps: dataPath at 16 takes 55 bytes, so fileMask is at 71.
// There is no alignment either, as the real at 299 shows. Text is padded with blanks counted in
// bytes: the three double-byte characters of commentLine2 take 6, which leaves 46 of its 52.
const FieldCase kFields[] = {
    {0, "monochrome", [](Record& r) { r.monochrome = -1; }, Int16(-1)},
    {2, "fepFlag", [](Record& r) { r.fepFlag = 0x0102; }, Int16(0x0102)},
    {4, "screenContent", [](Record& r) { r.screenContent = 8; }, Int16(8)},
    {6, "unsavedChanges", [](Record& r) { r.unsavedChanges = -2; }, Int16(-2)},
    {8, "xPointCount", [](Record& r) { r.xPointCount = 50; }, Int16(50)},
    {10, "yPointCount", [](Record& r) { r.yPointCount = 49; }, Int16(49)},
    {12, "requestCode", [](Record& r) { r.requestCode = 31; }, Int16(31)},
    {14, "dataDrive", [](Record& r) { r.dataDrive = "D:"; }, "D:"},
    {16, "dataPath", [](Record& r) { r.dataPath = kLongPath; }, kLongPath.substr(0, 55)},
    {71, "fileMask", [](Record& r) { r.fileMask = "*.Z"; }, "*.Z  "},
    {76, "listByDate", [](Record& r) { r.listByDate = 1; }, Int16(1)},
    {78, "listColumns", [](Record& r) { r.listColumns = 5; }, Int16(5)},
    {80, "lastDrive", [](Record& r) { r.lastDrive = 26; }, Int16(26)},
    {82, "dataName", [](Record& r) { r.dataName = "データ  .ZE2"; }, "データ  .ZE2"},
    {94, "printFlags", [](Record& r) { r.printFlags = 0xBF; }, Int16(0xBF)},
    {96, "printerType", [](Record& r) { r.printerType = 5; }, Int16(5)},
    {98, "printFrameX", [](Record& r) { r.printFrameX = 98.5f; }, Real(98.5f)},
    {102, "printFrameY", [](Record& r) { r.printFrameY = 102.25f; }, Real(102.25f)},
    {106, "printFrameWidth", [](Record& r) { r.printFrameWidth = 470; }, Real(470)},
    {110, "printFrameHeight", [](Record& r) { r.printFrameHeight = 360; }, Real(360)},
    {114, "commentLine1", [](Record& r) { r.commentLine1 = "Title 1"; },
     "Title 1" + std::string(45, ' ')},
    {166, "commentLine2", [](Record& r) { r.commentLine2 = "第２行"; },
     "第２行" + std::string(46, ' ')},
    {218, "commentLine3", [](Record& r) { r.commentLine3 = std::string(52, 'c'); },
     std::string(52, 'c')},
    {270, "mapScale", [](Record& r) { r.mapScale = 2.7f; }, Real(2.7f)},
    {274, "mapStartValue", [](Record& r) { r.mapStartValue = -274.5f; }, Real(-274.5f)},
    {278, "mapInterval", [](Record& r) { r.mapInterval = 10; }, Real(10)},
    {282, "mapDivisionCount", [](Record& r) { r.mapDivisionCount = 33; }, Int16(33)},
    {284, "mapColours", [](Record& r) { r.mapColours = "12645"; }, "12645  "},
    {291, "mapBoundaryColour", [](Record& r) { r.mapBoundaryColour = "-"; }, "-"},
    {292, "contourStyle", [](Record& r) { r.contourStyle = "F"; }, "F"},
    {293, "rdsMethod", [](Record& r) { r.rdsMethod = 0x0201; }, Int16(0x0201)},
    {295, "rdsDotCount", [](Record& r) { r.rdsDotCount = 9999; }, Int16(9999)},
    {297, "rdsLevels", [](Record& r) { r.rdsLevels = 15; }, Int16(15)},
    {299, "solidScale", [](Record& r) { r.solidScale = 2.99f; }, Real(2.99f)},
    {303, "solidHeightScale", [](Record& r) { r.solidHeightScale = 3.03f; }, Real(3.03f)},
    {307, "solidBaseLevel", [](Record& r) { r.solidBaseLevel = -307; }, Real(-307)},
    {311, "solidHorizontalAngle", [](Record& r) { r.solidHorizontalAngle = 30; }, Real(30)},
    {315, "solidElevationAngle", [](Record& r) { r.solidElevationAngle = 45; }, Real(45)},
    {319, "solidDensity", [](Record& r) { r.solidDensity = "H"; }, "H"},
    {320, "solidDimensionConversion", [](Record& r) { r.solidDimensionConversion = "N"; }, "N"},
    {321, "solidHiddenLine", [](Record& r) { r.solidHiddenLine = "M"; }, "M"},
    {322, "solidStartValue", [](Record& r) { r.solidStartValue = 3.22f; }, Real(3.22f)},
    {326, "solidInterval", [](Record& r) { r.solidInterval = 0.326f; }, Real(0.326f)},
    {330, "solidDivisionCount", [](Record& r) { r.solidDivisionCount = 41; }, Int16(41)},
    {332, "solidColours", [](Record& r) { r.solidColours = "7654321"; }, "7654321"},
    {339, "solidBoundaryColour", [](Record& r) { r.solidBoundaryColour = "F"; }, "F"},
    {340, "solidStyle", [](Record& r) { r.solidStyle = "S"; }, "S"},
    {341, "appliedValueConversion", [](Record& r) { r.appliedValueConversion = 2; }, Int16(2)},
    {343, "appliedReferenceValue", [](Record& r) { r.appliedReferenceValue = 3.43f; }, Real(3.43f)},
    {347, "enteredMean", [](Record& r) { r.enteredMean = 34.7f; }, Real(34.7f)},
    {351, "enteredStdDev", [](Record& r) { r.enteredStdDev = 3.51f; }, Real(3.51f)},
    {355, "enteredMax", [](Record& r) { r.enteredMax = 355; }, Real(355)},
    {359, "enteredMin", [](Record& r) { r.enteredMin = -359; }, Real(-359)},
    {363, "valueConversion", [](Record& r) { r.valueConversion = 1; }, Int16(1)},
    {365, "referenceValue", [](Record& r) { r.referenceValue = 36.5f; }, Real(36.5f)},
    {369, "gridMean", [](Record& r) { r.gridMean = 3.69f; }, Real(3.69f)},
    {373, "gridStdDev", [](Record& r) { r.gridStdDev = 37.3f; }, Real(37.3f)},
    {377, "gridMax", [](Record& r) { r.gridMax = 1e30f; }, Real(1e30f)},
    {381, "gridMin", [](Record& r) { r.gridMin = -1e-30f; }, Real(-1e-30f)},
};

TEST(ConditionRecordLayout, EveryFieldAtItsOffset) {
  Record record;
  std::string expected;
  for (const FieldCase& field : kFields) {
    SCOPED_TRACE(field.name);
    // An assertion that stops the test, because one wrong length would shift each row after it.
    ASSERT_EQ(field.offset, static_cast<int>(expected.size())) << "fields lie back to back";
    field.set(record);
    expected += field.bytes;
  }
  // The last field starts at 381 and takes four bytes.
  ASSERT_EQ(expected.size(), 385u);
  const std::string bytes = EncodeRecord(record);
  // Comparing field by field first lets a failure name the field. The whole comparison after it
  // would only show two long strings.
  for (const FieldCase& field : kFields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(bytes.substr(field.offset, field.bytes.size()), field.bytes);
  }
  EXPECT_EQ(bytes, expected);
  // The round trip holds for the overlong path too, since the cut happens on assignment and the
  // record already has the 55 bytes.
  EXPECT_EQ(DecodeRecord(bytes), record);
}

TEST(ConditionRecordLayout, TextFields) {
  Record record;
  EXPECT_EQ(record.dataName.Text(), std::string(12, '\0')) << "never assigned: zero bytes";
  EXPECT_EQ(EncodeRecord(record), std::string(385, '\0'));
  record.dataName = "NEW_FILE.ZE2 AND MORE";
  EXPECT_EQ(record.dataName, "NEW_FILE.ZE2");
  record.fileMask = "";
  // Assigning an empty text fills the field with blanks, which is not the same as a field never
  // assigned.
  EXPECT_EQ(record.fileMask.Text(), "     ");
  // One byte short of a record. DecodeRecord throws here, while ParseStateFile returns false for a
  // file that is too short.
  EXPECT_THROW(DecodeRecord(std::string(384, '\0')), std::invalid_argument);
}

// The state as the main program writes it right after start-up: counts 0, normal colours.
struct StartUpState {
  // Thirteen colours of two bytes each follow the record in the file, from 385 up to 411.
  ColourTable colours{15, 3, 7, 2, 5, 2, 3, 1, 11, 11, 9, 10, 6};
  Record record;
  // Left at their default bounds of 1 while the counts are 0, so the writer must go by the
  // record's counts and not by the bounds.
  RealArray x, y, columnMeans, rowMeans;
  StartUpState() {
    record.requestCode = 1;
    record.dataDrive = "A:";
    record.dataPath = "\\";
    record.fileMask = "*.*";
    record.listColumns = 3;
    record.lastDrive = 3;
    record.printFlags = 7;
    record.printerType = 1;
  }
  // Takes the members as they stand at the call, so change the record and arrays first.
  std::string Bytes() const { return StateFileBytes(colours, record, x, y, columnMeans, rowMeans); }
};

TEST(StateFile, AfterStartUp) {
  StartUpState state;
  // The size is 385 for the record, 26 for the colours and 32 for the axis arrays: with counts of
  // 0, index 0 is still written for two rows of four reals. Whatever is not patched below must be
  // zero.
  std::string expected(443, '\0');
  Patch(expected, 12, Int16(1));
  Patch(expected, 14, "A:");
  Patch(expected, 16, "\\" + std::string(54, ' '));
  Patch(expected, 71, "*.*  ");
  Patch(expected, 78, Int16(3));
  Patch(expected, 80, Int16(3));
  Patch(expected, 94, Int16(7));
  Patch(expected, 96, Int16(1));
  const int normalColours[] = {15, 3, 7, 2, 5, 2, 3, 1, 11, 11, 9, 10, 6};
  for (int k = 0; k < 13; ++k) Patch(expected, 385 + 2 * k, Int16(normalColours[k]));
  EXPECT_EQ(state.Bytes(), expected);

  ColourTable colours{};
  Record record;
  // The arrays start wider than the file's contents, so an upper bound of 0 afterwards shows that
  // the reader shrank them.
  RealArray x(1, 50), y(1, 50), columnMeans(1, 50), rowMeans(1, 50);
  ASSERT_TRUE(ParseStateFile(expected, colours, record, x, y, columnMeans, rowMeans));
  EXPECT_EQ(record, state.record);
  EXPECT_EQ(colours, state.colours);
  for (const RealArray* a : {&x, &y, &columnMeans, &rowMeans}) {
    EXPECT_EQ(a->Upper1(), 1);
    EXPECT_EQ(a->Upper2(), 0);
  }
}

// Distinct values in every entry of the four axis arrays of an nx by ny grid.
struct GridState : StartUpState {
  GridState(int nx, int ny) {
    record.xPointCount = static_cast<int16_t>(nx);
    record.yPointCount = static_cast<int16_t>(ny);
    // The default bounds end at 1, so the arrays must be resized before the loops below reach
    // index 2.
    x.Resize(1, nx);
    columnMeans.Resize(1, nx);
    y.Resize(1, ny);
    rowMeans.Resize(1, ny);
    for (int i = 0; i <= 1; ++i) {
      for (int j = 0; j <= nx; ++j) {
        // Signs and ranges keep the four arrays apart, so a swap shows: at (1, 3) x is 1003.5,
        // columnMeans -1003.25, y 6003 and rowMeans -6003.
        x(i, j) = 1000.0f * i + j + 0.5f;
        columnMeans(i, j) = -1000.0f * i - j - 0.25f;
      }
      for (int j = 0; j <= ny; ++j) {
        y(i, j) = 5000.0f + 1000.0f * i + j;
        rowMeans(i, j) = -5000.0f - 1000.0f * i - j;
      }
    }
  }
};

TEST(StateFile, FiftyByFiftyGrid) {
  GridState state(50, 50);
  const std::string bytes = state.Bytes();
  // 411 bytes for record and colours, then two rows of 816.
  ASSERT_EQ(bytes.size(), 2043u);
  EXPECT_EQ(bytes.substr(0, 385), EncodeRecord(state.record));
  // A row holds 51 X pairs and then 51 Y pairs, each pair being a coordinate and its mean at four
  // bytes apiece.
  const size_t rowSize = 8 * (51 + 51);
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= 50; ++j) {
      SCOPED_TRACE(testing::Message() << "i " << i << " j " << j);
      // For i 1 and j 2 this is 411 + 816 + 16 = 1243. The Y pairs of the same row begin 408 bytes
      // after its X pairs.
      const size_t xPair = 411 + i * rowSize + 8 * j;
      const size_t yPair = 411 + i * rowSize + 8 * 51 + 8 * j;
      EXPECT_EQ(RealAt(bytes, xPair), state.x(i, j));
      EXPECT_EQ(RealAt(bytes, xPair + 4), state.columnMeans(i, j));
      EXPECT_EQ(RealAt(bytes, yPair), state.y(i, j));
      EXPECT_EQ(RealAt(bytes, yPair + 4), state.rowMeans(i, j));
    }
  }
  // The last Y pair starts at 2035, so it must end exactly with the file.
  EXPECT_EQ(bytes.substr(2043 - 8), Real(state.y(1, 50)) + Real(state.rowMeans(1, 50)));
}

TEST(StateFile, ReadingReboundsTheArraysAndIgnoresTrailingBytes) {
  GridState written(3, 4);
  // Left over from an earlier, larger grid.
  const std::string bytes = written.Bytes() + std::string(100, '\x55');

  // Starts larger than the file's 3 by 4 grid, so stale entries would stay reachable if the reader
  // kept the old bounds.
  GridState reader(50, 50);
  ASSERT_TRUE(ParseStateFile(bytes, reader.colours, reader.record, reader.x, reader.y,
                             reader.columnMeans, reader.rowMeans));
  EXPECT_EQ(reader.record, written.record);
  EXPECT_EQ(reader.x, written.x);
  EXPECT_EQ(reader.y, written.y);
  EXPECT_EQ(reader.columnMeans, written.columnMeans);
  EXPECT_EQ(reader.rowMeans, written.rowMeans);
  EXPECT_EQ(reader.x.Upper2(), 3);
  EXPECT_EQ(reader.rowMeans.Upper2(), 4);
  EXPECT_THROW(reader.x(0, 4), std::out_of_range) << "entries the file does not cover are gone";
  EXPECT_THROW(reader.y(2, 0), std::out_of_range);
}

TEST(StateFile, RefusesShortFilesAndImpossibleCounts) {
  const struct {
    const char* name;
    int nx, ny;
    // The first row takes off 59 bytes and leaves 384, one short of the record. The second takes a
    // single byte from the last pair.
    int cut;  // bytes taken off the end
  } cases[] = {
      {"shorter than the record", 0, 0, 443 - 384},
      {"one pair short", 3, 4, 1},
      {"one X point", 1, 5, 0},
      {"fifty-one Y points", 5, 51, 0},
      {"negative count", -1, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    if (ValidPointCount(c.nx) && ValidPointCount(c.ny)) {
      bytes = c.nx == 0 ? StartUpState().Bytes() : GridState(c.nx, c.ny).Bytes();
    } else {
      // Counts that ValidPointCount rejects are put straight into a record, without building a
      // grid. The 2000 zero bytes cover what such counts would ask for, 954 for 5 by 51, so the
      // refusal has to come from the count and not from the length.
      Record record;
      record.xPointCount = static_cast<int16_t>(c.nx);
      record.yPointCount = static_cast<int16_t>(c.ny);
      bytes = EncodeRecord(record) + std::string(2000, '\0');
    }
    bytes.resize(bytes.size() - c.cut);

    GridState reader(2, 2);
    // Built the same way as the reader, as a twin to compare with. Both hold counts of 2, so a
    // record stored before the refusal would show.
    const GridState before(2, 2);
    EXPECT_FALSE(ParseStateFile(bytes, reader.colours, reader.record, reader.x, reader.y,
                                reader.columnMeans, reader.rowMeans));
    EXPECT_EQ(reader.record, before.record) << "nothing changed";
    EXPECT_EQ(reader.x, before.x);
  }
}

TEST(ValuesFile, FiftyByFiftyGrid) {
  RealArray values(50, 50);
  for (int i = 0; i <= 50; ++i) {
    for (int j = 0; j <= 50; ++j) values(i, j) = 100.0f * i + j + 0.125f;
  }
  const std::string bytes = ValuesFileBytes(50, 50, values);
  // 51 by 51 reals of four bytes, indices 0 to 50 in both directions.
  ASSERT_EQ(bytes.size(), 10404u);
  for (int i = 0; i <= 50; ++i) {
    for (int j = 0; j <= 50; ++j) {
      // The second index runs fastest, so (1, 0) lies at byte 204. The assertion stops at the
      // first wrong cell, as a shifted layout would otherwise report thousands.
      ASSERT_EQ(RealAt(bytes, 4 * (51 * i + j)), values(i, j)) << i << "," << j;
    }
  }
  // The file has no header and opens with the value at (0, 0).
  EXPECT_EQ(bytes.substr(0, 8), Real(0.125f) + Real(1.125f));

  RealArray read(2, 2);
  // Bytes after the last value are ignored, and the array grows from 2 by 2 to the given counts.
  ASSERT_TRUE(ParseValuesFile(bytes + "extra", 50, 50, read));
  EXPECT_EQ(read, values);
}

TEST(ValuesFile, ReadingTakesTheGivenCounts) {
  RealArray values(4, 3);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 3; ++j) values(i, j) = 10.0f * i + j;
  }
  const std::string bytes = ValuesFileBytes(4, 3, values);
  // Five times four reals.
  ASSERT_EQ(bytes.size(), 80u);

  RealArray read(50, 50);
  ASSERT_TRUE(ParseValuesFile(bytes, 4, 3, read));
  EXPECT_EQ(read, values);
  EXPECT_THROW(read(5, 0), std::out_of_range);

  // Other counts read other cells, in file order.
  ASSERT_TRUE(ParseValuesFile(bytes, 3, 3, read));
  EXPECT_EQ(read.Upper1(), 3);
  // Both counts give four reals to a row, so (1, 0) is the fifth real either way. The 3 by 3 read
  // needs 64 of the 80 bytes.
  EXPECT_EQ(read(1, 0), values(1, 0));

  RealArray untouched(2, 2);
  EXPECT_FALSE(ParseValuesFile(bytes.substr(0, 79), 4, 3, untouched));
  // A count of 1 would need just 32 bytes, so the length cannot be the reason for this refusal.
  EXPECT_FALSE(ParseValuesFile(bytes, 1, 3, untouched));
  EXPECT_FALSE(ParseValuesFile(bytes, 4, 51, untouched));
  // A fresh array is all zeros, so equality shows that neither bounds nor contents were touched.
  EXPECT_EQ(untouched, RealArray(2, 2));
}

TEST(RealArray, BoundsAndResize) {
  RealArray a;
  EXPECT_EQ(a.Upper1(), 1);
  EXPECT_EQ(a.Upper2(), 1);
  EXPECT_EQ(a(1, 1), 0.0f);
  a(1, 1) = 5;
  // Resizing to the same bounds still clears the contents.
  a.Resize(1, 1);
  EXPECT_EQ(a(1, 1), 0.0f) << "resizing drops the old contents";
  EXPECT_THROW(a(-1, 0), std::out_of_range);
  // Indices run from 0 up to and including the upper bound, which is 1 here.
  EXPECT_THROW(a(0, 2), std::out_of_range);
  // An upper bound of 0 is allowed, as the start-up state needs it, but -1 is refused.
  EXPECT_THROW(a.Resize(-1, 0), std::out_of_range);
}

}  // namespace

}  // namespace zemo
