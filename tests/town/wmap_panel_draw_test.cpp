// The dungeon panel and the result screens read back from the draw-call log.
#include "items/item_fixture.h"
#include "town/wmap_draw_fixture.h"

#include <numbers>

namespace {
using namespace wmap_draw_test;

// Draws the dungeon panel and the result screens through one function, with GameFloor choosing the
// screen and PlayFrame the moment of its animation. PanelDrawTest finds the slot of dungeon 1 and
// adds it to the panel code, so tests can change that dungeon's limits before drawing.
// ResultDrawTest builds on this with a finished dive in CurrentDungeon and a score on the map.
// Expected positions belong to the frame set beforehand, since the panels slide and their lines
// appear over time.
class PanelDrawTest : public WMapDrawTest {
protected:
    void SetUp() override {
        WMapDrawTest::SetUp();
        // The first byte of a dungeon point's label holds its index in the map's dungeon list. The
        // cast keeps it from turning negative where char is signed.
        index_ = static_cast<uint8_t>(map_->points[map_->FindWMapPointById(1, true)].label[0]);
        GameFloor = kPanelCode + index_;
        PlayFrame = 20;
    }
    DungeonInfo& Dungeon() { return map_->dungeons[index_]; }
    std::vector<DrawCall> Panel() { return Logged([] { DrawDungeonPanel(); }); }
    static int Crosses(const std::vector<DrawCall>& log, const char* kind) {
        int n = 0;
        for (const DrawCall& c : log) n += c.kind == kind && c.handle == CrossImage;
        return n;
    }
    int index_ = 0;
};

TEST_F(PanelDrawTest, SlidInAtFrameTwentyEverythingStandsInPlace) {
    Dungeon().item_max = 1;
    const auto log = Panel();
    EXPECT_TRUE(HasWindow(log, 265, 75, 245, 190));
    EXPECT_TRUE(HasWindow(log, 30, 133, 110, 0));
    EXPECT_TRUE(HasWindow(log, 58, 228, 55, 143));
    // item_max 1: gear slots 1 and 2 crossed, 27 pixels from the ring at (142, 66).
    int crosses = 0;
    for (const DrawCall& c : log) {
        if (c.kind != "rotated" || c.handle != CrossImage) continue;
        // Only the distance from the ring's centre is checked, so the crosses' angles are left
        // open.
        const double dx = c.reals[0] - 142, dy = c.reals[1] - 66;
        EXPECT_NEAR(std::hypot(dx, dy), 27, 1e-6);
        EXPECT_DOUBLE_EQ(c.reals[2], 0.7);
        ++crosses;
    }
    EXPECT_EQ(crosses, 2);
    const DrawCall* name = Text(log, "Cellar");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->ints[0], 265 + 34);
    EXPECT_EQ(name->ints[1], 107);
}

TEST_F(PanelDrawTest, TheDifficultyShowsItsNameOrItsStars) {
    struct Case { int difficulty; std::vector<std::string> texts; };
    const std::string ten = [] { std::string s; for (int i = 0; i < 10; ++i) s += "★"; return s; }();
    // A positive difficulty is written as stars in rows of ten, so 25 gives 10, 10 and 5. Zero and
    // -1 have names of their own, and -2 shows nothing beside the label.
    const Case cases[] = {
        {0, {"チュートリアル"}}, {-1, {"トライアル"}}, {25, {ten, ten, "★★★★★"}}, {-2, {}},
    };
    for (const Case& c : cases) {
        Dungeon().difficulty = static_cast<int16_t>(c.difficulty);
        const auto log = Panel();
        const DrawCall* label = Text(log, "　 難易度:");
        ASSERT_NE(label, nullptr);
        std::vector<DrawCall> shown;
        for (const DrawCall& t : Texts(log)) {
            // The window of 21 pixels below the label just takes in three rows, at 0, 10 and 20.
            // Text less than 104 pixels to the right, such as the label itself, is left out.
            if (t.ints[1] >= label->ints[1] && t.ints[0] >= label->ints[0] + 104 && t.ints[1] < label->ints[1] + 21)
                shown.push_back(t);
        }
        ASSERT_EQ(shown.size(), c.texts.size()) << c.difficulty;
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].text, c.texts[k]);
            // Each further row is set 13 pixels right and 10 down, so the rows form a slant.
            EXPECT_EQ(shown[k].ints[0], label->ints[0] + 104 + 13 * static_cast<int>(k));
            EXPECT_EQ(shown[k].ints[1], label->ints[1] + 10 * static_cast<int>(k));
        }
    }
}

TEST_F(PanelDrawTest, RingsPastTheLimitAreCrossedAndBlink) {
    Dungeon().equip_max = 3;
    // Five rings against a limit of 3 cover both cases past the limit: rows 4 and 5 hold a ring,
    // rows 6 to 10 are empty.
    for (int i = 0; i < 5; ++i) RingCarryList[i] = testing_items::PutItem(i, {.id = 10001 + i});
    // The size of the crosses stays the same while their strength falls from 140 at frame 20 to
    // 100 at frame 24.
    for (const auto [frame, strength] : {std::pair{20, 140}, std::pair{24, 100}}) {
        PlayFrame = frame;
        int crossed = 0;
        for (const DrawCall& c : Panel()) {
            if (c.kind != "stretched" || c.handle != CrossImage) continue;
            EXPECT_EQ(c.ints[2] - c.ints[0], 100);
            EXPECT_EQ(c.ints[3] - c.ints[1], 17);
            EXPECT_EQ(c.strength, strength);
            ++crossed;
        }
        EXPECT_EQ(crossed, 7) << frame;  // rows 4 to 10, the empty ones too
    }
}

