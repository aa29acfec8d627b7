// GEN2: the number's text as the system prints and writes it, and the rounding to significant
// digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// Rounds value to digits significant digits. digits of 10 or more become 1 and snap the result
// to 1, 2, 4, 5 or 10 times a power of ten; the caller's digits is changed then.
void RoundSignificant(float value, int& digits, float& result);
// The same for a caller that keeps no digit count.
float RoundSignificant(float value, int digits);

// A sign character (blank, or minus for negative values) and the decimal digits. A real is
// rounded to 7 significant digits, halves away from zero, and shown in plain or exponent form.
std::string NumberText(float value);
std::string NumberText(int value);
// As an item of printed output: the number's text and one blank.
std::string PrintedNumber(float value);
std::string PrintedNumber(int value);
// As an item of a written line: the number's text without the leading blank.
std::string WrittenNumber(float value);
std::string WrittenNumber(int value);
// A text item of a written line: the text in double quotes, unchanged.
std::string QuotedItem(std::string_view text);
// The items separated by commas, ended by CR LF.
std::string WrittenLine(const std::vector<std::string>& items);

// The number's text without the leading blank, padded or cut to exactly width bytes.
std::string FormatInt(int value, int width);
std::string FormatReal(float value, int width);

}  // namespace zemo
