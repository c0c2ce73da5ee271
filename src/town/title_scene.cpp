/*
 * Prepares the title and drives its screens frame by frame. Start loads the options and interface,
 * then passes the slots through the same global progress data that play uses, and resets that data
 * afterwards. Step gives control to the handler of the current state and repeats this while a
 * handler has asked for a new state, so a fresh screen is set up before it is drawn. Errors travel
 * in TitleMessageCode to the message state. Pictures are loaded by the states that use them and
 * released together here.
 */
#include "town/title_scene.h"

#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/music_room.h"
#include "core/startup_data.h"
#include "core/system_state.h"
#include "dungeon/loading_views.h"
#include "event/message_window.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "town/config_file.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
#include "town/title_draw.h"

#include <algorithm>
#include <cstring>
#include <new>

// Defined here rather than in the header, because the unique_ptr members need the full types of
// OptionsMenu and MusicRoom.
scTitle::scTitle() = default;

scTitle::~scTitle() {
    options.reset();
    musicRoom.reset();
    ReleaseTitleGraphics();
}

namespace {
// Handles of 0 or below own nothing and are passed over. Writing -1 afterwards means a second call
// deletes nothing twice.
void DeleteGraphs(int* handles, int n) {
    for (int i = 0; i < n; ++i) {
        if (handles[i] > 0) DeleteGraphHandle(handles[i]);
        handles[i] = -1;
    }
}

// Start steps 2 … 6: the interface pictures under the title's loading view
// (or the farewell view of save-and-quit, which the title takes over).
bool LoadInterfaceUnderView() {
    // Must be read before the release below, so that it tells what was loaded when the title was
    // entered.
    const bool effectsWereLoaded = EffectGraphicsLoaded != 0;
    ReleaseAllResources();
    // The function takes over a waiting view or makes its own; either way it deletes the view and
    // clears the global pointer, also when loading fails.
    LOADDRAWER* view = TitleLoadingView;
    if (view == nullptr) {
        auto* own = new LOADVIEW0();
        SysState.DebugLog1 = 0;
        own->Start(effectsWereLoaded ? 0 : 1, 1);
        view = own;
    }
    SceneSelect = 0;
    SetGraphTextureSplit(1);
    const bool loaded = LoadUiGraphics(view);
    if (loaded) {
        ClearDrawTarget();
        PresentBackBuffer();
    }
    delete view;
    TitleLoadingView = nullptr;
    if (!loaded) {
        SceneSelect = static_cast<int8_t>(255);
        return false;
    }
    // The farewell view never gives its use of the mask screen back.
    MaskScreenUsers = 0;
    EndMaskScreen();
    SceneSubTimer = 0;
    ResetMessageWindow();
    return true;
}
}  // namespace

void scTitle::ReleaseTitleGraphics() {
    // The flags must fall together with the handles, or the next set-up would skip its load and
    // draw with -1.
    heroineIntroLoaded = heroineChoiceLoaded = difficultyLoaded = 0;
    DeleteGraphs(figureGraphs, 4);
    DeleteGraphs(layerGraphs, 6);
    DeleteGraphs(captionGraphs, 2);
    DeleteGraphs(snapshotGraphs, 10);
    DeleteGraphs(&arrowGraph, 1);
    DeleteGraphs(&heroineTitleGraph, 1);
    DeleteGraphs(&difficultyTitleGraph, 1);
    DeleteGraphs(&backgroundGraph, 1);
    DeleteGraphs(logoGraphs, 2);
    if (nameFont > 0) DeleteFontHandle(nameFont);
    nameFont = 0;
}

// A number outside 0 to 7 counts as empty, so callers may test one without checking its range
// first.
bool scTitle::IsSaveSlotEmpty(int s) const {
    if (s < 0 || s >= kTitleSlotCount) return true;
    return std::all_of(slotNames[s], slotNames[s] + 4, [](uint8_t b) { return b == kNameBlank; });
}

