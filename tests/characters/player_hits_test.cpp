// The heroine hit, held and defeated.
#include "player_fixture.h"

#include "characters/mg_contact.h"
#include "recording_character.h"
#include "event/event_globals.h"

#include <cstring>

using namespace testing_characters;

namespace {
// Gives the heroine a plain stat block of the test's own, so that the hit points lost can be
// worked out from the damage passed in.
class PlayerHitsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // A block that takes hits whole, so the damage handed on can be read.
        flat_.ownerId = -1;
        // Equal lower and upper bounds leave no spread in the damage.
        std::fill(std::begin(flat_.dmgmin), std::end(flat_.dmgmin), uint8_t{64});
        std::fill(std::begin(flat_.dmgmax), std::end(flat_.dmgmax), uint8_t{64});
        Heroine().stats = &flat_;
        std::memset(EventFileName, 0, kEventFileNameSize);
        GameOverFlag = 0;
    }
    void TearDown() override {
        // flat_ is destroyed with the fixture, so her pointer has to go back to the lasting block
        // first.
        Heroine().stats = &PlayerStatBlock;
        GameOverFlag = 0;
        std::memset(EventFileName, 0, kEventFileNameSize);
        PlayerTest::TearDown();
    }
    bool Hit(int damage, double impact, double speed = 0.1, int cooldown = 10) {
        // The -1 says that no mg is behind the hit. The tests about a holder pass a real index
        // instead, since the owner matters there.
        return Heroine().TakeHit(&S(), -1, damage, 0, impact, speed, 0.0, 0.0, nullptr, cooldown);
    }
    CharStateDB flat_;
};

TEST_F(PlayerHitsTest, EasyRanksSoftenTheDamage) {
    for (const auto& [rank, lost] : {std::pair{0, 60}, std::pair{1, 80}, std::pair{2, 100}}) {
        GameRank = rank;
        // Each round starts afresh, because a hit changes her state and can leave her
        // invulnerable, which would swallow the next one. Of 100 damage, rank 0 lets through 60,
        // rank 1 lets through 80 and rank 2 all of it.
        Heroine().hp = 1000;
        Heroine().invulnerable = 0;
        Heroine().state = 1;
        Hit(100, -100);
        EXPECT_EQ(Heroine().hp, 1000 - lost) << rank;
    }
}

TEST_F(PlayerHitsTest, LowHpFlingsHer) {
    Player& h = Heroine();
    // The same blow at 800 hit points only knocks her back to state -200 in the next test; here
    // the low hit points alone lead to -210.
    h.hp = 100;
    EXPECT_TRUE(Hit(10, 0.0, 0.1));
    EXPECT_EQ(h.state, -210);
    EXPECT_EQ(h.actionCode, 0x25000);
    EXPECT_NEAR(h.Speed, 0.42, 1e-12);
    EXPECT_EQ(Requests("hitl"), 1);
    EXPECT_EQ(h.hp, 90);
}

TEST_F(PlayerHitsTest, APlainHitKnocksHerBack) {
    Player& h = Heroine();
    h.hp = 800;
    EXPECT_TRUE(Hit(10, 0.0, 0.1));
    EXPECT_EQ(h.state, -200);
    EXPECT_EQ(Requests("hits"), 1);
    EXPECT_GT(h.invulnerable, 0);
    // Invulnerable, the next blow takes nothing.
    const int hp = h.hp;
    // Her state is put back to normal, so only the invulnerability can stop the second blow.
    h.state = 1;
    Hit(10, 0.0, 0.1);
    EXPECT_EQ(h.hp, hp);
}

TEST_F(PlayerHitsTest, ImpactMinus100NeverKnocksDownUnlessHeldOrFrozen) {
    Player& h = Heroine();
    // Repeated so that an outcome depending on chance would show. Hit points of 100 are low enough
    // for a blow of impact 0 to fling her, which leaves the impact as the only protection.
    for (int i = 0; i < 50; ++i) {
        h.hp = 100;
        h.state = 1;
        h.invulnerable = 0;
        Hit(1, -100);
        EXPECT_NE(h.state, -210);
    }
}

