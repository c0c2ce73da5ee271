// One frame of play: the camp menu, the system menu and a focused magic
// object take parts of it over; otherwise extra enemy groups, the tutorial,
// the session's timers and lights, map effects, enemies, the heroine and the
// magic objects step in that order. Then the gear ring, the exit and the
// frame count.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/play_update.h"
#include "dungeon/play_update_parts.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/tutorial_events.h"
#include "town/camp_menu.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <algorithm>

namespace {
constexpr int kDiveResultState = -10000;
constexpr int kAskingToCampState = 2000;
constexpr int kTutorialFromState = -250;
constexpr int kDropAgeLimit = 50;
constexpr int kExtraGroupSpread = 16;
constexpr int kSystemMenuClosedState = -25;

void CloseAndDeleteCampMenu(DungeonSession& s) {
    if (s.campMenu == nullptr) return;
    CloseCampMenu(s.campMenu);
    delete s.campMenu;
    s.campMenu = nullptr;
}

// One attempt a qualifying frame: a spawn that fails waits for the next
// period instead of retrying within the frame.
void StepExtraGroup(DungeonSession& s) {
    if (s.extraSpawnCount <= 0 || GameRank <= 0 || PlayFrame % kExtraGroupPeriod != 0) return;
    if (s.width <= 0 || s.height <= 0) return;
    const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(s.width));
    const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(s.height));
    if (SpawnEnemyGroup(&s, -1, 0, 0, x, y, kExtraGroupSpread, nullptr, nullptr, nullptr) > 0) --s.extraSpawnCount;
}

void StepLights(DungeonSession& s) {
    if (s.darkness <= 0) return;
    int level = s.darkness / 60;
    bool changed = false;
    for (LightTimer& t : s.lightTimers) {
        if (t.age < 0) continue;
        if (t.age < kLightFrames) {
            --level;
            if (t.age == 0) changed = true;
            ++t.age;
        } else {
            t = LightTimer{};
            changed = true;
        }
    }
    // Several lights on a lightly darkened floor light it fully, no more.
    level = std::max(level, -1);
    if (changed) s.ApplyDarknessLevel(level);
}

void StepFocusedObject(DungeonSession& s) {
    SystemMenuState = kSystemMenuClosedState;
    SystemMenuOpen = 0;
    play_update::Report(PlayStep::MapEffects);
    UpdateMapEffects(&s);
    if (s.focusedMg > 0 && s.focusedMg < kMgCount) {
        play_update::Report(PlayStep::MagicObjects);
        const int focused = s.focusedMg;
        UpdateMgs(&s, focused);
        // The object may have ended the focus itself in its step.
        if (s.focusedMg == focused && s.mgs[focused].type == 0) s.focusedMg = -1;
    } else {
        s.focusedMg = -1;  // not an object's index
    }
    play_update::Report(PlayStep::PlayFrameAdvanced);
    ++PlayFrame;
}

void StepPlay(DungeonSession& s) {
    using play_update::Report;
    Report(PlayStep::ExtraGroup);
    StepExtraGroup(s);
    Report(PlayStep::Tutorial);
    if (s.player && s.player->state >= kTutorialFromState) PickTutorialEvent(&s, 0, 0);
    Report(PlayStep::DropAges);
    for (RecentDrop& d : s.recentDrops) {
        if (d.age < kDropAgeLimit) ++d.age;
    }
    Report(PlayStep::SwitchLock);
    if (s.switchLock % 100 != 0) --s.switchLock;
    Report(PlayStep::Lights);
    StepLights(s);
    Report(PlayStep::MapEffects);
    UpdateMapEffects(&s);
    Report(PlayStep::Enemies);
    UpdateAllEnemies(&s);
    Report(PlayStep::Heroine);
    UpdatePlayerAndDebugKeys(&s);
    Report(PlayStep::MagicObjects);
    UpdateMgs(&s, -1);
    Report(PlayStep::PlayFrameAdvanced);
    ++PlayFrame;
}
}  // namespace

void EndPlaySession() {
    if (CurrentSession) CloseAndDeleteCampMenu(*CurrentSession);
    delete CurrentSession;
    CurrentSession = nullptr;
}

namespace play_update {
bool PlayOneFrame(DungeonSession& s) {
    Player* heroine = s.player;
    if (heroine && heroine->state <= kDiveResultState) {
        GameArea = -static_cast<int>(preField);
        return true;
    }
    if (heroine && heroine->state == kAskingToCampState && heroine->PoseTimer >= kCampPoseFrames) {
        CloseAndDeleteCampMenu(s);
        s.campMenu = OpenCampMenu(&s, heroine);
    }
    if (GameMainStopped) {
        if (s.campMenu) {
            if (!UpdateCampMenu(s.campMenu)) CloseAndDeleteCampMenu(s);
        } else {
            --DungeonFrameCounter;
        }
    } else if (s.focusedMg >= 0) {
        StepFocusedObject(s);
    } else if (SystemMenuOpen) {
        // The game stands behind the menu.
    } else if (IsButtonPressedNow(0, BTN_ESC, GameInput) && !SystemMenuBlocked && TitleLoadingView == nullptr) {
        SystemMenuOpen = 1;
        SystemMenuState = 0;
    } else {
        StepPlay(s);
    }
    Report(PlayStep::GearRotation);
    RotateItemGear();
    Report(PlayStep::ExitTest);
    if (s.exitRequested) {
        CaptureScreen();
        CarryItemsOver(s, GameFloor);
        StartFloorView(0, 1);
        DungeonFrameCounter = 0;
        ++GameFloor;
        return EnterFloorAndPlay(s);
    }
    Report(PlayStep::FrameCounted);
    ++DungeonFrameCounter;
    return true;
}
}  // namespace play_update
