// Shift-JIS (code page 932) character helpers: lead-byte tests, character
// lengths that never step over a terminator, and decoding to Unicode code
// points through the kit's own CP932 table (no C library locale involved).
#pragma once

#include "kit/text_codec.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {
// True when `c` starts a two-byte character (0x81–0x9F, 0xE0–0xFC).
inline bool IsSjisLead(unsigned char c) { return IsShiftJisLead(c); }

// Byte length of the character at p: 2 for a lead byte followed by a
// non-zero byte, otherwise 1 (a lead byte before the terminator is 1).
inline int SjisCharLen(const char* p) {
    return IsSjisLead(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}
// The same inside a bounded view: a lead byte at the very end counts 1.
inline int SjisCharLen(std::string_view s, size_t at) {
    return at + 1 < s.size() && IsSjisLead(static_cast<unsigned char>(s[at])) && s[at + 1] != '\0' ? 2 : 1;
}

// The Unicode code point of a CP932 character (one byte, or lead << 8 | trail);
// 0 when code page 932 does not map it.
char32_t Cp932ToUnicode(unsigned code);
// The CP932 code of a code point (one byte or lead << 8 | trail); 0 when none.
unsigned UnicodeToCp932(char32_t cp);

// One decoded character of a Shift-JIS string.
struct SjisChar {
    char32_t codePoint;  // 0: unmapped (drawn as a box)
    bool fullWidth;      // two bytes: one em wide; one byte: half an em
};
// Decodes up to the first terminator or the end of the view. A lead byte
// without its trail byte at the end is dropped.
std::basic_string<SjisChar> DecodeSjis(std::string_view text);
// Encodes code points back to CP932 bytes; unmapped ones become '?'.
std::string EncodeCp932(std::u32string_view text);
}  // namespace kit
