// GEN_ZEMO: the little-endian forms of integers, reals and texts in the exchange files.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/gen_zemo_record.h"

namespace zemo {

// Going through the unsigned type makes the shift bring in zeros: -2 is FFFE and goes out as FE,
// FF.
inline void PutInteger(std::string& out, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

// The bit pattern is written unchanged, lowest byte first: 1.0 is 3F800000 and goes out as 00, 00,
// 80, 3F.
inline void PutReal(std::string& out, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// Reads values from bytes known to hold them.
struct FieldReader {
  std::string_view in;
  // Moves on with each byte, so fields must be read in the order they were written.
  size_t pos = 0;

  // The index is not checked; callers compare the length first.
  uint8_t Byte() { return static_cast<uint8_t>(in[pos++]); }
  void operator()(int16_t& value) {
    // Read in its own statement because the operands of | have no fixed order of evaluation.
    const uint16_t low = Byte();
    value = static_cast<int16_t>(low | static_cast<uint16_t>(Byte()) << 8);
  }
  void operator()(float& value) {
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(Byte()) << shift;
    value = std::bit_cast<float>(bits);
  }
  template <int N>
  void operator()(FixedText<N>& text) {
    for (char& c : text.bytes) c = static_cast<char>(Byte());
  }
};

}  // namespace zemo
