// One frame of play through the dive stage: the order of its steps, the
// switch lock, the play pause, a focused object, the system menu, extra
// enemy groups, lights, the camp menu and the end of the dive.
#include "dive_fixture.h"

#include "characters/enemy_spawn.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_cells.h"
#include "dungeon/play_update.h"
#include "town/camp_menu.h"

using namespace testing_dive;

namespace {
// A snapshot of the switch lock and the unpressed switches at the moment the floor data is loaded.
// A value of -1 means that the moment was never reached, which neither field can be mistaken for
// in a dive that started.
struct EntryLock {
    int switchLock = -1;
    int switches = -1;
};
EntryLock g_entry;

// Every step still goes to Record, so g_reports fills as usual. The snapshot has to be taken
// inside the frame: by the time Frame() returns, the same frame has already counted the lock down
// once, from 199 to 198.
void RecordEntry(PlayStep step, int value) {
    Record(step, value);
    if (step == PlayStep::FloorDataLoaded && CurrentSession && value == 2) {
        g_entry = {CurrentSession->switchLock, CountUnpressedSwitches(CurrentSession)};
    }
}

class DivePlayFrameTest : public DiveTest {
protected:
    // The fixture's first frame enters the floor and also plays once, so each test starts with
    // PlayFrame at 1 and one count already taken from the lock and the drop ages. The watcher goes
    // in before the dive starts, because otherwise the entry would pass unseen; the reports of
    // that frame are then dropped.
    void SetUp() override {
        DiveTest::SetUp();
        g_entry = {};
        SetPlayStepWatcher(&RecordEntry);
        StartFixtureDive();
        ASSERT_TRUE(Frame());
        ASSERT_NE(CurrentSession, nullptr);
        g_reports.clear();
    }
    std::vector<PlayStep> Steps() const {
        std::vector<PlayStep> out;
        for (const Report& r : g_reports) out.push_back(r.step);
        return out;
    }
};
}  // namespace

// This is the full list of a play frame, 13 steps. The tests below compare with that number to
// tell a whole frame from a shortened one, so a new step changes their counts as well.
TEST_F(DivePlayFrameTest, APlayFrameRunsItsStepsInOrder) {
    ASSERT_TRUE(Frame());
    using P = PlayStep;
    EXPECT_EQ(Steps(), (std::vector<P>{P::ExtraGroup, P::Tutorial, P::DropAges, P::SwitchLock, P::Lights,
                                       P::MapEffects, P::Enemies, P::Heroine, P::MagicObjects,
                                       P::PlayFrameAdvanced, P::GearRotation, P::ExitTest, P::FrameCounted}));
    EXPECT_EQ(PlayFrame, 2);
    EXPECT_EQ(DungeonFrameCounter, 2);
}

// An age of 48 would be 51 after three frames, but it stops at 50, and one that starts at 50 stays
// there.
TEST_F(DivePlayFrameTest, RecentDropsAgeUpToFifty) {
    S().recentDrops[0] = {3, 4, 48};
    S().recentDrops[1] = {5, 6, 50};
    Frames(3);
    EXPECT_EQ(S().recentDrops[0].age, 50);
    EXPECT_EQ(S().recentDrops[1].age, 50);
    EXPECT_EQ(S().recentDrops[2].age, 4);  // 0 at entry, then four play frames
}

// The lock falls by one a frame: 199 at entry, 198 after the frame in SetUp, 101 after 97 more,
// then 100. That is 99 counts, and five further frames with the switch still unpressed leave it at
// 100.
TEST_F(DivePlayFrameTest, OneSwitchWithoutABossLocksFor99FramesThenHolds) {
    EXPECT_EQ(g_entry.switches, 1);
    EXPECT_EQ(g_entry.switchLock, 199);
    EXPECT_EQ(S().switchLock, 198);  // the first play frame counted
    Frames(97);
    EXPECT_EQ(S().switchLock, 101);
    Frames(1);
    EXPECT_EQ(S().switchLock, 100);
    Frames(5);
    EXPECT_EQ(S().switchLock, 100);
}

