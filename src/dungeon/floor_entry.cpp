// Entering a floor: the rest of its build under the loading view, the
// heroine's and the session's per-floor reset, the next floor's files, and
// the replay of a dive's floors up to a jump target.
#include "characters/bosses.h"
#include "characters/player.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/sound_objects.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_cells.h"
#include "dungeon/loading_views.h"
#include "dungeon/minimap.h"
#include "dungeon/play_update_parts.h"
#include "dungeon/session.h"
#include "event/message_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kRevealRadius = 2;
constexpr int kRevealCut = 1;
constexpr int kBgmEntryFadeFrames = 35;
constexpr int kEntryBuildSteps = 20;
}  // namespace

bool DungeonSession::EnterFloor(LOADDRAWER* progressView) {
    if (!BuildFloorWithProgress(this, map, progressView)) return false;
    FloorReached = static_cast<int16_t>(std::clamp<int>(std::max<int>(FloorReached, GameFloor), 0, INT16_MAX));
    const int bosses = CountLivingBosses(this);
    bossAlive = bosses > 0 ? 1 : 0;
    int cx = 0, cy = 0;
    if (player) {
        cx = static_cast<int>(std::floor(player->x));
        cy = static_cast<int>(std::floor(player->y));
    }
    for (RecentDrop& d : recentDrops) d = RecentDrop{-1, -1, 0};
    extraSpawnCount = 0;
    focusedMg = -1;
    RevealMiniMapAround(this, cx, cy, kRevealRadius, kRevealCut);
    ResetPlayerForFloor(this);
    ResetMessageWindow();
    MessageWindow.ClearMessagePages();
    switchLock = (bosses + CountUnpressedSwitches(this)) * 100 + 99;
    CentreAllSoundPans();
    SetSoundVolumes(SeVolume, VoiceVolume);
    StartFadeOf(BgmMasterFade, 1, 255);
    for (LightTimer& t : lightTimers) t = LightTimer{};
    ApplyDarknessLevel(darkness / 60);
    UpdateInput(GameInput);
    if (bgmPending) {
        CrossFadeBgm(Bgm, GameFloor == 1 ? 0 : kBgmEntryFadeFrames, true, true);
        bgmPending = 0;
    }
    for (StSound& sound : SoundEffectPool) sound.requestCount = 0;
    exitRequested = 0;
    play_update::LoadFloorFiles(map, GameFloor + 1);
    return true;
}

bool ReplayFloorsTo(DungeonSession* session, MAP& map, int target) {
    if (session == nullptr) return false;
    const int area = GameArea;
    const int floor = GameFloor;
    target = play_update::HoldFloorNumber(target);
    DungeonFrameCounter = 0;
    session->ResetFloorState();
    GameFloor = 1;
    play_update::LoadFloorFiles(map, 1);
    bool ok = true;
    while (GameFloor != target) {
        if (!session->EnterFloor(nullptr)) {
            ok = false;
            break;
        }
        ++GameFloor;
        if (GameFloor != target) play_update::CarryItemsOver(*session, GameFloor - 1);
    }
    GameArea = area;
    GameFloor = floor;
    return ok;
}

namespace play_update {
bool EnterFloorAndPlay(DungeonSession& s) {
    DungeonFrameCounter = 0;
    LOADDRAWER* view = FloorLoadingView;
    if (!s.EnterFloor(view)) return false;
    if (!EffectGraphicsLoaded) {
        if (auto* floorView = dynamic_cast<LOADVIEW2*>(view)) floorView->fieldSession = &s;
        if (!LoadEffectGraphics(NOWCHARACTER)) return false;
    } else if (view) {
        // The view animates a little longer; the next floor is built
        // meanwhile, up to the phases that need the session. A view that is
        // not running has no counter to wait for.
        while (view->counter >= 0 && view->counter < kEntryPrebuildCount) {
            if (s.map.phase < kBuildLivePhase) BuildFloor(nullptr, s.map, kEntryBuildSteps, 0, view);
            if (!view->Step()) return false;
        }
    }
    if (view) view->End();
    return PlayOneFrame(s);
}
}  // namespace play_update
