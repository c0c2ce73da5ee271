// A busy event frame: the twelve event pictures drawn as a scene might show
// them. A background cross-fading into another, four 300 × 400 figures
// fading, one turned and scaled, one appearing through a "SQUAREI"
// transition, focus lines, the sweat spray, the hearts, a small window and a
// caption. The generated placeholder pictures and masks are used.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/transition_masks.h"
#include "event/ev_picture_draw.h"
#include "event/event_system.h"
#include "event/mask_transition_run.h"
#include "event/transition_mask_loading.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/system.h"
#include "script/script_tokens.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
// A 300 × 400 figure on transparency.
int Figure(int hue) {
    const int g = CreateDrawableScreen(300, 400, 1);
    SetDrawTargetScreen(g);
    DrawEllipseShape(150, 200, 140, 190, PackColor(200, 80 + 40 * hue, 120), 1);
    DrawEllipseShape(150, 110, 60, 60, PackColor(250, 220, 200), 1);
    SetDrawTargetScreen(-2);
    return g;
}

struct Scene {
    std::unique_ptr<EventSystem> events = std::make_unique<EventSystem>();

    bool Build() {
        EvPicture* p = events->pictures;
        const int room = LoadGraphFile("graphic\\S\\b\\sample_room.jpg");
        const int map = LoadGraphFile("graphic\\S\\sample_map.jpg");
        const int note = LoadGraphFile("graphic\\S\\sample_note.png");
        if (room == -1 || map == -1 || note == -1 || MenuFont == -1) return false;
        // 0: the background cross-fading from the map into the room.
        SetEvPictureState(p[0], kPicBackground, map);
        SetEvPictureState(p[0], kPicBackground, room, 30000);
        // 1-4: figures fading in; 5: turned and scaled; 6: through the mask.
        for (int i = 1; i <= 6; ++i) {
            SetEvPictureState(p[i], kPicImage, Figure(i));
            p[i].x = p[i].targetX = 60 + 90 * i;
            if (i <= 4) StartEvPictureFadeIn(p[i], 30000);
        }
        p[5].scale = p[5].targetScale = 1.3;
        TokenizeLine("PIC_MASKFADE 6 2 SQUAREI", " ,\t|");
        LoadTransitionMaskSet(MaskKindForWord(ScriptTokens[3]), 0);
        if (TransitionMaskSets.square[0] == -1 || !BeginMaskTransition(p[6].transition)) return false;
        SetEvPictureEffect(p[7], kPicSyutyusen, 320, 240, 1.0, 0);
        StartEvPictureFadeIn(p[7], 30000);
        SetEvPictureEffect(p[8], kPicSweat3, 420, 150, 1.5, 0);
        SetEvPictureEffect(p[9], kPicHeart2, 220, 160, 1.5, 1);
        SetEvPictureState(p[10], kPicSmallWindow, note, 240, 160, 300, 220, 1);
        SetEvPictureCaption(p[11], kPicCaption, 0xFFFFFF, "Caption of the busy scene");
        p[11].x = 40;
        p[11].y = 420;
        p[11].scale = 1.5;
        return true;
    }

    // One frame: the pictures' update, then the twelve draws.
    void Frame(int frame) {
        SceneFrameCount = frame;
        EvPicture* p = events->pictures;
        for (EvPicture& picture : events->pictures) UpdateEvPicture(picture);
        // Hold the fades half-way and the transition in its middle.
        for (int i : {0, 1, 2, 3, 4, 7}) p[i].fadePosition = static_cast<uint16_t>(15000);
        p[5].rotation = 0.08;
        p[6].transition.frame = 14 + frame % 16;
        p[6].transition.endRequested = 0;
        for (EvPicture& picture : events->pictures) DrawEvPicture(*events, picture);
        events->overlayDarkness = 0;
    }
};

void BM_BusyEventFrame(benchmark::State& state) {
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
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    {
        Scene scene;
        if (!scene.Build()) {
            state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        } else {
            int frame = 0;
            for (auto _ : state) {
                scene.Frame(frame++);
                benchmark::ClobberMemory();
            }
        }
    }
    ReleaseTransitionMasks();
    EndKit();
}
}  // namespace

BENCHMARK(BM_BusyEventFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
