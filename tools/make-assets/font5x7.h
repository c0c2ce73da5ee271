// A 5 × 7 dot font for placeholder labels: ASCII 0x20–0x7E (small letters
// are drawn as capitals).
#pragma once

// Seven rows of five dots; bit 4 is the leftmost dot. Null for no glyph.
const unsigned char* Font5x7Glyph(char ch);
