/*
 * Compares, searches, copies and trims script text, treating double-byte characters as units where
 * a match or a cut could split one. The public comparisons only choose a Match mode and, for
 * equality, an end test: equality runs through SameWord, prefixes and searches through BeginsWith,
 * and both advance with StepSame. The two copy functions share CopyBounded. EndsWithKeyword
 * measures whole strings instead, so blanks and line ends count as text there.
 */
#include "script/text_tests.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// Only ASCII letters are folded, whatever the locale.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsWordEnd(char c) { return c == '\0' || c == '\t' || c == ' ' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\0' || c == '\r' || c == '\n'; }

enum class Match { Exact, Fold, Path };

bool SameChar(char a, char b, Match m) {
    if (m == Match::Fold) return Fold(a) == Fold(b);
    if (m == Match::Path) return a == b || ((a == '/' || a == '\\') && (b == '/' || b == '\\'));
    return a == b;
}

// Compares the characters at `a` and `b` and steps past them; false when
// they differ. A double-byte character (of `b`) matches only its own two bytes.
bool StepSame(const char*& a, const char*& b, Match m) {
    if (!IsSjisLead(*b)) {
        if (!SameChar(*a, *b, m)) return false;
        ++a, ++b;
        return true;
    }
    if (a[0] != b[0]) return false;
    const size_t length = SjisCharLength(b);
    // Second bytes are compared unfolded, since they can have the values of letters: 0x83 0x41 and
    // 0x83 0x61 are two different characters.
    if (length == 2 && a[1] != b[1]) return false;
    a += length, b += length;
    return true;
}

// Compares two texts up to the first end character of either.
bool SameWord(const char* a, const char* b, Match m, bool (*isEnd)(char)) {
    for (;;) {
        const bool endA = isEnd(*a), endB = isEnd(*b);
        // Both texts must end together, so "AB" does not equal "ABC".
        if (endA || endB) return endA && endB;
        if (!StepSame(a, b, m)) return false;
    }
}

// The prefix up to its end, CR or LF begins the text.
bool BeginsWith(const char* text, const char* prefix, Match m) {
    // An empty prefix begins no text, and Contains likewise finds no empty word, whereas
    // EndsWithKeyword accepts an empty suffix.
    if (IsLineEnd(*prefix)) return false;
    while (!IsLineEnd(*prefix)) {
        if (*text == '\0' || !StepSame(text, prefix, m)) return false;
    }
    return true;
}

bool Contains(const char* text, const char* word, Match m) {
    if (IsLineEnd(*word)) return false;
    // Stepping by whole characters keeps a match from starting at the second byte of a pair.
    for (const char* p = text; !IsLineEnd(*p); p += SjisCharLength(p)) {
        if (BeginsWith(p, word, m)) return true;
    }
    return false;
}

bool CopyBounded(const char* source, char* destination, size_t n, bool stopAtComment) {
    // With no room nothing is written, not even a terminator, and the result is true only if there
    // was nothing to copy.
    if (!destination || n == 0) return source == nullptr || *source == '\0';
    size_t i = 0;
    if (source) {
        while (source[i] != '\0') {
            if (stopAtComment && source[i] == '/' && source[i + 1] == '/') break;
            const bool pair = IsSjisLead(source[i]) && source[i + 1] != '\0';
            // A pair is copied whole or not at all: with n = 4, "AB" followed by a double-byte
            // character gives "AB", because 2 + 2 exceeds the 3 usable bytes.
            if (i + (pair ? 2 : 1) > n - 1) break;
            destination[i] = source[i];
            if (pair) ++i, destination[i] = source[i];
            ++i;
        }
    }
    destination[i] = '\0';
    // True means that nothing was lost for lack of room; a stop at a comment counts as complete.
    return !source || source[i] == '\0' || (stopAtComment && source[i] == '/' && source[i + 1] == '/');
}
}  // namespace

// Text after the first blank does not count: "GOTO 5" equals "goto".
bool KeywordEquals(const char* a, const char* b) { return SameWord(a, b, Match::Fold, IsWordEnd); }
bool TextEqualsExact(const char* a, const char* b) { return SameWord(a, b, Match::Exact, IsLineEnd); }
bool PathEquals(const char* a, const char* b) { return SameWord(a, b, Match::Path, IsWordEnd); }
bool StartsWithExact(const char* text, const char* prefix) { return BeginsWith(text, prefix, Match::Exact); }
bool StartsWithKeyword(const char* text, const char* prefix) { return BeginsWith(text, prefix, Match::Fold); }
bool ContainsExact(const char* text, const char* word) { return Contains(text, word, Match::Exact); }
bool ContainsKeyword(const char* text, const char* word) { return Contains(text, word, Match::Fold); }

bool EndsWithKeyword(const char* text, const char* suffix) {
    const size_t t = std::strlen(text), s = std::strlen(suffix);
    if (s == 0) return true;
    if (s > t) return false;
    // The suffix must start on a character boundary of the text.
    size_t start = 0;
    while (start < t - s) start += SjisCharLength(text + start);
    // The walk steps past t - s only when a double-byte character straddles that point, so the
    // suffix would begin inside it.
    if (start != t - s) return false;
    for (size_t i = 0; i < s; ++i) {
        if (Fold(text[start + i]) != Fold(suffix[i])) return false;
        if (IsSjisLead(suffix[i]) && i + 1 < s) {
            ++i;
            if (text[start + i] != suffix[i]) return false;
        }
    }
    return true;
}

int FindIntInArray(int value, const int* array, int n) {
    if (!array) return -1;
    for (int i = 0; i < n; ++i) {
        if (array[i] == value) return i;
    }
    return -1;
}

char* TrimText(char* text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t length = std::strlen(text);
    while (length > 0 && blank(text[length - 1])) text[--length] = '\0';
    size_t start = 0;
    while (blank(text[start])) ++start;
    // The extra byte carries the terminator along: for "  ab" the length is 4 and start is 2, so 3
    // bytes move. A text of blanks alone is already empty by now.
    if (start > 0) std::memmove(text, text + start, length - start + 1);
    return text;
}

bool CopyTextUntilComment(const char* source, char* destination, size_t n) {
    return CopyBounded(source, destination, n, true);
}

bool CopyTextBounded(char* destination, const char* source, size_t n) {
    return CopyBounded(source, destination, n, false);
}

int LeadingInt(const char* text) {
    // Text without a leading number gives 0. Reading into a wider type first lets 3000000000 end
    // as INT_MAX instead of wrapping.
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