bool scTitle::Start() {
    // 1: the options, read and written back at once.
    options.reset();
    musicRoom.reset();
    // A failed allocation gives null instead of an exception, and Start reports it by returning
    // false.
    options.reset(new (std::nothrow) OptionsMenu());
    if (!options) return false;
    TitleMessageCode = InitOptionsMenu(*options, false);
    if (TitleMessageCode == 0) TitleMessageCode = WriteConfigFile(*options);
    // 2 … 6.
    if (!LoadInterfaceUnderView()) return false;
    // 7, 8.
    if (GameParams[0] < 1) TitleMessageCode = -2;
    optionsVisited = 0;
    subCursor = cursor = slot = 0;
    // The -2 set just above replaces any options error. Being negative, it makes the message
    // screen leave the title instead of opening the menu.
    state = TitleMessageCode != 0 ? kTitleMessage : kTitleMenu;
    std::fill(nameEntered, nameEntered + 4, kNameBlank);
    stateTimer = -1;
    pulseTimer = panelTimer = movieIndex = 0;
    messageText[0] = '\0';
    PlayFrame = 0;
    FillNameTable(nameTable);
    // 9, 10: peek at every slot; their story flags gather in GFB.
    const int code = TitleMessageCode;
    reloadSlotHeads = reloadSlotPlaces = 1;
    ResetGameProgress();
    for (int s = 0; s < kTitleSlotCount; ++s) {
        CurrentSaveSlot = static_cast<int8_t>(s);
        // A slot that cannot be read keeps these zeros.
        slotHeroine[s] = slotPhase[s] = 0;
        if (ReadSaveSlot(true) == 0) {
            slotHeroine[s] = NOWCHARACTER;
            slotPhase[s] = PHASE;
        }
        // The counters are cleared after each slot so that none carry over to the next, while GFB
        // is left to collect the flags of all eight.
        std::fill(GFC, GFC + kStoryCounterCount, 0);
    }
    // 11, 12: the music room opens what any slot has reached.
    CurrentSaveSlot = static_cast<int8_t>(255);
    musicRoom.reset(new (std::nothrow) MusicRoom());
    if (!musicRoom) return false;
    // Has to stand between the loop and the reset below: it needs the gathered flags, which must
    // not remain for a new game.
    musicRoomError = LoadBgmList(*musicRoom);
    ResetGameProgress();
    // Puts back the code from before the peek, whatever the slot reads left in it.
    TitleMessageCode = code;
    // 13, 14.
    for (auto& place : slotPlaces) place[0] = '\0';
    ReadLaunchSettings("S", &slot);
    // The stored number comes from outside the program's control and is used as an index, so 12
    // becomes 7 and -1 becomes 0.
    slot = std::clamp(slot, 0, kTitleSlotCount - 1);
    // 15, 16.
    UpdateInput(GameInput);
    SceneSelect = 0;
    // The title music starts only when the menu opens, not under an error message.
    if (state == kTitleMenu && LoadBgm(Bgm, "vkprop", true)) CrossFadeBgm(Bgm, 0, true, true);
    return true;
}

// Updates, draws unless the frame is skipped, then counts the timers. Timers advance on skipped
// frames too, so animations keep their speed.
void scTitle::Step() {
    for (int run = 0;; ++run) {
        if (state == kTitleSlotList) {
            ReloadSlotHeads();
            ReloadSlotPlaces();
        }
        if (RunState()) return;  // play starts: nothing more this frame
        // A negative timer means a state was just entered and needs its set-up. Choosing the
        // options runs UpdateTitleMenu, then UpdateOptions, which sets the timer to 0 and ends the
        // loop. After eight runs a set-up still pending waits for the next frame.
        if (stateTimer >= 0 || run + 1 >= kTitleMaxReruns) break;
        // Keeps the last drawn screen for the new state to fade from.
        GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
        UpdateInput(GameInput);
    }
    DecideDrawSkip();
    if (FrameTiming.DrawSkip == 0) {
        // The menu's whole background hides what a clear would give.
        if (!TitleMenuCoversScreen(*this)) ClearDrawTarget();
        DrawState();
        MessageWindow.Draw(false);
    }
    // A negative timer is not counted: -1 would become 0 and the pending set-up would be lost.
    // Others wrap from 999999 to 0.
    if (stateTimer >= 0) stateTimer = (stateTimer + 1) % 1000000;
    if (pulseTimer >= 0) pulseTimer = (pulseTimer + 1) % 1000000;
    ++SceneSubTimer;
}

bool scTitle::RunState() {
    switch (state) {
    case kTitleMessage: return UpdateMessage();
    case kTitleMenu:
    case kTitleMenuReturn: return UpdateTitleMenu();
    case kTitleSlotList: return UpdateSlotList();
    case kTitleNameNew:
    case kTitleNameRename: return UpdateNameEntry();
    case kTitleHeroineIntro: return UpdateHeroineIntro();
    case kTitleHeroineChoice: return UpdateHeroineChoice();
    case kTitleDifficulty:
    // The second heroine's difficulty screen; the handler gets the heroine back from the state
    // number.
    case kTitleDifficulty + 1: return UpdateDifficulty();
    case kTitleNewGame: return NewGame();
    case kTitleStartPlay: return StartPlay();
    case kTitleOptions: return UpdateOptions();
    case kTitleMusicRoom: return UpdateMusicRoomState();
    default: return false;
    }
}

// TitleMessageCode must be set by the time the message state runs, which is normally later in the
// same Step.
void scTitle::GoToMessage() {
    state = kTitleMessage;
    stateTimer = -1;
}
