// The Alra through the real frame loop: sample dungeon 80 dived by the test
// dive stage (virtual clock, fixed seed, the real kinds). Floor 1 is left by
// the exit; in the hall the heroine is set down 3.5 cells from the Alra, in
// its sight, and stands still until it wakes and two roots close on her.
#include "dungeon/floor_search.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "enemies/kinds_dive_fixture.h"

#include <cmath>

using namespace testing_enemies;

namespace {
constexpr double kPi = 3.14159265358979323846;

struct HallRecord {
    int roots = 0;
    int lilies = 0;
    bool woke = false;
    int others = 0;
    bool pairAroundHer = false;
};

class AlraDiveTest : public SampleKindsDiveTest {
protected:
    // A standing spot 3.5 cells from the Alra, nearest its facing, that she
    // can see and walk to in a straight line.
    static bool SpotInSight(DungeonSession& s, const ENK_Alra& a, double& x, double& y) {
        for (int k = 0; k < 32; ++k) {
            const double turn = a.facing + (k % 2 ? 1 : -1) * ((k + 1) / 2) / 32.0;
            x = a.x + 3.5 * std::cos(2.0 * kPi * turn);
            y = a.y + 3.5 * std::sin(2.0 * kPi * turn);
            if (IsLineClear(&s, a.x, a.y, x, y, false) && IsLineClear(&s, a.x, a.y, x, y, true)) return true;
        }
        return false;
    }
    HallRecord Dive() {
        HallRecord rec;
        BeginDive(80, 2, "Alra", 80, 4000);
        while (DungeonSession* live = NextFloorFrame()) {
            DungeonSession& s = *live;
            Player& h = *s.player;
            const int floor = floor_, onFloor = onFloor_;
            if (floor == 1) {
                if (onFloor > 60) s.exitRequested = 1;
                continue;
            }
            ENK_Alra* a = FindKind<ENK_Alra>(s);
            if (!a) break;
            if (onFloor == 1) {
                if (a->links) {
                    for (int i = 0; i < a->links->entryCount; ++i) {
                        const CharState* p = a->links->entries[i].part;
                        if (dynamic_cast<const ENK_AlraRoot*>(p)) ++rec.roots;
                        else if (p) ++rec.lilies;
                    }
                }
                for (int i = 10; i < kSessionCharacterCount; ++i) rec.others += s.characters[i] ? 1 : 0;
                rec.others -= 1 + rec.roots + rec.lilies;
                double x = 0, y = 0;
                if (!SpotInSight(s, *a, x, y)) break;
                h.SetPosition(&s, x, y, 0.0, false);
            }
            if (a->state >= 100) rec.woke = true;
            // The seizing pair: two roots at work on either side of her.
            int left = 0, right = 0;
            for (int i = 10; i < kSessionCharacterCount; ++i) {
                const auto* r = dynamic_cast<const ENK_AlraRoot*>(s.characters[i]);
                if (!r || r->state < 2000 || std::hypot(r->x - h.x, r->y - h.y) > 0.6) continue;
                (r->state < 2010 ? left : right) += 1;
            }
            if (left == 1 && right == 1) rec.pairAroundHer = true;
            if (rec.pairAroundHer || onFloor > 600) break;
        }
        EndDive();
        return rec;
    }
};

TEST_F(AlraDiveTest, InTheHallTheAlraWakesAndSendsASeizingPairAtHer) {
    const HallRecord rec = Dive();
    EXPECT_EQ(rec.roots, 8);
    EXPECT_EQ(rec.lilies, 6);
    EXPECT_EQ(rec.others, 0) << "nothing left over from the boss's first spawn";
    EXPECT_TRUE(rec.woke);
    EXPECT_TRUE(rec.pairAroundHer);
}
}  // namespace
