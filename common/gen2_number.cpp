// The number's text, the number fields and the rounding to significant digits.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/gen2_number.h"
#include "common/gen2_text.h"

namespace zemo {

namespace {

// The exact decimal expansion of a positive real: its significant digits and the power of ten
// of the first one (digits "15", exponent -8 for 1.5E-08). Every 4-byte real has an exact
// expansion of fewer than 120 digits, so the conversion never rounds.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal ExactDecimal(float magnitude) {
  char buffer[160];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(magnitude),
                                    std::chars_format::scientific, 120);
  const std::string_view text(buffer, result.ptr - buffer);
  const size_t e = text.find('e');
  Decimal decimal;
  decimal.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return decimal;
}

// Rounds to 7 significant digits, halves away from zero, without trailing zeros.
Decimal SevenDigits(float magnitude) {
  Decimal decimal = ExactDecimal(magnitude);
  std::string digits = decimal.digits.substr(0, 7);
  if (decimal.digits[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits = "1";
      ++decimal.exponent;
    } else {
      ++digits[i];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  decimal.digits = digits;
  return decimal;
}

std::string MagnitudeText(float magnitude) {
  if (magnitude == 0) return "0";
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  const Decimal decimal = SevenDigits(magnitude);
  const std::string& d = decimal.digits;
  const int n = static_cast<int>(d.size());
  const int k = decimal.exponent - (n - 1);  // the magnitude is d times ten to the power k
  if (k >= -7 && k + n <= 7) {
    if (k >= 0) return d + std::string(k, '0');
    if (k + n > 0) return d.substr(0, k + n) + "." + d.substr(k + n);
    return "." + std::string(-(k + n), '0') + d;
  }
  std::string text = d.substr(0, 1);
  if (n > 1) text += "." + d.substr(1);
  const int power = k + n - 1;
  const int size = std::abs(power);
  text += power < 0 ? "E-" : "E+";
  if (size < 10) text += '0';
  return text + std::to_string(size);
}

// The rounding of the reals' own arithmetic: a double taken to the nearest 4-byte real, held
// inside the 4-byte range.
float ToFloat(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace

std::string NumberText(float value) {
  return (std::signbit(value) && value != 0 ? "-" : " ") + MagnitudeText(std::fabs(value));
}

std::string NumberText(int value) {
  const long long wide = value;
  return wide < 0 ? "-" + std::to_string(-wide) : " " + std::to_string(wide);
}

std::string PrintedNumber(float value) {
  return NumberText(value) + " ";
}
std::string PrintedNumber(int value) {
  return NumberText(value) + " ";
}
std::string WrittenNumber(float value) {
  return TrimLeft(NumberText(value));
}
std::string WrittenNumber(int value) {
  return TrimLeft(NumberText(value));
}

std::string QuotedItem(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string WrittenLine(const std::vector<std::string>& items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    line += items[i];
  }
  return line + "\r\n";
}

std::string FormatInt(int value, int width) {
  return FitText(WrittenNumber(value), width);
}
std::string FormatReal(float value, int width) {
  return FitText(WrittenNumber(value), width);
}

void RoundSignificant(float value, int& digits, float& result) {
  const bool snap = digits >= 10;
  if (snap) digits = 1;
  if (value == 0 || !std::isfinite(value)) {
    result = value == 0 ? 0.0f : value;
    return;
  }
  // The whole part of the logarithm, exact at powers of ten: the exponent of the first digit.
  const int e = ExactDecimal(std::fabs(value)).exponent - digits + 1;
  // The division is the reals' own: both operands and the quotient are 4-byte reals, unless the
  // power of ten lies outside their range.
  const double power = std::pow(10.0, e);
  double quotient;
  if (power >= FLT_MIN && power <= FLT_MAX) {
    quotient = value / static_cast<float>(power);
  } else {
    quotient = static_cast<double>(value) / power;
  }
  // digits is at most 9 here, so the mantissa fits a 64-bit integer.
  long long m = static_cast<long long>(RoundHalfEven(quotient));
  if (snap) {
    if (m == 3) {
      m = 2;
    } else if (m == 6 || m == 7) {
      m = 5;
    } else if (m > 7) {
      m = 10;
    }
  }
  if (e == 0) {
    result = ToFloat(static_cast<double>(m));
    return;
  }
  double r = static_cast<double>(m);
  for (int i = 0; i < std::abs(e); ++i) r = e > 0 ? r * 10.0 : r / 10.0;
  result = ToFloat(r);
}

float RoundSignificant(float value, int digits) {
  float result = 0;
  RoundSignificant(value, digits, result);
  return result;
}

}  // namespace zemo