// Frames that pass under the pause are not made up for later: after three of them a single running
// frame adds one to the counter, not four.
TEST_F(DivePlayFrameTest, ThePlayPauseWithoutACampMenuCountsNothing) {
    const int counter = DungeonFrameCounter;
    const int playFrame = PlayFrame;
    GameMainStopped = 1;
    Frames(3);
    EXPECT_EQ(DungeonFrameCounter, counter);
    EXPECT_EQ(PlayFrame, playFrame);
    GameMainStopped = 0;
    Frames(1);
    EXPECT_EQ(DungeonFrameCounter, counter + 1);
}

// While focusedMg names a record, the enemies, the heroine, the lights and the switch lock are all
// left out, yet PlayFrame still advances. With a lifetime of 3 the record survives two frames and
// is freed in the third, which also sets the focus back to -1.
TEST_F(DivePlayFrameTest, AFocusedObjectAloneStepsUntilItsRecordIsFree) {
    MgRecord& r = S().mgs[5];
    r = MgRecord{};
    r.type = 99999;  // no behaviour: it only ages
    r.lifetime = 3;
    S().focusedMg = 5;
    // The menu is marked open by hand to show that a focused frame shuts it: the flag goes to 0
    // and the state to -25, the same pair that closing it by key leaves.
    SystemMenuOpen = 1;
    SystemMenuState = 1;
    const int playFrame = PlayFrame;
    ASSERT_TRUE(Frame());
    using P = PlayStep;
    EXPECT_EQ(Steps(), (std::vector<P>{P::MapEffects, P::MagicObjects, P::PlayFrameAdvanced, P::GearRotation,
                                       P::ExitTest, P::FrameCounted}));
    EXPECT_EQ(SystemMenuOpen, 0);
    EXPECT_EQ(SystemMenuState, -25);
    EXPECT_EQ(PlayFrame, playFrame + 1);
    EXPECT_EQ(S().focusedMg, 5);
    Frames(1);
    EXPECT_EQ(S().focusedMg, 5);
    Frames(1);  // age 3: freed, and the focus with it
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(S().focusedMg, -1);
    g_reports.clear();
    Frames(1);
    EXPECT_EQ(Steps().size(), 13u);
}

TEST_F(DivePlayFrameTest, AFocusedObjectThatEndsItsOwnFocusHandsThePlayBack) {
    MgRecord& r = S().mgs[5];
    r = MgRecord{};
    r.type = 23999;  // the boss's last look: focuses itself, lets go a frame before its end
    r.ownerCode = 0;
    S().focusedMg = 5;
    int frames = 0;
    // The limit of 100 turns a focus that is never released into a failed comparison instead of an
    // endless loop. The frame in which the focus goes is counted too, so 65 means that it was let
    // go during the 65th.
    while (S().focusedMg == 5 && frames < 100) {
        ASSERT_TRUE(Frame());
        ++frames;
    }
    EXPECT_EQ(S().focusedMg, -1);
    EXPECT_EQ(frames, 65);
    g_reports.clear();
    Frames(1);
    EXPECT_EQ(Steps().size(), 13u) << "the whole play frame again";
}

// The frame that opens the menu already skips the play steps; only the last three of the 13 still
// run. A held key counts once, so the second frame with Esc down neither closes the menu nor opens
// it anew.
TEST_F(DivePlayFrameTest, AFreshEscOpensTheSystemMenuInsteadOfAPlayFrame) {
    kit::testing::SetKey(KEY_ESCAPE, true);
    ASSERT_TRUE(Frame());
    using P = PlayStep;
    EXPECT_EQ(Steps(), (std::vector<P>{P::GearRotation, P::ExitTest, P::FrameCounted}));
    EXPECT_EQ(SystemMenuOpen, 1);
    EXPECT_EQ(SystemMenuState, 1);  // the event frame showed it
    g_reports.clear();
    ASSERT_TRUE(Frame());  // still held: the game stands
    EXPECT_EQ(Steps(), (std::vector<P>{P::GearRotation, P::ExitTest, P::FrameCounted}));
    kit::testing::SetKey(KEY_ESCAPE, false);
    Frames(1);
    EXPECT_EQ(SystemMenuOpen, 1);
    Press(KEY_X);  // closes it
    EXPECT_EQ(SystemMenuOpen, 0);
    EXPECT_EQ(SystemMenuState, -25);
    g_reports.clear();
    Frames(1);
    EXPECT_EQ(Steps().size(), 13u);
}

