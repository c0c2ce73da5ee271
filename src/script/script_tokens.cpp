/*
 * Cuts a line into the global token table and offers a count and a shift over the result.
 * TokenizeLine clears the table and walks the line once, while a TokenWriter tracks the slot being
 * filled, its length and whether a quote was met in it. Slots that get no text stay empty strings,
 * which is what CountScriptTokens stops at.
 */
#include "script/script_tokens.h"

#include "script/text_tests.h"

#include <cstring>

char ScriptTokens[kScriptTokenCount][kScriptTokenSize];

namespace {
struct TokenWriter {
    size_t index = 0;
    size_t length = 0;
    bool quoted = false;

    bool Full() const { return index >= static_cast<size_t>(kScriptTokenCount); }
    // Appends one character of `bytes` bytes; a character that does not fit
    // whole is dropped.
    void Append(const char* p, size_t bytes) {
        // With 98 bytes held, a double-byte character is dropped, yet a single byte after it still
        // fits.
        if (Full() || length + bytes > kScriptTokenSize - 1) return;
        char* token = ScriptTokens[index];
        std::memcpy(token + length, p, bytes);
        length += bytes;
        token[length] = '\0';
    }
    void Next() {
        // Leading and repeated separators end here without using up a slot.
        if (length == 0 && !quoted) return;
        ++index;
        length = 0;
        quoted = false;
    }
};

// The separator set as a table of bytes.
struct SeparatorSet {
    bool is[256] = {};
    explicit SeparatorSet(const char* separators) {
        for (const char* p = separators; *p; ++p) is[static_cast<unsigned char>(*p)] = true;
    }
    bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
};
}  // namespace

void TokenizeLine(const char* line, const char* separators) {
    for (auto& token : ScriptTokens) token[0] = '\0';
    if (!line) return;
    const SeparatorSet isSeparator(separators ? separators : "");
    TokenWriter writer;
    bool inQuote = false;
    for (const char* p = line; *p != '\0' && !writer.Full();) {
        const char c = *p;
        const size_t length = SjisCharLength(p);
        if (length == 2) {
            writer.Append(p, 2);
        } else if (c == '\\') {
            // The length measured above was that of the backslash, so the character after it is
            // measured anew. A backslash at the end of the line adds nothing.
            ++p;
            if (*p == '\0') break;
            const size_t literal = SjisCharLength(p);
            writer.Append(p, literal);
            p += literal;
            continue;
        } else if (c == '\'') {
            inQuote = !inQuote;
            writer.quoted = true;
        } else if (c == '/' && p[1] == '/') {
            break;
        } else if (!inQuote && isSeparator(c)) {
            writer.Next();
        } else {
            writer.Append(p, 1);
        }
        p += length;
    }
}

// A quoted empty token also stops the count: "A '' B" fills three slots but gives 1.
int CountScriptTokens() {
    int n = 0;
    while (n < kScriptTokenCount && ScriptTokens[n][0] != '\0') ++n;
    return n;
}

void ShiftScriptTokens(int first) {
    if (first <= 0 || first > kScriptTokenCount) return;
    for (int i = 0; i < kScriptTokenCount; ++i) {
        // Going upward reads each token before its slot is overwritten. With first = 2, token 2
        // moves to 0 and slots 6 and 7 are cleared.
        if (i + first < kScriptTokenCount) std::memcpy(ScriptTokens[i], ScriptTokens[i + first], kScriptTokenSize);
        else ScriptTokens[i][0] = '\0';
    }
}
