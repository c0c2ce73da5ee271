#include "core/startup.h"

#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "core/scene.h"
#include "core/startup_data.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/event_files.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/global_variables.h"
#include "files/archive_format.h"
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/data_file.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/timing.h"
#include "script/eval.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/recipes.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The packer (tools/vek-pack) defaults to the same key string.
constexpr const char* kDefaultArchiveKey = archive_format::kDefaultKeyString;

// The game's start values, set before anything else runs.
void SetStartValues() {
    InitFrameTiming();
    InitInput();
    FrameTiming.FramesPerSecond = 100.0f;  // no frame-rate text before the first measurement
    CurrentSession = nullptr;
    SceneFrameCount = 0;
    TitleMessageCode = 0;
    HomeMoney = 0;
    MoneyShown = 0;
    MonoSoundFlag = 0;
    BgmVolume = SeVolume = VoiceVolume = 128;
    EffectGraphicsLoaded = 0;
    EffectsReduced = 0;
    const uint64_t now = GetTickMicros(0);
    FrameTiming.LastFrameStamp = now;
    FrameTiming.LastMeasureStamp = now;
    FrameTiming.WaitRemainder = 0;
    FrameTiming.MeasureCounter = 0;
    FrameTiming.DrawInterval = FrameTiming.FrameSkip;
    FrameTiming.DrawSkip = 1;  // the first end of frame comes before any scene drew
}
}  // namespace

const char* ArchiveKeySetting() {
    const char* env = std::getenv("POMURA_ARCHIVE_KEY");
    return env && *env ? env : kDefaultArchiveKey;
}

void RestoreGraphicsCallback() {
    RestoreAllGraphs();
    // Composed portraits live only in memory: they are composed anew.
    if (EventSystem* events = CurrentEventSystem) {
        ReloadEventPictures(*events, [events](const char* name) { return ComposePortraitPicture(*events, name); });
    }
}

bool GameDataPresent() {
    const DataFileHandle file = OpenDataFile(kItemTablePath, 0);
    if (file == 0) return false;
    CloseDataFile(file);
    return true;
}

void ReportMissingGameData() {
    std::fprintf(stderr,
                 "data missing: %s in %s\n"
                 "The game reads its data from the folder it is started in, or from $POMURA_DATA_DIR:\n"
                 "run it from its data folder (gamedata/ in the source tree) or set POMURA_DATA_DIR to that folder.\n",
                 kItemTablePath, kit::GameFolder().c_str());
}

int GameMain() {
    InitSystemState();
    SetStartValues();
    // Shift-JIS lead bytes are recognised by the game's own text helpers; the
    // C library's classification stays in the plain locale.
    std::setlocale(LC_CTYPE, "C");
    SetMainWindowText("ぽむらでぃす！体験版 v1.21");
    SetWindowIconDefault();
    SetWaitVSyncFlag(0);

    WindowedFlag = 1;
    int fullScreen = 0;
    ReadLaunchSettings("FP", &fullScreen, &FrameTiming.FrameSkip);
    if (FrameTiming.FrameSkip >= 2) FrameTiming.FrameSkip = 2;
    if (FrameTiming.FrameSkip < 1) FrameTiming.FrameSkip = 1;
    if (fullScreen == 0) {
        ChangeWindowMode(1);
    } else {
        WindowedFlag = 0;
        ChangeWindowMode(0);
    }
    SetScreenMode(640, 480, 32, 60);
    SetGraphLoadFlag(1);
    SetLogFileOutput(0);
    InstallFileLayer();
    SetArchiveExtension("vek");
    SetArchiveKeyString(ArchiveKeySetting());
    // Nothing is written beside a folder that is not the game's.
    if (!GameDataPresent()) {
        ReportMissingGameData();
        return 1;
    }
    CreateLaunchSettingsWhenMissing(fullScreen, FrameTiming.FrameSkip);
    if (StartKit() == -1) return -1;
    SetZBufferEnable(0);
    EnableMessageHook(0, 0);
    RegisterDeviceRestoreHandler(RestoreGraphicsCallback);
    MakeStandardColours();
    SetDrawTargetScreen(-2);
    BuildSinCosTable();
    for (auto& slot : EvalListenerSlots) slot = nullptr;
    const auto globalVariables = std::make_unique<GlobalVariableProvider>();
    EvalListenerSlots[3] = globalVariables.get();
    for (int& p : GameParams) p = 0;
    LoadGameParams();
    LoadWatchSwitch();
    SetDefaultKeyConfig(GameInput.Assignment);
    // Without the item table no item can exist: the game does not start.
    if (!LoadItemTable()) {
        std::fprintf(stderr, "data missing: %s\n", kItemTablePath);
        EndKit();
        ReleaseArchiveCache();
        EvalListenerSlots[3] = nullptr;
        return 1;
    }
    LoadRecipeTable();
    SeedRandom();
    LoadNextDungeonTables();
    RunSceneLoop();
    DestroySoundPools();
    EndKit();
    ReleaseArchiveCache();
    EvalListenerSlots[3] = nullptr;
    return 0;
}
