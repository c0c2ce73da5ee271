/*
 * Checks how "$" names in a script line are replaced by arguments and defines, and how the DEFINE
 * and UNDEF commands change the table behind them. Most tests fill the shared Macros table, then
 * either pass a line through Substitute or tokenize a command and call HandleCommand, which works
 * on the tokens last made. The fixture gives each test an empty table, and two checks inside one
 * test reset it themselves.
 */
#include "script/macro_table.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class MacroTest : public ScriptTest {
protected:
    // The buffer is made large enough for the line even when `size` is smaller, while Substitute
    // is told `size` as its limit. Returning c_str() ends the text at the first NUL and so drops
    // the padding.
    std::string Sub(const std::string& line, bool quote = true, size_t size = kScriptLineSize) {
        std::string buffer = line;
        buffer.resize(std::max(size, line.size() + 1), '\0');
        Macros.Substitute(buffer.data(), size, quote);
        return buffer.c_str();
    }
    // Set takes the value before the name. Its last argument, when true, keeps a value that is
    // already there.
    void Define(const char* name, const char* value) { ASSERT_TRUE(Macros.Set(value, name, false)); }
};

TEST_F(MacroTest, ArgumentsAndDefinesAreReplaced) {
    const char* args[] = {"two words", "B"};
    Macros.SetArguments(args, 2);
    Define("_base", "3");
    // The quotes keep an argument with a blank as one token when the line is split afterwards.
    EXPECT_EQ(Sub("MSG $1 third"), "MSG 'two words' third");
    TokenizeLine(Sub("MSG $1 third").c_str(), " ,\t|");
    EXPECT_STREQ(ScriptTokens[1], "two words");
    EXPECT_EQ(Sub("A $11 B"), "A '' B");
    // The backslash ends the name and is itself removed, so a digit can follow the value directly.
    EXPECT_EQ(Sub("A $1\\0"), "A 'two words'0");
    EXPECT_EQ(Sub("A $2x"), "A 'B'");      // a name of 2 and a letter is argument 2
    EXPECT_EQ(Sub("IF $_BASE >= 3"), "IF '3' >= 3");
    EXPECT_EQ(Sub("A $ B"), "A '' B");
    EXPECT_EQ(Sub("A $missing", false), "A ");
}

TEST_F(MacroTest, NamesOf19CharactersAndNestedDefines) {
    Define("abcdefghijklmnopqrs", "V");
    // The name read from the line stops after 19 characters; the 20th, "t", stays behind as plain
    // text.
    EXPECT_EQ(Sub("$abcdefghijklmnopqrst", false), "Vt");
    Define("inner", "5");
    Define("outer", "$inner+1");
    EXPECT_EQ(Sub("X $outer Y", false), "X 5+1 Y");
    EXPECT_EQ(Sub("X $outer", false), "X $inner+1");  // a name that ends the line is not scanned again
}

TEST_F(MacroTest, SelfReferenceEndsAndLinesStayInTheirBuffer) {
    Define("loop", "$loop$loop");
    const std::string grown = Sub("A $loop B", false);
    EXPECT_LT(grown.size(), kScriptLineSize);
    // Five quoted values of 39 bytes and four blanks would need 5 * 41 + 4 = 209 bytes, so a
    // buffer of 64 must be cut to 63 and the NUL.
    Define("wide", std::string(39, 'w').c_str());
    const std::string wide = Sub("$wide $wide $wide $wide $wide", true, 64);
    EXPECT_EQ(wide.size(), 63u);
}

