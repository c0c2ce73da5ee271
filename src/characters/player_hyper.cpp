// Hyper mode: 1000 frames of cures, afterimages, sparkles and a faster
// fading invulnerability, switched on by the power orb.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"

#include <algorithm>

namespace {
NamedSound hyperStart("hyper_start"), hyperEnd("hyper_end");

constexpr int kHyperFrames = 1000;

struct EffectRow {
    int group, type;
    double dx, dy;  // at her position unless `fixed`
    bool fixed;
    double height;
    int parameter;
    bool flash;  // only while no boss lives
};
// The last four rows are the ones skipped while a boss lives; they sit at fixed positions, not at
// hers.
constexpr EffectRow kStartEffects[] = {
    {0, 213, 0, 0, false, 1024, 50, false}, {0, 213, 0, 0, false, 896, 30, false},
    {0, 206, 0, 0, false, 1152, 50, false}, {0, 206, 0, 0, false, 951, 30, false},
    {3, 3010, 15, 15, true, 0, 30, true},   {3, 3010, 3, 3, true, 0, 50, true},
    {3, 3505, 0, 0, true, 0, 0, true},      {3, 3020, 0, 1.5, true, 30, 30, true},
};

void StartHyperMode(DungeonSession* s, Player& p) {
    std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{-1});
    // The loop relies on the statuses from kStatusPoison through kStatusDrain being numbered
    // consecutively.
    for (int i = kStatusPoison; i <= kStatusDrain; ++i) p.statusTimers[i] = kStatusOff;
    LoadGraphicEntry(HyperModeImages[0], "E\\hypermode_0000.png");
    LoadGraphicEntry(HyperModeImages[1], "E\\hypermode_0001.png");
    LoadGraphicEntry(HyperInfinityImage, "O\\hyperinfinity.png");
    const bool boss = s != nullptr && s->bossAlive;
    for (const EffectRow& e : kStartEffects) {
        if (e.flash && boss) continue;
        PlaceMapEffect(s, e.group, e.type, e.fixed ? e.dx : p.x, e.fixed ? e.dy : p.y, e.height, e.parameter, 0,
                       false);
    }
    hyperStart.Request(kNoSoundPosition);
    PlayHyperVoice();
}

// Old effects are cleared before the closing ones are placed, so the sweep cannot take those with
// it. While a boss lives the final flash gets 10 instead of 30.
void FinishHyperMode(DungeonSession* s, Player& p) {
    p.EndHyperMode();
    ClearMapEffects(s, true);
    PlaceMapEffect(s, 3, 3000, 200, 0, 0, 5, 0, false);
    int flash = 30;
    if (s != nullptr && s->bossAlive) {
        PlaceMapEffect(s, 0, 204, p.x, p.y, 448, 26, 5, false);
        PlaceMapEffect(s, 0, 204, p.x, p.y, 948, 26, 5, false);
        flash = 10;
    } else {
        PlaceMapEffect(s, 3, 24502, p.x, p.y, p.z, 0, 5, false);
    }
    PlaceMapEffect(s, 3, 3010, 15, 15, 0, flash, 0, false);
    hyperEnd.Request(p.x);
}
}  // namespace

void Player::StepHyperMode(DungeonSession* session, double maxSpeed) {
    if (!hyper) return;
    // Takes off 40% of the excess per step: with a maximum of 1.0, a speed of 2.0 falls to 1.6,
    // then to 1.36.
    if (Speed > maxSpeed) Speed += (maxSpeed - Speed) * 0.4;
    // This has to stand above the increment: the start belongs to the step that still sees a count
    // of 0.
    if (HyperCounter == 0) StartHyperMode(session, *this);
    if (PositiveMod(HyperCounter, 4) == 0) {
        for (int handle : LastSpriteHandles)
            if (handle != -1) PlaceMapEffect(session, 0, 24500, x, y, std::max(z - 0.75, 0.0), handle, 1, false);
    }
    if (PositiveMod(HyperCounter, 11) == 0) {
        PlaceMapEffect(session, 3, 306, x, y, z, 12, 4, false);
        PlaceMapEffect(session, 0, 206, x, y, 448, 26, 6, false);
        PlaceMapEffect(session, 0, 204, x, y, 448, 26, 6, false);
    }
    ++HyperCounter;
    // The min stops the countdown at 0 instead of below it: 10 goes to 6, 2 and 0.
    if (invulnerable > 0) invulnerable -= std::min(invulnerable, 4);
    if (HyperCounter < kHyperFrames) {
        // Marks the approaching end three times, at counts 955, 970 and 985.
        if (HyperCounter > 954 && (HyperCounter - 955) % 15 == 0)
            PlaceMapEffect(session, 1, 24501, x, y, 0, 16, 0, false);
    } else if (state > -2000 && state < 200 && !IsHeld()) {
        // The end waits while her state is -2000 or below, 200 or above, or she is held; meanwhile
        // HyperCounter rises past 1000 and the test is repeated on the next step.
        FinishHyperMode(session, *this);
    }
}
