#include "script/text_tests.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(TextTests, KeywordEqualsIgnoresAsciiCaseAndEndsAtBlanks) {
    EXPECT_TRUE(KeywordEquals("define", "DEFINE"));
    EXPECT_TRUE(KeywordEquals("GOTO\r\n", "goto"));
    EXPECT_TRUE(KeywordEquals("IF\tx", "if y"));
    EXPECT_FALSE(KeywordEquals("DEBUG", "DEBUGLOG"));
    EXPECT_FALSE(KeywordEquals("", "A"));
    EXPECT_TRUE(KeywordEquals("", ""));
    // Double-byte characters compare as their exact bytes: "ａ" and "Ａ"
    // differ only in a trail byte inside the ASCII letter range.
    EXPECT_FALSE(KeywordEquals("\x82\x81", "\x82\x61"));
    EXPECT_TRUE(KeywordEquals("表", "表"));
}

TEST(TextTests, ExactAndPathTests) {
    EXPECT_TRUE(TextEqualsExact("abc\r\n", "abc"));
    EXPECT_FALSE(TextEqualsExact("abc", "ABC"));
    EXPECT_TRUE(TextEqualsExact("a b", "a b"));
    EXPECT_TRUE(PathEquals("data/x.txt", "data\\x.txt"));
    EXPECT_FALSE(PathEquals("data/x.txt", "DATA/x.txt"));
}

TEST(TextTests, StartsEndsContains) {
    EXPECT_TRUE(StartsWithExact("abcdef", "abc"));
    EXPECT_FALSE(StartsWithExact("abcdef", "ABC"));
    EXPECT_TRUE(StartsWithKeyword("abcdef", "ABC"));
    EXPECT_FALSE(StartsWithKeyword("abc", ""));
    EXPECT_FALSE(StartsWithKeyword("ab", "abc"));
    EXPECT_TRUE(EndsWithKeyword("abc", ""));
    EXPECT_TRUE(EndsWithKeyword("abcDEF", "def"));
    EXPECT_FALSE(EndsWithKeyword("ef", "def"));
    EXPECT_TRUE(ContainsKeyword("xxABCxx", "abc"));
    EXPECT_FALSE(ContainsKeyword("xx\nABC", "abc"));
    EXPECT_FALSE(ContainsExact("abc", ""));
    EXPECT_TRUE(ContainsExact("abc", "c"));
    // A match never starts on the second byte of a double-byte character:
    // "ソ" is 0x83 0x5C, so its trail byte is no "\".
    EXPECT_FALSE(ContainsExact("ソ", "\\"));
    EXPECT_FALSE(EndsWithKeyword("ソ", "\\"));
}

TEST(TextTests, TrimCopyAndFind) {
    char text[] = " \t a b \r\n";
    EXPECT_STREQ(TrimText(text), "a b");
    char out[5];
    EXPECT_FALSE(CopyTextBounded(out, "abcdefg", sizeof out));
    EXPECT_STREQ(out, "abcd");
    EXPECT_TRUE(CopyTextUntilComment("ab//cd", out, sizeof out));
    EXPECT_STREQ(out, "ab");
    EXPECT_FALSE(CopyTextBounded(out, "abc表", sizeof out));
    EXPECT_STREQ(out, "abc");  // the double-byte character is not cut in half
    const int values[] = {4, 5, 6, 5};
    EXPECT_EQ(FindIntInArray(5, values, 4), 1);
    EXPECT_EQ(FindIntInArray(7, values, 4), -1);
    EXPECT_EQ(FindIntInArray(4, values, 0), -1);
    EXPECT_EQ(FindIntInArray(4, nullptr, 4), -1);
}
}  // namespace
