// The ghost's data, set-up, frame order, knockback and defeat (its drift and
// casts: ghost_drift.cpp; warps: ghost_warp.cpp; drawing: ghost_draw.cpp).
#include "enemies/ghost.h"

#include "characters/player.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPickupSound = 6;
constexpr int kHitSound = 7;
constexpr int kDefeatSound1 = 8;
constexpr int kDefeatSound2 = 9;
}  // namespace

EDB_ghost::EDB_ghost(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    LoadKindImages(GhostImages, 0, {{"N\\obake%02d\\%04d.png", 0, kGhostImageCount}}, progress);
    LoadKindSounds({{kPickupSound, "Nghost0"}, {kHitSound, "Nghost1"}, {kDefeatSound1, "Nghost2"},
                    {kDefeatSound2, "Nghost3"}},
                   progress);
    // IDs without a branch here keep the defaults of the class.
    if (id == 5001) {
        RandomWarpTurnChance = 0.1;
        MagicPower = 2.0;
        BlockedWarpRange = 40.0;
        WarpMaxDistance = 50.0;
        WarpRadiusX = 4.1;
        WarpRadiusY = 3.7;
        WarpMinTargetDistance = 3.1;
        SpellPower = 200.0;
    } else if (id == 5002 || id == 5003) {
        RandomWarpTurnChance = 0.1;
        if (id == 5002) {
            MagicPower = GameRank >= 2 ? 1.6 : 0.9;
            HighWarp = GameRank != 0 ? 1 : 0;
        } else {
            MagicPower = GameRank >= 2 ? 1.6 : 0.76;
            StrokesBeforeCast = 1;
            HoldsGround = 1;
        }
        BlockedWarpRange = 40.0;
        Mortal = 1;
        WarpMaxDistance = 50.0;
        WarpRadiusX = 5.3;
        WarpRadiusY = 3.7;
        WarpMinTargetDistance = 4.9;
        SpellPower = 50.0;
    }
    // Bumped refuses a ghost that holds its ground, so walking into it cannot defeat it; Mortal
    // lets damage do so.
    if (HoldsGround == 1) Mortal = 1;
    ignorecs = 1;
}

Enemy* EDB_ghost::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_ghost>(this, slot); }

EnemyDB* MakeGhostDb(int id, LOADDRAWER* progress) { return MakeKindDb<EDB_ghost>(id, progress); }

bool ENK_ghost::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 0;
    // The cast count starts at -1 because StartCast and EnterCrystal raise it before use. The
    // first cast therefore counts as 0.
    kindValue1 = -1;
    z = KindDb->HoverHeight;
    return true;
}

// The lost share of hp, squared, so it grows slowly at first: half the hp gone gives 0.25, nine
// tenths gives 0.81. The max keeps a maxHp of 0 from dividing by zero.
double ENK_ghost::Harm() const {
    const double c = std::clamp(1.0 - static_cast<double>(hp) / std::max(1, maxHp), 0.0, 1.0);
    return c * c;
}

double ENK_ghost::AimDistance3() const { return AimDistance(*this); }

int ENK_ghost::PickAction() {
    const double ratio = static_cast<double>(hp) / std::max(1, maxHp);
    const unsigned n = NextRandom();
    const double u = (n % 10000) / 10000.0;
    // The limit falls from 0.6 near zero hp to 0.25 at a ratio of 0.45; at 0.225 it is 0.425. Only
    // even cast counts can pass, and 0 is even, so the first cast may qualify.
    if (ratio < 0.45 && u < 0.6 - 0.35 * ratio / 0.45 && kindValue1 >= 0 && kindValue1 % 2 == 0) return 2;
    if (ratio < 0.7 && kindValue1 >= 0 && kindValue1 % 5 == 0) return 1;
    return 0;
}

bool ENK_ghost::Bumped(DungeonSession* session) const {
    if (KindDb->HoldsGround == 1 || invulnerable != 0) return false;
    auto* heroine = dynamic_cast<Player*>(session->characters[0]);
    if (!heroine || !heroine->CanAct()) return false;
    // She must be pressing or moving in some direction as DirState records it; with no entry at 1
    // or more, contact does nothing.
    if (std::none_of(std::begin(heroine->DirState), std::end(heroine->DirState), [](int d) { return d >= 1; }))
        return false;
    // During casts and crystal states height hardly counts: a gap of 2 adds 0.2 to the squared
    // distance instead of 3.2, against a limit of 0.36. A ghost that has risen to cast can still
    // be bumped.
    const double w = state >= 500 && state < 800 ? 0.05 : 0.8;
    const double h = std::max(z, 0.7);
    const double dx = GetAimX(0.0) - x, dy = GetAimY(0.0) - y, dz = GetAimZ(0.0) - h;
    return std::sqrt(dx * dx + dy * dy + w * dz * dz) < 0.6;
}

