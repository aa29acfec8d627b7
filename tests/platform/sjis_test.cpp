#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct RoundTrip {
  const char* name;
  std::string sjis;
  std::string utf8;
};

// Characters whose Shift-JIS and UTF-8 forms convert into each other both ways.
const RoundTrip kRoundTrips[] = {
    {"Ascii", "A1 z~", "A1 z~"},
    {"HalfWidthKana", "\xB1\xDF\xA1", "ｱﾟ｡"},
    {"Hiragana", "\x82\xBA\x82\xE0\x82\xE7\x82\xAD", "ぜもらく"},
    {"Kanji", "\x90\x46\x95\xAA\x90\x7D", "色分図"},
    {"FullWidthSymbols", "\x81\x51\x81\x40", "＿　"},
    {"NecRow13RomanTwo", "\x87\x55", "Ⅱ"},
    {"NecRow13CircledOne", "\x87\x40", "①"},
    {"Row8BoxDrawing", "\x84\x9F\x84\xAA", "─━"},
    {"LineDrawingWithoutCp932Form", "\x86\xA6\x86\xFC", "┄╚"},
    {"Mixed",
     "A\x82\xBA\xB1"
     "1",
     "Aぜｱ1"},
    {"Empty", "", ""},
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class SjisRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SjisRoundTrip, ConvertsBothWays) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(pc98::SjisToUtf8(c.sjis), c.utf8);
  std::string sjis = "left over";
  EXPECT_TRUE(pc98::Utf8ToSjis(c.utf8, sjis));
  EXPECT_EQ(sjis, c.sjis);
}

INSTANTIATE_TEST_SUITE_P(Cases, SjisRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneWay {
  const char* name;
  std::string from;
  std::string to;
};

// The PC-9801 line-drawing characters read as box drawing; the box characters CP932 has go back
// as CP932's own codes.
const OneWay kLineDrawingToUtf8[] = {
    {"FrameCorners", "\x86\xB1\x86\xB5\x86\xB9\x86\xBD", "┏┓┗┛"},
    {"FrameLines", "\x86\xA3\x86\xA5", "━┃"},
    {"FirstOfRow", "\x86\xA2", "─"},
};

TEST(SjisLineDrawing, ReadsAsBoxDrawing) {
  for (const OneWay& c : kLineDrawingToUtf8) {
    EXPECT_EQ(pc98::SjisToUtf8(c.from), c.to) << c.name;
  }
}

TEST(SjisLineDrawing, BoxDrawingGoesToCp932RowEightWhereItCan) {
  std::string sjis;
  ASSERT_TRUE(pc98::Utf8ToSjis("┏━┓┃┗┛", sjis));
  EXPECT_EQ(sjis, "\x84\xAC\x84\xAA\x84\xAD\x84\xAB\x84\xAF\x84\xAE");
}

// Bytes that are no character become U+FFFD; a byte that cannot be a trail byte is read again
// as a character of its own.
const OneWay kBadSjis[] = {
    {"LeadByteAtEnd", "A\x82", "A\xEF\xBF\xBD"},
    {"LeadThenBadTrail", "\x82 B", "\xEF\xBF\xBD B"},
    {"LeadThenLineEnd", "\x82\n\x82\xBA", "\xEF\xBF\xBD\nぜ"},
    {"SingleBytesWithoutCharacter", "\x80\xA0\xFD\xFE\xFF",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"UnassignedPair", "\x85\x40", "\xEF\xBF\xBD"},
    {"UserDefinedPair", "\xF0\x40", "\xEF\xBF\xBD"},
    {"LineDrawingRowBeforeBoxes", "\x86\xA1", "\xEF\xBF\xBD"},
};

TEST(SjisToUtf8, ReplacesWhatIsNoCharacter) {
  for (const OneWay& c : kBadSjis) {
    EXPECT_EQ(pc98::SjisToUtf8(c.from), c.to) << c.name;
  }
}

// Input that has no Shift-JIS form is left out and reported.
const OneWay kBadUtf8[] = {
    {"TruncatedSequence", "a\xC3", "a"},
    {"StrayContinuation", "a\x80z", "az"},
    {"InvalidByte",
     "a\xFF"
     "b",
     "ab"},
    {"Overlong", "\xC0\xAF!", "!"},
    {"Surrogate", "\xED\xA0\x80x", "x"},
    {"NoShiftJisForm", "a😀ä色", "a\x90\x46"},
    {"BoxDrawingPastThe86Row", "╬", ""},
};

TEST(Utf8ToSjis, ReportsWhatDoesNotConvert) {
  for (const OneWay& c : kBadUtf8) {
    std::string sjis;
    EXPECT_FALSE(pc98::Utf8ToSjis(c.from, sjis)) << c.name;
    EXPECT_EQ(sjis, c.to) << c.name;
  }
}

TEST(SjisToUtf8, EveryDoubleByteCodeGivesOneCharacter) {
  // Whatever the pair, the result is one character, so column counts stay right.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8 = pc98::SjisToUtf8(std::string(pair, 2));
      ASSERT_GE(utf8.size(), 2u) << std::hex << lead << trail;
      ASSERT_LE(utf8.size(), 3u) << std::hex << lead << trail;
    }
  }
}

// The two character-length rules: the plain one takes any byte after a lead byte, the checked one
// only a proper second byte.
struct Length {
  const char* name;
  std::string text;
  size_t at;
  size_t plain;
  size_t checked;
};

const Length kLengths[] = {
    {"SingleByte", "A\x82\xA0", 0, 1, 1},
    {"DoubleByte", "A\x82\xA0", 1, 2, 2},
    {"HalfWidthKanaIsSingle", "\xB1\xB2", 0, 1, 1},
    {"LeadByteLast", "A\x82", 1, 1, 1},
    {"LeadBeforeSlash", "\x82/", 0, 2, 1},
    {"LeadBeforeNul", std::string("\x82\0", 2), 0, 2, 1},
    {"LeadBeforeDelete", "\xE0\x7F", 0, 2, 1},
    {"HighLeadByte", "\xFC\xFC", 0, 2, 2},
    {"ByteAfterTheLeadRanges", "\xFD\x40", 0, 1, 1},
};

class CharacterLength : public ::testing::TestWithParam<Length> {};

TEST_P(CharacterLength, FollowsItsRule) {
  const Length& c = GetParam();
  EXPECT_EQ(pc98::CharLength(c.text, c.at), c.plain);
  EXPECT_EQ(pc98::CheckedCharLength(c.text, c.at), c.checked);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterLength, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
