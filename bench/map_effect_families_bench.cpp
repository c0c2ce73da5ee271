// The heaviest frame of map effects from 10000 up: 150 live effects of all
// families, 40 of them one-frame sprites that their magic objects place
// again every frame, updated and drawn once a frame over stand-in pictures.
// The goal is the whole frame (effects updated, field and effects drawn):
// 2 ms.
#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "dungeon/effect_pictures.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "support/test_character.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kCentre = 10.5;

// One-frame sprites of objects (40 in all, the list taken round).
const int kSprites[] = {10000, 10010, 10082, 15000, 200710, 21000, 21002, 24102, 24104, 22000, 22040, 22041,
                        22140, 22220, 22240, 22300, 22400, 22458, 22500, 22550};
// Lasting effects of every family (110 in all, the list taken round).
struct Lasting {
    int type, parameter;
};
const Lasting kLasting[] = {{10001, 1}, {10002, 0}, {10020, 0}, {10030, 1}, {10081, 60}, {10140, 1},
                            {20017, 60}, {200000, 60}, {200101, 0}, {200105, 60}, {300000, 60}, {24000, 60},
                            {24101, 1}, {24502, 0}, {25000, 2}, {26000, 3}, {27000, 2}, {28001, 2},
                            {2028000, 2}, {22001, 4}, {22010, 40}, {22011, 4}, {22020, 0}, {22120, 0},
                            {22122, 20}, {22200, 0}, {22210, 0}, {22230, 1}, {30000, 12}, {30010, 12},
                            {30040, 12}, {30111, 12}, {30300, 20}, {30999, 0}, {50440, 0}, {50600, 12},
                            {51120, 60}, {53039, 0}, {53080, 0}, {59000, 60}, {59004, 4}, {64900, 12},
                            {69002, 50}, {22310, 0}, {22320, 1}, {22325, 0}, {22402, 0}, {22410, 1},
                            {22412, 0}, {22544, 30}, {22553, 30}};

// The kinds that cover most of the screen or draw a hundred glows and more
// (each costs 0.1–0.6 ms alone). In a fight each comes from one attack or
// spell under way, so the frame a player meets holds one of each at most.
bool IsHeavyKind(int type) {
    switch (type) {
        case 22553: case 22412: case 22010: case 22210: case 24502: case 10081: case 53080: case 53039:
        case 22020: case 69002: return true;
        default: return false;
    }
}

// Mixes of the frame: 0 every kind taken round (the heavy ones twice), 1 the
// same without the four screen-covering floor effects, 2 every kind once and
// the rest of the 110 light kinds taken round (the heaviest frame a fight shows).
enum Mix { kEveryKindRound = 0, kWithoutScreenFills = 1, kHeavyOnce = 2 };

struct EffectScene {
    std::unique_ptr<DungeonSession> session = std::make_unique<DungeonSession>();
    struct Live {
        int slot, which, type;
    };
    std::vector<Live> lasting;

    // Without the floor effects that cover the whole screen (22553, 22412,
    // 22010, 22210), whose cost is the kit's filling of every pixel.
    bool withoutScreenFills = false;

