// Timedemo of a play frame: a 60 × 60 open floor with 50 test-kind enemies
// walking and shooting, 100 live magic objects kept at 100 from a fixed mix
// of spells, attacks, shots, item and service objects, the heroine attacking,
// full effects, minimap mode 1 and the HUD. One play update (PlayUpdate with
// the floor entered) plus the play scene's drawing order. Goal: ≤ 2 ms
// median on one core; update and drawing are reported apart with the 99th
// percentile. A second benchmark measures the next floor's background build
// after a drawn frame on the real clock (its longest call).
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_layers.h"
#include "items/equipment.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/timing.h"
#include "support/test_enemy.h"
#include "town/options.h"
#include "town/play_records.h"

#include "frame_samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr int kEnemies = 50;
constexpr int kLiveObjects = 100;
constexpr int kSide = 60;

// The fixed mix the floor is kept full with: {type, owner is an enemy}.
struct MixEntry {
    int type;
    bool enemyOwned;
};
constexpr MixEntry kMix[] = {
    {4000, false},  {4010, false},  {4300, false},  {25000, false}, {15001, true}, {15002, true},
    {15020, true},  {10000, true},  {8002, false},  {24920, false}, {5004, false}, {20000, false},
};

bool WalkAndShoot(TestEnemy& e, DungeonSession* s) {
    if (e.state < 0) return false;
    const CharState* goal = s->characters[0];
    const double a = std::atan2(goal->y - e.y, goal->x - e.x) + 0.7 * std::sin(PlayFrame * 0.05 + e.id);
    e.x = std::clamp(e.x + std::cos(a) * 0.03, 2.0, kSide - 2.0);
    e.y = std::clamp(e.y + std::sin(a) * 0.03, 2.0, kSide - 2.0);
    return ++e.frames % 40 == 0;
}

struct Demo {
    std::unique_ptr<DungeonSession> session;
    int mixCursor = 0;
    // The real kinds' IDs spawned in turn in place of the test kind (none:
    // the test kind).
    std::vector<int> realKinds;

    bool Open() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(GAMEDATA_DIR);
        if (StartKit() != 0) return false;
        BuildSinCosTable();
        InitFrameTiming();
        InitInput();
        MakeStandardColours();
        SetFixedRandomSeed(5);
        SeedRandom();
        LoadItemTable();
        EffectsReduced = 0;
        MiniMapMode = 1;
        GameRank = 2;
        NOWCHARACTER = 0;
        GameArea = 1;
        GameFloor = 1;
        if (!LoadUiGraphics(nullptr) || !LoadEffectGraphics(0)) return false;
        g_testEnemyKind = TestEnemyKind{};
        g_testEnemyKind.firstId = 100;
        g_testEnemyKind.lastId = 999;
        g_testEnemyKind.behave = WalkAndShoot;
        SetEnemyDbFactory(!realKinds.empty() ? nullptr : TestEnemyFactory);
        session = std::make_unique<DungeonSession>();
        CurrentSession = session.get();
        DungeonSession& s = *session;
        s.width = s.height = kSide;
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
                s.cells[x * kFloorGridSize + y] = edge ? 0 : kCellRoad;
            }
        }
        for (int& m : s.minimap) m = 1;
        SetupFieldView();
        InitPlayerStatBlock(PlayerStatBlock, &s);
        Player& h = *s.player;
        h.InitBase();
        h.stats = &PlayerStatBlock;
        h.state = 1;
        h.hp = h.maxHp = 1000000000;
        h.x = h.y = 30.5;
        h.prevX = h.prevY = 30.5;
        h.radius = 0.15;
        h.DrawAlpha = 255;
        s.MoveCharacterInCells(&h, 0, 0, 30, 61, true);
        FieldCamera.centreX = FieldCamera.centreY = 30.5;
        for (int i = 0; i < kEnemies; ++i) {
            const int id = !realKinds.empty() ? realKinds[i % realKinds.size()] : 100;
            SpawnEnemyGroup(&s, -1, id, 1, 18 + (i % 10) * 2, 20 + (i / 10) * 4, 0, nullptr, nullptr, nullptr);
        }
        for (int slot = kFirstEnemySlot; slot < kFirstEnemySlot + kEnemies; ++slot) {
            if (CharState* c = s.characters[slot]) c->hp = c->maxHp = 1000000000;
        }
        GearSlots[0] = FindItemHandleById(ItemTable, 3101);  // a dagger
        DungeonFrameCounter = 100;
        s.map.phase = kBuildDonePhase;  // nothing to build behind the frame
        return true;
    }
    void Close() {
        CurrentSession = nullptr;
        session.reset();
        SetEnemyDbFactory(nullptr);
        g_testEnemyKind = TestEnemyKind{};
        ClearFixedRandomSeed();
        ReleaseAllResources();
        EndKit();
    }
    // Keeps the objects at 100, the heroine attacking and all alive.
    void Refill() {
        DungeonSession& s = *session;
        int live = 0;
        for (int i = 1; i < kMgCount; ++i) live += s.mgs[i].type != 0 ? 1 : 0;
        for (int guard = 0; live < kLiveObjects && guard < 200; ++guard) {
            const MixEntry& m = kMix[mixCursor++ % std::size(kMix)];
            int owner = 0;
            double x = s.player->x, y = s.player->y;
            if (m.enemyOwned) {
                const int slot = kFirstEnemySlot + mixCursor % kEnemies;
                if (CharState* c = s.characters[slot]) {
                    owner = slot;
                    x = c->x;
                    y = c->y;
                }
            }
            const double a = mixCursor * 0.37;
            if (SpawnMg(&s, m.type, owner, 1.0, x, y, 0.5, x + 3 * std::cos(a), y + 3 * std::sin(a), 0.5) > 0) ++live;
        }
        Player& h = *s.player;
        h.hp = h.maxHp;
        if (h.state < 0 || h.state >= 500) h.state = 1;
        for (int slot = kFirstEnemySlot; slot < kFirstEnemySlot + kEnemies; ++slot) {
            if (CharState* c = s.characters[slot]) c->hp = c->maxHp;
        }
        // X tapped every six frames with the dagger in front: the combo goes on.
        const bool down = PlayFrame % 6 < 3;
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = down ? BTN_X : 0;
        int& hold = ButtonHoldCounters.X;
        hold = down ? (hold < 0 ? 1 : hold + 1) : (hold > 0 ? -hold : 0);
    }
    void Draw() {
        DungeonSession* s = session.get();
        if (FieldFadeLevel == 255) ClearDrawTarget();
        DrawField(s, false);
        DrawEventOverlay();
        DrawHudThenCampMenu();
        DrawEventLayer();
        AdvanceFloorBuild();
    }
};

