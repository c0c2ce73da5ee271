// Hyper mode: start cures and effects, end warnings, the end and its wait.
#include "player_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"
#include "items/equipment.h"
#include "kit/folders.h"
#include "kit/system.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
using testing_characters::PlayerTest;

// Puts the heroine into hyper mode by writing its flag and counter, then checks the frames where
// something happens: the first one, the warnings near the end and the end itself. Results are read
// from the map effects by type, from her status flags and from the sound request counts. A counter
// of 0 marks the first frame, so tests of later behaviour move the counter on after Enter.
class PlayerHyperTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        FieldCamera.centreX = FieldCamera.centreY = 10.5;
    }
    int Count(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type;
        return n;
    }
    void Enter() {
        Player& h = Heroine();
        h.hyper = 1;
        h.HyperCounter = 0;
    }
};

TEST_F(PlayerHyperTest, FirstFrameCuresAndPlacesTheStartEffects) {
    Player& h = Heroine();
    h.StartStatus(kStatusPoison);
    h.StartStatus(kStatusConfuse);
    h.StartStatus(kStatusAttackUp);
    // Any value other than -1 will do here; the first hyper frame must wipe the pending uses along
    // with the two harmful statuses, while the attack bonus stays.
    QuickUseLog[3] = 9;
    Enter();
    Frame(0);
    EXPECT_FALSE(h.StatusRuns(kStatusPoison));
    EXPECT_FALSE(h.StatusRuns(kStatusConfuse));
    EXPECT_TRUE(h.StatusRuns(kStatusAttackUp));
    EXPECT_EQ(QuickUseLog[3], -1);
    EXPECT_EQ(Count(213) + Count(206) + Count(3010) + Count(3505) + Count(3020), 9);  // 8 + the first sparkle's 206
    EXPECT_EQ(h.HyperCounter, 1);
}

// The first frame loads the two banner pictures and the infinity mark.
TEST_F(PlayerHyperTest, FirstFrameLoadsTheHyperPictures) {
    if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
        GTEST_SKIP() << "placeholders not generated";
    // The last argument 0 keeps a driver already set in the environment; otherwise the dummy
    // drivers let the kit start without a screen or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    ASSERT_EQ(StartKit(), 0);
    // The handles start at -1 so that a changed value proves the first frame loaded the pictures.
    HyperModeImages[0] = HyperModeImages[1] = HyperInfinityImage = -1;
    Enter();
    Frame(0);
    EXPECT_NE(HyperModeImages[0], -1);
    EXPECT_NE(HyperModeImages[1], -1);
    EXPECT_NE(HyperInfinityImage, -1);
    // Resources are released while the kit is still running, before EndKit closes it.
    ReleaseAllResources();
    EndKit();
}

TEST_F(PlayerHyperTest, OnABossFloorOnlyFourStartEffects) {
    S().bossAlive = 1;
    Enter();
    Frame(0);
    // A living boss suppresses these three types altogether, while the two effects of type 213
    // still appear.
    EXPECT_EQ(Count(3010) + Count(3505) + Count(3020), 0);
    EXPECT_EQ(Count(213), 2);
}

TEST_F(PlayerHyperTest, EndWarningsAndTheEnd) {
    Player& h = Heroine();
    Enter();
    h.HyperCounter = 950;
    std::vector<int> warnings;
    // The limit of 60 frames reaches past the end from 950 and stops a hang if hyper mode never
    // ends.
    for (int f = 0; f < 60 && h.hyper; ++f) {
        const int before = Count(24501);
        Frame(0);
        // The counter is read after the frame, so 955, 970 and 985 are the values already advanced
        // by that frame.
        if (Count(24501) > before) warnings.push_back(h.HyperCounter);
    }
    EXPECT_EQ(warnings, (std::vector<int>{955, 970, 985}));
    EXPECT_EQ(h.hyper, 0);
    EXPECT_EQ(SoundEffectPool[FindSoundEffectIndex("hyper_end")].requestCount, 1);
}

TEST_F(PlayerHyperTest, AHeldHeroineStaysInHyperModeUntilFree) {
    Player& h = Heroine();
    Add(10, 11.5, 10.5);
    Enter();
    // One frame short of the end: the next frame would finish hyper mode if she were free. The end
    // stays pending while she is held and comes on the first frame after her state returns to 1.
    h.HyperCounter = 999;
    h.state = -1010;
    h.GrabStrength = 0;
    Frame(0);
    EXPECT_EQ(h.hyper, 1);
    Frame(0);
    EXPECT_EQ(h.hyper, 1);
    h.state = 1;
    Frame(0);
    EXPECT_EQ(h.hyper, 0);
}

TEST_F(PlayerHyperTest, InvulnerabilityFadesFaster) {
    Player& h = Heroine();
    Enter();
    // Moves past the first frame, so the start-up work doesn't mix with the countdown.
    h.HyperCounter = 5;
    h.invulnerable = 10;
    Frame(0);
    EXPECT_EQ(h.invulnerable, 5);  // 4 more than the usual one
    // Taking 5 from 3 would give -2; the timer must stop at 0.
    h.invulnerable = 3;
    Frame(0);
    EXPECT_EQ(h.invulnerable, 0);
}
}  // namespace
