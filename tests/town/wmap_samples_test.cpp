// The sample town and field: reachable points, the dungeons of the table
// with their records, the events they name, and the Shift-JIS files equal to
// their sources.
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <queue>
#include <set>
#include <vector>

namespace {

// Reads the sample data in GAMEDATA_DIR in place of files written by the test.
class WMapSamplesTest : public WMapTest {
protected:
    // The folder and the area must be set before Load, which reads the map they select.
    WMap& LoadArea(int area) {
        kit::SetGameFolder(GAMEDATA_DIR);
        GameArea = area;
        return Load();
    }
    static bool GameFile(const std::string& relative) {
        return std::filesystem::exists(std::string(GAMEDATA_DIR "/") + relative);
    }
};

// An area's number and the exact set of dungeon ids its points must name.
struct SampleArea {
    int area;
    std::set<int> dungeons;
};

// Walks the map breadth first from point 0, taking every road out of each point reached. A point
// left unseen at the end cannot be reached by the player.
TEST_F(WMapSamplesTest, EveryPointIsReachableAndEveryChainEndsOnAPoint) {
    const SampleArea areas[] = {{-10, {1, 2}}, {-11, {3, 4, 5, 6, 20, 80}}};
    for (const SampleArea& a : areas) {
        SCOPED_TRACE(a.area);
        WMap& m = LoadArea(a.area);
        ASSERT_GT(m.pointCount, 0);
        std::vector<bool> seen(m.pointCount, false);
        std::queue<int> open;
        open.push(0);
        seen[0] = true;
        while (!open.empty()) {
            const int p = open.front();
            open.pop();
            for (int d = 0; d < 4; ++d) {
                const int road = m.points[p].roads[d];
                if (road < 0) continue;
                const WMapRoad& r = m.roads[road];
                // A road can be entered from either end. If its second end lies on this point, it
                // is walked backwards, and the journey must follow the chain the other way.
                const bool reverse = r.x2 == m.points[p].x && r.y2 == m.points[p].y;
                const int to = m.JourneyDestination(road, reverse);
                // A negative result means that the chain of roads ends without a point.
                ASSERT_GE(to, 0) << "point " << p << " direction " << d;
                // The point is marked when it is queued, not when it is taken out, so it enters
                // the queue once and loops in the map do not keep the walk going.
                if (!seen[to]) seen[to] = true, open.push(to);
            }
        }
        std::set<int> dungeons;
        for (int i = 0; i < m.pointCount; ++i) {
            const WMapPoint& p = m.points[i];
            EXPECT_TRUE(seen[i]) << "point " << i;
            if (p.isDungeon) {
                dungeons.insert(p.id);
                // Ids past 255 would never be entered in the visited list.
                EXPECT_TRUE(p.id >= 1 && p.id <= 255) << p.id;
                char dgn[32];
                std::snprintf(dgn, sizeof dgn, "data/wmap/%04d.dgn", p.id);
                // Dungeons whose file is in the game folder have their record.
                EXPECT_EQ(p.nameLength >= 0, GameFile(dgn)) << p.id;
            } else if (p.id >= 0) {
                char evt[32];
                std::snprintf(evt, sizeof evt, "data/ev/%06d.evt", p.id);
                EXPECT_TRUE(GameFile(evt)) << evt;
            }
        }
        EXPECT_EQ(dungeons, a.dungeons);
    }
}

TEST_F(WMapSamplesTest, TheTownHasItsBackgroundAndItsBend) {
    WMap& m = LoadArea(-10);
    EXPECT_EQ(m.bgCenterX, 480);
    EXPECT_EQ(m.bgCenterY, 360);
    EXPECT_EQ(m.scrollMargin, 64);
    EXPECT_EQ(m.pointCount, 10);
    EXPECT_EQ(m.points[0].id, 1000);
    // Ids are gathered in a set, so points with the same id count once. -1 is the id of a point
    // without an event.
    const std::set<int> events{1000, 1001, 1002, 1003, 1004, 1005, 1006, -1};
    std::set<int> found;
    for (int i = 0; i < m.pointCount; ++i)
        if (!m.points[i].isDungeon) found.insert(m.points[i].id);
    EXPECT_EQ(found, events);
    // The field keeps the town's margin.
    GameArea = -11;
    // The field is read into the same map by the next Step, so values its file does not give carry
    // over from the town.
    WMapBackgroundLoaded = WMapPointsLoaded = 0;
    Step(0);
    EXPECT_EQ(m.scrollMargin, 64);
    EXPECT_EQ(m.points[0].id, 1100);
}

TEST_F(WMapSamplesTest, SampleDungeonRecords) {
    // The records are read directly, without a map, so only the folder is needed.
    kit::SetGameFolder(GAMEDATA_DIR);
    for (int id : {1, 2, 20}) {
        SCOPED_TRACE(id);
        DungeonInfo d;
        ASSERT_TRUE(LoadDungeonInfo(id, d));
        EXPECT_GT(std::strlen(d.name), 0u);
        // The floor text must contain the %d that takes the floor's number.
        EXPECT_NE(std::strstr(d.floor_view, "B%dF"), nullptr);
        EXPECT_GT(std::strlen(d.last_floor), 0u);
        EXPECT_GE(d.item_max, 1);
        for (const auto& line : d.description) EXPECT_GT(std::strlen(line), 0u);
        EXPECT_GT(std::strlen(d.thumbnail_filepath), 0u);
    }
    DungeonInfo d;
    // The loop above has already asserted that these three ids load, so the results are not
    // checked again.
    LoadDungeonInfo(1, d);
    EXPECT_EQ(d.depth, 3);
    EXPECT_EQ(d.difficulty, 1);
    LoadDungeonInfo(2, d);
    EXPECT_EQ(d.depth, 2);
    EXPECT_EQ(d.difficulty, 3);
    LoadDungeonInfo(20, d);
    EXPECT_EQ(d.depth, 1);
    EXPECT_EQ(d.difficulty, -1);
    EXPECT_TRUE(GameFile("data/map/02001.mapdata"));
}

TEST_F(WMapSamplesTest, ShiftJisFilesMatchTheirSources) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name : {"10.wmap", "11.wmap", "0001.dgn", "0002.dgn", "0020.dgn"}) {
        pairs.emplace_back(std::string("data/wmap/") + name, std::string("wmap/") + name + ".utf8");
    }
    for (const char* name : {"000000", "001000", "001001", "001002", "001003", "001004", "001005", "001006",
                             "001100", "002101", "002102", "002103", "020010", "020011", "020000"}) {
        pairs.emplace_back(std::string("data/ev/") + name + ".evt", std::string("ev/") + name + ".evt.utf8");
    }
    for (const auto& [game, source] : pairs) {
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/") + game);
        const std::string utf8 = TempGameFolder::Read(std::string(FIXTURE_DIR "/") + source);
        ASSERT_FALSE(sjis.empty()) << game;
        // Compares bytes, so an edit to a source must be carried over to its Shift-JIS file, and
        // the other way round.
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << game;
        for (size_t start = 0; start < sjis.size();) {
            // find gives npos for a last line without a newline, and min turns that into the end
            // of the file. The length is counted in Shift-JIS bytes without the newline, so a
            // double-byte character counts as two.
            const size_t end = std::min(sjis.find('\n', start), sjis.size());
            EXPECT_LE(end - start, 99u) << game << " line at byte " << start;
            start = end + 1;
        }
    }
}

}  // namespace

