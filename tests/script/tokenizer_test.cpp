/*
 * Checks how a line is split into the fixed ScriptTokens array: separators, quotes, backslashes,
 * comments, double-byte characters and the limits on token count and length. Each call to
 * TokenizeLine writes the same global array, so the Tokens helper copies it out before the next
 * line is split.
 */
#include "script/script_tokens.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Tokens(const std::string& line, const char* separators = " ,\t|") {
    TokenizeLine(line.c_str(), separators);
    std::vector<std::string> tokens;
    // The array has a fixed number of entries, so unused ones are copied as empty and then removed
    // from the end. An empty token in the middle, as in IF '' == 0, is kept.
    for (const auto& token : ScriptTokens) tokens.emplace_back(token);
    while (!tokens.empty() && tokens.back().empty()) tokens.pop_back();
    return tokens;
}

using V = std::vector<std::string>;

// The ninth word is dropped because there are eight tokens. A comment mark ends the line even
// inside quotes, so 'a // b' gives "a " with its blank.
TEST(TokenizeLine, Cases) {
    struct Case {
        std::string line;
        V tokens;
    } cases[] = {
        {"A  ,| \t B,,C", {"A", "B", "C"}},
        {"MSG 'a b' c // note", {"MSG", "a b", "c"}},
        {"IF '' == 0", {"IF", "", "==", "0"}},
        {"A\\,B C", {"A,B", "C"}},
        {"1 2 3 4 5 6 7 8 9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {" , ,|", {}},
        {"", {}},
        {"'a'b'c d'", {"abc d"}},
        {"X 'a // b'", {"X", "a "}},
        {"A\\", {"A"}},
        {"A \\'q\\' B", {"A", "'q'", "B"}},
        // Trail bytes 0x5C and 0x7C inside Japanese words are no separators.
        {"ITEM ソ表ポ|x", {"ITEM", "ソ表ポ", "x"}},
        {"'表' ソ\\ポ", {"表", "ソポ"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST(TokenizeLine, LoneLeadByteAtTheEndIsOneByte) {
    // Taking two bytes here would step over the NUL that ends the line.
    const std::string line = "AB \x82";
    EXPECT_EQ(Tokens(line), (V{"AB", "\x82"}));
    EXPECT_EQ(Tokens("\x82"), (V{"\x82"}));
}

TEST(TokenizeLine, TokensStopAt99Bytes) {
    const std::string longWord(300, 'w');
    const auto tokens = Tokens(longWord + " next");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], std::string(99, 'w'));
    // A double-byte character that does not fit whole is dropped.
    std::string sjis = std::string(98, 'a') + "表";
    // 98 bytes and a character of two would make 100, one over the limit of 99.
    EXPECT_EQ(Tokens(sjis)[0], std::string(98, 'a'));
}

TEST(TokenizeLine, ShiftMovesTokensForward) {
    TokenizeLine("IF 1 == 1 GFC_PUT 3 4", " ");
    // Of seven tokens, those at 4 to 6 move to 0 to 2, and the places behind them must be emptied
    // or the count would be wrong.
    ShiftScriptTokens(4);
    EXPECT_STREQ(ScriptTokens[0], "GFC_PUT");
    EXPECT_STREQ(ScriptTokens[2], "4");
    EXPECT_STREQ(ScriptTokens[3], "");
    EXPECT_EQ(CountScriptTokens(), 3);
}
}  // namespace
