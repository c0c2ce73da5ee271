// Hit points, hits and defeat.
#include "characters/char_effects.h"
#include "characters/char_state_db.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "town/options.h"
#include "town/play_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {
NamedSound HitSteel{"hit_steel"};

// Stands in for a character without a stats block. It has static lifetime, so a reference to it
// stays valid throughout a hit.
const CharStateDB kDefaultStats{};

// Elements 7 and 8 spark as 5 and 6.
int SparkKind(int element) { return element == 7 ? 5 : element == 8 ? 6 : element; }

int ClampElement(int element) { return std::clamp(element, 0, kElementCount - 1); }

// A byte range in 1/64, drawn uniformly.
double DrawFactor(uint8_t low, uint8_t high) {
    // The draw stays below 1, so the upper end is not quite reached: 51 to 64 gives 0.797 up to
    // just under 1.0, and a draw of 5000 gives 57.5 / 64, about 0.898.
    return (low + (high - low) * static_cast<double>(NextRandom() % 10000) / 10000.0) / 64.0;
}

void AddStatistic(int entry, long long amount) {
    // Summed in 64 bits and then clamped, so a full counter stays at its limit instead of
    // wrapping.
    const long long sum = static_cast<long long>(PlayStatistics[entry]) + amount;
    PlayStatistics[entry] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The attacker whose bytes count: classes other than 0x10000 and 0x20000,
// a character with stats at index 0-299.
const CharState* Attacker(const DungeonSession* s, int ownerCode) {
    if (!s || ownerCode < kSparkOwnerBase) return nullptr;
    const int index = MgOwnerIndex(ownerCode);
    const int ownerClass = ownerCode - index;
    if (ownerClass == kOwnerClassKeep || ownerClass == kOwnerClassFree) return nullptr;
    if (index < 0 || index >= kSessionCharacterCount) return nullptr;
    const CharState* c = s->characters[index];
    // Callers read the stats without a test of their own, so a character lacking them counts as no
    // attacker.
    return c && c->stats ? c : nullptr;
}

// The heroine's fullness rings on her hits against enemies.
double HungerFactor(const DungeonSession* s) {
    const int fullness = s && s->player ? s->player->Fullness : INT_MAX;
    double m = 1.0;
    if (fullness < PlayerStatBlock.HungryThreshold[0] && PlayerStatBlock.HungryAttackFactor[0] >= 1.0)
        m = PlayerStatBlock.HungryAttackFactor[0];
    // The rings do not multiply with each other: with factors 1.2 and 1.5 and fullness below both
    // thresholds the result is 1.5, not 1.8, before the attack multiplier.
    if (fullness < PlayerStatBlock.HungryThreshold[1]) m = std::max(m, PlayerStatBlock.HungryAttackFactor[1]);
    return m * PlayerStatBlock.AttackMultiplier;
}

// ceil(v) held to 0 … INT_MAX.
int CeilDamage(double v) {
    // NaN needs its own test because it fails every comparison and would get through to the
    // conversion. Rounding up makes any positive damage cost at least 1.
    if (std::isnan(v) || v <= 0.0) return 0;
    return TruncToInt(std::ceil(v));
}
}  // namespace

void CharState::ChangeHp(int amount, bool keepOne, bool silent) {
    // HP may go below zero for the moment so that the number shows the full blow: 30 HP hit for 50
    // shows 50. It is raised to 0 afterwards, and the statistics then count only the 30 really
    // lost.
    const long long lower = keepOne ? 1 : -999999;
    long long top = maxHp;
    if (IsHeroine()) top = TruncToInt(maxHp * PlayerStatBlock.HpFactor);
    // A character at 0 HP is left alone, so healing cannot revive it.
    if (hp <= 0) return;
    const int old = hp;
    hp = static_cast<int>(std::max(lower, std::min(static_cast<long long>(old) + amount, top)));
    // A hit for nothing still shows its 0, while healing that changes nothing shows no number.
    if ((amount <= 0 || hp != old) && !silent) {
        char text[24];
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(old) - hp);
        PlaceTextEffect(CurrentSession, IsHeroine() ? 11 : 10, text, x, y, z, 70, numberDelay);
        // Staggers numbers that follow each other.
        numberDelay += 10;
    }
    hp = std::max(hp, 0);
    if (hp < old) {
        if (id >= kFirstEnemySlot) AddStatistic(0, static_cast<long long>(old) - hp);
        else if (id == 0) AddStatistic(1, static_cast<long long>(old) - hp);
    }
}

