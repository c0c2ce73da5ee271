/*
 * Checks that FormatDataNumber fills in a number only where the text holds one plain integer
 * conversion, and otherwise copies the text unchanged.
 */
#include "dungeon/number_format.h"

#include <gtest/gtest.h>

namespace {
TEST(FormatDataNumber, OneIntegerConversionOrPlainText) {
    const struct { const char* format; int value; const char* expected; } cases[] = {
        {"Cellar B%dF", 3, "Cellar B3F"},
        {"F_hole/moss%02d.png", 7, "F_hole/moss07.png"},
        {"%4d!", 12, "  12!"},
        {"no number", 5, "no number"},
        {"%s crash", 1, "%s crash"},
        {"%n write", 1, "%n write"},
        {"%d and %d", 1, "%d and %d"},
        {"100%", 1, "100%"},
        {"%1000d", 1, "%1000d"},
    };
    for (const auto& c : cases) {
        char out[40];
        FormatDataNumber(out, sizeof out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
}

// "Floor 12" needs nine bytes with its terminator, so six leave five letters and the closing zero.
TEST(FormatDataNumber, CutsToTheBuffer) {
    char out[6];
    FormatDataNumber(out, sizeof out, "Floor %d", 12);
    EXPECT_STREQ(out, "Floor");
}
}  // namespace
