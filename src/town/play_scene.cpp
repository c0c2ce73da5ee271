// The play scene's start and teardown.
#include "town/play_scene.h"

#include "characters/player_stats.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/startup_data.h"
#include "core/system_state.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/loading_views.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "items/equipment.h"
#include "kit/mask.h"
#include "town/play_records.h"
#include "town/ring_carry_list.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cstdio>
#include <new>

LOADDRAWER* PlayStartView = nullptr;
PlaySceneHooks PlayHooks;

namespace {
constexpr int kLoadClosedCode = 1000;
constexpr int kFloorViewX = 460, kFloorViewY = 330;
constexpr int kKtStartEvent = -2;

// Clearing the pointer lets this run again harmlessly and stops DrawPlay from stepping a deleted
// view.
void DeleteStartView() {
    delete PlayStartView;
    PlayStartView = nullptr;
}

// Empty entries leave the front; entries from the dungeon's limit on stay
// at home.
void CompactGearSlots(int itemMax) {
    // The stable partition keeps the order of the worn gear: 4, -1, 9 becomes 4, 9, -1, and a
    // limit of 1 then leaves only 4.
    auto end = std::stable_partition(std::begin(GearSlots), std::end(GearSlots), [](ItemHandle h) { return h != -1; });
    std::fill(end, std::end(GearSlots), -1);
    // A negative limit counts as 0 and empties every slot; a limit at or above the slot count is
    // skipped, as the fill would start past the end.
    if (itemMax < kGearSlotCount) std::fill(std::begin(GearSlots) + std::max(itemMax, 0), std::end(GearSlots), -1);
}

// Play starts where "data/KT.txt" says.
void StartFromParams() {
    DeleteStartView();
    GameFloor = GameParams[3];
    // A floor parameter from -199 to -100 takes the area from entry 2, any other from entry 1.
    // With -150 in entry 3, entry 2 is used.
    GameArea = GameParams[3] >= -199 && GameParams[3] <= -100 ? GameParams[2] : GameParams[1];
    // Must come before CompactGearSlots, which needs the item_max loaded here.
    LoadDungeonInfo(GameArea, CurrentDungeon);
    std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
    CompactGearSlots(CurrentDungeon.item_max);
    // The sign counts towards the width of six, so -2 is written as "-00002".
    std::snprintf(EventFileName, sizeof EventFileName, "%06d", kKtStartEvent);
    eventframe = -1;
}
}  // namespace

void ClearPlayRecord(DungeonInfo& info) {
    info = DungeonInfo{};
    info.id = static_cast<int16_t>(0xFFFF);
    info.depth = 1;
}

// Resets the play state first, then makes the event system and both views, loads the sounds under
// the start view, and finally begins with an event frame or from the parameters. Either early
// false leaves the objects made so far to the destructor.
bool scPlay::Start() {
    MaskScreenUsers = 0;
    EndMaskScreen();
    SeedRandom();
    LoadGameParams();
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    ClearPlayRecord(CurrentDungeon);

    // Keeps the area negated in 16 bits: -10 is stored as 10. UpdateOnce negates it again to go
    // back when a dive cannot be made.
    preField = static_cast<uint16_t>(-GameArea);
    WMapReloadRequest = WMapBackgroundLoaded = WMapPointsLoaded = WMapMoveToDungeon = 0;
    WMapMoveToPoint = -1;
    DungeonMoney = 0;
    GameOverFlag = 0;  // her fall belongs to the play before
    std::fill(std::begin(MapChipImages), std::end(MapChipImages), -1);
    SceneSubTimer = 0;
    CurrentSession = nullptr;
    SysState.DebugLog1 = 0;
    SysState.DebugLog2 = 0;
    SysState.DebugLog3 = 0;

    CurrentEventSystem = new (std::nothrow) EventSystem();
    InitEventSystem();

    delete FloorLoadingView;
    FloorLoadingView = PlayHooks.makeFloorView ? PlayHooks.makeFloorView() : new LOADVIEW2();
    FloorLoadingView->counter = LOADDRAWER::kLoadViewIdle;
    // The hook may supply another kind of view, so the iris is placed only if this really is a
    // LOADVIEW2.
    if (auto* floorView = dynamic_cast<LOADVIEW2*>(FloorLoadingView)) {
        floorView->irisX = kFloorViewX;
        floorView->irisY = kFloorViewY;
    }

    const bool newStory = PHASE == 0 && PHASEV == 0;
    DeleteStartView();
    PlayStartView = newStory ? static_cast<LOADDRAWER*>(new LOADVIEW4()) : new LOADVIEW1();
    PlayStartView->counter = LOADDRAWER::kLoadViewIdle;
    PlayStartView->Start(NOWCHARACTER, 1);

    // The start view has to exist by now, as the loader is given it.
    if (!LoadPlaySounds(NOWCHARACTER, PlayStartView)) {
        TitleMessageCode = kLoadClosedCode;
        return false;
    }
    // A new story holds here until its view reaches 450, stepping it directly because DrawPlay
    // does not run yet. A failed step ends the start with the same code as a failed sound load.
    if (newStory && PlayStartView) {
        while (PlayStartView->counter < kNewGameViewCount) {
            if (PlayHooks.beforeStartViewStep) PlayHooks.beforeStartViewStep();
            if (!PlayStartView->Step()) {
                TitleMessageCode = kLoadClosedCode;
                return false;
            }
        }
    }

    StartFadeOut(Bgm.Channels[0], 1, true);
    StartFadeOut(Bgm.Channels[1], 1, true);
    ResetBgmRequestState(false);
    SetSoundVolumes(SeVolume, VoiceVolume);
    StartFadeOf(BgmMasterFade, 1, 255);

    EventsSuspended = 0;
    DiveEnding = 0;
    // A negative entry 1 means the start is described by the parameters, and StartFromParams then
    // drops the view instead of ending it.
    if (GameParams[1] >= 0) {
        PlayStartView->End();
        if (!RunEventFrame()) return false;
    } else {
        StartFromParams();
    }
    // Cancels the frames already counted, since SceneFrameCount is added to the base: a base of
    // 1000 at frame 450 becomes 550, and the total still reads 1000.
    PlayTimeBase -= SceneFrameCount;
    return true;
}

void DeletePlayObjects() {
    EndPlaySession();
    delete CurrentWMap;
    if (CurrentEventSystem) {
        // The shutdown works on the live object, so it has to precede the delete.
        ShutdownEventSystem(*CurrentEventSystem);
        delete CurrentEventSystem;
        CurrentEventSystem = nullptr;
    }
}

// The play objects go first, then the music and the views. Deleting a view that is already null
// does nothing, so this also serves a start that failed early.
scPlay::~scPlay() {
    DeletePlayObjects();
    FadeOutAllBgm();
    ResetBgmRequestState(false);
    EffectGraphicsLoaded = 1;
    DeleteStartView();
    delete FloorLoadingView;
    FloorLoadingView = nullptr;
}
