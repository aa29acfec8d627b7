// Text helpers: trimming, fitting, upper-casing, quotes, the value of a text and rounding.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "common/gen2_text.h"

namespace zemo {

namespace {

// In Shift-JIS the lead byte 81h makes the following 40h part of a two-byte blank, while 40h alone
// is "@", so trimming has to know where each character begins.
const std::string kWideBlank = "\x81\x40";
const std::string kKanji = "漢";  // two bytes

TEST(Trimming, BlanksOfBothWidths) {
  const struct {
    const char* name;
    // The column names the function, not the side that survives: "right" is what TrimRight leaves,
    // so it still holds the leading blanks, and "left" still holds the trailing ones.
    std::string text, right, left;
  } cases[] = {
      {"single blanks", "  ab  ", "  ab", "ab  "},
      {"wide and single blanks mixed", kWideBlank + " a" + kWideBlank + " " + kWideBlank,
       kWideBlank + " a", "a" + kWideBlank + " " + kWideBlank},
      {"only blanks", " " + kWideBlank + " ", "", ""},
      {"empty", "", "", ""},
      // 81h 81h is one character, so the 40h after it is an "@", not half of a wide blank.
      {"second byte 81h then @", "\x81\x81\x40", "\x81\x81\x40", "\x81\x81\x40"},
      {"blank inside kept", "a b", "a b", "a b"},
  };
  for (const auto& c : cases) {
    // The expectations don't stop the loop, so the trace tells which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimRight(c.text), c.right);
    EXPECT_EQ(TrimLeft(c.text), c.left);
  }
  EXPECT_EQ(Trim(kWideBlank + "x " + kWideBlank), "x");
}

TEST(FitText, PadsCutsAndNeverSplitsACharacter) {
  const struct {
    const char* name;
    std::string text;
    int width;
    // Width counts bytes. "ab" plus the kanji at width 3 has one byte left for a two-byte
    // character, so the cut text is "ab" and the fitted text fills the gap with a blank, "ab ".
    std::string fitted, cut;
  } cases[] = {
      {"padded", "ab", 5, "ab   ", "ab"},
      {"cut", "abcdef", 4, "abcd", "abcd"},
      {"exact", "abc", 3, "abc", "abc"},
      {"wide character whole", "a" + kKanji, 3, "a" + kKanji, "a" + kKanji},
      {"wide character split", "ab" + kKanji, 3, "ab ", "ab"},
      {"wide characters in a row", kKanji + kKanji + kKanji, 5, kKanji + kKanji + " ",
       kKanji + kKanji},
      {"half-width kana are single", "\xB1\xB2\xB3", 2, "\xB1\xB2", "\xB1\xB2"},
      {"width 1 over a wide character", kKanji, 1, " ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitText(c.text, c.width), c.fitted);
    EXPECT_EQ(CutText(c.text, c.width), c.cut);
  }
}

TEST(UpperCase, SingleByteLettersOnly) {
  // "Ｂ" is 82h 61h: its second byte is a small "a" and must stay one.
  EXPECT_EQ(UpperCase("aＢc"), "AＢC");
  EXPECT_EQ(UpperCase("save"), "SAVE");
  // B1h is a one-byte kana; if it were taken for a lead byte, the z after it would be skipped and
  // stay small.
  EXPECT_EQ(UpperCase("on \xB1z"), "ON \xB1Z");
  // The explicit length keeps the NUL in the string; built from the bare literal, both sides would
  // be empty and the check would prove nothing.
  EXPECT_EQ(UpperCase(std::string("\0y", 2)), std::string("\0Y", 2));
}

// Direction 1 turns quotes into 7Fh and direction 0 turns them back; both also drop trailing
// blanks.
TEST(ConvertQuotes, BothDirections) {
  EXPECT_EQ(ConvertQuotes("say \"hi\"" + kWideBlank + " " + kWideBlank, 1), "say \x7Fhi\x7F");
  EXPECT_EQ(ConvertQuotes("say \x7Fhi\x7F  ", 0), "say \"hi\"");
  EXPECT_EQ(ConvertQuotes("\"", 0), "\"");
  EXPECT_EQ(ConvertQuotes(" ", 1), "");
}

// Single blanks are skipped even inside a number, so "1 E + 2" is 100, but a wide blank ends it. D
// works like E, and an exponent without digits is ignored: "1E-" is 1.
TEST(TextValue, NumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},          {"abc", 0},    {"12", 12},     {" 1 2 3", 123},   {"-1.5", -1.5},
      {"+2", 2},        {"- 5", -5},   {"1E3", 1000},  {"1e3", 1000},     {"2.5D-1", 0.25},
      {"1 E + 2", 100}, {"12,34", 12}, {"3.4.5", 3.4}, {".", 0},          {"-", 0},
      {"1E", 1},        {"1E-", 1},    {".5", 0.5},    {"5.", 5},         {"12abc", 12},
      {"E5", 0},        {"0005", 5},   {"1E-999", 0},  {"\x81\x40 5", 0}, {"1.5E+", 1.5},
      {"-.25", -0.25},  {"  7  ", 7},  {"1,5", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextValue(c.text), c.value);
  }
}

TEST(TextValue, HeldInsideTheRangeOfReals) {
  const double top = FLT_MAX;
  // 400 places exceed even a double's range of about 308, so digits and exponent must be weighed
  // together: 400 zeros, a 1 and E390 give 10^-401 * 10^390 = 1e-11.
  const std::string zeros(400, '0');
  const struct {
    const char* name;
    std::string text;
    double value;
  } cases[] = {
      {"large exponent", "1E99", top},
      {"negative beyond any real", "-1D999", -top},
      {"tiny exponent", "1E-999", 0},
      {"many digits", "1" + zeros, top},
      {"many zeros after the point", "." + zeros + "1", 0},
      {"negative many zeros after the point", "-0." + zeros + "1", 0},
      {"many digits and a small negative exponent", "1" + zeros + "E-10", top},
      {"many zeros and a large exponent", "." + zeros + "1E390", 1e-11},
      {"exponent too long for any integer", "1E9" + zeros, top},
      {"negative exponent too long for any integer", "1E-9" + zeros, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as floats, the precision of a real; an infinity would not equal the expected
    // FLT_MAX.
    EXPECT_EQ(static_cast<float>(TextValue(c.text)), static_cast<float>(c.value));
  }
  EXPECT_EQ(static_cast<float>(TextValue("0.1")), 0.1f);
}

TEST(Rounding, HalvesToEvenAndSixteenBitIntegers) {
  const struct {
    // Negative zero equals zero here, so the row for -0.5 does not check the sign.
    double value;
    double rounded;
  } halves[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-0.5, 0}, {2.4, 2}, {-2.6, -3}};
  for (const auto& c : halves) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
  }

  const struct {
    const char* name;
    double value;
    // Rounding comes before the range check: 32767.5 goes to the even 32768 and has no integer,
    // while -32768.5 goes to -32768 and still fits.
    std::optional<int16_t> integer;
  } conversions[] = {
      {"half to even", 3.5, 4},
      {"top", 32767.4, 32767},
      {"rounds past the top", 32767.5, std::nullopt},
      {"bottom half rounds to even", -32768.5, -32768},
      {"below the bottom", -32768.6, std::nullopt},
      {"far out", 1e10, std::nullopt},
      {"not a number", std::nan(""), std::nullopt},
  };
  for (const auto& c : conversions) {
    SCOPED_TRACE(c.name);
    // An empty optional equals only another empty one, so returning 0 for a value out of range
    // would fail.
    EXPECT_EQ(ToInteger(c.value), c.integer);
  }
}

}  // namespace

}  // namespace zemo
