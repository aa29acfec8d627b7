// Shift-JIS and the host's UTF-8: the layer converts at the host's edges only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

// True for a byte that starts a double-byte Shift-JIS character.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// True for a byte that can be the second byte of a double-byte character.
constexpr bool IsTrailByte(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The length in bytes of the character that starts at byte i of text: 2 for a lead byte with any
// byte after it, else 1 (a lead byte as the last byte counts as one). Texts are cut, trimmed and
// edited by this rule.
constexpr size_t CharLength(std::string_view text, size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}
// The same, but a lead byte takes the next byte only when that is a proper second byte, so a
// broken character never hides a "/", a NUL or a control byte from a check that looks for them.
constexpr size_t CheckedCharLength(std::string_view text, size_t i) {
  return CharLength(text, i) == 2 && IsTrailByte(static_cast<unsigned char>(text[i + 1])) ? 2 : 1;
}

// Shift-JIS bytes to UTF-8 (CP932, plus the PC-9801 line-drawing characters of lead byte 86h).
// A byte sequence that has no Unicode form becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS. Returns false (and leaves out what does not convert) when some character
// has no Shift-JIS form. lostAt, when given, receives for each character left out the offset in
// sjis where it would have stood.
bool Utf8ToSjis(std::string_view utf8, std::string& sjis, std::vector<size_t>* lostAt = nullptr);

}  // namespace pc98