TEST_F(MacroTest, DefineFormats) {
    struct Case {
        const char* value;
        const char* format;
        const char* text;
    } cases[] = {
        {"2.5", "V.2", "2.50"}, {"2.5", "3", "  2"},     {"2.5", "03V1", "002.5"}, {"2.5", "+3", " +2"},
        {"2.5", "-3", "2"},     {"2.999", "V.2", "3.00"}, {"-0.5", "V.1", "-0.5"},  {"-2.5", "04V1", "-002.5"},
        {"7", "99", "7"},       {"2.5", "V.12", "2"},      {"2.5", "V2", " 2"},    {"1+2", "1", "3"},
        {"-0.5", "03V1", "-00.5"},
    };
    // In "03V1" the 03 pads the whole part to three places with zeros and the 1 gives one decimal,
    // so 2.5 becomes 002.5. Rounding must carry into the whole part: 2.999 with two decimals is
    // 3.00.
    for (const auto& c : cases) {
        TokenizeLine((std::string("DEFINE v ") + c.value + " " + c.format).c_str(), " ");
        ASSERT_TRUE(Macros.HandleCommand());
        EXPECT_STREQ(Macros.Defines[Macros.FindDefine("v")].Value, c.text) << c.value << " " << c.format;
    }
    // A tab flag is no printf flag.
    char out[kMacroValueSize];
    FormatMacroValue(2, 0.0, "\t5", out);
    EXPECT_STREQ(out, "    2");
    // Without a format the value is stored as written; with one, as in the table above, 1+2 is
    // evaluated to 3.
    TokenizeLine("DEFINE raw 1+2", " ");
    Macros.HandleCommand();
    EXPECT_STREQ(Macros.Defines[Macros.FindDefine("RAW")].Value, "1+2");
}

TEST_F(MacroTest, DefineNdefUndefAndLocalDefines) {
    Define("a", "1");
    EXPECT_FALSE(Macros.Set("2", "A", true));
    EXPECT_TRUE(Macros.Set("2", "new", true));
    EXPECT_TRUE(Macros.Set(" ", "blank", false));
    EXPECT_TRUE(Macros.Set("x", "blank", true));  // a blank value counts as empty
    // A number as name means an argument: 3 goes to Arguments[2], while 11 is refused.
    EXPECT_FALSE(Macros.Set("x", "11", false));
    EXPECT_TRUE(Macros.Set("arg", "3", false));
    EXPECT_STREQ(Macros.Arguments[2], "arg");

    Macros = MacroTable{};
    for (int i = 0; i < 10; ++i) Define(("d" + std::to_string(i)).c_str(), "v");
    TokenizeLine("UNDEF d5", " ");
    EXPECT_TRUE(Macros.HandleCommand());
    EXPECT_EQ(Macros.DefineCount(), 9);
    EXPECT_STREQ(Macros.Defines[5].Name, "d6");
    // The rows after d5 moved down by one, so the search for an empty name finds the first free
    // row, 9.
    EXPECT_EQ(Macros.FindDefine(""), 9);

    Macros = MacroTable{};
    Define("keep", "1");
    // Three local names in a row show that the row which moves into a removed one's place is
    // looked at too.
    Define("_a", "1");
    Define("_b", "1");
    Define("_c", "1");
    Define("last", "1");
    DropLocalDefines();
    EXPECT_EQ(Macros.DefineCount(), 2);
    EXPECT_STREQ(Macros.Defines[1].Name, "last");
}

TEST_F(MacroTest, FullTableRefusesNewDefines) {
    for (int i = 0; i < kMacroDefineCount; ++i) Define(("d" + std::to_string(i)).c_str(), "v");
    EXPECT_FALSE(Macros.Set("v", "one_more", false));
    // A full table must still let an existing name take a new value.
    EXPECT_TRUE(Macros.Set("w", "d3", false));
    TokenizeLine("DEFINE", " ");
    EXPECT_TRUE(Macros.HandleCommand());
    TokenizeLine("DEFINER x", " ");
    EXPECT_FALSE(Macros.HandleCommand());
}

TEST_F(MacroTest, ArgumentsShiftWhenRemoved) {
    const char* args[] = {"a", "b", "c"};
    Macros.SetArguments(args, 3);
    TokenizeLine("UNDEF 1", " ");
    Macros.HandleCommand();
    EXPECT_STREQ(Macros.Arguments[0], "b");
    EXPECT_STREQ(Macros.Arguments[1], "c");
    EXPECT_STREQ(Macros.Arguments[2], "");
}
}  // namespace
