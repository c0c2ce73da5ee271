/*
 * Writes small files and reads them back through ScriptReader, first line by line and then through
 * the usual loop with its tokenizer. The cases fix what counts as a line end, which text is cut or
 * dropped, and how LineCounter follows reads and seeks. Lines uses a new reader for each text, so
 * its counter must match the number of lines returned.
 */
#include "script/script_reader.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class ReaderTest : public ScriptTest {
protected:
    // Every line as ReadLine gives it, until the end.
    std::vector<std::string> Lines(const std::string& bytes, size_t n = kScriptLineSize) {
        game.Write("lines.txt", bytes);
        ScriptReader reader;
        EXPECT_TRUE(reader.Open("lines.txt"));
        std::vector<std::string> lines;
        std::vector<char> buffer(n);
        // The cap of 100 lines makes the test fail instead of hang should AtEnd stay false.
        while (!reader.AtEnd() && lines.size() < 100) {
            reader.ReadLine(buffer.data(), n);
            lines.emplace_back(buffer.data());
        }
        EXPECT_EQ(reader.LineCounter, static_cast<int>(lines.size()));
        return lines;
    }
};

using V = std::vector<std::string>;

TEST_F(ReaderTest, LineEnds) {
    EXPECT_EQ(Lines("a\nb\nc"), (V{"a", "b", "c"}));       // no last line end
    EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a", "b"}));         // CR LF: no extra line
    EXPECT_EQ(Lines("a\rb\r"), (V{"a", "b"}));             // lone CR
    EXPECT_EQ(Lines("a\r\n\nb"), (V{"a", "b"}));           // CR LF LF is one end
    EXPECT_EQ(Lines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(Lines(""), V{});
}

TEST_F(ReaderTest, LeadingSeparatorsAndComments) {
    // Separators are dropped at the front only: the blank before the comment stays in the line.
    EXPECT_EQ(Lines("  ,|\tDEFINE a 1 // note\n"), (V{"DEFINE a 1 "}));
    // A last line of separators only, without a line end, is an empty line.
    EXPECT_EQ(Lines("A\n , |"), (V{"A", ""}));
}

TEST_F(ReaderTest, LongLinesAreCutAndTheRestDropped) {
    const std::string longLine(300, 'x');
    const auto lines = Lines(longLine + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    // A buffer of 100 bytes holds 99 and the NUL. The other 201 bytes must not turn up as a second
    // line.
    EXPECT_EQ(lines[0], std::string(99, 'x'));
    EXPECT_EQ(lines[1], "next");
    const auto wide = Lines(longLine + "\n", 200);
    EXPECT_EQ(wide[0], std::string(127, 'x'));  // the reader keeps 127 bytes
}

TEST_F(ReaderTest, JapaneseTextWithTrailBytes5CAnd7C) {
    // The "|" between tokens is put there by Joined, so the one in the first line did split the
    // text while the bytes inside the words did not.
    EXPECT_EQ(Run("NAME ソ表ポ|二\r\nNAME 'ソ ポ'\n"), (V{"NAME|ソ表ポ|二", "NAME|ソ ポ"}));
    // A lone lead byte before the line end stays one byte.
    EXPECT_EQ(Run("NAME ab\x82\nNEXT\n"), (V{"NAME|ab\x82", "NEXT"}));
}

TEST_F(ReaderTest, OpenCloseAndSeeks) {
    ScriptReader reader;
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Open("missing.txt"));
    EXPECT_FALSE(reader.Open(nullptr));
    EXPECT_FALSE(reader.CloseFile());
    game.Write("a.txt", "one\ntwo\nthree\n");
    ASSERT_TRUE(reader.Open("a.txt"));
    EXPECT_STREQ(reader.Separators, " ,\t|");
    EXPECT_STREQ(reader.FileName, "a.txt");
    char line[kScriptLineSize];
    // SeekLine counts from 0, so 2 stands before "three"; reading that line then moves the counter
    // to 3.
    reader.SeekLine(2);
    reader.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, "three");
    EXPECT_EQ(reader.LineCounter, 3);
    reader.SeekLine(0);
    reader.SkipLine();
    reader.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, "two");
    reader.SeekEnd();
    EXPECT_TRUE(reader.AtEnd());
    // After SeekEnd the counter is -1 and no longer tells a line number.
    EXPECT_EQ(reader.LineCounter, -1);
    EXPECT_TRUE(reader.CloseFile());
    // Closing replaces the separator set, so a reader needs Open before its Separators suit a
    // script line again.
    EXPECT_STREQ(reader.Separators, "0");
}

TEST_F(ReaderTest, TheUsualLoopSkipsCommentAndEmptyLines) {
    // A single slash at the start also makes the loop pass over a line, as "/x" shows.
    EXPECT_EQ(Run("// comment\n; skipped\n\nITEM 1 2\n/x\n  , \nEND\n"), (V{"ITEM|1|2", "END"}));
}
}  // namespace
