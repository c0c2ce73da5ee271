/*
 * Converts between CP932 bytes and Unicode code points through two tables built on first use.
 * iconv fills the code-to-Unicode array, the reverse map is derived from that array, and both are
 * read-only afterwards. DecodeSjis and EncodeCp932 walk strings and look up one character at a
 * time. Zero doubles as the not-mapped answer in both directions, so NUL needs its own handling.
 */
#include "kit/sjis.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <unordered_map>

namespace kit {
namespace {
// Both directions of code page 932, built once with iconv on first use.
struct Cp932Tables {
    std::array<char32_t, 65536> toUnicode{};
    std::unordered_map<char32_t, unsigned> fromUnicode;
};

// Gives 0 unless the bytes convert completely to exactly one code point. The buffer holds two, so
// a result of two code points uses 8 bytes instead of 4 and is refused.
char32_t ConvertOne(iconv_t cd, const unsigned char* bytes, size_t count) {
    char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char32_t out[2] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = count, dstLeft = sizeof out;
    // Resets the descriptor, so an earlier failed conversion leaves no state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return 0;
    return sizeof out - dstLeft == sizeof(char32_t) ? out[0] : 0;
}

std::unique_ptr<Cp932Tables> BuildTables() {
    auto t = std::make_unique<Cp932Tables>();
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // Set without iconv, so ASCII still works when the converter cannot be opened.
    for (unsigned c = 0; c < 0x80; ++c) t->toUnicode[c] = c;
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        for (unsigned c = 0x80; c < 0x100; ++c) {
            if (IsSjisLead(static_cast<unsigned char>(c))) {
                for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                    const unsigned char pair[2] = {static_cast<unsigned char>(c), static_cast<unsigned char>(trail)};
                    t->toUnicode[c << 8 | trail] = ConvertOne(cd, pair, 2);
                }
            } else {
                const unsigned char single = static_cast<unsigned char>(c);
                t->toUnicode[c] = ConvertOne(cd, &single, 1);
            }
        }
        iconv_close(cd);
    }
    // Characters held twice map back as the compiler and iconv encode them:
    // the lowest code wins (so the JIS and NEC rows come first), except that
    // the IBM rows FA–FC win over their NEC-selected copies in rows ED/EE.
    const auto add = [&](bool necSelected) {
        for (unsigned code = 0; code < 65536; ++code) {
            const unsigned lead = code >> 8;
            if ((lead == 0xED || lead == 0xEE) != necSelected) continue;
            // emplace keeps the first entry, so scan order decides between duplicates. Code 0 is
            // the one zero that is a real mapping; the others are holes.
            if (const char32_t cp = t->toUnicode[code]; cp != 0 || code == 0) t->fromUnicode.emplace(cp, code);
        }
    };
    add(false);
    add(true);
    return t;
}

const Cp932Tables& Tables() {
    static const std::unique_ptr<Cp932Tables> tables = BuildTables();
    return *tables;
}
}  // namespace

char32_t Cp932ToUnicode(unsigned code) { return code < 65536 ? Tables().toUnicode[code] : 0; }

unsigned UnicodeToCp932(char32_t cp) {
    const auto& map = Tables().fromUnicode;
    const auto it = map.find(cp);
    return it == map.end() ? 0 : it->second;
}

std::basic_string<SjisChar> DecodeSjis(std::string_view text) {
    std::basic_string<SjisChar> out;
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Bytes 82 A0 41 give length 2 with code 0x82A0, then length 1 with 0x41.
        const int len = SjisCharLen(text, i);
        if (len == 2) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            out.push_back({Cp932ToUnicode(lead << 8 | trail), true});
        } else if (!IsSjisLead(lead)) {
            out.push_back({Cp932ToUnicode(lead), false});
        }
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeCp932(std::u32string_view text) {
    std::string out;
    for (const char32_t cp : text) {
        // NUL skips the lookup, as its code 0 would look the same as unmapped; it is written
        // through as a byte, though DecodeSjis would stop there.
        const unsigned code = cp == 0 ? 0 : UnicodeToCp932(cp);
        if (cp != 0 && code == 0) {
            out += '?';
        } else if (code > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}
}  // namespace kit
