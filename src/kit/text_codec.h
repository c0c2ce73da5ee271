// Conversions between the game's Shift-JIS (code page 932) text and the
// UTF-8 the platform speaks. Used only at the kit's edge.
#pragma once

#include <string>
#include <string_view>

namespace kit {
// Undecodable bytes become U+FFFD; conversion never reads past the view.
std::string ShiftJisToUtf8(std::string_view sjis);
// Characters that code page 932 lacks become '?'.
std::string Utf8ToShiftJis(std::string_view utf8);
// True when `c` starts a two-byte Shift-JIS character (0x81–0x9F, 0xE0–0xFC).
inline bool IsShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
}  // namespace kit
