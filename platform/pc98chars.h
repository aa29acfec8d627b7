// The PC-9801 line-drawing characters the system's panels are framed with, as Shift-JIS bytes.
// They have no CP932 form, so source text cannot spell them: this is the one place that does.
// Each is two bytes and takes two columns.
#pragma once

namespace pc98 {

inline constexpr char kFrameTopLeft[] = "\x86\xB1";
inline constexpr char kFrameHorizontal[] = "\x86\xA3";
inline constexpr char kFrameTopRight[] = "\x86\xB5";
inline constexpr char kFrameVertical[] = "\x86\xA5";
inline constexpr char kFrameBottomLeft[] = "\x86\xB9";
inline constexpr char kFrameBottomRight[] = "\x86\xBD";

}  // namespace pc98
