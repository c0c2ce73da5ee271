/*
 * Sets process-wide globals to known values, so a run does not inherit them from the one before.
 */
#include "support/game_reset.h"

#include "characters/enemy_db.h"
#include "characters/player_stats.h"
#include "characters/weapons.h"
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "event/event_globals.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/system_menu.h"

void ResetStartedGameTables() {
    BuildSinCosTable();
    InitFrameTiming();
    InitInput();
    MakeStandardColours();
    InitVoiceSlots();
    InitStatusInflictTable();
}

void ResetGameStateForDive(uint32_t seed) {
    ResetStartedGameTables();
    SetFixedRandomSeed(seed);
    // Given the same seed as the fixed one above, so repeated runs start from equal random state.
    SeedRandomFrom(seed);
    GameRank = 2;
    NOWCHARACTER = 0;
    MiniMapMode = 1;
    GameMainStopped = 0;
    EventsSuspended = 0;
    FieldHidden = 0;
    SystemMenuOpen = 0;
    SystemMenuState = 0;
    SystemMenuBlocked = 0;
    EffectGraphicsLoaded = 0;
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    // Null drops any factory set by an earlier test.
    SetEnemyDbFactory(nullptr);
    SceneSelect = 1;
}
