// The Shark's data and behaviour (its drawing: shark_draw.cpp).
#include "enemies/shark.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
// Steers the Shark through chasing, circling and biting. Behave computes the chase point and a
// weighted distance once per call, then passes them in an Aim to the handler for the current
// state: 200 circles, 300 bites, other engaged states chase. A handler may change state and call
// the next one directly, so one call can both switch and move. knockSpeed is the swimming speed in
// all of them, and carries over from one to the next.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kBubbleSound = 84;
constexpr int kVoiceSound = 85;
constexpr int kToothSound = 86;
constexpr int kSnapFrame = 18;
}  // namespace

EDB_Shark::EDB_Shark(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kSharkVariants)
        LoadKindImages(SharkImages[variant], variant,
                       {{"N\\shark%02d\\%04d.png", 0, 15}, {"N\\shark%02d\\dmg__%04d.png", 0, 2}}, progress);
    LoadKindSounds({{kBubbleSound, "bubble00"}, {kVoiceSound, "Nshark_vo"}, {kToothSound, "Nshark_tooth"}}, progress);
}

Enemy* EDB_Shark::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_Shark>(this, slot); }

EnemyDB* MakeSharkDb(int id, LOADDRAWER* progress) {
    if (id - 520 < 0 || id - 520 >= kSharkVariants) return nullptr;
    return MakeKindDb<EDB_Shark>(id, progress);
}

bool ENK_Shark::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = kSharkHeight;
    state = 0;
    return true;
}

bool ENK_Shark::Idle() {
    if (actionTimer == 0) {
        // Turns by up to 0.3 of a turn either way, then coasts: 0.11 shrinking by 0.0015 a call
        // reaches zero after 74 calls, which ends the action.
        facing = facing - 0.3 + KindUniform() * 0.6;
        WrapTurnInPlace(facing);
        actionCode = 0;
        knockSpeed = 0.11;
    }
    MoveToward(knockSpeed, 0.0, 0.0015);
    if (knockSpeed == 0.0) return true;
    x += TableCos(kTwoPi * facing) * knockSpeed;
    y += TableSin(kTwoPi * facing) * knockSpeed;
    return false;
}

bool ENK_Shark::MoveAndTurn(const Aim& aim) {
    // Moves along the heading the call began with, then turns toward the chase point from the new
    // position. It returns false so that handlers can end with it.
    x += GetSpeedFactor() * knockSpeed * TableCos(aim.theta);
    y += GetSpeedFactor() * knockSpeed * TableSin(aim.theta);
    TurnTowards(facing, std::atan2(aim.y - y, aim.x - x) / kTwoPi, GetSpeedFactor() * aim.rate);
    return false;
}

bool ENK_Shark::Chase(DungeonSession* session, Aim& aim) {
    // The sound and effect mark the start of a chase, so they run only when the band changes.
    if (ActionBand(*this) != 0x1000) {
        actionCode = 0x1000;
        RequestKindSoundNear(kBubbleSound, x, y);
        PlaceMapEffect(session, 1, 320, x, y, z, 20, 0, false);
    }
    const int c = ActionFrames(*this);
    MoveToward(knockSpeed, KindDb->dp[1] * 0.15, 0.045);
    // The longer the chase, the tighter the turns: 0.005 at the start, 0.0133 after 120 frames.
    aim.rate = 0.005 + c * 0.0083 / 120.0;
    if (c % 6 == 0) PlaceMapEffect(session, 1, 15, x, y, z, 20, 0, true);
    if (aim.d > KindDb->infl2) {
        actionCode = 0;
        return true;
    }
    return MoveAndTurn(aim);
}

bool ENK_Shark::Circle(DungeonSession* session, Aim& aim) {
    if (ActionBand(*this) != 0x2000) actionCode = 0x2000;
    // Sheds chase speed quickly: 0.15 is under 0.05 after two calls, and then settles toward
    // 0.016.
    if (knockSpeed > 0.05) knockSpeed *= 0.5;
    MoveToward(knockSpeed, 0.016, 0.0012);
    if (aim.d > 2.6) {
        // Counts calls spent too far out; they need not be consecutive, as coming back in does not
        // clear the count. Circling starts below 2.2 but counts only beyond 2.6, so the state does
        // not flicker at the edge.
        if (++kindValue1 >= 60) state = 101;
    } else if (aim.d < 0.8) {
        state = 300;
        return StartBite(session, aim);
    }
    if (actionTimer >= 250) state = 101;
    return MoveAndTurn(aim);
}

