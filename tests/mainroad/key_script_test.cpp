// The key script's lines: waits, holds, chords, milestones and restarts,
// and the lines it refuses.
#include "mainroad/key_script.h"

#include "kit/input.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mainroad;

namespace {

// Each call writes into a folder of its own: the cases run as parallel
// processes, and a shared file name let one case read another's text.
bool ReadText(const std::string& text, std::vector<KeyLine>& lines, std::string& error) {
    TempFolder folder;
    folder.Write("script.keys", text);
    return ReadKeyScript((folder.path() / "script.keys").string(), lines, error);
}

TEST(KeyScriptTest, ReadsPressesChordsMilestonesAndRestarts) {
    std::vector<KeyLine> lines;
    std::string error;
    ASSERT_TRUE(ReadText("# a comment\n\n100 Z 50   # the title\n300 Z+RIGHT 1400\n0 @town 0\n0 @restart 0\n"
                         "1000 ESC 100\n",
                         lines, error))
        << error;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(ScriptKeyCodes(lines[1].key), (std::vector<int>{KEY_Z, KEY_RIGHT}));
    EXPECT_TRUE(lines[2].IsMilestone());
    const auto runs = TimeKeyScript(lines);
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[0][0].downFrame, 6);    // 100 ms
    EXPECT_EQ(runs[0][0].upFrame, 9);      // 150 ms
    EXPECT_EQ(runs[0][1].downFrame, 27);   // 450 ms
    EXPECT_EQ(runs[0][1].upFrame, 111);    // 1850 ms
    EXPECT_EQ(runs[1][0].downFrame, 60);   // a fresh process: its clock starts again
}

TEST(KeyScriptTest, RefusesMalformedLines) {
    for (const char* text : {"100 Z\n", "100 Z 50 9\n", "-1 Z 50\n", "100 Q 50\n", "100 Z+ 50\n", "100 Z+Q 50\n"}) {
        std::vector<KeyLine> lines;
        std::string error;
        EXPECT_FALSE(ReadText(text, lines, error)) << text;
        EXPECT_NE(error.find(":1:"), std::string::npos) << text;
    }
}

}  // namespace
