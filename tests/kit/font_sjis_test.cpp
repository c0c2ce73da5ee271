// Shift-JIS helpers and the CP932 table. This file is compiled like the game,
// so its narrow literals are CP932 bytes.
#include "kit/sjis.h"
#include "kit/text_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <memory>
#include <string>

namespace {
TEST(SjisCharLen, NeverStepsOverTheTerminator) {
    struct Case {
        const char bytes[3];
        int len;
    };
    const Case cases[] = {
        {{'A', 'B', 0}, 1},
        {{'\x83', '\x5C', 0}, 2},  // ソ: the trail byte is a backslash
        {{'\x95', '\x5C', 0}, 2},  // 表
        {{'\x83', '\x7C', 0}, 2},  // ポ: the trail byte is a bar
        {{'\x83', 0, 0}, 1},       // a lead byte cut off by the terminator
        {{'\xE0', '\x40', 0}, 2},
        {{'\xA0', '\x40', 0}, 1},  // not a lead byte
        {{'\xB1', 'A', 0}, 1},     // half-width katakana is one byte
        {{'\xFD', '\x40', 0}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::SjisCharLen(c.bytes), c.len) << std::hex << int(uint8_t(c.bytes[0]));
}

TEST(SjisDecode, TrickyTrailBytesStayInsideTheirCharacters) {
    const auto chars = kit::DecodeSjis("ソ表ポ\\|");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].codePoint, U'ソ');
    EXPECT_EQ(chars[1].codePoint, U'表');
    EXPECT_EQ(chars[2].codePoint, U'ポ');
    EXPECT_EQ(chars[3].codePoint, U'\\');
    EXPECT_EQ(chars[4].codePoint, U'|');
    EXPECT_TRUE(chars[0].fullWidth);
    EXPECT_FALSE(chars[3].fullWidth);
}

TEST(SjisDecode, LeadByteAtTheEndOfABoundedTextIsDropped) {
    // Exactly two bytes on the heap, no terminator: the sanitizers see any
    // read past them.
    std::unique_ptr<char[]> text(new char[2]{'A', '\x83'});
    const auto chars = kit::DecodeSjis(std::string_view(text.get(), 2));
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].codePoint, U'A');
}

TEST(Cp932Table, MapsTheGamesSymbols) {
    const struct {
        unsigned code;
        char32_t cp;
    } cases[] = {
        {0x81F4, U'♪'}, {0x81A1, U'■'}, {0x8179, U'【'}, {0x817A, U'】'}, {0x81A8, U'→'}, {0x81A9, U'←'},
        {0x81AA, U'↑'}, {0x81AB, U'↓'}, {0x8140, U'\u3000'}, {0x5C, U'\\'}, {0x8740, U'①'}, {0x8754, U'Ⅰ'},
        {0xB1, U'ｱ'},   {0x835C, U'ソ'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kit::Cp932ToUnicode(c.code), c.cp) << std::hex << c.code;
        EXPECT_EQ(kit::UnicodeToCp932(c.cp), c.code) << std::hex << c.code;
    }
    EXPECT_EQ(kit::Cp932ToUnicode(0x8540), 0u);  // an empty cell of the table
}

TEST(Cp932Table, SourceLiteralsAreCp932Bytes) {
    EXPECT_EQ(sizeof("■セーブしました。■"), 21u);
    EXPECT_EQ(std::string("♪%s").size(), 4u);
    EXPECT_EQ(kit::EncodeCp932(U"■セーブしました。■"), "■セーブしました。■");
}

// Characters CP932 holds twice encode as the compiler's CP932 literals and
// iconv do: the IBM rows FA–FC before the NEC-selected rows ED/EE.
TEST(Cp932Table, DuplicatesEncodeAsTheCompilerAndIconvDo) {
    EXPECT_EQ(kit::UnicodeToCp932(U'ⅰ'), 0xFA40u);
    EXPECT_EQ(kit::UnicodeToCp932(U'髙'), 0xFBFCu);
    EXPECT_EQ(kit::EncodeCp932(U"ⅰ髙"), "ⅰ髙");
    EXPECT_EQ(kit::UnicodeToCp932(U'\uFFE2'), 0x81CAu);  // ￢: the JIS row before both
    EXPECT_EQ(kit::UnicodeToCp932(U'Ⅰ'), 0x8754u);  // the NEC row before the IBM one
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int differing = 0;
    for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
        char32_t cp = kit::Cp932ToUnicode(code);
        if (cp == 0) continue;
        unsigned char out[4] = {};
        char* src = reinterpret_cast<char*>(&cp);
        char* dst = reinterpret_cast<char*>(out);
        size_t srcLeft = sizeof cp, dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) continue;
        const unsigned theirs = sizeof out - dstLeft == 2 ? out[0] << 8 | out[1] : out[0];
        differing += kit::UnicodeToCp932(cp) != theirs;
    }
    iconv_close(cd);
    EXPECT_EQ(differing, 0);
}

// Every Japanese text the game quotes survives CP932 → Unicode → CP932.
TEST(Cp932Table, GameTextsRoundTrip) {
    std::ifstream in(FIXTURE_DIR "/kit/japanese_literals.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::string utf8;
    int count = 0;
    while (std::getline(in, utf8)) {
        const std::string sjis = kit::Utf8ToShiftJis(utf8);
        ASSERT_EQ(kit::ShiftJisToUtf8(sjis), utf8);
        std::u32string cps;
        for (const auto& c : kit::DecodeSjis(sjis)) {
            EXPECT_NE(c.codePoint, 0u) << utf8;
            cps += c.codePoint;
        }
        EXPECT_EQ(kit::EncodeCp932(cps), sjis) << utf8;
        ++count;
    }
    EXPECT_GT(count, 400);
}
}  // namespace