bool CharState::ApplyHitDamage(DungeonSession* session, int ownerCode, int damage, bool flung, int element,
                               const uint8_t* inflict, double direction, double lift) {
    const int e = ClampElement(element);
    const CharStateDB& mine = stats ? *stats : kDefaultStats;
    int dmg = 0;
    // At this rank a hit ignores all factors: with maxHp 500 it deals 9999.
    if (IsHeroine() && GameRank >= 5) {
        dmg = std::max(maxHp, 7999) + 2000;
    } else {
        double f = DrawFactor(mine.dmgmin[e], mine.dmgmax[e]) * damageFactor;
        // Tested before the attacker's factor is applied, so the sound tells only of the target's
        // own resistance.
        if (f < 0.4) HitSteel.PlayNear(x, y);
        if (const CharState* attacker = Attacker(session, ownerCode)) {
            f *= DrawFactor(attacker->stats->elemAtkMin[e], attacker->stats->elemAtkMax[e]);
            if (attacker->id == 0 && MgOwnerIndex(ownerCode) == 0 && id >= kFirstEnemySlot) f *= HungerFactor(session);
        }
        f *= damage;
        dmg = CeilDamage(GetDefenceFactor() * f);
    }
    bool silent = false;
    // Covers the negative value set on defeat too. The damage becomes 0, and the number and
    // ordinary sparks are left out.
    if (invulnerable != 0) {
        dmg = 0;
        silent = true;
    }
    if (id >= kFirstEnemySlot) {
        // Scales the already rounded damage and cuts the fraction: 9 becomes 16 at rank 0 and 12
        // at rank 1.
        if (GameRank == 0) dmg = TruncToInt(dmg * 1.8);
        else if (GameRank == 1) dmg = TruncToInt(dmg * 1.4);
    }
    ChangeHp(-dmg, false, silent);
    bool counts = dmg > 0;
    bool triedSleep = false;
    bool sparks = !silent;
    if (hp <= 0) {
        ClearOnDefeat(session);
        counts = true;
        sparks = true;
    } else if (inflict && !silent && !StatusRuns(kStatusSecure)) {
        bool any = false;
        for (int s = 0; s < kAilmentCount; ++s) {
            const int a = inflict[s];
            if (a <= 0) continue;
            if (s == kStatusSleep) triedSleep = true;
            // The ailment lands with a chance of d in 256: strength 190 against resistance 90
            // gives 100 in 256, about 39 percent. Strength equal to or below the resistance fails
            // on every roll.
            const int d = a - mine.regist[s];
            const int r = static_cast<int>(NextRandom() & 0xFF);
            if (d > 0 && d > r) {
                any = counts = true;
                // An enemy already suffering from the ailment has its timer set two frames later
                // than a fresh case; the heroine is treated as fresh each time.
                const bool fresh = statusTimers[s] == kStatusOff || IsHeroine();
                statusTimers[s] = PlayFrame + kStatusStartOffset + (fresh ? 0 : 2);
            }
        }
        if (any && IsHeroine()) PlaceMapEffect(session, 3, 3010, 4.0, 4.0, 0.0, 7, 0, false);
    }
    const int kind = SparkKind(e);
    if (sparks) {
        // A direction of -100 means none was given, and the sparks then go opposite to the facing.
        const double dir = direction == -100.0 ? facing + 0.5 : direction;
        SpawnMg(session, 20020 + kind, id + kSparkOwnerBase, 0.0, 0.0, 0.0, 0.0, dir, 0.0, lift);
        if (flung) SpawnMg(session, 20020 + kind, id + kSparkOwnerBase, 0.0, 0.15, 5.0, 0.0, dir, 0.0, lift);
    }
    if (!counts) return false;
    hitEffectKind = static_cast<int8_t>(kind);
    hitEffectTimer = flung ? 70 : 110;
    // A hit that counts wakes a sleeper, unless it carried sleep itself, even if that sleep was
    // resisted.
    if (StatusRuns(kStatusSleep) && !triedSleep) statusTimers[kStatusSleep] = kStatusEnded;
    // In hyper mode 1 the hit leaves the character's own objects alone, except while it is frozen
    // or asleep.
    if (!(hyper == 1 && !StatusRuns(kStatusFrozen) && !StatusRuns(kStatusSleep))) RemoveEndedMgs(session);
    return true;
}

void CharState::ClearOnDefeat(DungeonSession* session) {
    std::fill(std::begin(statusTimers), std::end(statusTimers), kStatusOff);
    ClearTarget();
    EndHyperMode();
    radius = 0.0;
    invulnerable = -1;
    hp = kDefeatedHp;
    // One pass over a copy: a listed index that is free or that another
    // character owns now is only dropped from the list.
    uint8_t listed[kOwnMgCapacity];
    // Limits the copy to the size of the local array.
    const int count = std::min<int>(ownMgCount, kOwnMgCapacity);
    std::copy(ownMgs, ownMgs + count, listed);
    for (int i = 0; i < count; ++i) {
        const MgRecord* r = MgAt(session, listed[i]);
        if (r && r->type != 0 && MgOwnerIndex(r->ownerCode) == id) RemoveMg(session, listed[i]);
    }
    ownMgCount = 0;
    std::fill(std::begin(ownMgs), std::end(ownMgs), uint8_t{0});
    if (id == 0) std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{-1});
}

void CharState::TriggerLowHpEffect() {
    // The effect sets the timer to at least 170 but below 178, so it has to reach 180 again before
    // the next one. Testing maxHp first also keeps the division below from dividing by zero.
    if (maxHp <= 0 || hitEffectTimer < 180 || IsHeroine()) return;
    const double g = 2.0 * hp / maxHp;
    if (g >= 1.0) return;  // hp / maxHp below 0.5 only
    const double h = std::clamp(g, 0.0, 1.0);
    // The lower the HP, the shorter the period: 25 of 100 HP gives g 0.5 and 2 + 17 = 19 frames,
    // and close to 0 HP it falls to 2.
    const int period = 2 + TruncToInt(50.0 * std::pow(h, 1.5));
    // The id's table value shifts the phase, so enemies with equal HP need not flash together.
    if (PositiveMod(static_cast<long long>(RandomTableAt(id) % 130) + PlayFrame, period) != 0) return;
    hitEffectTimer = TruncToInt(170.0 + 8.0 * g);
    hitEffectKind = RandomTableAt(PlayFrame) % 2 == 1 ? 2 : 0;
}
