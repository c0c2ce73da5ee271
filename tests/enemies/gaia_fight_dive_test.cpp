// The whole Gaia fight through the real frame loop: sample dungeon 6 dived
// by the test dive stage, stepped as RunScene steps it (virtual clock,
// scripted keys, fixed seed). While the Gaia chooses, the test keeps the
// heroine clear of its bite; otherwise she punches its risen parts, her HP
// held up by the test; the test lowers the Gaia's HP at chosen states. The
// states run their course to the defeat, the Gaia is removed, no boss is
// left and the floor's gate opens; a second fight hashes the same frame by
// frame.
#include "characters/bosses.h"
#include "characters/player_stats.h"
#include "enemies/gaia.h"
#include "enemies/kinds_dive_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace testing_enemies;

namespace {
struct FightRecord {
    std::vector<uint64_t> hashes;
    std::vector<int> states;  // each new state of the Gaia, in order
    int bodyLoss = 0;         // HP the bodies lost to her punches
    int landedAt = -1;        // the dying leap's landing (state -241)
    int removedAt = -1;
    int livingBosses = -1;
    int lockAfter = -1;  // five frames after the removal
    bool gateSet = false;
};

class GaiaFightDiveTest : public SampleKindsDiveTest {
protected:
    // Kept clear of the bite: six cells from the Gaia's centre, inside the
    // hall, when she stands nearer than 4.5.
    static void KeepClear(DungeonSession& s, Player& h, const ENK_Gaia& g) {
        kit::testing::ReleaseAllKeys();
        if (std::hypot(h.x - g.centre[0], h.y - g.centre[1]) >= 4.5) return;
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159265358979323846 / 4.0;
            const double x = g.centre[0] + 6.0 * std::cos(a), y = g.centre[1] + 6.0 * std::sin(a);
            if (x < 6.5 || x > 33.5 || y < 6.5 || y > 33.5) continue;
            h.SetPosition(&s, x, y, kPlayerStandingZ, false);
            return;
        }
    }
    static const ENK_GaiaBody* LowestRisenBody(const ENK_Gaia& g) {
        const ENK_GaiaBody* aim = nullptr;
        for (int k = 1; k < kGaiaPartCount; ++k) {
            const auto* b = static_cast<const ENK_GaiaBody*>(g.Part(k));
            if (b && b->z >= 0.0 && b->z < 0.6 && (!aim || b->z < aim->z)) aim = b;
        }
        return aim;
    }
    FightRecord Fight() {
        FightRecord rec;
        InitPlayerStatBlock(PlayerStatBlock, nullptr);
        testing_items::ClearItemState();
        SceneFrameCount = 0;
        BeginDive(6, 1, "Arena", 62, 6000);
        int lastState = 0x7FFFFFFF;
        bool halved = false, ended = false;
        while (DungeonSession* live = NextFloorFrame()) {
            DungeonSession& s = *live;
            Player& h = *s.player;
            h.hp = h.maxHp;
            const int on = onFloor_;
            rec.hashes.push_back(DiveFrameHash(s));
            ENK_Gaia* g = FindKind<ENK_Gaia>(s);
            if (!g) {
                kit::testing::ReleaseAllKeys();
                if (rec.landedAt < 0) break;
                if (rec.removedAt < 0) rec.removedAt = on;
                if (on == rec.removedAt + 5) {
                    rec.livingBosses = CountLivingBosses(&s);
                    rec.lockAfter = s.switchLock;
                    rec.gateSet = GateSet(s);
                    break;
                }
                continue;
            }
            if (g->state != lastState) {
                // The volley steps 1001-1015 count as the one attack 1000.
                const bool volleyStep = g->state > 1000 && g->state <= 1015;
                lastState = g->state;
                if (!volleyStep) rec.states.push_back(g->state);
                if (g->state == -241 && rec.landedAt < 0) rec.landedAt = on;
            }
            int loss = 0;
            for (int k = 1; k < kGaiaPartCount; ++k) {
                if (const auto* b = static_cast<const ENK_GaiaBody*>(g->Part(k))) loss += b->maxHp - std::max(b->hp, 0);
            }
            rec.bodyLoss = std::max(rec.bodyLoss, loss);
            // The test's HP: half at the first hub after the summoning, none
            // once the breath has fired.
            if (g->state == 202 && !halved) {
                g->hp = g->maxHp / 2;
                halved = true;
            }
            if (g->state == 1400 && g->actionTimer == 40 && !ended) {
                g->hp = 0;
                ended = true;
            }
            if (std::getenv("GAIA_FIGHT_LOG") && on % 50 == 0)
                std::printf("on %d h(%.2f %.2f st %d hp %d) gaia st %d t %d hp %d centre (%.2f %.2f %.2f)\n", on, h.x,
                            h.y, h.state, h.hp, g->state, g->actionTimer, g->hp, g->centre[0], g->centre[1],
                            g->centre[2]);
            const bool choosing = g->state >= 200 && g->state <= 299;
            const ENK_GaiaBody* aim = LowestRisenBody(*g);
            if (g->state < 200 || choosing) KeepClear(s, h, *g);
            else if (aim) Steer(h, aim->x, aim->y, 0.9, std::hypot(aim->x - h.x, aim->y - h.y) < 1.5 && PlayFrame % 8 < 4);
            else kit::testing::ReleaseAllKeys();
        }
        EndDive();
        return rec;
    }
};

TEST_F(GaiaFightDiveTest, TheWholeFightRunsToTheDefeatInTheSameStatesTwice) {
    const FightRecord first = Fight();
    ASSERT_FALSE(first.hashes.empty()) << "the arena was entered";
    const std::vector<int> want = {101,  105, 210,  300, 401, 301, 402,  302,  403,  200,
                                   1000, 201, 6000, 202, 200, 1400, -240, -241};
    // From the find on (before it the framework's own waiting states).
    const auto found = std::find(first.states.begin(), first.states.end(), 101);
    const std::vector<int> seen(found, first.states.end());
    std::string got;
    for (int s : first.states) got += std::to_string(s) + " ";
    EXPECT_EQ(seen, want) << got;
    EXPECT_GT(first.bodyLoss, 0) << "her punches reached risen parts";
    ASSERT_GT(first.landedAt, 0);
    EXPECT_EQ(first.removedAt - first.landedAt, 446) << "removed at defeat counter 445";
    EXPECT_EQ(first.livingBosses, 0);
    EXPECT_LT(first.lockAfter, 99) << "the gate's lock runs down";
    EXPECT_TRUE(first.gateSet) << "the floor's gate opens";
    const FightRecord second = Fight();
    EXPECT_EQ(first.states, second.states);
    EXPECT_EQ(first.hashes.size(), second.hashes.size());
    size_t same = 0;
    while (same < first.hashes.size() && same < second.hashes.size() && first.hashes[same] == second.hashes[same])
        ++same;
    EXPECT_EQ(same, first.hashes.size()) << "the fights part at frame " << same;
}
}  // namespace