TEST_F(PlayerHitsTest, InvulnerabilityGrants) {
    Player& h = Heroine();
    // Of the 15 frames asked for, rank 2 grants all, ranks 0, 1 and 3 grant half rounded down, 7,
    // and rank 4 grants 1. The value of -7 before the call is replaced, not added to.
    for (const auto& [rank, expected] : {std::pair{0, 7}, std::pair{1, 7}, std::pair{2, 15}, std::pair{3, 7},
                                        std::pair{4, 1}}) {
        GameRank = rank;
        h.invulnerable = -7;
        h.GrantInvulnerability(15, false);
        EXPECT_EQ(h.invulnerable, expected) << rank;
    }
    GameRank = 1;
    h.GrantInvulnerability(15, true);
    // With the second argument true the result is 220, whatever length was asked for at this rank
    // would otherwise give.
    EXPECT_EQ(h.invulnerable, 220);
}

TEST_F(PlayerHitsTest, GrabsAndReleases) {
    Player& h = Heroine();
    TestCharacter* a = Add(12, 11.5, 10.5);
    TestCharacter* b = Add(13, 9.5, 10.5);
    h.target = a;
    EXPECT_TRUE(h.BeGrabbed(&S(), a, 300, 0x30000, false));
    // The state names the holder: -1000 minus the id, so -1012 for a and -1013 for b. A second
    // grab is refused while it stands.
    EXPECT_EQ(h.state, -1012);
    EXPECT_EQ(h.target, nullptr);
    EXPECT_EQ(h.GrabStrength, 300);
    EXPECT_FALSE(h.BeGrabbed(&S(), b, 300, 0x30000, false));
    EXPECT_EQ(h.state, -1012);
    // Held above the floor, she starts to fall on release, hence the FallSpeed checked below.
    h.z = 1.0;
    GameRank = 2;
    h.ReleaseGrab(&S());
    EXPECT_EQ(h.state, -200);
    EXPECT_EQ(h.PoseTimer, 18);
    EXPECT_EQ(h.FallSpeed, -0.05);
    EXPECT_EQ(h.invulnerable, 85);
    EXPECT_EQ(h.GrabStrength, 0);
    EXPECT_EQ(Effects(30999), 1);
    // The 85 invulnerable frames just granted do not stop a new grab.
    EXPECT_TRUE(h.BeGrabbed(&S(), b, 10, 0x30000, false));
    EXPECT_EQ(h.state, -1013);
}

TEST_F(PlayerHitsTest, TheFirstDefeat) {
    Player& h = Heroine();
    h.HandleDefeat(&S(), false);
    EXPECT_EQ(GameOverFlag, 1);
    EXPECT_EQ(h.Downed, 1);
    EXPECT_EQ(h.state, -250);
    EXPECT_STREQ(EventFileName, "020011");
    EXPECT_EQ(eventframe, -1);
    EXPECT_EQ(h.radius, 0.35);
    EXPECT_EQ(h.FaceReaction, 1000);
}

TEST_F(PlayerHitsTest, WatchModeDefeatStartsNoEvent) {
    WatchMode = 1;
    Heroine().HandleDefeat(&S(), true);
    // Watching, she falls into the flung state -210 rather than the -250 of a first defeat, and no
    // event name is written.
    EXPECT_EQ(Heroine().state, -210);
    EXPECT_STREQ(EventFileName, "");
    WatchMode = 0;
    Heroine().Downed = 0;
    Heroine().HandleDefeat(&S(), false);
}

TEST_F(PlayerHitsTest, ASecondDefeatWhileHeldKeepsTheHold) {
    Player& h = Heroine();
    TestCharacter* a = Add(12, 11.5, 10.5);
    h.HandleDefeat(&S(), false);
    // The first defeat left her in -250; state 1 lets the grab take hold. The second defeat then
    // raises Downed to 2 but must not overwrite the holder kept in the state.
    h.state = 1;
    h.BeGrabbed(&S(), a, 10, 0, false);
    h.HandleDefeat(&S(), false);
    EXPECT_EQ(h.Downed, 2);
    EXPECT_EQ(h.state, -1012);
}

