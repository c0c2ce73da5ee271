// Timedemo of the sample dungeons: every floor of every sample dungeon is
// built from the fixed seed (its own data, rooms, enemies and items) and the
// autopilot fights there for 600 frames, with full effects, minimap mode 1
// and the HUD. A frame is the play scene's update (the dive and the event
// frame) and its drawing of the dungeon frame; the present is left out.
// Floors before the measured one are passed through their exits as soon as
// they are entered; the measured frames start once the floor view has gone
// and the floor behind the exit has been built (its background build has a
// benchmark of its own). The heroine's hit points are kept up, so the fight
// goes on. Per floor: median and 99th percentile of the update, the drawing
// and the frame; at the end a table of the floors and the heaviest one.
// Goal: the heaviest floor's median ≤ 2 ms on one core.
#include "characters/char_state.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "core/loading_view.h"
#include "dungeon/floor_build.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "kit/input.h"
#include "support/autopilot.h"
#include "town/options.h"
#include "town/play_scene.h"

#include "dive_bench_kit.h"
#include "frame_samples.h"
#include "goals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kTimedFrames = 600;
constexpr int kFramesToReachAFloor = 6000;
// The walk to the first enemy is not timed: at most this many frames.
constexpr int kApproachFrames = 1200;
constexpr double kEngagedCells = 3.0;