void ENK_ghost::Knockback(DungeonSession* session, Frame& f) {
    const EDB_ghost& db = *KindDb;
    // The states from -209 up and those below form two bands with their own exits. k is the state
    // of the present band from which a close heroine can trigger an early warp.
    const int k = state >= -209 ? -201 : -211;
    if (actionTimer == 0) {
        // The first frame settles defeat. State -240 with the timer at 0 makes Behave run Defeat
        // in this same frame; a ghost that survives is kept at 1 hp or more.
        if ((db.Mortal == 1 && hp <= 0) || hp == kDefeatedHp) {
            state = -240;
            actionTimer = 0;
            return;
        }
        hp = std::max(hp, 1);
        RequestKindSound(kHitSound, x);
        // At harm 0 the right side is negative, so a draw of 0 or more sets k. At harm 1 the draw
        // must reach 0.65 in the upper band or 0.85 in the lower, so a badly hurt ghost seldom
        // escapes early.
        if (KindUniform() >= f.harm - (k == -201 ? 0.35 : 0.15)) state = k;
    }
    const double dist = AimDistance3();
    if (state >= -209) {
        if (hitEffectKind == 5) return;
        // No return here: a warp below may still replace this ending, and Behave then clears the
        // result.
        if (actionTimer >= 20) f.result = true;
        if (z >= 2.8 && db.HighWarp == 1) return Warp(session, f, 2000);
        if (state == -201 && actionTimer >= 17 && dist < 2.2) return Warp(session, f, 2010);
        return;
    }
    if (z >= 3.3 && hitEffectKind == 6 && db.HighWarp == 1) return Warp(session, f, 2000);
    if (hitEffectKind == 5) {
        if (actionTimer >= 110) Warp(session, f, 2010);
        return;
    }
    // The wait is 50 frames at harm 0 and 150 at harm 1. dodgeTimer is another name for knockLift,
    // so the last test reads whatever the knockback keeps there.
    if (actionTimer >= f.harm * 100.0 + 50.0 || (state <= -211 && actionTimer >= 20 && dist < 2.2) ||
        (z <= 0.0 && f.harm * 45.0 + 10.0 <= dodgeTimer))
        Warp(session, f, 2010);
}

bool ENK_ghost::Defeat(DungeonSession* session) {
    const double hb = stats ? stats->radius : 0.0;
    // Whoever sets state -240 must also zero the timer, or this set-up is skipped.
    if (actionTimer == 0) {
        HandleDefeat(session);
        RequestKindSound(kDefeatSound1, x);
        RequestKindSound(kDefeatSound2, x);
        PlaceMapEffect(session, 3, 59002, x, y, z + hb, id, 0, false);
        PlaceMapEffect(session, 1, 59001, x, y, z + hb, 70, 0, false);
        // PickGhostFrame gives no image for this code, so the ghost vanishes at once and the
        // effects alone show the defeat, rising with z.
        actionCode = 0x90000;
    } else {
        z += 0.032;
    }
    if (actionTimer % 3 == 1) PlaceMapEffect(session, 1, 59003, x, y, z + hb, 39, 0, false);
    // Bursts fall on frames 0, 20 and so on to 160, nine in total.
    if (actionTimer % 20 == 0 && actionTimer < 170) {
        PlaceMapEffect(session, 1, 59004, x, y, z + hb, 2, 0, true);
        RequestPoolSound("explode01", x);
    }
    return actionTimer >= 190;
}

bool ENK_ghost::Behave(DungeonSession* session) {
    Frame f;
    f.harm = Harm();
    // Taken before the sway and the strokes, so FacingImage can tell which way the whole frame
    // moved the ghost.
    f.startX = x;
    if (IsAlive()) {
        TriggerLowHpEffect();
        const double hb = stats ? stats->radius : 0.0;
        if (PlayFrame % 15 == 0) PlaceMapEffect(session, 0, 52000, x, y, z + hb, 30, 0, false);
        if (state >= 0) {
            // Reloaded outside the negative states only; the clearing at the end of Behave must
            // last through a knockback.
            ignoreWallNow = stats ? stats->ignorewall : 0;
            if (radius == 0.0) radius = hb;
        }
        if (Bumped(session)) {
            state = -240;
            actionTimer = 0;
        }
    }
    if (state >= 0) {
        if (InKnockbackBand(actionCode)) {
            AcquireTarget(session, true);
            actionCode = 0;
        }
        // The sway is added to the position itself, on top of the stroke that Drift may add later
        // in the frame.
        if (state < 500) {
            x += 1.21 * TableCos(1.1 * PlayFrame / 65.0) / 65.0;
            y -= TableSin(2.5 * PlayFrame / 65.0) / 65.0;
        }
        if (state < 100) {
            if (actionTimer % 60 == 2) AcquireTarget(session, true);
            // Tested again because AcquireTarget may have changed the state; if so, the engaged
            // code starts in this frame.
            if (state < 100) return f.result;
        }
        Engaged(session, f);
    } else if (state >= -219 && state <= -200) {
        Knockback(session, f);
        if (state >= 0) {
            // Warped out of the knockback: the push ends here.
            knockSpeed = knockLift = 0.0;
            f.result = false;
            if (f.restart) Engaged(session, f);
        }
    }
    if (state == -240) return Defeat(session);
    // A ghost pushed while inside a wall goes on ignoring walls until it is over a walkable cell.
    // Both the session size and the grid size are checked before the cell is read.
    if (state >= -219 && state <= -200 && ignoreWallNow) {
        const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
        if (cx >= 0 && cy >= 0 && cx < session->width && cy < session->height && cx < kFloorGridSize &&
            cy < kFloorGridSize && IsWalkableCode(session->cells[cx * kFloorGridSize + cy]))
            ignoreWallNow = 0;
    }
    return f.result;
}
