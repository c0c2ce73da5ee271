// Text helpers of the script language: the keyword and text tests every
// reader uses, trimming and bounded copies. All work on zero-terminated
// Shift-JIS text; case is folded for ASCII letters only, and a double-byte
// character always compares as its two exact bytes.
#pragma once

#include <cstddef>

// Same word, ignoring ASCII case; a word ends at the end, tab, space, CR or LF.
bool KeywordEquals(const char* a, const char* b);
// Equal up to the end, CR or LF, with case.
bool TextEqualsExact(const char* a, const char* b);
// As KeywordEquals, with case, and "/" equal to "\".
bool PathEquals(const char* a, const char* b);
// The prefix (up to its end, CR or LF) begins the text; empty prefix: false.
bool StartsWithExact(const char* text, const char* prefix);
bool StartsWithKeyword(const char* text, const char* prefix);  // ignoring ASCII case
// The suffix ends the text, ignoring ASCII case; empty suffix: true.
bool EndsWithKeyword(const char* text, const char* suffix);
// The word begins at some character of the text before its first CR or LF.
bool ContainsExact(const char* text, const char* word);
bool ContainsKeyword(const char* text, const char* word);  // ignoring ASCII case

// A plain decimal number: leading sign and digits as an int, held to the int
// range; 0 when the text starts otherwise.
int LeadingInt(const char* text);

// The index of the first entry equal to `value`, or -1.
int FindIntInArray(int value, const int* array, int n);

// Removes spaces, tabs, CR and LF at both ends, in place; returns the new
// start (inside `text`).
char* TrimText(char* text);
// Copies at most n - 1 bytes, stopping at the end or at "//"; the
// destination is always terminated (n ≥ 1). A double-byte character is
// never cut in half. Returns false when the source was cut.
bool CopyTextUntilComment(const char* source, char* destination, size_t n);
bool CopyTextBounded(char* destination, const char* source, size_t n);

// True when `c` starts a two-byte Shift-JIS character.
inline bool IsSjisLead(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}
// The bytes of the character at `p`: 2 for a lead byte with a trail byte, else 1.
inline size_t SjisCharLength(const char* p) { return IsSjisLead(p[0]) && p[1] != '\0' ? 2 : 1; }
