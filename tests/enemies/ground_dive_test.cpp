// The ground kinds through the real frame loop: sample dungeon 3 dived by
// the test dive stage (virtual clock, scripted keys, fixed seed, the real
// kinds). On each floor the heroine walks a path the test finds on the live
// grid (breadth first) to her quarry: the nearest nezume on floor 1, which
// she punches, the nearest lily on floor 2, the block in the hall of floor
// 3; floors 2 and 3 are reached by the exit. Three fixed frames (the fight
// with a nezume, a lily beside a bat, the block) are compared with golden
// pictures, and a second dive gives the same per-frame hash of the
// characters and objects.
#include "dungeon/floor_path.h"
#include "enemies/bat.h"
#include "enemies/block.h"
#include "enemies/kinds_dive_fixture.h"
#include "enemies/lily.h"
#include "enemies/nezume.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>

using namespace testing_enemies;
using testing_dive::Cell;

namespace {
// The captured frames: (floor, frame on it, golden).
struct Shot {
    int floor, frame;
    const char* name;
};
constexpr Shot kShots[] = {{1, 200, "ground_floor1"}, {2, 200, "ground_floor2"}, {3, 620, "ground_floor3"}};

struct InView {
    int nezume = 0, lilies = 0, bats = 0, blocks = 0;
    bool fight = false;  // a nezume within 1.5 cells engaged with her or knocked back
};

struct DiveRecord {
    std::vector<uint64_t> hashes;
    bool engaged = false;
    bool punched = false;
    int floors = 0;
    bool blockSeen = false;
    int longestPath = 0;  // cells
    std::vector<InView> shots;
};

bool Visible(const Enemy& e) {
    const KindView v = ProjectEnemy(e);
    return v.x >= 0 && v.x < 640 && v.y >= 0 && v.y < 480;
}

class GroundDiveTest : public SampleKindsDiveTest {
protected:
    // Her quarry on the floor: the nearest enemy of the floor's kind.
    template <class K>
    static const Enemy* Nearest(DungeonSession& s, double& best) {
        const Player& h = *s.player;
        const Enemy* near = nullptr;
        best = 1e9;
        for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
            auto* e = dynamic_cast<const K*>(s.characters[i]);
            if (!e) continue;
            const double d = std::hypot(e->x - h.x, e->y - h.y);
            if (d < best) {
                best = d;
                near = e;
            }
        }
        return near;
    }
    static InView Look(DungeonSession& s) {
        const Player& h = *s.player;
        InView v;
        for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
            auto* e = dynamic_cast<const Enemy*>(s.characters[i]);
            if (!e || !Visible(*e)) continue;
            if (dynamic_cast<const ENK_nezume*>(e)) {
                ++v.nezume;
                v.fight = v.fight || (std::hypot(e->x - h.x, e->y - h.y) < 1.5 && (e->state >= 100 || e->state <= -200));
            }
            v.lilies += dynamic_cast<const ENK_lily*>(e) ? 1 : 0;
            v.bats += dynamic_cast<const ENK_bat*>(e) ? 1 : 0;
            v.blocks += dynamic_cast<const ENK_block*>(e) ? 1 : 0;
        }
        return v;
    }
    DiveRecord Dive(bool capture) {
        DiveRecord rec;
        BeginDive(3, 3, "Ground", 33, 5000);
        std::vector<Cell> path;
        size_t next = 0;
        while (DungeonSession* live = NextFloorFrame()) {
            DungeonSession& s = *live;
            Player& h = *s.player;
            const int floor = floor_, onFloor = onFloor_;
            rec.floors = floors_;
            rec.hashes.push_back(DiveFrameHash(s));
            for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
                auto* e = dynamic_cast<const Enemy*>(s.characters[i]);
                if (!e) continue;
                if (e->state >= 100 && e->target == &h) rec.engaged = true;
                if (dynamic_cast<const ENK_nezume*>(e) && e->state <= -200 && e->state >= -219 &&
                    std::hypot(e->x - h.x, e->y - h.y) < 3.0)
                    rec.punched = true;
                if (dynamic_cast<const ENK_block*>(e)) rec.blockSeen = true;
            }
            double best = 1e9;
            const Enemy* quarry = floor == 1   ? Nearest<ENK_nezume>(s, best)
                                  : floor == 2 ? Nearest<ENK_lily>(s, best)
                                               : Nearest<ENK_block>(s, best);
            if (onFloor == 1) path.clear();
            if (quarry) {
                const Cell goal = testing_dive::CellOf(*quarry);
                if (path.empty() || path.back() != goal) {
                    path = testing_dive::FindPath(s, testing_dive::CellOf(h), [&](Cell c) { return c == goal; });
                    next = 0;
                    rec.longestPath = std::max(rec.longestPath, static_cast<int>(path.size()));
                }
                // Along the path; in the quarry's cell she faces it, and on
                // floor 1 taps X every 40 frames (her punch strength comes
                // back between).
                if (!testing_dive::SteerAlong(h, path, next))
                    Steer(h, quarry->x, quarry->y, 0.0, floor == 1 && best < 1.0 && PlayFrame % 40 < 2);
            } else {
                kit::testing::ReleaseAllKeys();
            }
            for (const Shot& shot : kShots) {
                if (!capture || shot.floor != floor || shot.frame != onFloor) continue;
                rec.shots.push_back(Look(s));
                SaveFramePng((folder_.str() + "/" + shot.name + ".png").c_str());
                rec.hashes.push_back(0);
            }
            const int leaveAfter = floor == 1 ? 400 : floor == 2 ? 300 : 640;
            if (onFloor > leaveAfter) {
                if (floor < 3) s.exitRequested = 1;
                else break;
            }
        }
        EndDive();
        return rec;
    }
};

TEST_F(GroundDiveTest, DungeonThreeIsDivenTheKindsEngageAndTheDiveRepeats) {
    const DiveRecord first = Dive(true);
    EXPECT_EQ(first.floors, 3);
    EXPECT_TRUE(first.engaged) << "the kinds engage her";
    EXPECT_TRUE(first.punched) << "her punch knocks a nezume back";
    EXPECT_TRUE(first.blockSeen) << "the hall's block";
    EXPECT_GT(first.longestPath, 3) << "she walks paths of several cells";
    ASSERT_EQ(first.shots.size(), std::size(kShots));
    EXPECT_TRUE(first.shots[0].fight) << "the first frame shows her fight with a nezume";
    EXPECT_GE(first.shots[1].lilies, 1) << "the second a lily";
    EXPECT_GE(first.shots[1].bats, 1) << "and a bat";
    EXPECT_EQ(first.shots[2].blocks, 1) << "the third the block";
    for (const Shot& shot : kShots)
        ExpectGoldenFrame(folder_.str() + "/" + shot.name + ".png", std::string("enemies/") + shot.name);
    const DiveRecord second = Dive(false);
    EXPECT_EQ(WithoutMarks(first.hashes), second.hashes) << "the same dive frame by frame";
}
}  // namespace
