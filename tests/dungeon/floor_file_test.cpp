/*
 * Runs the floor file reader over small files written to a temporary game folder and checks which
 * lines reach the callback, in what order and under which section. Read stores one Seen per
 * callback, so the vector's size is the number of lines delivered and its order is the reading
 * order.
 */
#include "dungeon/floor_file.h"

#include "script/script_tokens.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Seen {
    std::string key, value;
    int section;
};

std::vector<Seen> Read(const char* name) {
    std::vector<Seen> seen;
    ReadFloorFile(name, [&](const char*, ScriptReader&, int& section) {
        seen.push_back({ScriptTokens[0], ScriptTokens[1], section});
    }, nullptr);
    return seen;
}

TEST(FloorFile, SectionsCommentsAndIncludesWithArguments) {
    TempGameFolder folder;
    folder.Write("data/map/inc.mapdata", "DEFINE _local 7\nfrom_inc $_m1 $_m2\n<ENEMY>\n");
    folder.Write("data/map/main.mapdata",
                 "; comment\n// another\n\nx 40\n<ITEM>\n100 2\nSCRIPT inc 5 six\nafter $_local\n<ENEMY>\n1 2\n");
    const std::vector<Seen> seen = Read("main");
    // Only x, 100, from_inc, after and 1 arrive. Comments, the blank line, section tags, DEFINE
    // and SCRIPT are consumed by the reader.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].key, "x");
    EXPECT_EQ(seen[0].section, kSectionMap);
    EXPECT_EQ(seen[1].section, kSectionItem);
    EXPECT_EQ(seen[2].key, "from_inc");
    EXPECT_EQ(seen[2].value, "5");
    EXPECT_EQ(seen[2].section, kSectionMap);  // an included file starts in <MAP>
    EXPECT_EQ(seen[3].key, "after");
    EXPECT_EQ(seen[3].value, "");  // the include's defines are gone
    EXPECT_EQ(seen[3].section, kSectionItem);
    EXPECT_EQ(seen[4].section, kSectionEnemy);
}

TEST(FloorFile, SelfInclusionEndsAndMissingFilesReadNothing) {
    TempGameFolder folder;
    folder.Write("data/map/loop.mapdata", "x 1\nSCRIPT loop\n");
    // Every pass through the file delivers its x line once, so the outermost file adds one to the
    // include depth.
    EXPECT_EQ(Read("loop").size(), static_cast<size_t>(kFloorIncludeDepth + 1));
    EXPECT_TRUE(Read("missing").empty());
    EXPECT_TRUE(Read("").empty());
}

TEST(FloorFile, IncludesThatFanOutStopAtTheBudget) {
    // Three includes of itself a file: 3^8 files eight deep without a budget.
    TempGameFolder folder;
    folder.Write("data/map/fan.mapdata", "x 1\nSCRIPT fan\nSCRIPT fan\nSCRIPT fan\n");
    // One x line per file read makes the size a count of files: the outermost one plus the whole
    // budget.
    EXPECT_EQ(Read("fan").size(), static_cast<size_t>(kFloorIncludeBudget + 1));
    // The budget is per outermost file: a second read gets it whole again.
    EXPECT_EQ(Read("fan").size(), static_cast<size_t>(kFloorIncludeBudget + 1));
}
}  // namespace
