// The Gaia through the real frame loop: sample dungeon 6 dived by the test
// dive stage (virtual clock, scripted keys, fixed seed). The arena's boss is
// the Gaia with its bodies parked; the scene writes poses at fixed frames,
// the chain rises, follows and sinks, and the heroine walks to a risen body
// and punches it. Every frame each owner stands on its part or its parking
// point; a second dive gives the same parts frame by frame.
#include "enemies/gaia.h"
#include "enemies/kinds_dive_fixture.h"

#include <cmath>
#include <cstdio>

using namespace testing_enemies;

namespace {
struct ArenaRecord {
    std::vector<uint64_t> hashes;
    bool boss = false;
    bool parkedAtStart = false;
    int rises = 0;
    int sinks = 0;
    int ringBullets = 0;
    int misplaced = 0;
    int outside = 0;
    int gaiaLoss = 0;
    int bodyLoss = 0;
};

class GaiaDiveTest : public SampleKindsDiveTest {
protected:
    ArenaRecord Dive() {
        ArenaRecord rec;
        BeginDive(6, 1, "Arena", 61, 3000);
        int onFloor = 0;
        bool wasBelow[kGaiaPartCount] = {};
        while (onFloor < 900) {
            DungeonSession* live = NextFloorFrame();
            if (!live) break;
            DungeonSession& s = *live;
            Player& h = *s.player;
            ENK_Gaia* g = FindKind<ENK_Gaia>(s);
            if (!g) continue;
            ++onFloor;
            if (onFloor == 1) {
                for (int slot : s.bossTable.bossSlots) rec.boss |= slot == g->id;
                rec.parkedAtStart = true;
                for (int k = 0; k < kGaiaPartCount; ++k) {
                    const GaiaItems* p = g->Part(k);
                    rec.parkedAtStart &= p && p->posZ < 0.0;
                    wasBelow[k] = true;
                }
            }
            // The scene writes the poses; the Gaia waits in state 1.
            g->state = 1;
            if (onFloor == 30) g->actionCode = 0x2000;
            if (onFloor == 250) g->actionCode = 0x5000;
            if (onFloor == 420) g->actionCode = 0x36000;
            if (onFloor == 700) {
                // Underground the centre lies just below the floor.
                g->actionCode = 0;
                g->centre[2] = -0.2;
            }
            uint64_t hash = 1469598103934665603ull;
            int bodyLoss = 0;
            const ENK_GaiaBody* aim = nullptr;
            for (int k = 0; k < kGaiaPartCount; ++k) {
                const GaiaItems* p = g->Part(k);
                if (!p) continue;
                const Enemy& owner = k == 0 ? static_cast<const Enemy&>(*g) : *static_cast<const ENK_GaiaBody*>(p);
                const bool below = p->posZ < 0.0;
                if (below != wasBelow[k]) ++(below ? rec.sinks : rec.rises);
                wasBelow[k] = below;
                const double want[3] = {below ? -18.0 : p->posX, below ? -18.0 : p->posY,
                                        below ? -1.0 - p->index : p->posZ};
                // The framework's commit of a move may round it by an ulp.
                if (std::fabs(owner.x - want[0]) > 1e-5 || std::fabs(owner.y - want[1]) > 1e-5 ||
                    std::fabs(owner.z - want[2]) > 1e-5)
                    ++rec.misplaced;
                if (owner.x < -19.0 || owner.x > 218.0 || owner.y < -19.0 || owner.y > 218.0) ++rec.outside;
                const double v[3] = {p->posX, p->posY, p->posZ};
                MixBytes(hash, v, sizeof v);
                if (k > 0) {
                    const auto* body = static_cast<const ENK_GaiaBody*>(p);
                    bodyLoss += body->maxHp - std::max(body->hp, 0);
                    if (!below && p->posZ < 0.6 && (!aim || p->posZ < aim->posZ)) aim = body;
                }
            }
            rec.hashes.push_back(hash);

            for (const MgRecord& r : s.mgs) rec.ringBullets += r.type == 22001 ? 1 : 0;
            rec.gaiaLoss = g->maxHp - g->hp;
            rec.bodyLoss = bodyLoss;
            if (aim && onFloor > 150 && onFloor < 650)
                Steer(h, aim->x, aim->y, 0.9, std::hypot(aim->x - h.x, aim->y - h.y) < 1.5 && PlayFrame % 8 < 4);
            else kit::testing::ReleaseAllKeys();
        }
        EndDive();
        return rec;
    }
};

TEST_F(GaiaDiveTest, TheArenaChainRisesFollowsAndSinksAsOnePool) {
    const ArenaRecord first = Dive();
    ASSERT_FALSE(first.hashes.empty()) << "the arena was entered";
    EXPECT_TRUE(first.boss) << "the Gaia is the floor's boss";
    EXPECT_TRUE(first.parkedAtStart);
    EXPECT_GE(first.rises, 8) << "the head and the curve's bodies rise";
    EXPECT_EQ(first.rises, first.sinks) << "all of them sink again";
    EXPECT_GT(first.ringBullets, 0) << "parts 0, 6 and 12 fire rings";
    EXPECT_EQ(first.misplaced, 0);
    EXPECT_EQ(first.outside, 0);
    EXPECT_GT(first.bodyLoss, 0) << "her punches reached a body";
    EXPECT_EQ(first.gaiaLoss, first.bodyLoss) << "the Gaia takes what the bodies lost";
    EXPECT_EQ(first.hashes.size(), 900u);
    std::printf("rises %d sinks %d rings %d gaiaLoss %d bodyLoss %d frames %zu\n", first.rises, first.sinks,
                first.ringBullets, first.gaiaLoss, first.bodyLoss, first.hashes.size());
    RecordProperty("rises", first.rises);
    RecordProperty("bodyLoss", first.bodyLoss);
    const ArenaRecord second = Dive();
    EXPECT_EQ(first.hashes, second.hashes) << "the same parts frame by frame";
}
}  // namespace
