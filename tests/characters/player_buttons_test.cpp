// The heroine's buttons and special states: camp point, pickups, the front
// item, the gear ring, attack strength, minimap mode, teleport, warp, return
// circle, camp exit and voices.
#include "player_fixture.h"

#include "core/game_state.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/gear_ring.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "support/temp_folder.h"
#include "town/play_records.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <cstring>

namespace {
using testing_characters::PlayerTest;

// Drives the heroine through Frame, which sets the buttons, runs one Update and advances
// PlayFrame. SetUp resets globals that would otherwise carry over from an earlier test, and
// centres the camera on her starting place.
class PlayerButtonsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseItemDenied = 0;
        ManualPickup = 0;
        EventFileName[0] = '\0';
        GameOverFlag = 0;
        DungeonFrameCounter = 100;
        FieldCamera.centreX = FieldCamera.centreY = 10.5;
    }
    // Counts the map effect records that hold this type at the moment of the call; each comparison
    // adds 0 or 1.
    int Count(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type;
        return n;
    }
    // Reads how often the sound was requested, so a test needs no audio output to see it.
    int Sound(const char* name) { return SoundEffectPool[FindSoundEffectIndex(name)].requestCount; }
    int& Object(int x, int y) { return S().floorObjects[x * kFloorGridSize + y]; }
};

TEST_F(PlayerButtonsTest, ZAndXTogetherAtAnActiveCircleEnterTheCampPoint) {
    Player& h = Heroine();
    SetCellCode(11, 10, 120);  // a start circle beside her
    S().sroomcircle_start_itembox = 1;
    h.UpdatePosition(&S(), 1, 0);
    // The code is 1000 plus the cell code, here 1000 + 120. Both asserts guard the setup: without
    // a circle in reach that is active, the button press below would prove nothing.
    ASSERT_EQ(h.useCode, 1120);
    ASSERT_TRUE(IsRoomCircleActive(120, &S()));
    Frame(BTN_Z | BTN_X);
    EXPECT_EQ(h.state, 2000);
    EXPECT_EQ(h.AnimCounter, 0x5000);
    EXPECT_EQ(Count(4), 1);
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(Sound("magic00"), 1);
    EXPECT_EQ(Sound("chorus"), 1);
    // X is part of the pair here and must not also start the count for using an item.
    EXPECT_EQ(h.UseHoldCount, 0);
    for (int i = 0; i < 10; ++i) Frame(0);
    EXPECT_EQ(h.PoseTimer, 11);  // counted from its first frame
}

TEST_F(PlayerButtonsTest, AttackStrengthClimbsIn67Frames) {
    Player& h = Heroine();
    h.AttackStrength = 0.2;
    int frames = 0;
    // The climb covers 0.8, so a steady step of 0.012 needs 66.7 frames, rounded up to 67. The
    // limit of 100 ends the loop if the strength stops rising.
    while (h.AttackStrength < 1.0 && frames < 100) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 67);
}

TEST_F(PlayerButtonsTest, TheFirstFrameOfAStepsTheMinimapMode) {
    MiniMapMode = 2;
    // Buttons steps only the hold counters of LShift and X, so the test sets the one of A itself.
    // A value of 1 means the first frame down: it takes mode 2 round to 0, a value of 2 changes
    // nothing, and the next 1 gives mode 1.
    ButtonHoldCounters.A = 1;
    Frame(BTN_A);
    EXPECT_EQ(MiniMapMode, 0);
    ButtonHoldCounters.A = 2;
    Frame(BTN_A);
    EXPECT_EQ(MiniMapMode, 0);
    ButtonHoldCounters.A = 1;
    Frame(BTN_A);
    EXPECT_EQ(MiniMapMode, 1);
}

TEST_F(PlayerButtonsTest, UseItemDeniedHoldsTheCountAt26) {
    UseItemDenied = 1;
    Frame(BTN_X);
    // The second frame has X released, so the count of 26 must outlast the button and not fall
    // back to 0.
    Frame(0);
    EXPECT_EQ(Heroine().UseHoldCount, 26);
    UseItemDenied = 0;
}

TEST_F(PlayerButtonsTest, TeleportWaits250FramesThenLandsOnAnAcceptedCell) {
    Player& h = Heroine();
    MakeFloor(40, 40, 101);
    // The only cell of code 104 on a floor of 101, so the landing place is known: its centre,
    // (30.5, 30.5).
    SetCellCode(30, 30, 104);
    h.state = -3500;
    h.PoseTimer = -1;
    int frames = 0;
    while (h.state == -3500 && frames < 400) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 250);
    // The wait ends in a state of its own, and the move happens one frame later.
    EXPECT_EQ(h.state, -3501);
    Frame(0);
    EXPECT_EQ(h.state, 1);
    EXPECT_DOUBLE_EQ(h.x, 30.5);
    EXPECT_DOUBLE_EQ(h.y, 30.5);
    EXPECT_GE(h.invulnerable, 40);
}

TEST_F(PlayerButtonsTest, TeleportWithNoAcceptedCellStaysWhereSheIs) {
    Player& h = Heroine();
    // Starting in the second state skips the wait. The fixture's floor is all 101 with no cell to
    // land on, so she returns to state 1 in place and still gets her invulnerable frames.
    h.state = -3501;
    Frame(0);
    EXPECT_EQ(h.state, 1);
    EXPECT_DOUBLE_EQ(h.x, 10.5);
    EXPECT_EQ(h.invulnerable, 60);
}

