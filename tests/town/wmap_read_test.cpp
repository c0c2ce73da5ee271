// Reading ".wmap" and ".dgn" files and linking roads and points.
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

namespace {

// The tests write small map files, read them with Load and look at the tables. Positions are
// stored relative to the map's centre, which is 320, 240 when no BGCENTER has been read, so a file
// x of 901 becomes 581.
class WMapReadTest : public WMapTest {};

TEST_F(WMapReadTest, TwoPointsTwoRoadsLinked) {
    WriteMap(kTwoPointMap);
    WriteDungeonNamed(1, "Cellar");
    WMap& m = Load();
    ASSERT_EQ(WMapBackgroundLoaded, 1);
    ASSERT_EQ(WMapPointsLoaded, 1);
    ASSERT_EQ(m.pointCount, 2);
    ASSERT_EQ(m.roadCount, 2);
    const WMapPoint& p0 = m.points[0];
    EXPECT_EQ(p0.isDungeon, 1);
    EXPECT_EQ(p0.x, -220);
    EXPECT_EQ(p0.y, 60);
    EXPECT_EQ(p0.roads[2], 0);
    // A dungeon point leaves its own label empty and takes its name from the dungeon record. The
    // length is still kept in the point: 6 for "Cellar".
    EXPECT_EQ(p0.label[0], 0);
    EXPECT_EQ(p0.nameLength, 6);
    EXPECT_EQ(p0.isNew, 1);
    const WMapRoad& r0 = m.roads[0];
    // next and prev are indices into either the roads or the points, and the IsPoint flag beside
    // each tells which. The chain here runs from point 0 over roads 0 and 1 to point 1.
    EXPECT_EQ(r0.next, 1);
    EXPECT_EQ(r0.nextIsPoint, 0);
    EXPECT_EQ(r0.prev, 0);
    EXPECT_EQ(r0.prevIsPoint, 1);
    const WMapRoad& r1 = m.roads[1];
    EXPECT_EQ(r1.x2, -120);
    EXPECT_EQ(r1.y2, -40);
    EXPECT_EQ(r1.next, 1);
    EXPECT_EQ(r1.nextIsPoint, 1);
    const WMapPoint& p1 = m.points[1];
    EXPECT_EQ(p1.isDungeon, 0);
    EXPECT_EQ(p1.x, -120);
    EXPECT_EQ(p1.y, -40);
    EXPECT_EQ(p1.roads[3], 1);
    EXPECT_EQ(p1.id, 1001);
    EXPECT_STREQ(p1.label, "ギルド");
    EXPECT_EQ(p1.nameLength, 6);
    EXPECT_EQ(m.scrollMargin, 64);
}

TEST_F(WMapReadTest, RoadDirectionsFromAPoint) {
    struct Case {
        // Slots 0 to 3 stand for down-left, up-left, up-right and down-right, with y growing
        // downwards. Straight left falls in slot 0, straight up in slot 1 and straight right in
        // slot 2.
        int dx, dy, slot;
    } cases[] = {{-50, 0, 0}, {-50, -50, 1}, {50, -50, 2}, {50, 50, 3}, {-50, 50, 0}, {0, -50, 1}, {50, 0, 2}};
    for (const Case& c : cases) {
        char text[200];
        std::snprintf(text, sizeof text, "EVENT 300 300 5 a\nROAD 300 300 %d %d\nEVENT %d %d 6 b\n", 300 + c.dx,
                      300 + c.dy, 300 + c.dx, 300 + c.dy);
        WriteMap(text);
        WMap& m = Load();
        ASSERT_EQ(m.pointCount, 2);
        // The only road has index 0, so its slot holds 0 and the other three hold -1: a road is
        // entered in one slot of the point, not in two.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(m.points[0].roads[s], s == c.slot ? 0 : -1) << c.dx << "," << c.dy;
    }
    // A later road of the same direction replaces the earlier one.
    WriteMap("EVENT 300 300 5 a\nROAD 300 300 200 300\nROAD 300 300 200 310\nEVENT 200 300 6 b\nEVENT 200 310 7 c\n");
    EXPECT_EQ(Load().points[0].roads[0], 1);
}

TEST_F(WMapReadTest, PointsSharingAnIdShareARecordAndKeywordsIgnoreCase) {
    WriteDungeonNamed(3, "Three");
    WriteMap("DANGEON 10 10 3\nDANGEON 20 20 3\ndangeon 30 30 3\n");
    WMap& m = Load();
    ASSERT_EQ(m.pointCount, 3);
    // The second point finds the record of id 3 already there and adds none.
    EXPECT_EQ(m.dungeonCount, 1);
    EXPECT_EQ(m.points[0].label[0], 0);
    EXPECT_EQ(m.points[1].label[0], 0);
    EXPECT_EQ(m.points[2].isDungeon, 0);  // lower-case: an event point
}

TEST_F(WMapReadTest, MissingHeaderLinesKeepTheEarlierValues) {
    WriteMap("BGCENTER 100 120\nSCROLL 30\nEVENT 100 120 1 a\n");
    // Area 11 gives neither BGCENTER nor SCROLL, so the centre 100, 120 and the margin 30 of the
    // map read before stay in force. Its point at x 200 is therefore stored as 200 - 100 = 100.
    WriteMap("EVENT 200 200 1 a\n", 11);
    WMap& m = Load();
    EXPECT_EQ(m.bgCenterX, 100);
    GameArea = -11;
    // Clearing both flags makes the next Step read the map of the new area.
    WMapBackgroundLoaded = WMapPointsLoaded = 0;
    Step(0);
    EXPECT_EQ(m.bgCenterX, 100);
    EXPECT_EQ(m.bgCenterY, 120);
    EXPECT_EQ(m.scrollMargin, 30);
    EXPECT_EQ(m.points[0].x, 100);
}

TEST_F(WMapReadTest, PointNameChangeOnlyWhenItsComparisonHolds) {
    WriteDungeonNamed(2, "Old");
    // Each change applies to the point read just before it, and only if its comparison is true: 1
    // == 2 fails, so "never" is not used. On an event point it replaces the label; on a dungeon
    // point it replaces the name in the record, which both points of dungeon 2 share.
    WriteMap("EVENT 1 1 9 before\nPOINTNAMECHANGE 2 >= 2 after\nDANGEON 5 5 2\n"
             "POINTNAMECHANGE 1 == 2 never\nEVENT 7 7 8 keep\nPOINTNAMECHANGE 3 > 2 kept2\n"
             "DANGEON 9 9 2\nPOINTNAMECHANGE 1 <= 1 Renamed\n");
    WMap& m = Load();
    EXPECT_STREQ(m.points[0].label, "after");
    EXPECT_EQ(m.points[0].nameLength, 5);
    EXPECT_STREQ(m.points[2].label, "kept2");
    EXPECT_STREQ(m.dungeons[0].name, "Renamed");
    EXPECT_EQ(m.points[3].nameLength, 7);
}

TEST_F(WMapReadTest, TablesStopAtTheirSizes) {
    std::string text;
    // Thirty points fill the point table. The 799 roads after them leave one free place, which the
    // ROADU line takes, so the closing ROAD line finds the table full.
    for (int i = 0; i < 30; ++i) text += "EVENT " + std::to_string(i * 3) + " 0 " + std::to_string(i) + " p\n";
    for (int i = 0; i < 799; ++i) text += "ROAD 0 " + std::to_string(i + 1) + " 5 " + std::to_string(i + 1) + "\n";
    // The 800th road is left open; the 31st point is ignored but closes it.
    text += "ROADU 900 900 0 0\nEVENT 901 911 99 late\nROAD 1 1 2 2\n";
    WriteMap(text);
    WMap& m = Load();
    EXPECT_EQ(m.pointCount, kWMapPointMax);
    EXPECT_EQ(m.roadCount, kWMapRoadMax);
    EXPECT_EQ(m.points[29].id, 29);
    EXPECT_EQ(m.roads[798].y1, 799 - 240);
    // The end comes from the EVENT line that follows and not from the 0 0 on the ROADU line.
    EXPECT_EQ(m.roads[799].x2, 901 - 320);
    EXPECT_EQ(m.roads[799].y2, 911 - 240);
}

TEST_F(WMapReadTest, ARoadOpenAtTheEndIsDropped) {
    WriteMap("EVENT 0 0 1 a\nROAD 0 0 10 0\nEVENT 10 0 2 b\nROADU 10 0 0 0\n");
    WMap& m = Load();
    EXPECT_EQ(m.roadCount, 1);
    // Point 1 is where the dropped road began, and it keeps no link to it.
    EXPECT_EQ(m.points[1].roads[2], -1);
}

TEST_F(WMapReadTest, AMissingFileLeavesAnEmptyMapTriedAgain) {
    WMap& m = Load();
    EXPECT_EQ(m.pointCount, 0);
    // A failed read leaves both flags at 0, so the next Step tries again without being asked, and
    // finds the file written in the meantime.
    EXPECT_EQ(WMapBackgroundLoaded, 0);
    EXPECT_EQ(WMapPointsLoaded, 0);
    WriteMap("EVENT 0 0 1 a\n");
    Step(0);
    EXPECT_EQ(WMapPointsLoaded, 1);
    EXPECT_EQ(m.pointCount, 1);
}

// A reload (WMAP_LOADSTART) naming the picture in hand keeps it; another
// area's map loads its own.
TEST_F(WMapReadTest, AReloadKeepsThePictureItNamesAgain) {
    WritePicture("graphic/WMap/a.jpg", 40, 30);
    WritePicture("graphic/WMap/b.jpg", 50, 20);
    WriteMap("BG a\nEVENT 0 0 1 a\n");
    WriteMap("BG b\nEVENT 0 0 1 b\n", 11);
    WMap& m = Load();
    const int first = m.bgGraph;
    ASSERT_NE(first, -1);
    EXPECT_EQ(m.bgWidth, 40);
    // The file now has another size, so a width of 40 shows that the picture was kept and 60 would
    // show a new read.
    WritePicture("graphic/WMap/a.jpg", 60, 60);  // not read again
    WMapReloadRequest = 1;
    Step(0);
    EXPECT_EQ(m.bgGraph, first);
    EXPECT_EQ(m.bgWidth, 40);
    GameArea = -11;
    WMapBackgroundLoaded = WMapPointsLoaded = 0;
    Step(0);
    EXPECT_EQ(m.bgWidth, 50);
    EXPECT_EQ(m.bgHeight, 20);
    GameArea = -10;
    WMapBackgroundLoaded = WMapPointsLoaded = 0;
    Step(0);
    // Area 11 replaced the picture in hand, so coming back reads a.jpg from the disk, with its new
    // size.
    EXPECT_EQ(m.bgWidth, 60);
}

TEST_F(WMapReadTest, DungeonFileDefaultsAndClamps) {
    DungeonInfo d;
    // A file with nothing but a remark still loads, and the fields keep their defaults.
    WriteDungeon(7, "; nothing\n");
    ASSERT_TRUE(LoadDungeonInfo(7, d));
    EXPECT_EQ(d.id, 7);
    EXPECT_STREQ(d.name, "");
    EXPECT_STREQ(d.description[2], "");
    EXPECT_EQ(d.difficulty, 0);
    EXPECT_EQ(d.equip_max, 0);
    EXPECT_EQ(d.item_max, 0);
    EXPECT_EQ(d.depth, 1);
    // Each case sets one field through a member pointer. item_max is held to 0 to 3, equip_max to
    // at most 10 and depth to 1 to 99, while difficulty is taken as written, even below zero.
    struct Case {
        const char* line;
        int16_t DungeonInfo::*field;
        int value;
    } cases[] = {{"item_max 5", &DungeonInfo::item_max, 3},       {"item_max -1", &DungeonInfo::item_max, 0},
                 {"equip_max 12", &DungeonInfo::equip_max, 10},   {"depth 0", &DungeonInfo::depth, 1},
                 {"depth 150", &DungeonInfo::depth, 99},          {"difficulty -7", &DungeonInfo::difficulty, -7},
                 {"equip_max 4", &DungeonInfo::equip_max, 4}};
    for (const Case& c : cases) {
        WriteDungeon(7, std::string(c.line) + "\n");
        ASSERT_TRUE(LoadDungeonInfo(7, d));
        EXPECT_EQ(d.*c.field, c.value) << c.line;
    }
    // The name has 45 bytes and is cut to 39; the thumbnail name is cut to 11. The texts stand on
    // the lines after their keyword, three of them for the description, while the thumbnail name
    // follows on the same line.
    WriteDungeon(7, "name\nAB" + std::string(43, 'x') + "\nfloor_view\nB%dF\nlast_floor\nDeep\n"
                    "description\none\ntwo\nthree\nthumbnail_filepath abcdefghijklmnop\n");
    ASSERT_TRUE(LoadDungeonInfo(7, d));
    EXPECT_EQ(std::strlen(d.name), 39u);
    EXPECT_STREQ(d.floor_view, "B%dF");
    EXPECT_STREQ(d.last_floor, "Deep");
    EXPECT_STREQ(d.description[0], "one");
    EXPECT_STREQ(d.description[2], "three");
    EXPECT_STREQ(d.thumbnail_filepath, "abcdefghijk");
}

TEST_F(WMapReadTest, LongNamesAreCutOnACharacterBoundary) {
    // "a" then 22 double-byte characters: 45 bytes, cut at 39 between pairs;
    // the pairs alone (44 bytes) would split the 20th at 39.
    std::string name = "a";
    for (int i = 0; i < 22; ++i) name += "あ";
    DungeonInfo d;
    WriteDungeon(8, "name\n" + name + "\n");
    ASSERT_TRUE(LoadDungeonInfo(8, d));
    EXPECT_EQ(std::strlen(d.name), 39u);
    WriteDungeon(8, "name\n" + name.substr(1) + "\n");  // 44 bytes of pairs
    ASSERT_TRUE(LoadDungeonInfo(8, d));
    EXPECT_EQ(std::strlen(d.name), 38u);
    // An event point's label follows the same rule: 19 whole pairs, 38 bytes.
    WriteMap("EVENT 0 0 1 " + name.substr(1) + "\n");
    EXPECT_EQ(Load().points[0].nameLength, 38);
}

TEST_F(WMapReadTest, AMissingFileOrIdZeroLeavesTheRecord) {
    DungeonInfo d;
    d.depth = 42;
    EXPECT_FALSE(LoadDungeonInfo(9, d));
    // The file for id 0 exists, so it is the id itself that is refused. Both failures leave the
    // record as it was, with depth 42 and the default id -1.
    WriteDungeon(0, "depth 5\n");
    EXPECT_FALSE(LoadDungeonInfo(0, d));
    EXPECT_EQ(d.depth, 42);
    EXPECT_EQ(d.id, -1);
}

}  // namespace
