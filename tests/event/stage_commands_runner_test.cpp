// The message, choice and floor commands through the runner: when a message
// closes, how the choice window takes the keys, and how a town menu holds
// the event.
#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "event_fixture.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "support/ui_fixture.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class StageCommandsRunnerTest : public EventTest {
protected:
    // Frames until GFB[1] is set (the line after the command ran); -1 when
    // it is not set within `limit` frames.
    int FramesUntilFlag(int limit) {
        for (int f = 1; f <= limit; ++f) {
            if (!Frame()) return -1;
            if (GFB[1]) return f;
        }
        return -1;
    }
    void Press(int key) {
        Key(key, true);
        ASSERT_TRUE(Frame());
        Key(key, false);
        ASSERT_TRUE(Frame());
    }
};

TEST_F(StageCommandsRunnerTest, MessageClosesByItselfInTheNinetiethFrame) {
    WriteEvent("t", "MSG J 90\nhello\nthere\nGFB_PUT 1 1\n");
    Start("t");
    ASSERT_TRUE(Frame());  // the MSG line runs
    EXPECT_EQ(MessageWindow.messageTimer, kMessageTyped);
    // An event starts with the timer at 1, so its first message comes in as page 1.
    EXPECT_EQ(MessageWindow.pages[1].face, 2);
    EXPECT_EQ(FramesUntilFlag(200), 90);
}

TEST_F(StageCommandsRunnerTest, MessageWithoutCloseFramesWaitsForZ) {
    WriteEvent("t", "MSG J 0\nhello\nthere\nGFB_PUT 1 1\n");
    Start("t");
    ASSERT_TRUE(Frames(200));
    EXPECT_EQ(GFB[1], 0);
    Press(KEY_Z);  // shows the whole text
    Press(KEY_Z);  // closes it
    EXPECT_EQ(GFB[1], 1);
}

TEST_F(StageCommandsRunnerTest, CancelKeyMovesToTheCancelChoiceThenConfirmsIt) {
    WriteEvent("t",
               "SELECT 3\nはい a\nいいえ b\n後で c\n"
               "LABEL a\nGFB_PUT 2 1\nLABEL b\nGFB_PUT 1 1\n");
    Start("t");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(es().choiceCount, 3);
    EXPECT_EQ(es().cancelChoice, 1);
    EXPECT_EQ(es().choiceCursor, 0);
    EXPECT_GE(es().choiceState, 0);
    ASSERT_TRUE(Frames(3));
    SoundEffectPool[kSeSysEnter].requestCount = 0;
    Press(KEY_X);
    EXPECT_EQ(es().choiceCursor, 1);
    EXPECT_GE(es().choiceState, 0);
    EXPECT_EQ(GFB[1], 0);
    Press(KEY_X);
    EXPECT_EQ(SoundEffectPool[kSeSysEnter].requestCount, 1);
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(GFB[2], 0);
    SoundEffectPool[kSeSysEnter].requestCount = 0;
}

TEST_F(StageCommandsRunnerTest, TownMenuHoldsTheEventUntilItGivesTheFloorBack) {
    WorkScreen = MakeDrawableScreen(640, 480);
    WriteEvent("t", "GAMEFLOOR 23000\nGFB_PUT 1 1\n");
    Start("t");
    PlayFrame = 500;
    DrawRectShape(0, 0, 640, 480, PackColor(10, 200, 30), 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GameFloor, 23000);
    EXPECT_EQ(PlayFrame, -100);
    // The menu's backdrop is the screen as it was.
    ClearDrawTarget();
    DrawGraphAt(0, 0, WorkScreen, 0);
    EXPECT_EQ(PixelAt(320, 240), (Rgb{10, 200, 30}));
    ASSERT_TRUE(Frames(10));
    EXPECT_EQ(GFB[1], 0);
    GameFloor = 0;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
    DeleteGraphHandle(WorkScreen);
    WorkScreen = -1;
}

TEST_F(StageCommandsRunnerTest, FloorCodeInTheDungeonRestartsTheFloorClock) {
    auto sessionBox = std::make_unique<DungeonSession>();  // large: on the heap
    DungeonSession& session = *sessionBox;
    CurrentSession = &session;
    DungeonFrameCounter = 50;
    EXPECT_EQ(Line("GAMEFLOOR 3"), 0);
    EXPECT_EQ(GameFloor, 3);
    EXPECT_EQ(DungeonFrameCounter, -100);
    es().skipping = 1;
    EXPECT_EQ(Line("GAMEFLOOR 20000"), 1);
    EXPECT_EQ(es().skipping, 0);
    CurrentSession = nullptr;
    GameFloor = 0;
}

TEST_F(StageCommandsRunnerTest, BarTalkAndScrollNeedTheWorldMap) {
    EXPECT_EQ(Line("BAR_ADD 3 3"), 0);
    auto owned = std::make_unique<WMap>();
    WMap& map = *owned;
    EXPECT_EQ(CurrentWMap, &map);
    Line("BAR_ADD 3 3 5");
    EXPECT_EQ(map.barTalkCount, 2);
    EXPECT_EQ(map.barTalks[0].id, 3);
    EXPECT_EQ(map.barTalks[1].id, 5);
    map.barTalks[0].heard = 1;
    Line("BAR_ADD 3");
    EXPECT_EQ(map.barTalkCount, 2);
    EXPECT_EQ(map.barTalks[0].heard, 0);
    for (BarTalk& t : map.barTalks) t.id = t.id == -1 ? 1000 : t.id;
    Line("BAR_ADD 77");  // full of other ids: dropped
    EXPECT_EQ(map.barTalkCount, 2);
    Line("WMAP_SCROLL 10*2 -4");
    EXPECT_EQ(map.scrollX, 20);
    EXPECT_EQ(map.scrollY, -4);
    owned.reset();
    EXPECT_EQ(CurrentWMap, nullptr);
}

}  // namespace