TEST_F(PlayerButtonsTest, WarpFadesAndKeepsHerOffset) {
    Player& h = Heroine();
    SetCellCode(10, 10, 201);
    SetCellCode(30, 20, 201);
    h.x = 10.3;
    h.y = 10.6;
    h.useCellX = 10;
    h.useCellY = 10;
    // The state carries the code of the warp cell: -2800 - 201 = -3001. The other cell of code 201
    // is the destination.
    h.state = -2800 - 201;
    h.DrawAlpha = 255;
    int frames = 0;
    while (h.state != 1 && frames < 40) {
        Frame(0);
        ++frames;
    }
    EXPECT_EQ(frames, 19);
    // Her offset inside the cell is kept: from cell (10, 10) to (30, 20) x grows by 20 and y by
    // 10. The comparison has a tolerance because 10.3 and 10.6 have no exact binary form.
    EXPECT_NEAR(h.x, 30.3, 1e-9);
    EXPECT_NEAR(h.y, 20.6, 1e-9);
    EXPECT_EQ(h.useCellX, 30);
}

TEST_F(PlayerButtonsTest, ReturnCircle) {
    Player& h = Heroine();
    h.state = -2100;
    h.PoseTimer = -1;
    Frame(0);
    EXPECT_STREQ(EventFileName, "020010");
    EXPECT_EQ(GameOverFlag, 1);
    EXPECT_EQ(Count(13), 1);
    // With the frame above this makes 81 in all, enough for the last effect at 70 and for her to
    // fade out completely.
    for (int i = 0; i < 80; ++i) Frame(0);
    EXPECT_EQ(Count(446), 5);
    EXPECT_EQ(Count(3000), 15);  // every fifth frame from 0 to 65, and one at 70
    EXPECT_EQ(Sound("worpstart"), 1);
    EXPECT_EQ(h.DrawAlpha, 0);
}

TEST_F(PlayerButtonsTest, LeavingTheCampPointReturnsToStateOneAt25) {
    Player& h = Heroine();
    h.state = -2000;
    h.PoseTimer = 0;
    int frames = 0;
    while (h.state == -2000 && frames < 40) {
        Frame(0);
        ++frames;
    }
    // The timer starts at 0, and the values 0 to 25 make 26 frames.
    EXPECT_EQ(frames, 26);
    EXPECT_GE(h.invulnerable, 29);
    EXPECT_EQ(Count(245), 1);
    EXPECT_EQ(Count(220), 1);
}

TEST_F(PlayerButtonsTest, IdleAndDistressPoses) {
    Player& h = Heroine();
    h.VoiceTimer = -91;
    h.IdleVoiceLatch = 0;
    h.actionCode = 799;
    Frame(0);
    // The low twelve bits count the frames of a pose and the bits above name it, so the mask
    // leaves the pose alone. With 799 idle frames behind her, one more starts the idle pose.
    EXPECT_EQ(h.actionCode & ~0xFFF, 0x100000);
    EXPECT_EQ(h.IdleVoiceLatch, 1);
    // Distress 2 or more: the crouch after 10 idle frames.
    h.actionCode = 9;
    h.AnimCounter = 0;
    h.Fullness = 150;
    h.hp = 100;
    Frame(0);
    EXPECT_EQ(h.actionCode & ~0xFFF, 0x50000);
}

// The idle pose comes with her waiting line, streamed into her voice slot.
TEST_F(PlayerButtonsTest, TheIdlePosePlaysTheWaitingLine) {
    TempFolder folder;
    std::ifstream tone(std::string(FIXTURE_DIR) + "/kit/effect_tone.ogg", std::ios::binary);
    folder.Write("sound/vo/0wait0.ogg", {std::istreambuf_iterator<char>(tone), std::istreambuf_iterator<char>()});
    // The last argument 0 keeps a driver that is already set in the environment; otherwise the
    // dummy drivers let the kit start without a screen or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(folder.str());
    ASSERT_EQ(StartKit(), 0);
    InitVoiceSlots();
    GameArea = 1;
    Player& h = Heroine();
    h.VoiceTimer = -91;
    h.IdleVoiceLatch = 0;
    h.actionCode = 799;
    Frame(0);
    EXPECT_EQ(h.actionCode & ~0xFFF, 0x100000);
    EXPECT_NE(VoiceSlots[MORINE], -1);
    // The sounds are released while the kit is still running, before EndKit shuts it down.
    ReleaseSoundTable();
    EndKit();
}

TEST_F(PlayerButtonsTest, FaceReactionCountsDownToItsKindThenEnds) {
    Player& h = Heroine();
    // The thousands give the kind and the rest the frames left: 2003 falls to 2000 in three
    // frames, and the fourth ends it with -1.
    h.FaceReaction = 2003;
    for (int i = 0; i < 3; ++i) Frame(0);
    EXPECT_EQ(h.FaceReaction, 2000);
    Frame(0);
    EXPECT_EQ(h.FaceReaction, -1);
}
}  // namespace