// With the flag set, Esc costs nothing: the frame runs all 13 steps. The flag is a global, so the
// test clears it at the end.
TEST_F(DivePlayFrameTest, TheBlockingFlagKeepsTheMenuShut) {
    SystemMenuBlocked = 1;
    kit::testing::SetKey(KEY_ESCAPE, true);
    ASSERT_TRUE(Frame());
    kit::testing::SetKey(KEY_ESCAPE, false);
    EXPECT_EQ(SystemMenuOpen, 0);
    EXPECT_EQ(Steps().size(), 13u);
    SystemMenuBlocked = 0;
}

// Starting from 1959, the three frames pass 1960, where a group would be due. The count staying at
// 3 shows that a group which cannot be placed is not used up.
TEST_F(DivePlayFrameTest, WithAnEmptyEnemyTableTheExtraGroupFrameReturnsAtOnce) {
    S().extraSpawnCount = 3;
    PlayFrame = 1959;
    Frames(3);
    EXPECT_EQ(S().extraSpawnCount, 3);
    EXPECT_EQ(PlayFrame, 1962);
}

TEST_F(DivePlayFrameTest, LightsOnADarkFloor) {
    // "darken 2", one light started.
    S().darkness = 120;
    S().ApplyDarknessLevel(2);
    S().lightTimers[0] = {0, 3, 4};
    ASSERT_TRUE(Frame());
    EXPECT_EQ(std::vector<int>(S().sightRanges, S().sightRanges + 4), (std::vector<int>{6, 8, 4, 5}));
    // The light's last frame is the one that brings it to 1900, when the ranges are still the lit
    // ones. The next frame clears the timer to -1 and the ranges drop in that same frame.
    S().lightTimers[0].age = 1899;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(S().lightTimers[0].age, 1900);
    EXPECT_EQ(std::vector<int>(S().sightRanges, S().sightRanges + 4), (std::vector<int>{6, 8, 4, 5}));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(S().lightTimers[0].age, -1);
    EXPECT_EQ(S().lightTimers[0].a, -1);
    EXPECT_EQ(std::vector<int>(S().sightRanges, S().sightRanges + 4), (std::vector<int>{3, 4, 3, 3}));

    // "darken 1", three lights at once: held at the brightest level.
    S().darkness = 60;
    for (int i = 0; i < 3; ++i) S().lightTimers[i] = {0, -1, -1};
    ASSERT_TRUE(Frame());
    EXPECT_EQ(std::vector<int>(S().sightRanges, S().sightRanges + 4), (std::vector<int>{16, 20, 12, 15}));

    // "darken 0": the lights do not age.
    S().darkness = 0;
    const int age = S().lightTimers[0].age;
    Frames(2);
    EXPECT_EQ(S().lightTimers[0].age, age);
}

TEST_F(DivePlayFrameTest, AskingToCampOpensTheMenuAndItsCloseLetsHerOut) {
    Player& h = *S().player;
    // An earlier menu is closed first.
    S().campMenu = OpenCampMenu(&S(), &h);
    ASSERT_NE(S().campMenu, nullptr);
    EXPECT_EQ(GameMainStopped, 1);
    EXPECT_EQ(h.state, kCampMenuOpenState);
    // The request is written after OpenCampMenu because opening a menu overwrites her state. State
    // 2000 with a pose timer of 77 is what the update takes as asking to camp.
    h.state = 2000;
    h.PoseTimer = 77;
    const int playFrame = PlayFrame;
    ASSERT_TRUE(Frame());
    ASSERT_NE(S().campMenu, nullptr);
    EXPECT_EQ(h.state, kCampMenuOpenState);
    EXPECT_EQ(h.PoseTimer, 1);  // opened and stepped once in that update
    EXPECT_EQ(PlayFrame, playFrame);  // no play frame while it is open
    using P = PlayStep;
    EXPECT_EQ(Steps(), (std::vector<P>{P::GearRotation, P::ExitTest, P::FrameCounted}));
    // Its last leaving frame ends it: the host closes and deletes it.
    h.state = kCampLeaving;
    h.PoseTimer = 30;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(S().campMenu, nullptr);
    EXPECT_EQ(h.state, kCampMenuClosedState);
    EXPECT_EQ(GameMainStopped, 0);
    EXPECT_EQ(EventsSuspended, 0);
    EXPECT_EQ(FieldHidden, 0);
    EXPECT_EQ(PlayFrame, playFrame);
}