TEST_F(PanelDrawTest, DuringTheEntryEventThePanelSlidesOut) {
    GameFloor = kEntryCode + index_;
    // During the entry event PlayFrame is negative: -19 is the last frame that still draws the
    // panel, and from -20 on nothing may be logged.
    PlayFrame = -19;
    EXPECT_FALSE(Panel().empty());
    for (const int frame : {-20, -21, -300}) {
        PlayFrame = frame;
        EXPECT_TRUE(Panel().empty()) << frame;
    }
    GameFloor = kPanelCode + 5;  // no such dungeon
    PlayFrame = 20;
    EXPECT_TRUE(Panel().empty());
}

// Prepares a dive that ended on floor 2 with 530 points. CurrentDungeon is a copy, so changing its
// floor text leaves the map's own dungeon as it was.
class ResultDrawTest : public PanelDrawTest {
protected:
    void SetUp() override {
        PanelDrawTest::SetUp();
        CurrentDungeon = Dungeon();
        CurrentDungeon.depth = 2;
        std::strcpy(CurrentDungeon.floor_view, "B%dF");
        map_->resultPoints = 530;
    }
    static int Line(int k) { return k == 0 ? 183 - 138 : std::min(183 - 138 + 25 + 21 * (k - 1), 183 + 34); }
};

TEST_F(ResultDrawTest, LinesComeOneEveryTwentyFramesAndTheTotalCountsUp) {
    GameFloor = kResultReturned - 1;
    struct Case { int t; int total; };
    // The total grows by 10 a frame over 53 frames: at 271 it stands 26 frames in and shows 260,
    // at 298 it reaches 530 and then holds.
    for (const Case c : {Case{271, 530 * 26 / 53}, Case{298, 530}, Case{400, 530}}) {
        PlayFrame = c.t;
        char total[32];
        // The text must match in full, including the padding of the number to seven places.
        std::snprintf(total, sizeof total, "%7dpts.", c.total);
        const auto log = Panel();
        const DrawCall* shown = Text(log, total);
        ASSERT_NE(shown, nullptr) << c.t;
        EXPECT_EQ(shown->ints[0], 109 + 325);
        EXPECT_EQ(shown->ints[1], 183 + 34 + 184);
    }
    PlayFrame = 40;  // lines 0 … 2
    const auto log = Panel();
    EXPECT_NE(Text(log, "●持ち帰った消費アイテム："), nullptr);
    EXPECT_EQ(Text(log, "●持ち帰ったその他のアイテム："), nullptr);
}

TEST_F(ResultDrawTest, TheHeadlineTakesTheFloorTextSafely) {
    GameFloor = kResultReturned - 1;
    PlayFrame = 0;
    struct Case { const char* format; const char* floor; };
    // The floor text comes from a data file, so just a number directive may be filled in. Others
    // such as %s or %n stay as written, and so does a second %d; the floor is then added at the
    // end. In the last case %% becomes one percent sign and %02d gives 02.
    for (const Case c : {Case{"B%dF", "B2F"}, Case{"%s", "%s2"}, Case{"%d%d", "%d%d2"}, Case{"%n", "%n2"},
                         Case{"%%B%02d", "%B02"}}) {
        std::strcpy(CurrentDungeon.floor_view, c.format);
        const std::string expected = "「Cellar」の " + std::string(c.floor) + " から帰還した。";
        const auto log = Panel();
        const DrawCall* line = Text(log, expected);
        ASSERT_NE(line, nullptr) << c.format;
        EXPECT_EQ(line->ints[0], 106);
        EXPECT_EQ(line->ints[1], Line(0));
    }
}

TEST_F(ResultDrawTest, TheThirdScreenSlidesOutAndAFallMarksNoTab) {
    GameFloor = -10220;
    PlayFrame = 29;
    EXPECT_FALSE(Panel().empty());
    // Frame 30 is the first with nothing drawn; here the slide counts upward, unlike the entry
    // event's.
    PlayFrame = 30;
    EXPECT_TRUE(Panel().empty());
    // The star marks the chosen tab unless she fell.
    for (const int code : {kResultCleared - 1, kResultFell - 1}) {
        GameFloor = code;
        PlayFrame = 298;
        int stars = 0;
        // The comparison adds 0 or 1, so stars counts the rotated calls that use the first star
        // picture.
        for (const DrawCall& c : Panel()) stars += c.kind == "rotated" && c.handle == CursorStarImages[0];
        EXPECT_EQ(stars, code == kResultFell - 1 ? 0 : 1) << code;
    }
}

TEST(FloorText, LongTextsAreCutOnACharacterBoundary) {
    char out[8];
    // The terminator needs a byte as well, so four characters of two bytes each would take nine.
    FormatBounded(out, sizeof out, "%s", "ああああ");  // 8 bytes: the fourth does not fit
    EXPECT_STREQ(out, "あああ");
    FormatFloorText(out, sizeof out, "%+3d", 5);
    // Sign and width in the directive are kept: 5 becomes +5, padded to three places.
    EXPECT_STREQ(out, " +5");
}

}  // namespace
