// The Gaia's close and scattered attacks: the sparkle's sparks, the
// summoning's tries and rumble, the bite taken or refused, and the hold.
#include "characters/player.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "enemies/gaia_fixture.h"
#include "kit/sound.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_enemies {
namespace {

// Puts the Gaia into one attack state at a chosen counter with Enter, then advances it a frame at
// a time with Tick. The loops that check a window of counters read the counter before each Tick,
// because the frame acts on that value and then moves it on. Objects or effects are cleared
// between frames where a count has to mean one frame only. EffectsReduced and the sound entries
// are global, so they are put back after use.
class GaiaAttackTest : public GaiaStateTest {
protected:
    void SetUp() override {
        GaiaStateTest::SetUp();
        EffectsReduced = 0;
        // She came from where she stands: the hold moves her from there.
        Heroine().prevX = Heroine().x;
        Heroine().prevY = Heroine().y;
        g_->hpMark34 = g_->hpMark60 = 1;
        SetPoint3D(g_->centre, 30.5, 30.5, 3.0);
    }
    void TearDown() override {
        EffectsReduced = 0;
        GaiaStateTest::TearDown();
    }
    int Blocks() {
        int n = 0;
        for (CharState* c : S().characters) n += dynamic_cast<ENK_GaiaBlock*>(c) ? 1 : 0;
        return n;
    }
    void RemoveBlocks() {
        for (CharState* c : S().characters) {
            if (dynamic_cast<ENK_GaiaBlock*>(c)) S().RemoveCharacter(c);
        }
    }
    // Bites from counter 50 on with the heroine, a cell from the centre
    // within the jaws' reach, as their last victim.
    void BiteAtFifty(int state) {
        Heroine().x = Heroine().prevX = 31.5;
        Heroine().y = Heroine().prevY = 30.5;
        // Starts at counter 50, inside the span in which the jaws' object is made, so the fifty
        // frames before it need not be run.
        Enter(state, 50);
        g_->actionCode = 0x51000 + 15;
        g_->lastVictim = S().player;
    }
};

TEST_F(GaiaAttackTest, TheSparkleScattersSparksAroundItUnlessEffectsAreReduced) {
    for (int reduced : {0, 1}) {
        EffectsReduced = static_cast<uint8_t>(reduced);
        Enter(1300, 0);
        int sparks = 0, extras = 0;
        while (g_->state == 1300 && g_->actionTimer < 400) {
            ClearMapEffects(&S(), false);
            const int c = g_->actionTimer;
            const double gx = g_->x, gy = g_->y, gz = g_->z;
            Tick();
            const int spark = Effects(573) + Effects(574), extra = Effects(523);
            const bool on = c >= 50 && c <= 194;
            // One spark of either type, not both, at counters 50 to 194: 194 - 50 + 1 = 145 in
            // all.
            EXPECT_EQ(spark, on ? 1 : 0) << c;
            EXPECT_EQ(extra, on && !reduced ? 1 : 0) << c;
            sparks += spark;
            extras += extra;
            for (int type : {573, 574, 523}) {
                const MapEffect* e = FindEffect(type);
                if (!e) continue;
                EXPECT_LE(std::abs(e->x - gx), 2.2) << c;
                EXPECT_LE(std::abs(e->y - gy), 2.2) << c;
                EXPECT_LE(std::abs(e->height - gz), 2.2) << c;
                EXPECT_EQ(e->parameter, type == 523 ? 250 : 180);
            }
        }
        EXPECT_EQ(sparks, 145);
        EXPECT_EQ(extras, reduced ? 0 : 145);
        EXPECT_EQ(g_->state, 201);
    }
}

TEST_F(GaiaAttackTest, TheSummoningTriesMoreOftenAsItWeakensAndRumblesOnlyWhenQuiet) {
    // The borders lie at 85% and 50% of full hit points and belong to the healthier side: 0.85
    // still gives 14 tries and 0.84 gives 16, 0.5 gives 16 and 0.49 gives 20.
    const struct {
        double share;
        int tries;
    } cases[] = {{1.0, 14}, {0.85, 14}, {0.84, 16}, {0.5, 16}, {0.49, 20}};
    for (const auto& c : cases) {
        RemoveBlocks();
        Enter(6000, 0);
        g_->hp = static_cast<int>(c.share * g_->maxHp);
        while (g_->state == 6000) Tick();
        EXPECT_EQ(Blocks(), c.tries) << c.share << ": every try finds a free spot on the open floor";
    }
    // The rumble: requested on each summoning frame while it is silent, never
    // while it still plays.
    std::ifstream in(std::string(FIXTURE_DIR) + "/kit/effect_tone.ogg", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    game_.Write("sound/se/rumble.ogg", bytes.str());
    StSound* quake = SoundEffectNamed("mg_earthquake");
    ASSERT_NE(quake, nullptr);
    const int savedHandle = quake->handle;
    // A real file is loaded so that the sound can truly be playing or silent when the Gaia asks.
    quake->handle = LoadSoundFile("sound\\se\\rumble.ogg");
    ASSERT_GE(quake->handle, 0);
    Enter(6000, 0);
    int silentRequests = 0, playingRequests = 0, summoningFrames = 0;
    while (g_->state == 6000) {
        const int c = g_->actionTimer;
        // The test decides when it plays: stopped before counter 120, looped from there so that it
        // cannot run out. The summoning covers 45 to 204, 160 frames, of which 45 to 119 are the
        // 75 silent ones.
        const bool playing = c >= 120;
        if (playing) PlaySoundHandle(quake->handle, kPlayLoop);
        else StopSoundHandle(quake->handle);
        const int before = quake->requestCount;
        Tick();
        const int asked = quake->requestCount - before;
        const bool summoning = c >= 45 && c < 205;
        summoningFrames += summoning ? 1 : 0;
        EXPECT_EQ(asked, summoning && !playing ? 1 : 0) << c;
        (playing ? playingRequests : silentRequests) += asked;
    }
    EXPECT_EQ(summoningFrames, 160);
    EXPECT_EQ(silentRequests, 75);
    EXPECT_EQ(playingRequests, 0);
    DeleteSoundHandle(quake->handle);
    quake->handle = savedHandle;
    quake->requestCount = 0;
}

TEST_F(GaiaAttackTest, TheBiteSeizesTheHeroineOnTheCentreAndTheHoldKeepsItsPose) {
    BiteAtFifty(5000);
    Tick();
    ASSERT_EQ(g_->state, 5200);
    EXPECT_EQ(g_->actionTimer, 2) << "counter 1 set in the bite's frame, then the frame's step";
    EXPECT_EQ(g_->GetGrabbedCharacter(&S(), nullptr), S().player);
    // The cosine is about 0 here, so the hold starts at height 1.7; later frames sway at most 0.05
    // either way.
    EXPECT_NEAR(Heroine().z, 1.7 + 0.05 * std::cos(3.141592653589793 / 2.0), 1e-9);
    EXPECT_NEAR(Heroine().x, 30.5, 1e-9);
    EXPECT_NEAR(Heroine().y, 30.5, 1e-9);
    int presses = 0;
    for (int i = 0; i < 400 && g_->state == 5200; ++i) {
        // Refilled each frame, since a hold hit that ends her also ends the hold.
        Heroine().hp = Heroine().maxHp;
        const int before = Requests("hitpress");
        Tick();
        presses += Requests("hitpress") - before;
        EXPECT_GE(g_->actionCode, 0x51000);
        EXPECT_LT(g_->actionCode, 0x52000);
        EXPECT_NEAR(Heroine().x, 30.5, 1e-9);
        EXPECT_NEAR(Heroine().y, 30.5, 1e-9);
        EXPECT_NEAR(Heroine().z, 1.7, 0.05 + 1e-9);
    }
    EXPECT_EQ(g_->state, 5200);
    EXPECT_GE(presses, 400 / 60) << "a press every 11-60 frames";
    // State 1 takes her out of the grab; the hold notices on its next frame and then also stops
    // the shaking.
    Heroine().state = 1;  // she broke free
    Tick();
    EXPECT_EQ(g_->state, 210);
    EXPECT_EQ(g_->shakeX, 0);
}

TEST_F(GaiaAttackTest, ABiteTheHeroineRefusesRunsToItsEnd) {
    int free = kFirstEnemySlot;
    while (S().characters[free]) ++free;
    TestCharacter* other = Add(free, 31.5, 30.5);
    // She can be held by one enemy at a time, so this earlier grab is what makes the Gaia's own
    // fail.
    ASSERT_TRUE(Heroine().BeGrabbed(&S(), other, 100, 0x21000, false)) << "already held by another";
    BiteAtFifty(5003);
    int jaws = 0, frames = 0;
    while (g_->state == 5003 && frames < 200) {
        RemoveAllMgs(&S());
        const int c = g_->actionTimer;
        // Given again each frame because the Gaia forgets its victim when it acts.
        g_->lastVictim = S().player;
        Tick();
        ++frames;
        EXPECT_NE(g_->state, 5200) << c;
        // The jaws' object appears at counters 50 to 58, nine times, even though the grab is
        // refused.
        EXPECT_EQ(Mgs(10502), c <= 58 ? 1 : 0) << c;
        jaws += Mgs(10502);
    }
    EXPECT_EQ(jaws, 9);
    EXPECT_EQ(frames, 71) << "counters 50-120";
    EXPECT_EQ(g_->state, 204);
    EXPECT_EQ(Heroine().state, -1000 - other->id) << "still the other's";
}

TEST_F(GaiaAttackTest, AHoldHitThatEndsTheHeroineLetsHerGoThatFrame) {
    BiteAtFifty(5000);
    Tick();
    ASSERT_EQ(g_->state, 5200);
    // Stops with the counter at a multiple of 60, where the next tick deals a hit. Her hit points
    // are kept full until then so that this hit, with 1 left, is the one that ends her.
    while (g_->state == 5200 && g_->actionTimer % 60 != 0) {
        Heroine().hp = Heroine().maxHp;
        Tick();
    }
    Heroine().hp = 1;
    Heroine().invulnerable = 0;
    Tick();
    EXPECT_LE(Heroine().hp, 0);
    EXPECT_EQ(g_->state, 210);
    EXPECT_EQ(g_->actionTimer, 0);
    EXPECT_EQ(g_->shakeX, 0);
    EXPECT_EQ(g_->shakeY, 0);
}

}  // namespace
}  // namespace testing_enemies
