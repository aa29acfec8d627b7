// Text helpers: trimming, fitting, upper-casing, quote conversion and the value of a text.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "common/gen2_text.h"
#include "platform/text.h"

namespace zemo {

namespace {

constexpr unsigned char kDoubleBlankLead = 0x81;
constexpr unsigned char kDoubleBlankTrail = 0x40;

bool IsBlankChar(std::string_view text, size_t i, size_t length) {
  if (length == 1) return text[i] == ' ';
  return static_cast<unsigned char>(text[i]) == kDoubleBlankLead &&
         static_cast<unsigned char>(text[i + 1]) == kDoubleBlankTrail;
}

// True when the last byte of text begins a double-byte character, counting from the start.
bool EndsWithLoneLeadByte(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (pc98::IsLeadByte(static_cast<unsigned char>(text[i]))) {
      if (i + 1 == text.size()) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

// For a number beyond the range of reals (digits, an optional point, an optional exponent as
// "e" and its digits): whether it is too large rather than too small. The exponent's sign alone
// cannot tell, as ".000...1" without one is tiny and "1000...0e-10" is huge: what counts is the
// place of the first significant digit once the exponent is applied.
bool TooLarge(std::string_view number) {
  const size_t mark = number.find('e');
  const std::string_view mantissa = number.substr(0, mark);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  // Digits before the point, or minus the zeros between the point and the first digit.
  const long long place = first < point ? static_cast<long long>(point - first)
                                        : -static_cast<long long>(first - point - 1);
  if (mark == std::string_view::npos) return place > 0;
  long long exponent = 0;
  const std::string_view power = number.substr(mark + 1);
  const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
  (void)end;
  if (error == std::errc::result_out_of_range) return power.front() != '-';
  return exponent > -place;
}

}  // namespace

std::string TrimRight(std::string_view text) {
  // Scanned from the start: a 81h 40h pair at the end may be the second byte of one character
  // and a single "@".
  size_t keep = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t length = pc98::CharLength(text, i);
    if (!IsBlankChar(text, i, length)) keep = i + length;
    i += length;
  }
  return std::string(text.substr(0, keep));
}

std::string TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = pc98::CharLength(text, i);
    if (!IsBlankChar(text, i, length)) break;
    i += length;
  }
  return std::string(text.substr(i));
}

std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (size_t i = 0; i < result.size();) {
    const size_t length = pc98::CharLength(result, i);
    if (length == 1 && result[i] >= 'a' && result[i] <= 'z') result[i] = result[i] - 'a' + 'A';
    i += length;
  }
  return result;
}

std::string FitText(std::string_view text, int width) {
  std::string result(text.substr(0, std::min<size_t>(text.size(), width)));
  result.resize(width, ' ');
  if (EndsWithLoneLeadByte(result)) result.back() = ' ';
  return result;
}

std::string CutText(std::string_view text, int width) {
  std::string result(text.substr(0, std::min<size_t>(text.size(), width)));
  if (EndsWithLoneLeadByte(result)) result.pop_back();
  return result;
}

std::string ConvertQuotes(std::string_view text, int toStore) {
  // Neither byte can be the second byte of a double-byte character, so bytes are swapped as such.
  std::string result = TrimRight(text);
  const char from = toStore != 0 ? '"' : '\x7f';
  const char to = toStore != 0 ? '\x7f' : '"';
  for (char& c : result) {
    if (c == from) c = to;
  }
  return result;
}

double TextValue(std::string_view text) {
  // The number's characters without the blanks, in the form from_chars reads.
  std::string number;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto takeDigits = [&] {
    size_t count = 0;
    for (skipBlanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skipBlanks()) {
      number += text[i++];
      ++count;
    }
    return count;
  };
  skipBlanks();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = takeDigits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits += takeDigits();
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    skipBlanks();
    std::string exponent = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') exponent += '-';
      ++i;
    }
    const size_t mark = number.size();
    if (takeDigits() > 0) {
      exponent += number.substr(mark);
      number.resize(mark);
      number += exponent;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range) value = TooLarge(number) ? DBL_MAX : 0.0;
  // Every number of the system is held in a 4-byte real.
  value = std::min(value, static_cast<double>(FLT_MAX));
  return negative ? -value : value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction < 0.5) return whole;
  if (fraction > 0.5) return whole + 1;
  return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

std::optional<int16_t> ToInteger(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

int RoundToDot(float value) {
  if (!(value > -1e6f)) return -1000000;
  if (value > 1e6f) return 1000000;
  return static_cast<int>(RoundHalfEven(value));
}

}  // namespace zemo
