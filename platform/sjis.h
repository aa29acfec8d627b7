// Shift-JIS and the host's UTF-8: the layer converts at the host's edges only.
#pragma once

#include <string>
#include <string_view>

namespace pc98 {

// Shift-JIS bytes to UTF-8 (CP932, plus the PC-9801 line-drawing characters of lead byte 86h).
// A byte sequence that has no Unicode form becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS. Returns false (and leaves out what does not convert) when some character
// has no Shift-JIS form.
bool Utf8ToSjis(std::string_view utf8, std::string& sjis);

}  // namespace pc98
