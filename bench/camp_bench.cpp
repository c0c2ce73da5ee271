// The camp menu: the whole map of a large revealed floor, the ring list of a
// full bag, the building of its lists and the key assignment page.
#include "characters/player.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "items/item_fixture.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "support/ui_fixture.h"
#include "town/camp_menu.h"
#include "town/key_assign.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr int kFloorSide = 200;

// Owns the session, while the menu holds bare pointers into it and its player, so the menu must
// not be used once the session is gone. A benchmark checks ok, fills the bag and builds the lists
// if it needs them, then enters a state before its loop.
struct CampBench {
    std::unique_ptr<DungeonSession> session;
    CampMenu menu;
    bool ok = false;

    CampBench() {
        // The last argument 0 keeps a driver already set in the environment. Both must be set
        // before StartKit, because SDL reads them when it starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(GAMEDATA_DIR);
        if (StartKit() != 0) return;
        MakeStandardColours();
        UiDrawingTest::FillUiTables();
        SetDrawTargetScreen(-2);
        testing_items::ClearItemState();
        // Records 1 to 20 get the ids from 10001 and records 21 to 40 those from 20001; FillBag
        // builds its handles from these record numbers.
        for (int i = 0; i < 20; ++i) testing_items::PutItem(1 + i, {10001 + i, 0, 0, 0, 2});
        for (int i = 0; i < 20; ++i) testing_items::PutItem(21 + i, {20001 + i, 0, 0, 0, 2});
        session = std::make_unique<DungeonSession>();
        CurrentSession = session.get();
        DungeonSession& s = *session;
        s.width = s.height = kFloorSide;
        for (int x = 0; x < kFloorSide; ++x) {
            for (int y = 0; y < kFloorSide; ++y) {
                // Cells are indexed with the grid's stride, not the floor's side. One cell in
                // eleven gets 121: for x = 0 that is y = 0, 11, 22, and for x = 1 it is y = 5, 16,
                // 27.
                s.cells[x * kFloorGridSize + y] = (x * 7 + y * 3) % 11 == 0 ? 121 : kCellRoad;
                MarkMiniMapCell(&s, 1, x, y);
            }
        }
        Player& h = *s.player;
        h.x = h.y = 100.5;
        menu.dungeon = &s;
        menu.player = &h;
        menu.playerState = &h.state;
        menu.frame = &h.PoseTimer;
        ResetInputState(GameInput);
        ok = true;
    }
    ~CampBench() {
        // The global is cleared before the session it points to is destroyed, and the session goes
        // before the kit ends.
        CurrentSession = nullptr;
        session.reset();
        testing_items::ClearItemState();
        EndKit();
    }
    // A full bag: rings first (handles differing by their charges), then
    // materials.
    static void FillBag() {
        // A handle is the record times kChargesPerRecord plus the charges. Slot 45 holds record 6
        // with 2 charges (modulo kChargesPerRecord), and slot 600 is the first material, record
        // 21.
        for (int i = 0; i < kBagSize; ++i) {
            const int record = i < 600 ? 1 + i % 20 : 21 + i % 20;
            DungeonBag[i] = {record * kChargesPerRecord + (i / 20) % kChargesPerRecord, 1};
        }
    }
    // Writes through the menu's pointers, so the player's own state and PoseTimer change.
    void Enter(int state) {
        *menu.playerState = state;
        *menu.frame = 40;
    }
};

void BM_CampWholeMap(benchmark::State& state) {
    state.SetLabel("goal 1 ms");
    CampBench b;
    if (!b.ok) {
        state.SkipWithError("the kit did not start");
        return;
    }
    b.Enter(kCampWholeMap);
    // Puts the cursor on cell 100, 100, where the heroine stands at 100.5.
    b.menu.mapCursorX = b.menu.mapCursorY = 100;
    for (auto _ : state) {
        UpdateCampMenu(&b.menu);
        DrawCampMenuFade(&b.menu);
        DrawCampMenu(&b.menu);
    }
}
BENCHMARK(BM_CampWholeMap)->Unit(benchmark::kMicrosecond);

void BM_CampItemList(benchmark::State& state) {
    state.SetLabel("goal 1 ms");
    CampBench b;
    if (!b.ok) {
        state.SkipWithError("the kit did not start");
        return;
    }
    CampBench::FillBag();
    // Turns the material slots into record 1 with no charges, so that the ring tab alone lists the
    // whole bag. The lists must be built after this.
    std::fill(DungeonBag + 600, DungeonBag + kBagSize, ItemSlot{kChargesPerRecord, 1});
    BuildCampMenuItemLists(&b.menu);
    // No return is needed here: once skipped, the state gives the loop below no iterations.
    if (b.menu.listCount[kCampRingTab] != kBagSize) state.SkipWithError("the ring list is not full");
    b.Enter(kCampRingList);
    b.menu.listCursor[kCampRingTab] = 450;
    for (auto _ : state) {
        UpdateCampMenu(&b.menu);
        DrawCampMenuFade(&b.menu);
        DrawCampMenu(&b.menu);
    }
}
BENCHMARK(BM_CampItemList)->Unit(benchmark::kMicrosecond);

void BM_CampBuildLists(benchmark::State& state) {
    state.SetLabel("goal 50 us");
    CampBench b;
    if (!b.ok) {
        state.SkipWithError("the kit did not start");
        return;
    }
    CampBench::FillBag();
    // Puts two rings in the ring slots while their handles also stay in the bag: slot 5 is record
    // 6, slot 400 is record 1.
    RingSlots[0] = DungeonBag[5].handle;
    RingSlots[1] = DungeonBag[400].handle;
    for (auto _ : state) {
        BuildCampMenuItemLists(&b.menu);
        benchmark::DoNotOptimize(b.menu.listCount);
    }
}
BENCHMARK(BM_CampBuildLists)->Unit(benchmark::kMicrosecond);

void BM_KeyAssignPage(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    CampBench b;
    if (!b.ok) {
        state.SkipWithError("the kit did not start");
        return;
    }
    OptionsMenu options;
    options.page = kKeyAssignPage;
    // One untimed step runs from frame -100 before the cursor is placed.
    options.pageFrame = -100;
    StepKeyAssignPage(options);
    options.cursor = 5;
    for (auto _ : state) {
        StepKeyAssignPage(options);
        DrawKeyAssignPage(options);
        // Set back after each pass, so every pass but the first starts at frame 30 and the timed
        // work stays alike.
        options.pageFrame = 30;
    }
}
BENCHMARK(BM_KeyAssignPage)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
