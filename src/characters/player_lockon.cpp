// The heroine's lock-on and her small operations: whether she can act, the
// fullness change, the HUD gauges, her distress, hyper mode's end, her
// velocity and the release of her deployed magic.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "kit/graph.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps the heroine's lock-on and the small state changes that her other code calls for.
// AcquireTarget keeps, drops or finds a target and counts in LockOnFrames and LockOnRetry, which
// ClearTarget resets along with the pointer. UseScroll pays through ChangeFullness, and MakeAttack
// calls ReleaseDeployedMgs before it fires. CanAct, GetDistressLevel and GetVelocity only read her
// state.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

int StepToward(int value, int goal, int step) {
    if (value < goal) return std::min(value + step, goal);
    return std::max(value - step, goal);
}

// A handle of -1 stands for no image; setting it makes a second call harmless.
void DeleteImage(int& handle) {
    if (handle != -1) DeleteGraphHandle(handle);
    handle = -1;
}
}  // namespace

bool Player::CanAct() const {
    return hp > 0 && state > -200 && state < 2000 && !IsHeld() && !StatusRuns(kStatusFrozen) &&
           !StatusRuns(kStatusSleep);
}

void Player::ClearTarget() {
    target = nullptr;
    LockOnFrames = 0;
    LockOnRetry = 0;
}

void Player::AcquireTarget(DungeonSession* session, bool force) {
    const bool hasTool = ItemUsable != 0 || ownMgCount > 0;
    // Knockback states down to -209 keep the lock, while the flung states from -210 on lose it.
    const bool able = !StatusRuns(kStatusDarkness) && hasTool && hp > 0 && state > -210 && !StatusRuns(kStatusSleep);
    if (!able) {
        if (target) ClearTarget();
        return;
    }
    const bool shiftHeld = (GameInput.ButtonsNow & BTN_LSHIFT) != 0;
    if (target && !force) {
        if (!LockOnShiftOnly) {
            const int c = ButtonHoldCounters.LShift;
            // A shift count from -14 to -1 drops the target, and the return below keeps this call
            // from finding a new one at once.
            if (c >= -14 && c <= -1) {
                ClearTarget();
            } else {
                ++LockOnFrames;
                LockOnRetry = 0;
            }
        } else if (shiftHeld) {
            ++LockOnFrames;
            // Five frames without shift are tolerated and the sixth drops the target.
            LockOnRetry = 0;
        } else if (++LockOnRetry > 5) {
            ClearTarget();
        }
        return;
    }
    if (!session || (LockOnShiftOnly && !shiftHeld)) return;
    const PlayerStats& b = PlayerStatBlock;
    CharState** found[3] = {};
    const int n = session->FindCharactersInArea(found, 3, NOWCHARACTER == MORINE, 0, 0, 65535, nullptr, x, y, z,
                                                0.25, facing, b.infl, b.inflangledev);
    CharState* chosen = nullptr;
    // The search yields pointers to character slots, so a slot may be empty; the first character
    // with a radius above 0 is taken.
    for (int i = 0; i < n && !chosen; ++i) {
        if (*found[i] && (*found[i])->radius > 0.0) chosen = *found[i];
    }
    // A forced search that finds nothing new keeps the old target and its frame count and plays no
    // sound.
    if (!chosen || (force && chosen == target)) return;
    target = chosen;
    LockOnFrames = 1;
    static NamedSound lockOn("lockon");
    lockOn.Request(kNoSoundPosition);
}

void Player::ChangeFullness(int amount) {
    if (amount < 0 && hyper) return;
    // Only the top is limited. Fullness may fall below zero, as when UseScroll takes 32 from 12
    // and leaves -20. The sum is formed in 64 bits so that it cannot overflow before the cap.
    const long long cap = TruncToInt(MaxFullness * PlayerStatBlock.FullnessFactor);
    Fullness = static_cast<int>(std::min(static_cast<long long>(Fullness) + amount, cap));
}

void EaseGaugeDisplay(Player& p) {
    p.ShownHp = StepToward(p.ShownHp, std::max(p.hp, 0), 5);
    p.ShownFullness = StepToward(p.ShownFullness, p.Fullness, 3);
}

int Player::GetDistressLevel() const {
    int level = hp < 125 ? 3 : hp < 350 ? 2 : hp < 700 ? 1 : 0;
    // With hp 100 and Fullness 50 the level is 3 + 2 = 5. With hp 800 and Fullness 200 it would be
    // 1, but the lower bound makes it 2.
    if (Fullness <= 8) level = std::min(level + 3, 5);
    else if (Fullness <= 99) level = std::min(level + 2, 5);
    else if (Fullness <= 299) level = std::clamp(level + 1, 2, 4);
    if (level < 2) {
        for (int i = 0; i < kAilmentCount; ++i) {
            if (StatusRuns(i)) return 2;
        }
    }
    return level;
}

void Player::EndHyperMode() {
    HyperCounter = 0;
    hyper = 0;
    DeleteImage(HyperModeImages[0]);
    DeleteImage(HyperModeImages[1]);
    DeleteImage(HyperInfinityImage);
    DeleteImage(CutinImage);
    DeleteImage(CutinWImage);
}

bool Player::GetVelocity(double& dx, double& dy) const {
    if (IsHeld()) {
        dx = dy = 0.0;
        return false;
    }
    const double a = kTwoPi * facing;
    // Her own speed along facing is added to the distance she has moved since the previous
    // position.
    dx = Speed * TableCos(a) + x - prevX;
    dy = Speed * (facing == 0.0 ? 0.0 : TableSin(a)) + y - prevY;
    return true;
}

void Player::ReleaseDeployedMgs(DungeonSession* session) {
    if (!session) return;
    for (int i = 0; i < ListedMgCount();) {
        MgRecord* r = MgAt(session, ownMgs[i]);
        // Power -1 marks an object as released, so a later call does not add another 50 to its
        // lifetime.
        if (r && r->type >= 25000 && r->type <= 29999 && r->power > -1.0) {
            r->lifetime += 50;
            r->power = -1.0;
            r->followOwner = 0;
            const int before = ownMgCount;
            ForgetMg(session, ownMgs[i], false);
            // When the list has shrunk, the next object now sits at index i, so i must not
            // advance.
            if (ownMgCount < before) continue;
        }
        ++i;
    }
    for (MgRecord& r : session->mgs) {
        // These types are searched among all objects of the session, not just her list, and their
        // lifetime stays as it is.
        if (r.type >= 2000000 && r.type < 3000000 && r.power > -1.0) {
            r.power = -1.0;
            r.followOwner = 0;
        }
    }
}

bool Player::AnyCounterPositive() const {
    return std::any_of(std::begin(DirState), std::end(DirState), [](int d) { return d >= 1; });
}
