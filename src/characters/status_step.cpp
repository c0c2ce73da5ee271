// The sixteen status timers and the step every character runs at the end of
// its frame.
#include "characters/char_effects.h"
#include "characters/char_state_db.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/map_effects.h"

#include <algorithm>

namespace {
NamedSound SerStart{"serstart"}, SerEnd{"serend"}, SerFrozenEnd{"serfrozenend"};
NamedSound SerPoison{"serpoison"}, SerBurned{"serburned"}, SerFrozen{"serfrozen"}, SerParalysis{"serparalysis"};
NamedSound SerConfuse{"serconfuse"}, SerDarkness{"serdarkness"}, SerCurse{"sercurse"}, SerAnger{"seranger"};
NamedSound SerSad{"sersad"}, SerAttackUp{"serattackup"}, SerDefenceUp{"serdefenceup"}, SerSpeedUp{"serspeedup"};
NamedSound SerRegenerate{"serregenerate"}, SerSecure{"sersecure"};

// When each status ends (elapsed frames); 0 never.
constexpr int kStatusEnd[kStatusTimerCount] = {2680, 750, 520, 500, 440, 700, 700, 1400,
                                               1400, 340, 0,   2200, 2200, 2200, 2200, 2600};

// The start effects of the ailments 0-9 (group 2, skippable): type, parameter, delay.
struct StartEffect {
    // A type of 0 marks an unused slot, which the start loop in UpdateStatusEffects skips.
    int type, parameter, delay;
};
// What one ailment shows and plays when it starts. A null sound means it has none of its own and
// only the common start sound is heard.
struct AilmentStart {
    StartEffect effects[3];
    NamedSound* sound;
};
AilmentStart kAilmentStarts[10] = {
    {{{774, 40, 0}, {764, 40, 8}, {}}, &SerPoison},
    {{{776, 40, 0}, {761, 30, 8}, {762, 30, 8}}, &SerBurned},
    {{{773, 40, 0}, {766, 40, 8}, {}}, &SerFrozen},
    {{{772, 40, 0}, {763, 40, 8}, {}}, &SerParalysis},
    {{{761, 40, 0}, {767, 40, 8}, {}}, nullptr},
    {{{773, 40, 0}, {760, 40, 8}, {}}, &SerDarkness},
    {{{770, 40, 0}, {761, 30, 8}, {766, 30, 8}}, &SerCurse},
    {{{775, 40, 0}, {761, 40, 3}, {}}, &SerAnger},
    {{{773, 40, 0}, {766, 40, 3}, {}}, &SerSad},
    {{{760, 40, 0}, {770, 40, 6}, {}}, nullptr},
};

constexpr int kCurseSparkTypes[8] = {30317, 30306, 30312, 30304, 30312, 30311, 30315, 30304};

// Tests the shared play clock, not the age of a status, so characters with the same status pulse
// on the same frame.
bool Every(int frames) { return PositiveMod(PlayFrame, frames) == 0; }

// The boons' start (elapsed 2).
void StartBoon(DungeonSession* s, CharState& c, int n) {
    switch (n) {
    case kStatusAttackUp:
    case kStatusDefenceUp:
    case kStatusSpeedUp: {
        // The boons' effect types lie ten apart: the first uses 30110 and 30111, the next 30120
        // and 30121. This and the sound lookup below need the three status numbers to be
        // consecutive and in this order.
        const int base = 30110 + 10 * (n - kStatusAttackUp);
        PlaceEffectAt(s, c, 3, base, c.id, 0, false);
        PlaceEffectAt(s, c, 0, base + 1, c.id, 0, false);
        NamedSound* sounds[3] = {&SerAttackUp, &SerDefenceUp, &SerSpeedUp};
        sounds[n - kStatusAttackUp]->PlayNear(c.x, c.y);
        break;
    }
    case kStatusRegenerate:
        PlaceEffectAt(s, c, 0, 30141, c.id, 0, false);
        SerRegenerate.PlayNear(c.x, c.y);
        break;
    case kStatusSecure:
        // Ailments are marked as ended rather than switched off, so that the next
        // UpdateStatusEffects call shows the common end effect for them. The caller's loop has
        // already passed these timers in the current call.
        for (int a = 0; a <= kStatusSleep; ++a) {
            if (c.statusTimers[a] >= 0) c.statusTimers[a] = kStatusEnded;
        }
        PlaceMapEffect(s, 0, 744, c.x, c.y, 190.0, 30, 0, false);
        PlaceMapEffect(s, 0, 205, c.x, c.y, 190.0, 30, 0, false);
        SerSecure.PlayNear(c.x, c.y);
        break;
    default:
        break;
    }
}

// What a running status does in a phase-0 step besides its start and end.
void RunStatus(DungeonSession* s, CharState& c, int n, int elapsed) {
    int* t = c.statusTimers;
    switch (n) {
    case kStatusPoison:
        if (Every(6)) PlaceEffectAt(s, c, 2, 30000, c.id, 4, false);
        // Poison bites at 20 elapsed frames, then at 131, 242 and so on. It takes 1.15% of the
        // maximum HP but at least 7: a maximum of 1000 loses 11, one of 400 loses 7.
        if (elapsed >= 20 && (elapsed - 20) % 111 == 0) {
            c.ChangeHp(-TruncToInt(std::max(7.0, c.maxHp * 0.0115)), c.IsHeroine(), false);
            SerPoison.PlayNear(c.x, c.y);
        }
        break;
    case kStatusBurned:
        if (Every(6)) PlaceEffectAt(s, c, 2, 30010, c.id, 4, false);
        // Switched off without the ended mark, so the freeze goes with no end sound or effect. The
        // caller takes the timers in rising order, so with both running, burned acts first and
        // wins over frozen.
        if (t[kStatusFrozen] >= 0) t[kStatusFrozen] = kStatusOff;
        break;
    case kStatusFrozen:
        if (Every(6)) PlaceEffectAt(s, c, 2, 30020, c.id, 0, false);
        if (FrameTiming.DrawSkipPrevious == 0) PlaceEffectAt(s, c, 2, 30021, c.id, 0, false);
        if (t[kStatusBurned] >= 0) t[kStatusBurned] = kStatusOff;
        // Takes back the step StepCounters has just added, so the frame count in the low 12 bits
        // stands still while frozen: 5 became 6 and returns to 5. The test for zero keeps the
        // subtraction from borrowing out of the upper bits.
        if ((c.actionCode & 0xFFF) != 0) c.actionCode -= 1;
        break;
    case kStatusParalysis:
        if (Every(69)) {
            PlaceEffectAt(s, c, 3, 30030, c.id, 0, false);
            SerParalysis.PlayNear(c.x, c.y);
        }
        break;
    case kStatusConfuse:
        // The left side is 0, 1 or 2, so a table digit from 3 to 9 gives no spark on that frame.
        // This makes the sparks irregular yet repeatable for the same play frame.
        if (PositiveMod(PlayFrame, 3) == RandomTableAt(PlayFrame) % 10) {
            PlaceEffectAt(s, c, 3, 30040, c.id, 0, false);
            SerConfuse.PlayNear(c.x, c.y);
        }
        break;
    case kStatusDarkness:
        if (elapsed % 3 == 0) PlaceEffectAt(s, c, 2, 30050, c.id, 0, false);
        break;
    case kStatusCurse:
        // Moves one place through the spark list every five frames and repeats after 40; at 15
        // elapsed frames the index is 3.
        if (elapsed % 5 == 0) PlaceEffectAt(s, c, 0, kCurseSparkTypes[(elapsed / 5) % 8], 2, 0, false);
        break;
    case kStatusAnger:
        if (elapsed % 3 == 0) PlaceEffectAt(s, c, 2, 30070, c.id, 0, false);
        // Anger and sad exclude each other in the same way as burned and frozen; anger comes
        // earlier in the loop and wins.
        if (t[kStatusSad] >= 0) t[kStatusSad] = kStatusOff;
        break;
    case kStatusSad:
        if (elapsed % 3 == 0) PlaceEffectAt(s, c, 2, 30080, c.id, 0, false);
        if (t[kStatusAnger] >= 0) t[kStatusAnger] = kStatusOff;
        break;
    case kStatusSleep:
        if (Every(20)) PlaceEffectAt(s, c, 2, 30090, c.id, 0, false);
        break;
    case kStatusAttackUp:
    case kStatusDefenceUp:
    case kStatusSpeedUp: {
        const int k = n - kStatusAttackUp;
        // The boons pulse once per 60 frames at 5, 20 and 35, and regeneration below at 50, so
        // that several boons on one character don't flash together.
        if (PositiveMod(PlayFrame, 60) == 5 + 15 * k) PlaceEffectAt(s, c, 3, 30112 + 10 * k, c.id, 0, false);
        break;
    }
    case kStatusRegenerate:
        if (elapsed < 53 && elapsed % 6 == 1) PlaceEffectAt(s, c, 3, 30140, c.id, 0, false);
        if (PositiveMod(PlayFrame, 60) == 50) PlaceEffectAt(s, c, 3, 30142, c.id, 0, false);
        // Heals 19 HP at 99, 199, 299 elapsed frames and so on.
        if (elapsed % 100 == 99) c.ChangeHp(19, false, false);
        break;
    case kStatusSecure:
        // Gives four bursts, at 2, 17, 32 and 47 elapsed frames.
        if (elapsed < 60 && (elapsed - 2) % 15 == 0) PlaceEffectAt(s, c, 0, 245, 45, 0, false);
        break;
    default:
        break;
    }
}

// Phase 0's bookkeeping before the statuses.
void StepCounters(DungeonSession* s, CharState& c) {
    // The low 12 bits count frames and the upper bits hold the action itself. Masking the sum lets
    // the count wrap from 0xFFF to 0 without a carry into the action.
    c.actionCode = (c.actionCode & ~0xFFF) | ((c.actionCode + 1) & 0xFFF);
    c.RecheckTarget(s, c.stats ? c.stats->infl2 : 0.0, c.stats ? c.stats->inflangledev : 0.0);
    c.AcquireTarget(s, false);
    if (c.invulnerable > 0) --c.invulnerable;
    if (c.numberDelay > 0) --c.numberDelay;
    for (RecentHit& h : c.recentHits) {
        // A cooldown of 0 is set to 3, then falls to 2 and 1 in later steps and rests at 1.
        if (h.cooldown >= 2) --h.cooldown;
        else if (h.cooldown == 0) h.cooldown = 3;
    }
    // The timer stops at 180, the value at which GetStatusTint also stops the hit flash. Sparks
    // end earlier, once the timer has passed 150.
    if (c.hitEffectTimer >= 0 && c.hitEffectTimer < 180) {
        ++c.hitEffectTimer;
        // Adding the id spreads the sparks of different characters over different frames.
        if (c.hitEffectKind >= 1 && PositiveMod(static_cast<long long>(c.id) + PlayFrame + 100, 5) == 0 &&
            c.hitEffectTimer <= 150)
            PlaceEffectAt(s, c, 0, 720 + c.hitEffectKind, c.hitEffectKind == 6 ? 3 : 2, 4, false);
    }
}
}  // namespace

