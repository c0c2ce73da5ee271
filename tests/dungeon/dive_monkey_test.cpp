// A monkey on the keys: dives of the sample dungeons 1 and 2 (and 3, with
// the real ground kinds, under POMURA_MONKEY_GROUND=1) under random input (every virtual button, held for random lengths), a new dive starting
// whenever one ends. Each frame the heroine is in slot 0 inside the floor,
// every own-object entry names an object 1-127, every listed character is
// in the list of its own cell and every cell list's count is the number of
// its entries; no frame takes 5 s. POMURA_MONKEY_FRAMES sets the number of
// frames (5,000 by default; 100,000 for the long run).
#include "dive_fixture.h"
#include "support/autopilot.h"

#include <time.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

using namespace testing_dive;

namespace {
// Real seconds (the virtual clock does not move by itself).
double RealSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_Z, KEY_X,
                         KEY_C,  KEY_A,    KEY_LSHIFT, KEY_S,   KEY_ESCAPE, KEY_Q};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

int MonkeyFrames() {
    const char* v = std::getenv("POMURA_MONKEY_FRAMES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 5000;
}

// Each key is up or held down for a random number of frames.
class Monkey {
public:
    explicit Monkey(uint32_t seed) : rng_(seed) {}
    void Step() {
        for (int k = 0; k < kKeyCount; ++k) {
            if (--left_[k] > 0) continue;
            // Held keys are rarer for Esc and Q, which stop the play.
            const int chance = (kKeys[k] == KEY_ESCAPE || kKeys[k] == KEY_Q) ? 40 : 4;
            down_[k] = rng_() % chance == 0;
            left_[k] = 1 + static_cast<int>(rng_() % (down_[k] ? 40 : 90));
            kit::testing::SetKey(kKeys[k], down_[k]);
        }
    }

private:
    std::mt19937 rng_;
    bool down_[kKeyCount] = {};
    int left_[kKeyCount] = {};
};

class DiveMonkeyTest : public DiveTest {};
}  // namespace

TEST_F(DiveMonkeyTest, RandomKeysOverDivesOfTheSampleDungeons) {
    UseSampleData();
    const uint32_t seed = 20261215;
    const int frames = MonkeyFrames();
    SCOPED_TRACE("monkey seed " + std::to_string(seed) + ", frames " + std::to_string(frames));
    const DiveSetup first{};
    DiveSetup second;
    second.area = 2;
    second.depth = 2;
    second.name = "The Moss Caves";
    DiveSetup third;  // the ground kinds' dungeon, with the real kinds
    third.area = 3;
    third.depth = 3;
    third.name = "Ground";
    DiveSetup fourth;  // the casters' and fliers' dungeon, with the real kinds
    fourth.area = 4;
    fourth.depth = 2;
    fourth.name = "The Witch's Garden";
    StartStage(first);
    stage_->diveAgain = true;
    // Dungeons 3 and 4 load the real kinds' pictures on entry: too slow a frame
    // for the sanitizer build, so they join only when asked (POMURA_MONKEY_GROUND=1).
    const char* ground = std::getenv("POMURA_MONKEY_GROUND");
    const DiveSetup* const turns[] = {&first, &second, &third, &fourth};
    const int dungeons = ground && std::string(ground) == "1" ? 4 : 2;
    stage_->onDiveEnd = [&](DiveStage& st) {
        const int next = st.divesEnded % dungeons;
        st.setup = *turns[next];
        SetEnemyDbFactory(next >= 2 ? nullptr : TestEnemyFactory);
    };
    Monkey monkey(seed);
    // The keys change at every message pump, so frames run inside an update
    // (the gear screen the bubble opens) get random input too and end.
    kit::testing::SetMessagePumpHook([&monkey](int) { monkey.Step(); });
    struct Unhook {
        ~Unhook() { kit::testing::SetMessagePumpHook(nullptr); }
    } unhook;
    std::string failure;
    double longest = 0;
    int failedAt = -1;
    for (int f = 0; f < frames && failure.empty(); ++f) {
        // Random keys seldom end a dive: every 1200 frames the dive ends with
        // a result, so that new dives start on both dungeons.
        if (f % 1200 == 1199 && CurrentSession && CurrentSession->player) CurrentSession->player->state = -10000;
        const double t0 = RealSeconds();
        if (!Frame()) {
            // Only Q's quit or a failed update ends the stage; start it again.
            ASSERT_FALSE(stage_->updateFailed) << "frame " << f;
            SceneSelect = 1;
        }
        longest = std::max(longest, RealSeconds() - t0);
        if (CurrentSession) failure = FloorInvariants(*CurrentSession);
        if (!failure.empty()) failedAt = f;
    }
    kit::testing::ReleaseAllKeys();
    EXPECT_EQ(failure, "") << "at frame " << failedAt;
    // Real time: a loaded machine stalls a frame now and then; the long run
    // holds the 5 s limit, the short one only catches a frame that hangs.
    EXPECT_LT(longest, frames >= 20000 ? 5.0 : 30.0);
    EXPECT_GE(stage_->divesEnded, frames / 1200);
    std::printf("monkey: %d frames, %d dives ended, longest frame %.3f s\n", frames, stage_->divesEnded, longest);
}