TEST_F(PlayerHitsTest, CriticalOnlyWhileChannellingHeroineZero) {
    Player& h = Heroine();
    auto critical = [&] {
        for (const TextEffect& t : S().textEffects)
            if (t.type == 21 && std::strcmp(t.text, "CRITICAL.") == 0) return true;
        return false;
    };
    h.state = 1;
    Hit(50, -100);
    EXPECT_FALSE(critical());
    // State 150 is the channelling one. The earlier hit can leave her invulnerable, so that is
    // cleared before each further blow.
    h.state = 150;
    h.PoseTimer = 5;
    h.invulnerable = 0;
    Hit(50, -100);
    EXPECT_TRUE(critical());
    // The text from the blow before would still be found by the search and spoil the last check.
    ClearTextEffects(&S());
    NOWCHARACTER = KEIRA;
    h.state = 150;
    h.PoseTimer = 5;
    h.invulnerable = 0;
    Hit(50, -100);
    EXPECT_FALSE(critical());
}

TEST_F(PlayerHitsTest, WhileHeldOnlyTheHolderHits) {
    Player& h = Heroine();
    TestCharacter* holder = Add(12, 11.5, 10.5);
    Add(13, 9.5, 10.5);
    h.BeGrabbed(&S(), holder, 10, 0, false);
    // Both objects lie exactly on her, so distance cannot explain the difference; only the owner,
    // 13 or 12, does.
    const int other = SpawnMg(&S(), 10005, 13, 1.0, h.x, h.y, h.z, 0, 0, 0);
    const int own = SpawnMg(&S(), 10006, 12, 1.0, h.x, h.y, h.z, 0, 0, 0);
    EXPECT_FALSE(h.TakeHit(&S(), other, 10, 0, 0.0, 0.1, 0.0, 0.0, nullptr, 10));
    EXPECT_EQ(h.hp, 1000);
    EXPECT_TRUE(h.TakeHit(&S(), own, 10, 0, 0.0, 0.1, 0.0, 0.0, nullptr, 10));
    EXPECT_EQ(h.hp, 990);
    EXPECT_EQ(h.state, -1012);  // still held
}

TEST_F(PlayerHitsTest, RingsAddElementalHitsAndStatuses) {
    auto* victim = new RecordingCharacter;
    victim->id = 20;
    victim->stats = &enemyStats_;
    victim->InitBase();
    victim->hp = victim->maxHp = 100;
    S().characters[20] = victim;
    PlayerStatBlock.ElementBonus[1] = 0.5;  // element 2
    PlayerStatBlock.StatusInflict[0] = 200;
    // One blow of 40 leads to two more hits on the victim: the element hit of 40 * 0.5 = 20, and
    // one with damage 0 for the status. The impact of -100 keeps the extra damage from knocking it
    // down.
    EXPECT_TRUE(Heroine().OnHitDealt(&S(), victim, 0, 40));
    ASSERT_EQ(victim->hits.size(), 2u);
    EXPECT_EQ(victim->hits[0].damage, 20);
    EXPECT_EQ(victim->hits[0].impact, -100.0);
    EXPECT_EQ(victim->hits[1].damage, 0);
    EXPECT_FALSE(Heroine().OnHitDealt(&S(), victim, 0x10000, 40));  // a kept object adds nothing
    // The block is global, so the bonuses are taken out again by hand.
    PlayerStatBlock.ElementBonus[1] = 0.0;
    PlayerStatBlock.StatusInflict[0] = 0;
}

TEST_F(PlayerHitsTest, LeavingIgnoresHits) {
    // State -2000 is her way out of the camp point, and no hit reaches her during it.
    Heroine().state = -2000;
    EXPECT_FALSE(Hit(50, 0));
    EXPECT_EQ(Heroine().hp, 1000);
}
}  // namespace
