// GEN2: trimming, fitting and upper-casing Shift-JIS texts, the value of a text and the
// rounding to integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zemo {

// Trimming removes single-byte blanks and double-byte blanks (81h 40h) in any mix.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

// Upper-cases single-byte a-z only; the second byte of a double-byte character is left alone.
std::string UpperCase(std::string_view text);

// Exactly width bytes: padded with blanks or cut, never ending inside a double-byte character
// (a lead byte left without its second byte becomes a blank).
std::string FitText(std::string_view text, int width);

// Cuts text to at most width bytes without splitting a double-byte character.
std::string CutText(std::string_view text, int width);

// toStore nonzero: double quotes become the byte 127; else the byte 127 becomes a double quote.
// The text is trimmed on the right first.
std::string ConvertQuotes(std::string_view text, int toStore);

// The value of a text: the number at its start (sign, digits, point, exponent with E or D and an
// optional sign). Blanks inside are ignored; reading stops at any other character; no number
// gives 0. A number beyond the range of 4-byte reals gives the largest one of its sign.
double TextValue(std::string_view text);

// To the nearest integer, a half to the even neighbour (0.5 gives 0, 2.5 gives 2, -2.5 gives -2).
double RoundHalfEven(double value);
// The same rounding into a 16-bit integer; nothing when the result lies outside -32768..32767.
std::optional<int16_t> ToInteger(double value);
// A real rounded to the nearest dot (halves to even), held to a range no picture reaches.
int RoundToDot(float value);

// -1, 0 or 1 as value is negative, zero or positive.
// Inline: the contour renderer asks it at every step of every scan.
inline int Sign(float value) {
  return (value > 0) - (value < 0);
}

}  // namespace zemo