void RunTimedemo(benchmark::State& state, std::vector<int> realKinds) {
    state.SetLabel("goal 2 ms median");
    Demo demo;
    demo.realKinds = std::move(realKinds);
    if (!demo.Open()) {
        state.SkipWithError("the kit or the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    FrameSamples samples;
    for (auto _ : state) {
        state.PauseTiming();
        demo.Refill();
        state.ResumeTiming();
        samples.Time([] { PlayUpdate(); }, [&demo] { demo.Draw(); });
        state.PauseTiming();
        ClearTextEffects(demo.session.get());
        FrameTiming.LastFrameStamp = GetTickMicros(0);
        state.ResumeTiming();
    }
    samples.Report(state);
    int live = 0;
    for (int i = 1; i < kMgCount; ++i) live += demo.session->mgs[i].type != 0 ? 1 : 0;
    state.counters["objects"] = live;
    demo.Close();
}

void BM_TimedemoPlay(benchmark::State& state) { RunTimedemo(state, {}); }
BENCHMARK(BM_TimedemoPlay)->Unit(benchmark::kMillisecond)->Iterations(600);
// The same frame with 50 enemies of the ground kinds (their real data,
// behaviour and drawing) in place of the test kind.
void BM_TimedemoGroundKinds(benchmark::State& state) {
    RunTimedemo(state, {100, 101, 102, 160, 161, 162, 120, 180, 200, 221, 223, 320, 321, 360});
}
BENCHMARK(BM_TimedemoGroundKinds)->Unit(benchmark::kMillisecond)->Iterations(600);
// The same with the casters and fliers (five witches with their rods).
void BM_TimedemoCasterFlierKinds(benchmark::State& state) {
    RunTimedemo(state, {400, 480, 520, 560, 600, 521, 480, 520, 560, 600});
}
BENCHMARK(BM_TimedemoCasterFlierKinds)->Unit(benchmark::kMillisecond)->Iterations(600);

// The background build after a drawn frame, on the real clock: the sample
// dungeon's second floor built up to phase 80 again and again; the longest
// call and how far past the frame's budget it ran.
void BM_TimedemoAfterDraw(benchmark::State& state) {
    state.SetLabel("budget 8000 us + remainder");
    Demo demo;
    if (!demo.Open()) {
        state.SkipWithError("the kit or the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    DungeonSession& s = *demo.session;
    double longest = 0, worstOver = 0;
    int calls = 0;
    for (auto _ : state) {
        if (s.map.phase >= kBuildLivePhase) {
            state.PauseTiming();
            s.map.LoadFloorData(2);
            state.ResumeTiming();
        }
        FrameTiming.LastFrameStamp = GetTickMicros(0);
        const double t0 = NowMs();
        AdvanceFloorBuild();
        const double ms = NowMs() - t0;
        longest = std::max(longest, ms);
        worstOver = std::max(worstOver, ms * 1000 - kBackgroundBuildMicros - FrameTiming.WaitRemainder);
        ++calls;
    }
    state.counters["longest_call_us"] = longest * 1000;
    state.counters["past_budget_us"] = worstOver;
    state.counters["calls"] = calls;
    demo.Close();
}
BENCHMARK(BM_TimedemoAfterDraw)->Unit(benchmark::kMillisecond)->Iterations(200);
}  // namespace

BENCHMARK_MAIN();