// Steps the sixteen timers for one phase of the frame. Phase 0 does the counters, starts, ends and
// running effects, while phase 11 deals the burn damage. Start effects and damage test for exact
// elapsed values, so a frame without its step loses whatever was due on it.
void CharState::UpdateStatusEffects(DungeonSession* session, int phase) {
    if (phase == 0) StepCounters(session, *this);
    // The counters above still run for a dead character; the statuses do not.
    if (!IsAlive()) return;
    bool ailmentEnded = false;
    for (int n = 0; n < kStatusTimerCount; ++n) {
        int& entry = statusTimers[n];
        if (entry >= 0) {
            // The offset cancels the one added by StartStatus, so elapsed is 0 on the frame of the
            // start and 1 on the next. The wide type and the clamp keep an extreme difference from
            // overflowing.
            const long long e = static_cast<long long>(PlayFrame) - entry + kStatusStartOffset;
            const int elapsed = static_cast<int>(std::clamp<long long>(e, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
            if (phase == 0) {
                if (kStatusEnd[n] != 0 && elapsed >= kStatusEnd[n]) {
                    // The continue below skips the ended test at the foot of the loop, so the mark
                    // stays until the next call, which switches the timer off and shows the end
                    // effect.
                    entry = kStatusEnded;
                    if (n == kStatusFrozen) {
                        SerFrozenEnd.PlayNear(x, y);
                        if (IsHeroine()) ReleaseGrab(session);
                    }
                    continue;
                }
                if (n < 10 && elapsed == 1) {
                    for (const StartEffect& fx : kAilmentStarts[n].effects) {
                        if (fx.type) PlaceEffectAt(session, *this, 2, fx.type, fx.parameter, fx.delay, true);
                    }
                    if (kAilmentStarts[n].sound) kAilmentStarts[n].sound->Request(x);
                }
                if (n >= kStatusAttackUp && elapsed == 2) StartBoon(session, *this, n);
                RunStatus(session, *this, n, elapsed);
            } else if (phase == 11 && n == kStatusBurned && elapsed < kStatusEnd[n]) {
                // Burning costs 4 HP at 100, 108, 116 elapsed frames and so on. The last loss
                // comes at 748, before the end at 750, which makes 82 losses for a full burn.
                if (elapsed >= 100 && (elapsed - 100) % 8 == 0) ChangeHp(-4, IsHeroine(), false);
            }
            if (elapsed == 1 && n < kAilmentCount) SerStart.Request(x);
        }
        if (entry == kStatusEnded) {
            entry = kStatusOff;
            if (n < kAilmentCount) ailmentEnded = true;
        }
    }
    // Several ailments ending in one call share a single effect and sound. Boons end without
    // either.
    if (ailmentEnded) {
        PlaceEffectAt(session, *this, 2, 30999, id, 0, false);
        SerEnd.PlayNear(x, y);
    }
}

// Starting a status that already runs restarts its time. Numbers outside the table are ignored.
void CharState::StartStatus(int n) {
    if (n >= 0 && n < kStatusTimerCount) statusTimers[n] = PlayFrame + kStatusStartOffset;
}

// Switches the ailments off with no end effect or sound. Boons keep running.
void CharState::ClearStatusTimers() {
    for (int n = 0; n < kAilmentCount; ++n) statusTimers[n] = kStatusOff;
}

bool CharState::HasNoStatus() const {
    for (int n = 0; n < kAilmentCount; ++n) {
        if (statusTimers[n] >= 0) return false;
    }
    return true;
}

// The factors multiply, so a freeze gives 0 whatever else runs. A paralysed heroine with speed up
// moves at 0.625, another character at 0.25.
double CharState::GetSpeedFactor() const {
    double f = 1.0;
    if (StatusRuns(kStatusFrozen)) f *= 0.0;
    if (StatusRuns(kStatusParalysis)) f *= IsHeroine() ? 0.5 : 0.2;
    if (StatusRuns(kStatusSpeedUp)) f *= 1.25;
    return f;
}

double CharState::GetAttackFactor() const {
    double f = StatusRuns(kStatusAnger) ? 2.0 : 1.0;
    if (StatusRuns(kStatusSad)) f *= 0.5;
    if (StatusRuns(kStatusAttackUp)) f *= 1.5;
    return f;
}

// Defence up lowers this factor and sleep doubles it, so a smaller value goes with the stronger
// defence. Anger doubles it just as it doubles the attack factor.
double CharState::GetDefenceFactor() const {
    double f = StatusRuns(kStatusAnger) ? 2.0 : 1.0;
    if (StatusRuns(kStatusSad)) f *= 0.5;
    if (StatusRuns(kStatusSleep)) f *= 2.0;
    if (StatusRuns(kStatusDefenceUp)) f *= 0.66;
    return f;
}
