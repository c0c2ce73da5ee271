// The ground kinds through the real frame loop: sample dungeon 3 dived by
// the test dive stage (virtual clock, scripted keys, fixed seed, the real
// kinds). On floor 1 the heroine walks at the nearest nezume, pressing X;
// floors 2 and 3 are reached by the exit. Three frames are compared with
// golden pictures, and a second dive gives the same per-frame hash of the
// characters and objects.
#include "enemies/block.h"
#include "enemies/kinds_dive_fixture.h"
#include "enemies/nezume.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>

using namespace testing_enemies;

namespace {
struct DiveRecord {
    std::vector<uint64_t> hashes;
    bool engaged = false;
    bool punched = false;
    int floors = 0;
    bool blockSeen = false;
};

class GroundDiveTest : public SampleKindsDiveTest {
protected:
    DiveRecord Dive(bool capture) {
        DiveRecord rec;
        BeginDive(3, 3, "Ground", 33, 5000);
        while (DungeonSession* live = NextFloorFrame()) {
            DungeonSession& s = *live;
            Player& h = *s.player;
            const int floor = floor_, onFloor = onFloor_;
            rec.floors = floors_;
            rec.hashes.push_back(DiveFrameHash(s));
            const Enemy* near = nullptr;
            double best = 1e9;
            for (int i = 10; i < kSessionCharacterCount; ++i) {
                auto* e = dynamic_cast<const Enemy*>(s.characters[i]);
                if (!e) continue;
                if (e->state >= 100 && e->target == &h) rec.engaged = true;
                if (dynamic_cast<const ENK_nezume*>(e) && e->state <= -200 && e->state >= -219 &&
                    std::hypot(e->x - h.x, e->y - h.y) < 3.0)
                    rec.punched = true;
                if (dynamic_cast<const ENK_block*>(e)) rec.blockSeen = true;
                const double d = std::hypot(e->x - h.x, e->y - h.y);
                if (dynamic_cast<const ENK_nezume*>(e) && d < best) {
                    best = d;
                    near = e;
                }
            }
            // One tap of X every 40 frames: her punch strength comes back between.
            if (floor == 1 && near) Steer(h, near->x, near->y, 0.0, best < 1.0 && PlayFrame % 40 < 2);
            else kit::testing::ReleaseAllKeys();
            if (capture && (onFloor == 200) && floor >= 1 && floor <= 3) {
                const std::string file = folder_.str() + "/ground_floor" + std::to_string(floor) + ".png";
                SaveFramePng(file.c_str());
                rec.hashes.push_back(0);
            }
            const int leaveAfter = floor == 1 ? 400 : 240;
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
    for (int floor = 1; floor <= 3; ++floor)
        ExpectGoldenFrame(folder_.str() + "/ground_floor" + std::to_string(floor) + ".png",
                          "enemies/ground_floor" + std::to_string(floor));
    const DiveRecord second = Dive(false);
    EXPECT_EQ(WithoutMarks(first.hashes), second.hashes) << "the same dive frame by frame";
}
}  // namespace