bool ENK_Shark::StartBite(DungeonSession* session, Aim& aim) {
    // Bite is timed from this zero. Callers set state to 300 first, so later calls continue the
    // bite.
    actionTimer = 0;
    actionCode = 0x3000;
    knockSpeed = KindDb->dp[1] * 0.16;
    RequestKindSoundNear(kVoiceSound, x, y);
    // Facing in degrees plus half a turn: 0.25 gives 270. The clamp keeps an extreme facing within
    // the range of an int.
    const double turn = std::clamp((facing + 0.5) * 360.0, -1e9, 1e9);
    PlaceMapEffect(session, 1, 371, x, y, z, static_cast<int>(std::trunc(turn)), 3, false);
    PlaceMapEffect(session, 1, 15, x, y, z, 20, 0, true);
    PlaceMapEffect(session, 1, 15, x, y, z, 30, 5, true);
    PlaceMapEffect(session, 1, 15, x, y, z, 40, 9, true);
    SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * KindDb->atk[0], 0.08, 0.0, 0.4, 0.45,
                 KindDb->dp[2] * 1.35, 18.0);
    return Bite(session, aim);
}

bool ENK_Shark::Bite(DungeonSession* session, Aim& aim) {
    const int t = actionTimer;
    if (t == kSnapFrame) {
        actionCode = 0x4000;
        RequestKindSoundNear(kToothSound, x, y);
        PlaceMapEffect(session, 1, 320, x, y, z, 20, 0, false);
    }
    // Shakes on frames 0 to 6 and again for six frames from the snap; outside these the offset
    // must be cleared or it would stay.
    if (t <= 6 || (t >= kSnapFrame && t <= 23)) {
        // The remainder 0 to 12 minus 6 gives -6 to 6. The y shake reads the table 30 entries
        // further on, so the axes differ.
        shakeX = static_cast<int8_t>(KindMod(RandomTable[KindMod(PlayFrame, kRandomTableSize)], 13) - 6);
        shakeY = static_cast<int8_t>(KindMod(RandomTable[KindMod(PlayFrame + 30LL, kRandomTableSize)], 13) - 6);
    } else {
        shakeX = shakeY = 0;
    }
    aim.rate = 0.004;
    // The step by its size: a negative swim value still brings the lunge to rest.
    MoveToward(knockSpeed, 0.0, KindDb->dp[1] * 0.0035);
    if (knockSpeed == 0.0) {
        actionCode = 0x2000;
        return true;
    }
    return MoveAndTurn(aim);
}

bool ENK_Shark::Behave(DungeonSession* session) {
    if (state < 0) return false;
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        shakeX = shakeY = 0;
        actionCode = 0;
    }
    // Closes 3 percent of the height gap per call, about half of it in 23 calls.
    z += (kSharkHeight - z) * 0.03;
    if (state < 100) return Idle();
    Aim aim;
    aim.theta = kTwoPi * facing;
    // The point lies 0.8 short of the target along the Shark's own heading, so on reaching it the
    // target is just ahead.
    aim.x = GetAimX(0.0) - 0.8 * TableCos(aim.theta);
    aim.y = GetAimY(0.0) - 0.8 * TableSin(aim.theta);
    // Facing away makes the target count as farther. At 1.5 with a quarter turn to go the result
    // is 2.25, which still chases; head-on it would circle.
    aim.d = std::hypot(x - aim.x, y - aim.y) * (1.0 + 2.0 * std::fabs(TurnDifference(facing, GetAimAngle(0.0))));
    aim.rate = 0.005;
    switch (state) {
    case 300: return actionTimer == 0 ? StartBite(session, aim) : Bite(session, aim);
    case 200: return Circle(session, aim);
    default:
        if (aim.d < 0.8) {
            state = 300;
            return StartBite(session, aim);
        }
        if (aim.d < 2.2) {
            state = 200;
            // Circle relies on both being zero at entry, for its 250-frame limit and its count of
            // far calls.
            actionTimer = 0;
            kindValue1 = 0;
            return Circle(session, aim);
        }
        return Chase(session, aim);
    }
}