// The pause and the hidden field are globals that outlive the session, so ending the dive has to
// lift them along with the menu; otherwise the next dive would begin stopped.
TEST_F(DivePlayFrameTest, ADiveEndingUnderTheCampMenuClosesAndFreesIt) {
    Player& h = *S().player;
    S().campMenu = OpenCampMenu(&S(), &h);
    ASSERT_NE(S().campMenu, nullptr);
    ASSERT_EQ(GameMainStopped, 1);
    EndPlaySession();  // the sanitizer build reports the menu if it is left behind
    EXPECT_EQ(CurrentSession, nullptr);
    EXPECT_EQ(GameMainStopped, 0);
    EXPECT_EQ(FieldHidden, 0);
}

TEST_F(DivePlayFrameTest, ACampPoseShorterThan77DoesNotOpenIt) {
    Player& h = *S().player;
    h.state = 2000;
    h.PoseTimer = 10;
    // The check sits in the hook after the update, while the session is certain to exist for S().
    stage_->afterUpdate = [&](int) { EXPECT_EQ(S().campMenu, nullptr); };
    ASSERT_TRUE(Frame());
}

// Her state doubles as the result: -10000 ends the dive within one frame and turns up again in
// GameFloor. The session is gone afterwards, so only globals and the stage can be looked at, and
// the depth stays at 1.
TEST_F(DivePlayFrameTest, ADiveResultEndsTheDive) {
    Frames(2);
    S().player->state = -10000;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(CurrentSession, nullptr);
    EXPECT_EQ(stage_->divesEnded, 1);
    EXPECT_EQ(GameArea, -10);
    EXPECT_EQ(GameFloor, -10000);
    EXPECT_EQ(CurrentDungeon.depth, 1);
    EXPECT_EQ(stage_->lastDepth, 1);
}

// Extra enemy groups need an enemy table: the sample dungeon's first floor,
// its enemies served by the test kind.
class ExtraGroupTest : public DiveTest {};

// PlayFrame is set three short of each multiple of 1960, and six frames then carry it across: 1957
// runs to 1963. The fourth crossing, at 7840, finds the count already at 0 and must add nothing to
// the list.
TEST_F(ExtraGroupTest, OneGroupEach1960FramesWhileAnyAreDue) {
    UseSampleData();
    StartStage(DiveSetup{});
    ASSERT_TRUE(Frame());
    ASSERT_NE(CurrentSession, nullptr);
    S().extraSpawnCount = 3;
    std::vector<int> spawnedAt;
    int last = 3;
    stage_->afterUpdate = [&](int) {
        if (CurrentSession && S().extraSpawnCount != last) {
            // The group step comes before PlayFrame advances and the hook runs after it, so a
            // group placed in frame 1960 is seen with PlayFrame at 1961.
            spawnedAt.push_back(PlayFrame - 1);
            last = S().extraSpawnCount;
        }
    };
    for (int at : {1960, 3920, 5880, 7840}) {
        PlayFrame = at - 3;
        Frames(6);
    }
    EXPECT_EQ(spawnedAt, (std::vector<int>{1960, 3920, 5880}));
    EXPECT_EQ(S().extraSpawnCount, 0);
}

// The rank is changed once the floor is running, and the frames cross 1960 just as above. The
// count must stay at 3: the groups are held back, not spent.
TEST_F(ExtraGroupTest, TheEasiestRankSpawnsNone) {
    UseSampleData();
    StartStage(DiveSetup{});
    ASSERT_TRUE(Frame());
    GameRank = 0;
    S().extraSpawnCount = 3;
    PlayFrame = 1957;
    Frames(6);
    EXPECT_EQ(S().extraSpawnCount, 3);
}
