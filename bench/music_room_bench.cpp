// One frame of the music room over the sample list and the generated files:
// the update and the drawing with the backdrop, a row of five labels, the
// turning ring of the playing piece and its comment lines.
#include "core/angle.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/music_room.h"
#include "core/random.h"
#include "kit/folders.h"
#include "kit/system.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
void BM_MusicRoomFrame(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    BuildSinCosTable();
    SeedRandomFrom(12345);
    MakeStandardColours();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    BgmVolume = 128;
    auto room = std::make_unique<MusicRoom>();
    LoadBgmList(*room);
    OpenMusicRoom(*room);
    // Choose the first piece, so its ring turns and its comments show.
    GameInput = InputState{};
    UpdateMusicRoom(*room);
    GameInput.ButtonsNow = BTN_Z;
    UpdateMusicRoom(*room);
    GameInput.ButtonsPrevious = GameInput.ButtonsNow = 0;
    if (!IsMusicRoomBgmPlaying()) state.SkipWithError("the chosen piece does not play");
    for (auto _ : state) {
        UpdateMusicRoom(*room);
        DrawMusicRoom(*room);
        if (room->OpenCounter > 2000) room->OpenCounter = 100;
    }
    FadeOutAllBgm();
    ReleaseAllResources();
    EndKit();
}
BENCHMARK(BM_MusicRoomFrame)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