// The autopilot's fight: the nearest enemy within walking reach until it is
// gone, then the next; with none in reach the nearest item; Z through any
// event. Counts the enemies it has seen gone.
class SampleFight {
public:
    void Decide(const DungeonSession& s, int call) {
        pilot_.Pump(call);
        if (EventRunning()) {
            pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (slot_ >= 0 && s.characters[slot_] != enemy_) {
            ++defeated;
            slot_ = -1;
        }
        if (slot_ < 0) {
            slot_ = Autopilot::NearestEnemy(s);
            enemy_ = slot_ >= 0 ? s.characters[slot_] : nullptr;
        }
        if (slot_ >= 0) {
            pilot_.Fight(s, slot_);
            return;
        }
        const auto [x, y] = Autopilot::NearestItem(s, true);
        if (x >= 0) pilot_.TakeItem(s, x, y);
    }
    // Within a few cells of the enemy it is after.
    bool Engaged(const DungeonSession& s) const {
        const CharState* e = slot_ >= 0 ? s.characters[slot_] : nullptr;
        return e && std::hypot(e->x - s.player->x, e->y - s.player->y) < kEngagedCells;
    }
    int defeated = 0;

private:
    Autopilot pilot_;
    int slot_ = -1;
    const CharState* enemy_ = nullptr;
};

int LiveObjects(const DungeonSession& s) {
    int live = 0;
    for (int i = 1; i < kMgCount; ++i) live += s.mgs[i].type != 0 ? 1 : 0;
    return live;
}

int LiveEnemies(const DungeonSession& s) {
    int live = 0;
    for (int i = kFirstEnemySlot; i < kSessionCharacterCount; ++i) {
        const auto* e = dynamic_cast<const Enemy*>(s.characters[i]);
        live += e && e->hp > 0 ? 1 : 0;
    }
    return live;
}

// On `level`, in play: the floor view gone and nothing left to build.
bool InPlayOn(int level) {
    const DungeonSession* s = CurrentSession;
    return s && s->player && GameFloor == level && DungeonFrameCounter >= 60 && !EventRunning() &&
           s->map.phase >= kBuildLivePhase && FloorLoadingView && FloorLoadingView->counter <= LOADDRAWER::kLoadViewIdle;
}

struct FloorRow {
    int dungeon, level;
    FrameFigures figures;
};
std::vector<FloorRow> g_rows;

void BM_TimedemoSample(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    const int area = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
    DiveBenchKit dive(state, area);
    if (!dive.ready()) return;
    if (level > dive.info.depth) return state.SkipWithError("the dungeon has fewer floors");
    EffectsReduced = 0;  // full effects (the kit starts the small map in mode 1)
    GearSlots[0] = FindItemHandleById(ItemTable, 3000);  // the starter weapon
    DiveStage::buildStepMicros = 0;  // on the still clock the next floor builds in one frame
    auto stage = std::make_unique<DiveStage>(dive.setup);
    stage->Start();
    // Down to the floor: each one before it is left by its exit on entry.
    for (int f = 0; !InPlayOn(level); ++f) {
        if (f == kFramesToReachAFloor || !DiveFrame(*stage)) return state.SkipWithError("the floor was not reached");
        if (InPlayOn(GameFloor) && GameFloor < level) CurrentSession->exitRequested = 1;
    }
    SampleFight fight;
    int call = 0, approach = 0;
    for (; approach < kApproachFrames && !fight.Engaged(*CurrentSession); ++approach) {
        CurrentSession->player->hp = CurrentSession->player->maxHp;
        fight.Decide(*CurrentSession, ++call);
        if (!DiveFrame(*stage) || !CurrentSession || GameFloor != level)
            return state.SkipWithError("the floor was left on the way to the fight");
    }
    FrameSamples samples;
    long enemies = 0, objects = 0;
    int skipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DungeonSession& s = *CurrentSession;
        s.player->hp = s.player->maxHp;
        fight.Decide(s, ++call);
        const bool ended = !EndDiveFrame();
        state.ResumeTiming();
        if (ended) {
            state.SkipWithError("the window closed");
            break;
        }
        samples.Time([] { UpdatePlay(); }, [] { DrawPlay(); });
        state.PauseTiming();
        if (!CurrentSession || GameFloor != level) {
            state.ResumeTiming();
            return state.SkipWithError("the floor was left during the fight");
        }
        skipped += FrameTiming.DrawSkip ? 1 : 0;
        enemies += LiveEnemies(*CurrentSession);
        objects += LiveObjects(*CurrentSession);
        state.ResumeTiming();
    }
    const FrameFigures figures = samples.Report(state);
    const double n = static_cast<double>(samples.count() ? samples.count() : 1);
    state.counters["enemies"] = static_cast<double>(enemies) / n;
    state.counters["objects"] = static_cast<double>(objects) / n;
    state.counters["defeated"] = fight.defeated;
    state.counters["draws_skipped"] = skipped;
    state.counters["approach_frames"] = approach;
    g_rows.push_back({area, level, figures});
    kit::testing::ReleaseAllKeys();
    stage.reset();
}
BENCHMARK(BM_TimedemoSample)
    ->ArgNames({"dungeon", "level"})
    ->Args({1, 1})->Args({1, 2})->Args({1, 3})
    ->Args({2, 1})->Args({2, 2})
    ->Args({3, 1})->Args({3, 2})->Args({3, 3})
    ->Args({4, 1})->Args({4, 2})
    ->Args({5, 1})->Args({5, 2})
    ->Args({6, 1})
    ->Args({20, 1})
    ->Args({80, 1})->Args({80, 2})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

void PrintTable() {
    if (g_rows.empty()) return;
    std::printf("\n%-9s %-6s %12s %12s %12s %12s %12s %12s\n", "dungeon", "level", "update_med", "update_p99",
                "draw_med", "draw_p99", "frame_med", "frame_p99");
    const FloorRow* heaviest = &g_rows.front();
    for (const FloorRow& r : g_rows) {
        const FrameFigures& f = r.figures;
        std::printf("%-9d %-6d %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f\n", r.dungeon, r.level, f.updateMedian,
                    f.updateP99, f.drawMedian, f.drawP99, f.frameMedian, f.frameP99);
        if (f.frameMedian > heaviest->figures.frameMedian) heaviest = &r;
    }
    std::printf("slowest: dungeon %d level %d, frame median %.3f ms (goal 2 ms)\n", heaviest->dungeon,
                heaviest->level, heaviest->figures.frameMedian);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
