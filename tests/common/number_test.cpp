// The number's text, the number fields and the rounding to significant digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "common/gen2_number.h"

namespace zemo {

namespace {

// Holds numbers against the exact text or value they must turn into, first as free text, then in
// fields of fixed width, then rounded to a count of digits. The tests are tables walked in a loop,
// and SCOPED_TRACE puts the row into the failure message. The printed, written and field forms
// build on the same digits and differ in the blanks around them, so a change to the number's text
// shows up in several tests.
struct RealCase {
  const char* name;
  float value;
  const char* text;  // the whole number's text, sign character included
};

const RealCase kRealCases[] = {
    // The examples of the number's text.
    {"zero", 0.0f, " 0"},
    {"integer", 25.0f, " 25"},
    {"seven digits stay plain", 1000000.0f, " 1000000"},
    {"ten million is an exponent", 10000000.0f, " 1E+07"},
    {"eight digits rounded", 12345678.0f, " 1.234568E+07"},
    {"half rounds up", 1234567.5f, " 1234568"},
    {"one decimal", 12.5f, " 12.5"},
    {"four decimals", 123.4567f, " 123.4567"},
    {"half has no leading zero", 0.5f, " .5"},
    {"negative half", -0.5f, "-.5"},
    {"a tenth as stored", 0.1f, " .1"},
    {"sixteenth", 0.0625f, " .0625"},
    {"thousandth", 0.001f, " .001"},
    {"seventh place is plain", 0.0000001f, " .0000001"},
    {"seven decimals", 0.1234567f, " .1234567"},
    {"eighth place is an exponent", 0.01234567f, " 1.234567E-02"},
    {"small exponent", 0.00012345f, " 1.2345E-04"},
    {"tiny", 0.000000015f, " 1.5E-08"},
    // Halves go away from zero, where printf's ties-to-even would go down.
    {"tie above a million", 1000000.5f, " 1000001"},
    {"tie to an odd digit", 1234568.5f, " 1234569"},
    {"negative tie", -1234568.5f, "-1234569"},
    {"two to the 24th", 16777216.0f, " 1.677722E+07"},
    {"carry out of the first digit", 0.0099999995f, " .01"},
    {"largest real", FLT_MAX, " 3.402823E+38"},
    {"most negative real", -FLT_MAX, "-3.402823E+38"},
    {"smallest normal real", FLT_MIN, " 1.175494E-38"},
    {"smallest real", std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
    {"negative zero", -0.0f, " 0"},
    {"negative fraction", -0.0625f, "-.0625"},
    {"integer part and decimals", -32768.25f, "-32768.25"},
};

TEST(NumberText, Reals) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
}

// Integers keep all their digits and take no exponent, so 2147483647 shows ten digits where a real
// of that size would be rounded to seven.
TEST(NumberText, Integers) {
  // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, " 0"},
               {5, " 5"},
               {-7, "-7"},
               {32767, " 32767"},
               {-32768, "-32768"},
               {2147483647, " 2147483647"},
               {-2147483647 - 1, "-2147483648"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
}

TEST(NumberText, PrintedAndWrittenForms) {
  // The printed form is the number's text plus one blank after it, so a positive number has a
  // blank on both sides.
  EXPECT_EQ(PrintedNumber(5), " 5 ");
  EXPECT_EQ(PrintedNumber(-2.5f), "-2.5 ");
  EXPECT_EQ(PrintedNumber(10.0f), " 10 ");
  // The written form drops the leading blank of a positive number but keeps a minus.
  EXPECT_EQ(WrittenNumber(5), "5");
  EXPECT_EQ(WrittenNumber(-2.5f), "-2.5");
  EXPECT_EQ(WrittenNumber(0.5f), ".5");
  EXPECT_EQ(QuotedItem("a,b"), "\"a,b\"");
  // Items are joined by commas, and an empty last item still gets its comma, so the line ends in
  // "-3," before the CR LF.
  EXPECT_EQ(WrittenLine({QuotedItem("ぜもらく２"), WrittenNumber(1.5f), WrittenNumber(-3), ""}),
            "\"ぜもらく２\",1.5,-3,\r\n");
  EXPECT_EQ(WrittenLine({}), "\r\n");
}

// A field starts from the text without its leading blank, then is padded or cut at the right. The
// cut does not round: 12345678 gives 1.234568E+07, whose first eight bytes are 1.234568, and
// 123.4567 in five columns is 123.4.
TEST(NumberFields, CutAndPadded) {
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"real padded", FormatReal(0.5f, 8), ".5      "},
      {"real loses its exponent", FormatReal(12345678.0f, 8), "1.234568"},
      {"negative real cut", FormatReal(-0.5f, 5), "-.5  "},
      {"real cut inside", FormatReal(123.4567f, 5), "123.4"},
      {"real of five columns", FormatReal(10.0f, 5), "10   "},
      {"negative integer", FormatInt(-7, 3), "-7 "},
      {"integer fills", FormatInt(50, 2), "50"},
      {"integer cut", FormatInt(12345, 3), "123"},
      {"zero", FormatInt(0, 2), "0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(RoundSignificant, Examples) {
  // Counts of 10 and above ask for one digit and a snap: with 10, 6.8 rounds to 7 and becomes 5,
  // and 87 rounds to 90 and becomes 100. Ties go to the even digit, so 25 is 2.5 tens and gives
  // 20, unlike the number's text, where halves go away from zero.
  const struct {
    const char* name;
    float value;
    int digits;
    float result;
    int digitsAfter;
  } cases[] = {
      {"two digits", 1234.0f, 2, 1200.0f, 2},
      {"three digits of a small value", 0.01234f, 3, 0.0123f, 3},
      {"negative one digit", -0.0456f, 1, -0.05f, 1},
      {"half to even", 25.0f, 1, 20.0f, 1},
      {"snap of 7 to 5", 6.8f, 10, 5.0f, 1},
      {"snap above 7 to 10", 87.0f, 10, 100.0f, 1},
      {"snap of 3 to 2", 3.0f, 11, 2.0f, 1},
      {"snap keeps 4", 0.04f, 10, 0.04f, 1},
      {"snap leaves negatives", -7.0f, 10, -7.0f, 1},
      {"zero sets digits first", 0.0f, 12, 0.0f, 1},
      {"zero", 0.0f, 3, 0.0f, 3},
      {"power of ten is exact", 1000.0f, 1, 1000.0f, 1},
      {"just below a power of ten", 999.9f, 3, 1000.0f, 3},
      {"four-byte division makes a half", 0.35f, 1, 0.4f, 1},
      {"mantissa wider than 16 bits", 123456.0f, 6, 123456.0f, 6},
      {"mantissa of nine digits", 987654321.0f, 9, 987654321.0f, 9},
      {"large value", 3.4e38f, 2, 3.4e38f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is both input and output. The copy keeps the table's own count for the second call
    // below.
    int digits = c.digits;
    // No row expects -1, so a call that leaves the result unset fails.
    float result = -1;
    RoundSignificant(c.value, digits, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(digits, c.digitsAfter);
    // The two-argument form has no way to report the changed count, but must return the same
    // value.
    EXPECT_EQ(RoundSignificant(c.value, c.digits), c.result);
  }
}

}  // namespace

}  // namespace zemo
