// The casters and fliers through the real frame loop: sample dungeon 4
// dived by the test dive stage (virtual clock, scripted keys, fixed seed,
// the real kinds). On floor 1 the heroine stands among a windy, a Star and
// a Shark for 900 frames; then the stage jumps to floor 2, where she stands
// before the witch of the hall. Three frames are compared with golden
// pictures, and a second dive gives the same per-frame hash.
#include "enemies/kinds_dive_fixture.h"
#include "enemies/witch.h"
#include "enemies/witch_rod.h"
#include "kit/frame.h"
#include "support/golden_frame.h"

#include <cmath>

using namespace testing_enemies;

namespace {
struct CasterDive {
    std::vector<uint64_t> hashes;
    int floors = 0;
    bool lasers = false, laserTrails = false, bombs = false, bombTrails = false;
    bool witchRose = false, rodOut = false, witchCast = false;
};

class CasterDiveTest : public SampleKindsDiveTest {
protected:
    static void Watch(const DungeonSession& s, CasterDive& rec) {
        for (const MgRecord& r : s.mgs) {
            rec.lasers = rec.lasers || r.type == 15080 || r.type == 15081;
            rec.bombs = rec.bombs || r.type == 15090;
            rec.witchCast = rec.witchCast || (r.type >= 0x5000000 && r.type <= 0x5FFFFFF);
        }
        for (const MapEffect& e : s.mapEffects) {
            rec.laserTrails = rec.laserTrails || e.type == 65080;
            rec.bombTrails = rec.bombTrails || e.type == 65090;
        }
        for (int i = 10; i < kSessionCharacterCount; ++i) {
            if (auto* w = dynamic_cast<const ENK_witch*>(s.characters[i]))
                rec.witchRose = rec.witchRose || (w->stats->ownerId == 400 && ActionBand(*w) >= 0x1000);
            if (auto* r = dynamic_cast<const ENK_witchrod*>(s.characters[i]))
                rec.rodOut = rec.rodOut || (r->stats->ownerId == 440 && r->z > 0.0);
        }
    }
    CasterDive Dive(bool capture) {
        CasterDive rec;
        // One step of the next floor's build a frame, whatever the clock
        // between frames says: the build draws from the game's random numbers.
        const uint64_t step = DiveStage::buildStepMicros;
        DiveStage::buildStepMicros = 100000;
        BeginDive(4, 2, "Casters", 44, 4000);
        while (DungeonSession* live = NextFloorFrame()) {
            DungeonSession& s = *live;
            Player& h = *s.player;
            const int floor = floor_, onFloor = onFloor_;
            rec.floors = floors_;
            // Unhurt: her hurt voices pick by the sounds still playing, which
            // the silent mixer ends in real time.
            h.invulnerable = 1000;
            rec.hashes.push_back(DiveFrameHash(s));
            Watch(s, rec);
            if (floor == 2 && onFloor == 5) {
                // Before the witch of the hall.
                h.SetPosition(&s, 37.5, 18.5, 0.0, false);
                h.facing = -0.25;
            }
            const bool shot = (floor == 1 && (onFloor == 300 || onFloor == 800)) || (floor == 2 && onFloor == 500);
            if (capture && shot) {
                const std::string file =
                    folder_.str() + "/casters_floor" + std::to_string(floor) + "_" + std::to_string(onFloor) + ".png";
                SaveFramePng(file.c_str());
                rec.hashes.push_back(0);
            }
            if (floor == 1 && onFloor > 900) s.exitRequested = 1;
            if (floor == 2 && onFloor > 700) break;
        }
        EndDive();
        DiveStage::buildStepMicros = step;
        return rec;
    }
};

TEST_F(CasterDiveTest, DungeonFourIsDivenItsKindsShootAndTheWitchCasts) {
    const CasterDive first = Dive(true);
    EXPECT_EQ(first.floors, 2);
    EXPECT_TRUE(first.lasers && first.laserTrails) << "the windy's lasers and their trails";
    EXPECT_TRUE(first.bombs && first.bombTrails) << "the Star's bombs and theirs";
    EXPECT_TRUE(first.witchRose);
    EXPECT_TRUE(first.rodOut);
    EXPECT_TRUE(first.witchCast);
    for (const char* name : {"casters_floor1_300", "casters_floor1_800", "casters_floor2_500"})
        ExpectGoldenFrame(folder_.str() + "/" + name + ".png", std::string("enemies/") + name);
    const CasterDive second = Dive(false);
    const std::vector<uint64_t> a = WithoutMarks(first.hashes);
    size_t differ = 0;
    while (differ < a.size() && differ < second.hashes.size() && a[differ] == second.hashes[differ]) ++differ;
    EXPECT_EQ(a, second.hashes) << "the same dive frame by frame; first difference at " << differ << " of "
                                << a.size() << " and " << second.hashes.size();
}
}  // namespace
