/*
 * Checks the codec that turns a key string into twelve key bytes, XORs data with them by file
 * offset, and turns the first part of a path into a name key with a word count, a byte sum and an
 * upper-case name. Expected keys come from Transformed, which states the byte transform a second
 * time, so a slip in the codec cannot confirm itself. The environment test changes a process-wide
 * variable and puts it back for the tests after it.
 */
#include "files/archive_codec.h"

#include "core/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

using namespace archive_format;

namespace {
// The transform by position, written out independently of the code.
ArchiveKey Transformed(const char* twelve) {
    // Plain char may be signed; without the cast a byte above 0x7F would drag sign bits into the
    // shifts below.
    auto b = [&](int i) { return static_cast<uint8_t>(twelve[i]); };
    auto swap = [](uint8_t v) { return static_cast<uint8_t>(v << 4 | v >> 4); };
    // The operators work on int, so each result is cut back to a byte: ~0x61 is 0xFFFFFF9E and
    // becomes 0x9E.
    return {static_cast<uint8_t>(~b(0)),
            swap(b(1)),
            static_cast<uint8_t>(b(2) ^ kKeyXor2),
            static_cast<uint8_t>(~swap(b(3))),
            static_cast<uint8_t>(~b(4)),
            static_cast<uint8_t>(b(5) ^ kKeyXor5),
            static_cast<uint8_t>(~b(6)),
            static_cast<uint8_t>(~static_cast<uint8_t>(b(7) >> 3 | b(7) << 5)),
            static_cast<uint8_t>(b(8) << 3 | b(8) >> 5),
            static_cast<uint8_t>(b(9) ^ kKeyXor9),
            static_cast<uint8_t>(swap(b(10)) ^ kKeyXor10),
            static_cast<uint8_t>(b(11) ^ kKeyXor11)};
}

TEST(ArchiveKeyTest, OnlyTheFirstTwelveCharactersCount) {
    ArchiveKey key, cut;
    MakeArchiveKey(kDefaultKeyString, key);
    MakeArchiveKey("3f9c7a1e-50c", cut);
    EXPECT_EQ(key, cut);
    EXPECT_EQ(key, Transformed("3f9c7a1e-50c"));
}

TEST(ArchiveKeyTest, ShortStringsRepeatAndNoStringUsesTheFill) {
    ArchiveKey five, none, empty;
    MakeArchiveKey("abcde", five);
    // Byte i comes from character i % 5, so the last one, i = 11, is "b".
    EXPECT_EQ(five, Transformed("abcdeabcdeab"));
    MakeArchiveKey(nullptr, none);
    const char fill[12] = {char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill),
                           char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill), char(kKeyFill)};
    EXPECT_EQ(none, Transformed(fill));
    // An empty text cannot repeat: it counts as no key string.
    MakeArchiveKey("", empty);
    EXPECT_EQ(empty, none);
    ArchiveKey fallback;
    MakeFallbackArchiveKey(fallback);
    // The fallback key skips the transform: its bytes are the constant itself.
    for (const uint8_t b : fallback) EXPECT_EQ(b, kFallbackKeyByte);
}

TEST(ArchiveKeyTest, XorUsesTheKeyByteOfEachFileOffset) {
    ArchiveKey key;
    std::iota(key.begin(), key.end(), uint8_t {1});  // key byte i is i + 1
    uint8_t one = 0;
    XorArchiveData(1, &one, 25, key);
    EXPECT_EQ(one, 2);  // offset 25: key byte 1
    uint8_t run[30] = {};
    XorArchiveData(sizeof run, run, 10, key);
    // XOR into zeros leaves the key bytes: run[0] is offset 10 and gives 11, run[2] is offset 12
    // and wraps to 1.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(run[i], (10 + i) % 12 + 1) << i;
    XorArchiveData(sizeof run, run, 10, key);  // twice restores
    for (const uint8_t b : run) EXPECT_EQ(b, 0);
}

TEST(ArchiveKeyTest, TheGameAndThePackerShareTheDefaultKeySetting) {
    const char* saved = std::getenv(kKeyEnvironment);
    // Copied before the variable is changed, because setenv and unsetenv may invalidate the text
    // getenv returned. Later on saved only tells an unset variable from an empty one.
    const std::string keep = saved ? saved : "";
    unsetenv(kKeyEnvironment);
    EXPECT_STREQ(ArchiveKeySetting(), kDefaultKeyString);
    setenv(kKeyEnvironment, "other-key", 1);
    EXPECT_STREQ(ArchiveKeySetting(), "other-key");
    if (saved) setenv(kKeyEnvironment, keep.c_str(), 1);
    else unsetenv(kKeyEnvironment);
}

TEST(ArchiveNameKeyTest, WordsChecksAndCase) {
    struct Case {
        const char* text;
        size_t length;
        uint16_t words, check;
    } cases[] = {
        {"KT.txt", 6, 2, 0x01CD}, {"wmap\\00.wmn", 4, 2, 0x0135}, {"00.wmn/x", 6, 2, 0x0180},
        {"abc", 3, 1, 'A' + 'B' + 'C'}, {"abcdefgh", 8, 3, 0},
    };
    // Words counts 4-byte units including the closing zero: "abc" fills 4 bytes and gives 1,
    // "abcdefgh" needs 9 and gives 3. Check sums the upper-case bytes, and a 0 in the table means
    // it is not compared.
    for (const Case& c : cases) {
        ArchiveNameKey key;
        size_t length = 0;
        ASSERT_TRUE(MakeArchiveNameKey(c.text, &length, key)) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(key.Words, c.words) << c.text;
        if (c.check) {
            EXPECT_EQ(key.Check, c.check) << c.text;
        }
        EXPECT_EQ(key.Name[length], 0);
    }
    ArchiveNameKey lower, upper;
    MakeArchiveNameKey("item.ddb", nullptr, lower);
    MakeArchiveNameKey("ITEM.DDB", nullptr, upper);
    // Compares the whole struct, so the bytes behind the name have to match too.
    EXPECT_EQ(0, std::memcmp(&lower, &upper, sizeof lower));
}

TEST(ArchiveNameKeyTest, DoubleByteCharactersKeepBothBytes) {
    // 0x95 0x5C: the second byte is a backslash; 0x82 0x61: it is an "a".
    ArchiveNameKey key;
    size_t length = 0;
    // The letter after \x61 must not be a hex digit, or the compiler would read it as part of the
    // escape.
    ASSERT_TRUE(MakeArchiveNameKey("\x95\x5c\x82\x61z/rest", &length, key));
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key.Name)), "\x95\x5c\x82\x61Z");
    EXPECT_EQ(key.Check, 0x95 + 0x5C + 0x82 + 0x61 + 'Z');
}

TEST(ArchiveNameKeyTest, OverLongNamesGiveNoKey) {
    const std::string name(kMaxNameLength + 1, 'a');
    ArchiveNameKey key;
    EXPECT_FALSE(MakeArchiveNameKey(name.c_str(), nullptr, key));
    EXPECT_EQ(key.Words, 0);
    EXPECT_TRUE(MakeArchiveNameKey(name.c_str() + 1, nullptr, key));
}
}  // namespace
