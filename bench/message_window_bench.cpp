// The message window and the item list, drawn with the generated placeholder
// pictures (when the game folder has them) and the real fonts: one frame of a
// full typed page, a scroll frame with two full pages, and an item list of
// twelve lines.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "event/message_window.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {
bool StartWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    BuildSinCosTable();
    MakeStandardColours();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    return true;
}

// A line of 49 two-byte units: glyph effects 2 … 5 in turn among
// double-byte characters.
std::string FullLine(int shift) {
    const char* const effects[] = {"E2", "E3", "E4", "E5"};
    const char* const kana = "あいうえおかきくけこさしすせそたちつてとなにぬねの";
    std::string line;
    for (int unit = 0; unit < 49; ++unit) {
        if (unit % 12 == 0) {
            line += effects[(unit / 12 + shift) % 4];
        } else {
            const int k = (unit + shift) % 25;
            line.append(kana + 2 * k, 2);
        }
    }
    return line;
}

void ShowFullPage(MsgContainer& w) {
    w.SetSpeaker(0, "Morine", static_cast<int>(PackColor(255, 200, 120)));
    w.SetMessage(FullLine(0).c_str(), FullLine(1).c_str(), 10000, 0, true);
    for (int i = 0; i < 40; ++i) w.Update();
    w.typedCount = -1;  // typed out, still waiting: every glyph drawn with its effect
}

void BM_MessageWindowFullPage(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    if (!StartWindow(state)) return;
    MsgContainer w;
    ShowFullPage(w);
    for (auto _ : state) {
        ClearDrawTarget();
        w.Update();
        w.Draw(true);
        w.typedCount = -1;
        ++SceneFrameCount;
    }
    EndKit();
}
BENCHMARK(BM_MessageWindowFullPage)->Unit(benchmark::kMillisecond);

void BM_MessageWindowScroll(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    if (!StartWindow(state)) return;
    MsgContainer w;
    ShowFullPage(w);
    for (auto _ : state) {
        state.PauseTiming();
        // The next full page comes in: both pages whole, the older one fading.
        w.SetMessage(FullLine(2).c_str(), FullLine(3).c_str(), 10000, 0, false);
        w.typingClock = 11;
        w.typedCount = -1;
        state.ResumeTiming();
        ClearDrawTarget();
        w.Update();
        w.Draw(true);
        ++SceneFrameCount;
    }
    EndKit();
}
BENCHMARK(BM_MessageWindowScroll)->Unit(benchmark::kMillisecond);

void BM_ItemListTwelveLines(benchmark::State& state) {
    if (!StartWindow(state)) return;
    LoadItemTable();
    ItemSlot slots[20];
    for (int i = 0; i < 20; ++i) slots[i] = {i < ItemCount ? (i * 2 % ItemCount) * kChargesPerRecord : -1, 7};
    for (auto _ : state) {
        ClearDrawTarget();
        DrawItemList(slots, 2, 12, 20, 5, 40, 40, 255, nullptr, 0, 360);
        ++SceneFrameCount;
    }
    EndKit();
}
BENCHMARK(BM_ItemListTwelveLines)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
