// The ground kinds through the real frame loop: sample dungeon 3 dived by
// the test dive stage (virtual clock, scripted keys, fixed seed, the real
// kinds). On floor 1 the heroine walks at the nearest nezume, pressing X;
// floors 2 and 3 are reached by the exit. Three frames are compared with
// golden pictures, and a second dive gives the same per-frame hash of the
// characters and objects.
#include "dungeon/dive_fixture.h"
#include "enemies/dive_hash.h"
#include "enemies/block.h"
#include "enemies/nezume.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>
#include <cstring>

using namespace testing_dive;

namespace {
struct DiveRecord {
    std::vector<uint64_t> hashes;
    bool engaged = false;
    bool punched = false;
    int floors = 0;
    bool blockSeen = false;
};

class GroundDiveTest : public DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        UseSampleData();
        SetEnemyDbFactory(nullptr);
    }
    // Presses the arrow toward (x, y), and Z when close.
    void Toward(const Player& h, double x, double y) {
        const double dx = x - h.x, dy = y - h.y;
        kit::testing::SetKey(KEY_LEFT, dx < -0.3 && std::fabs(dx) >= std::fabs(dy));
        kit::testing::SetKey(KEY_RIGHT, dx > 0.3 && std::fabs(dx) >= std::fabs(dy));
        kit::testing::SetKey(KEY_UP, dy < -0.3 && std::fabs(dy) > std::fabs(dx));
        kit::testing::SetKey(KEY_DOWN, dy > 0.3 && std::fabs(dy) > std::fabs(dx));
        // One tap of X every 40 frames: her punch strength comes back between.
        kit::testing::SetKey(KEY_X, std::hypot(dx, dy) < 1.0 && PlayFrame % 40 < 2);
    }
    DiveRecord Dive(bool capture) {
        DiveRecord rec;
        ReleaseAllResources();  // each dive loads its pictures anew
        PlayFrame = 0;
        DungeonFrameCounter = 0;
        SetFixedRandomSeed(33);
        SeedRandomFrom(33);
        DiveSetup setup;
        setup.area = 3;
        setup.depth = 3;
        setup.name = "Ground";
        StartStage(setup);
        int onFloor = 0, floor = 0;
        for (int f = 0; f < 5000; ++f) {
            if (!Frame()) break;
            if (!CurrentSession || GameFloor < 1 || DungeonFrameCounter < 1) continue;
            DungeonSession& s = *CurrentSession;
            Player& h = *s.player;
            h.hp = std::max(h.hp, 1);
            if (GameFloor != floor) {
                floor = GameFloor;
                onFloor = 0;
                ++rec.floors;
            }
            ++onFloor;
            rec.hashes.push_back(testing_enemies::DiveFrameHash(s));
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
            if (floor == 1 && near) Toward(h, near->x, near->y);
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
        kit::testing::ReleaseAllKeys();
        stage_.reset();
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
    std::vector<uint64_t> a;
    for (uint64_t h : first.hashes) {
        if (h) a.push_back(h);
    }
    EXPECT_EQ(a, second.hashes) << "the same dive frame by frame";
}
}  // namespace
