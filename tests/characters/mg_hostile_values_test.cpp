// Creator values far out of range, and NaN, in every field of every type of
// the heroine's attacks, the scrolls, the spell effects and the floor objects.
#include "spell_fixture.h"

#include <limits>

using namespace testing_characters;

namespace {
// Spawns every listed type 21 times with one creator value replaced by 1e30, -1e30 or NaN, then
// updates the table for 300 frames beside two foes. Apart from the count of successful spawns
// nothing is compared: a type passes by getting through its frames. The table and the heroine's
// counters are reset before each type.
class SpellHostileTest : public SpellTest {};

std::vector<int> AllTypes() {
    std::vector<int> t = {2000, 2010, 2020, 2030, 2040, 2050, 2100, 2110, 2120, 2130, 2140, 2150, 2200, 2210, 2220,
                          2230, 2240, 2250, 2300, 2310, 2320, 2328, 2330, 2340, 2350, 2400, 2410, 2420, 2430, 2440,
                          2450, 2500, 2501, 2510, 2520, 2530, 2540, 2550, 18000, 4000, 4010, 4020, 4030, 4040, 4050,
                          4120, 4130, 4300, 4305, 4310, 4320, 4330, 4340, 4440, 4441, 4442, 4443, 4444, 4450, 4451,
                          4452, 4453, 4454, 18001, 4200, 4210, 4220, 4240, 4241, 4242, 4249, 4269, 4500, 4510, 4520,
                          4530, 4550, 20000, 20001, 20010, 20011, 20020, 20026, 25000, 25001, 26000, 26101, 26305,
                          26401, 27000, 28000, 28101, 28305, 28405, 29000, 2026101, 2126305, 2226405, 2326101};
    return t;
}

TEST_F(SpellHostileTest, HugeAndNaNCreatorValuesRun300Frames) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[3] = {1e30, -1e30, nan};
    Foe(10, 31.5, 30.5, 0.0);
    Foe(11, 29.5, 31.5, 0.0);
    for (const int type : AllTypes()) {
        ClearMgTable(&S());
        Player& h = Heroine();
        h.state = 1;
        h.ownMgCount = 0;
        h.hyper = 0;
        int made = 0;
        for (int field = 0; field < 7; ++field) {
            for (const double v : bad) {
                // The sound values are rebuilt for every spawn so that just one field is bad at a
                // time: 7 fields times 3 values give the 21 expected below.
                double f[7] = {1.0, 30.5, 30.5, 0.8, 33.5, 30.5, 0.5};
                f[field] = v;
                // made grows only on success, so while all spawns succeed 1e30 goes with owner 0,
                // -1e30 with 10 and NaN with 0x30000 + 11.
                const int owner = made % 3 == 0 ? 0 : made % 3 == 1 ? 10 : 0x30000 + 11;
                if (SpawnMg(&S(), type, owner, f[0], f[1], f[2], f[3], f[4], f[5], f[6]) > 0) ++made;
            }
        }
        for (int frame = 0; frame < 300; ++frame) {
            // Objects may change her state, so one outside 0 to 199 is put back to 1 before the
            // next update.
            if (h.state < 0 || h.state > 199) h.state = 1;
            UpdateMgs(&S(), -1);
            ++PlayFrame;
        }
        SCOPED_TRACE(type);
        EXPECT_EQ(made, 21);
    }
}
}  // namespace
