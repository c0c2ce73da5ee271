// GOTO through the reader's line index against the plain reading of the
// file from its start: every observable part of the reader must end alike.
#include "script/control.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using V = std::vector<std::string>;

class JumpIndexTest : public ScriptTest {
protected:
    void TearDown() override {
        PlainScriptJumps = false;
        ScriptTest::TearDown();
    }

    // Everything a jump leaves behind, and the rest of the file as the
    // reader then reads it.
    struct After {
        int counter = 0;
        bool chain = false, atEnd = false;
        std::string line, tokens, rest;
        bool operator==(const After&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const After& a) {
        return out << "counter " << a.counter << " chain " << a.chain << " end " << a.atEnd << " line [" << a.line
                   << "] tokens [" << a.tokens << "] rest [" << a.rest << "]";
    }

    static After Seen(ScriptReader& reader) {
        After a{reader.LineCounter, reader.ChainFlag, reader.AtEnd(), reader.Line, Joined(), ""};
        char line[kScriptLineSize];
        for (int i = 0; i < 40 && !reader.AtEnd(); ++i) {
            reader.ReadLine(line, sizeof line);
            a.rest += std::string(line) + "\n";
        }
        return a;
    }

    // Opens the text, moves to line `from` and jumps to each label in turn
    // (the state after each jump recorded), then seeks to a few lines.
    std::vector<After> Jumps(bool plain, const std::string& text, int from, std::vector<const char*> labels,
                             bool comments = true) {
        PlainScriptJumps = plain;
        game.Write("jump.txt", text);
        ScriptReader reader;
        EXPECT_TRUE(reader.Open("jump.txt"));
        reader.CommentFlag = comments;
        TokenizeLine("before the jump", reader.Separators);
        std::vector<After> seen;
        for (const char* label : labels) {
            reader.SeekLine(from);
            reader.ChainFlag = true;
            std::strcpy(reader.Line, "before");
            GotoLabel(reader, label);
            seen.push_back(Seen(reader));
        }
        for (const int n : {0, 1, 2, 3, from, 100000, -1}) {
            std::strcpy(reader.Line, "before");
            reader.SeekLine(n);
            seen.push_back(Seen(reader));
        }
        return seen;
    }

    void ExpectSameAsPlain(const std::string& text, int from, std::vector<const char*> labels, bool comments = true) {
        const auto plain = Jumps(true, text, from, labels, comments);
        const auto indexed = Jumps(false, text, from, labels, comments);
        ASSERT_EQ(plain.size(), indexed.size());
        for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(indexed[i], plain[i]) << "step " << i;
    }
};

std::string WithNul(std::string text) {
    for (char& c : text) {
        if (c == '@') c = '\0';
    }
    return text;
}

TEST_F(JumpIndexTest, EndsAsTheReadingFromTheStart) {
    const std::string longLine = "LABEL far " + std::string(300, 'x') + " LABEL long\n";
    struct Case {
        std::string text;
        int from;
        std::vector<const char*> labels;
    } cases[] = {
        {"A\nLABEL top\nB\nGOTO top\nC\n", 3, {"top", "TOP", "Top", "to", "topx", "nowhere"}},
        {"LABEL a\nLABEL A\nlabel a b\nX\n", 3, {"a", "A", "a b", "b"}},  // the first of equal names
        {"LABEL ab\nLABEL a\n", 0, {"a", "ab", "abc"}},                    // the whole word
        {"LABEL x   \nLABEL y\t\t\nLABEL 'z w'\nLABEL v\\ w\n", 1, {"x", "y", "z", "z w", "v", "v w"}},
        {"// LABEL c\n;LABEL c\nLABEL c // old\nLABEL d//e\n", 0, {"c", "d", "e", "old"}},
        {"MSG LABEL m\nLABEL m\nLABEL n\nLABEL m\n", 0, {"m", "n"}},        // message text is passed over
        {"SELECT 2\nLABEL s\nLABEL t\nLABEL u\nSELECT -1\nLABEL s\n", 6, {"s", "t", "u"}},
        {"SELECT 9\nLABEL s\nMSG\n", 1, {"s", "MSG"}},                      // text lines past the end
        {"\x83\x5c\x83\x5c\nLABEL \x83\x5c\nLABEL \x83\x7c\x83\x41 x\nLABEL \x83\x7cA\n", 0,
         {"\x83\x5c", "\x83\x7c\x83\x41", "\x83\x7c", "\x83", "\x83\x7c" "a"}},  // second bytes like "\" and "|"
        {"A\r\nLABEL crlf\r\nB\rLABEL cr\rC\r\n\nLABEL lf2\r\n\n\nD", 2, {"crlf", "cr", "lf2", "D", "none"}},
        {"A\nLABEL last", 1, {"last", "none"}},                             // no newline at the end
        {"A\nLABEL last\n   ", 3, {"last", "none"}},                         // only separators after it
        {"LABEL a\n  ,|\t", 2, {"none"}},
        {WithNul("A@B\nLABEL n@ul\n@LABEL hidden\nLABEL n\n"), 1, {"n", "hidden", "n@ul"}},
        {longLine + "LABEL after\n" + std::string(5000, ';') + "\nLABEL end\n", 1,
         {"far", "long", "after", "end", "none"}},
        {"", 0, {"x"}},
        {"\n\n\n", 2, {"x"}},
        {"GOTO a\n", 5, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        ExpectSameAsPlain(c.text, c.from, c.labels);
        ExpectSameAsPlain(c.text, c.from, c.labels, false);
    }
}

TEST_F(JumpIndexTest, TenThousandLabels) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "LABEL L" + std::to_string(i) + "\nGFC_PUT 1 " + std::to_string(i % 15) + "\n";
    ExpectSameAsPlain(text, 7000, {"L0", "L9999", "l5000", "L10000", "L123", "L0"});
}

// Jumps in the usual reading loop, and a file opened again (the same name
// written anew, or another file) is read as it now is.
TEST_F(JumpIndexTest, FollowsTheTextAsItNowIs) {
    EXPECT_EQ(Run("GFC_PUT 1 0\nLABEL top\nIF GFC[1] < 3 {\nGFC_PUT 1 GFC[1]+1\nGOTO top\n}\nA\n"), (V{"A"}));
    EXPECT_EQ(GFC[1], 3);
    EXPECT_EQ(Run("GOTO b\nLABEL a\nA\nLABEL b\nB\n"), (V{"B"}));
    EXPECT_EQ(Run("GOTO b\nLABEL b\nC\nLABEL a\nA\n"), (V{"C", "A"}));

    game.Write("grow.txt", "LABEL a\nA\n");
    ScriptReader reader;
    ASSERT_TRUE(reader.Open("grow.txt"));
    GotoLabel(reader, "a");
    EXPECT_EQ(reader.LineCounter, 1);
    game.Write("grow.txt", "X\nY\nLABEL a\nLABEL b\n");
    ASSERT_TRUE(reader.Open("grow.txt"));  // the same name opened again
    GotoLabel(reader, "b");
    EXPECT_EQ(reader.LineCounter, 4);
    GotoLabel(reader, "a");
    EXPECT_EQ(reader.LineCounter, 3);
    game.Write("other.txt", "LABEL b\n");
    reader.Close();
    ASSERT_TRUE(reader.Open("other.txt"));
    GotoLabel(reader, "a");
    EXPECT_EQ(reader.LineCounter, 0);
    GotoLabel(reader, "b");
    EXPECT_EQ(reader.LineCounter, 1);
}
}  // namespace