TEST_F(WMapSamplesTest, TheFieldDivesTheGroundKindsDungeon) {
    WMap& m = LoadArea(-11);
    const DungeonInfo* ground = nullptr;
    // Records are stored in the order the map names them, so dungeon 3 is looked up by its id and
    // not by an index.
    for (const DungeonInfo& d : m.dungeons)
        if (d.id == 3) ground = &d;
    ASSERT_NE(ground, nullptr) << "the field's point of dungeon 3 has its record";
    EXPECT_EQ(ground->depth, 3);
    EXPECT_GT(std::strlen(ground->name), 0u);
    for (const auto& line : ground->description) EXPECT_GT(std::strlen(line), 0u);
    // The thumbnail is required only when the folder holds the marker graphic/.placeholders;
    // without the marker, a missing picture passes.
    EXPECT_TRUE(GameFile(std::string("graphic/Wmap_thumb/") + ground->thumbnail_filepath + ".png") ||
                !GameFile("graphic/.placeholders"));
    EnterChosenDungeon(m, *ground);
    EXPECT_EQ(GameArea, 3);
    EXPECT_EQ(GameFloor, 0);
    // The field is area -11, and preField keeps its number without the sign.
    EXPECT_EQ(preField, 11);
    EXPECT_EQ(CurrentDungeon.depth, 3);
}
