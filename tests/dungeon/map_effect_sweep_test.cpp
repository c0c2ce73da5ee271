// Every type from 1 to 4999 with hostile parameters, placed in every group,
// updated and drawn for 300 frames: nothing faults (the sanitizers watch),
// and the records end or stay as their rows say.
#include "dungeon/map_effect_fixture.h"

namespace {
using namespace testing_effects;

constexpr int kParameters[] = {-5, 0, 1, 127, 128, 100000};
constexpr int kFrames = 300;

struct Placed {
    int type;
    int parameter;
    int slot;
};

class MapEffectSweepTest : public MapEffectTest {
protected:
    // The backdrops that never end by themselves, and types no family draws.
    static bool Stays(int type) {
        if (type == 3701 || type == 3710 || type == 3720 || type == 3721) return true;
        return !IsDrawnType(type);
    }
    static bool IsDrawnType(int type) {
        if (type >= 1 && type <= 16) return true;
        if (type >= 100 && type <= 1298) return false == (type % 10 == 9 && type != 709) && IsBlockType(type);
        static const int kScreen[] = {3000, 3002, 3004, 3005, 3010, 3011, 3020, 3400, 3401, 3402, 3410, 3411,
                                      3412, 3420, 3421, 3500, 3501, 3505, 3506, 3550, 3551, 3560, 3600, 3601,
                                      3610, 3701, 3710, 3720, 3721, 3722};
        if (std::find(std::begin(kScreen), std::end(kScreen), type) != std::end(kScreen)) return true;
        return type >= 4000 && type <= 4009;
    }
    static bool IsBlockType(int t) {
        const auto in = [t](int a, int b) { return t >= a && t <= b; };
        return in(100, 128) || in(140, 148) || in(160, 179) || in(200, 218) || in(220, 228) || in(240, 248) ||
               in(260, 268) || in(280, 288) || in(300, 308) || in(320, 328) || in(360, 363) || in(370, 371) ||
               in(380, 384) || in(400, 478) || in(500, 528) || in(550, 578) || in(600, 658) || in(700, 709) ||
               in(721, 726) || in(740, 778) || in(800, 878) || in(1000, 1038) || in(1200, 1298);
    }

    // Runs one batch: places every (type, parameter), then 300 frames of
    // update and drawing, and checks the rows' rules.
    void RunBatch(const std::vector<std::pair<int, int>>& batch) {
        ClearMapEffects(session_.get(), false);
        std::vector<Placed> placed;
        for (size_t r = 0; r < batch.size(); ++r) {
            const int group = static_cast<int>(r % 4);
            const int slot = PlaceMapEffect(session_.get(), group, batch[r].first, kCameraX + 0.3, kCameraY + 0.6,
                                            0.5, batch[r].second, 0, false);
            ASSERT_GE(slot, 0) << batch[r].first;
            ASSERT_EQ(slot / 100, group);
            placed.push_back({batch[r].first, batch[r].second, slot});
        }
        const XorshiftWords before = XorshiftState;
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int slot = 0; slot < 300; ++slot) DrawMapEffect(session_.get(), slot);
            DrawMapEffect(session_.get(), -1);
            ShakeRequestX = ShakeRequestY = 0;
            UpdateMapEffects(session_.get());
            ++PlayFrame;
        }
        // Drawing and aging never move the game's random sequence.
        EXPECT_EQ(XorshiftState.x, before.x);
        EXPECT_EQ(XorshiftState.w, before.w);
        for (const Placed& p : placed) {
            const bool alive = S().mapEffects[p.slot].type != 0;
            if (Stays(p.type)) {
                EXPECT_TRUE(alive) << p.type << " / " << p.parameter;
            } else if (p.parameter == 1 || (p.parameter <= 0 && !(p.type >= 4000 && p.type <= 4009))) {
                EXPECT_FALSE(alive) << p.type << " / " << p.parameter;
            }
        }
        const bool fading = std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return p.type == 3020; });
        if (!fading) {
            EXPECT_EQ(FieldFadeLevel, 255);
        }
    }
};

TEST_F(MapEffectSweepTest, EveryTypeWithHostileParametersRunsItsCourse) {
    // Drawing into a small screen keeps the sweep quick; every call still
    // goes through the kit, which clips it.
    const int small = CreateDrawableScreen(16, 16, 0);
    SetDrawTargetScreen(small);
    std::vector<std::pair<int, int>> batch;
    const auto flush = [&] {
        if (!batch.empty()) RunBatch(batch);
        batch.clear();
    };
    for (int type = 1; type <= 4999; ++type) {
        // A field fade holds the glow streams and the backdrops: on its own.
        if (type == 3020) flush();
        for (const int p : kParameters) batch.emplace_back(type, p);
        if (type == 3020 || batch.size() + 6 > 400) flush();
    }
    flush();
    SetDrawTargetScreen(-2);
}
}  // namespace