    explicit EffectScene(int mix = kEveryKindRound) : withoutScreenFills(mix == kWithoutScreenFills) {
        BuildSinCosTable();
        DungeonSession& s = *session;
        s.width = s.height = 24;
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 24; ++y) s.cells[x * kFloorGridSize + y] = 30;
        SetupFieldView();
        FieldCamera.centreX = FieldCamera.centreY = kCentre;
        effect_pictures::Fill();
        for (int i = 0; i < 16; ++i) {
            CharState* c = i == 0 ? s.characters[0] : new TestCharacter;
            c->x = kCentre + (i % 4) - 1.5;
            c->y = kCentre + (i / 4) - 1.5;
            c->radius = 0.8;
            c->hp = 10;
            s.characters[i == 0 ? 0 : 10 + i] = c;
        }
        for (int i = 1; i <= 40; ++i) {
            MgRecord& m = s.mgs[i];
            m.type = i % 4 == 0 ? 2000100 : 25010;
            m.age = 20;
            m.lifetime = 100000;
            m.x = kCentre + (i % 8) * 0.5 - 2.0;
            m.y = kCentre + (i / 8) * 0.5 - 1.0;
            m.z = 0.5;
            m.targetX = m.x + 1.5;
            m.targetY = m.y + 0.5;
            m.targetZ = 0.5;
            m.work1 = 2.0;
            m.work2 = 0.3;
            m.work3 = 0.1;
        }
        const int kinds = static_cast<int>(std::size(kLasting));
        for (int i = 0, light = 0; i < 110; ++i) {
            int which = i % kinds;
            if (mix == kHeavyOnce && i >= kinds) {
                while (IsHeavyKind(kLasting[light % kinds].type)) ++light;
                which = light++ % kinds;
            }
            Place(which, -1);
        }
        SetDrawTargetScreen(-2);
    }
    ~EffectScene() {
        session.reset();
        effect_pictures::Clear();
    }
    void Place(int which, int at) {
        Lasting l = kLasting[which];
        if (withoutScreenFills && (l.type == 22553 || l.type == 22412 || l.type == 22010 || l.type == 22210))
            l = kLasting[0];
        const int parameter = l.parameter >= 1 && l.parameter <= 4 ? l.parameter : (l.parameter == 12 ? 11 : l.parameter);
        const int slot = PlaceMapEffect(session.get(), 1, l.type, kCentre + (which % 7) * 0.4 - 1.2,
                                        kCentre + (which % 5) * 0.4 - 0.8, l.type == 64900 ? 40.0 : 0.5,
                                        parameter, 0, false);
        if (slot < 0) return;
        if (at < 0) lasting.push_back({slot, which, l.type});
        else lasting[at] = {slot, which, l.type};
    }
    void Frame() {
        DungeonSession& s = *session;
        ++PlayFrame;
        ++SceneFrameCount;
        for (int i = 1; i <= 40; ++i) ++s.mgs[i].age;
        for (int i = 0; i < 40; ++i) {
            const MgRecord& m = s.mgs[1 + i];
            PlaceMapEffect(&s, 2, kSprites[i % std::size(kSprites)], m.x, m.y, m.z, 1 + i, 0, false);
        }
        UpdateMapEffects(&s);
        // Lasting effects that ended come back, so that 110 are always live.
        for (size_t k = 0; k < lasting.size(); ++k) {
            const Live live = lasting[k];
            if (s.mapEffects[live.slot].type != live.type) Place(live.which, static_cast<int>(k));
        }
        // The field draws every live effect once: layers 0-2 in their rows, the overlay group after them.
        DrawField(&s, false);
    }
};

void BM_MapEffectFamiliesFrame(benchmark::State& state) {
    EffectScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) scene.Frame();  // let the staggered parts fill in
    int live = 0;
    for (auto _ : state) {
        scene.Frame();
        live = 0;
        for (const MapEffect& e : scene.session->mapEffects) live += e.type != 0 ? 1 : 0;
    }
    state.counters["live"] = live;
    state.SetLabel("goal 2 ms (update, field and effects)");
}
// The argument is the mix (see Mix); 2 is the heaviest frame a fight shows.
BENCHMARK(BM_MapEffectFamiliesFrame)->Arg(kEveryKindRound)->Arg(kWithoutScreenFills)->Arg(kHeavyOnce)->Unit(benchmark::kMillisecond);

// One lasting record of each kind at age 12 (its share of the frame); the
// argument is its row in kLasting.
void BM_MapEffectOneRecord(benchmark::State& state) {
    EffectScene scene;
    DungeonSession& s = *scene.session;
    ClearMapEffects(&s, false);
    const Lasting& l = kLasting[state.range(0)];
    const int parameter = l.parameter >= 1 && l.parameter <= 4 ? l.parameter : (l.parameter == 12 ? 11 : l.parameter);
    const int slot = PlaceMapEffect(&s, 1, l.type, kCentre, kCentre, l.type == 64900 ? 40.0 : 0.5, parameter, 0, false);
    for (auto _ : state) {
        s.mapEffects[slot].age = 12;
        s.mapEffects[slot].endFlag = 0;
        DrawMapEffect(&s, slot);
    }
    state.SetLabel(std::to_string(l.type));
}
BENCHMARK(BM_MapEffectOneRecord)->DenseRange(0, static_cast<int>(std::size(kLasting)) - 1)->Unit(benchmark::kMicrosecond);

// One one-frame sprite of each kind, placed by magic object 5 and drawn once
// (its share of the frame); the argument is its row in kSprites.
void BM_MapEffectOneSprite(benchmark::State& state) {
    EffectScene scene;
    DungeonSession& s = *scene.session;
    ClearMapEffects(&s, false);
    const int type = kSprites[state.range(0)];
    for (auto _ : state) {
        const int slot = PlaceMapEffect(&s, 2, type, s.mgs[5].x, s.mgs[5].y, s.mgs[5].z, 5, 0, false);
        DrawMapEffect(&s, slot);
        FreeMapEffect(&s, slot);
    }
    state.SetLabel(std::to_string(type));
}
BENCHMARK(BM_MapEffectOneSprite)->DenseRange(0, static_cast<int>(std::size(kSprites)) - 1)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
