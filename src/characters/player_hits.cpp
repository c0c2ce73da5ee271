// What happens to the heroine when she is hit, held or defeated, and what her
// rings add to the hits she deals.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/mg_motion.h"
#include "characters/mg_table.h"
#include "characters/player_item_use.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/player_sprites.h"
#include "core/random.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "kit/sound.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Resolves a blow against the heroine from the first refusal to her defeat, and adds her rings'
// effects to the blows she deals. TakeHit filters the hit, rolls for a knockdown, scales the
// damage and lets ApplyHitDamage apply it; only then does it choose a pose and state, or pass on
// to HandleDefeat. A hold is kept in `state` itself, so the hit code must not overwrite `state`
// while she is held. BeGrabbed and ReleaseGrab open and close that hold, and the first defeat
// releases it too. GameRank changes damage, knockdown, holds and invulnerability throughout.
constexpr int kDefeatEventNumber = 20011;
constexpr int kKoVoiceFlung = 45;
constexpr int kKoVoice = 46;

// Runs from 0.0 to 0.9999, so a test `Chance() < P` always fails at P 0 and always passes at P 1.
double Chance() { return (NextRandom() % 10000) / 10000.0; }

// Her ring statuses scaled by `factor`; false when none is set.
bool InflictTable(uint8_t (&table)[16], double factor) {
    // Callers pass an uninitialised array, so entries outside the loop must be zeroed here too.
    std::fill(std::begin(table), std::end(table), uint8_t{0});
    bool any = false;
    for (int i = 0; i < kStatusInflictCount; ++i) {
        const uint8_t b = PlayerStatBlock.StatusInflict[i];
        if (b == 0) continue;
        // The fraction is cut off: a strength of 1 at factor 0.6 becomes 0 and does not count as
        // set.
        table[i] = static_cast<uint8_t>(b * factor);
        any = any || table[i] != 0;
    }
    return any;
}

// A blow of hers beside the first hit: a real hit while the victim stands,
// the damage alone once it is knocked back.
bool ExtraHit(DungeonSession* s, CharState* v, int damage, int element, const uint8_t* table) {
    if (v->state > -200) return v->TakeHit(s, 0, damage, element, -100.0, 0.0, -100.0, 0.05, table, 0);
    return v->ApplyHitDamage(s, 0, damage, false, element, table, -100.0, 0.05);
}

// The channelling share of a hit's damage (heroine 0 holding a magic).
double ChannelShare(const Player& p) {
    if (NOWCHARACTER != MORINE || p.hyper || p.state < 150 || p.state >= 200 || p.PoseTimer == 0) return 0.0;
    double g = 0.0;
    const int s = p.state;
    if ((s >= 160 && s <= 169) || (s >= 180 && s <= 189)) {
        // The share grows with the distance of PoseTimer from 0, less 8 frames in the 160s or 25
        // in the 180s.
        const int a = std::abs(p.PoseTimer) - (s <= 169 ? 8 : 25);
        int rank = 0;
        const int entry = QuickUseLog[0];
        // The newest log entry modulo 8 is the gear slot used; -1 means no entry.
        if (entry >= 0 && entry % 8 < kGearSlotCount) {
            if (const ItemRecord* rec = ItemRecordOf(GearSlots[entry % 8])) rank = std::max(0, rec->rank - 2);
        }
        // In state 165 with PoseTimer 20 and an item of rank 2, a is 12 and v is 12 / 41 + 0.33,
        // about 0.62. An item of rank 4 lowers the divisor to 36 and gives about 0.66.
        const double v = a / (41.0 - 2.5 * rank) + 0.33;
        g = v >= 0.8 ? 0.8 : v >= 0.1 ? v : 0.0;
    } else if (GameRank >= 2) {
        // The other channel states have a flat share, and none at all below GameRank 2.
        g = s <= 159 ? 0.2 : 0.3;
    }
    if (GameRank == 0) g *= 0.25;
    else if (GameRank == 1) g *= 0.6666;
    return g;
}
}  // namespace

// Returns false when the hit is refused or ApplyHitDamage rejects it; the pose, state and voice
// are then left alone. The hit points tested before that call are those from before the blow, the
// ones tested after it are what the blow left.
bool Player::TakeHit(DungeonSession* s, int mgIndex, int damage, int element, double impact, double speed,
                     double direction, double lift, const uint8_t* inflict, int cooldown) {
    RecalcPlayerStats(PlayerStatBlock, s, true);
    // Covers leaving the camp point, the return circle, warps, teleports and the way out of the
    // dungeon.
    if (state <= -2000) return false;
    int ownerCode = -1;
    if (const MgRecord* mg = mgIndex >= 0 ? MgAt(s, mgIndex) : nullptr) {
        // A recorded magic is used up by the recording and does no harm.
        if (RecordEnemyMagic(s, mgIndex)) return false;
        ownerCode = mg->ownerCode;
        const int cls = ownerCode - MgOwnerIndex(ownerCode);
        const bool magic = (mg->type >= 2000 && mg->type <= 2999) || (mg->type >= 4000 && mg->type <= 4999);
        if ((cls == kOwnerClassKeep || cls == kOwnerClassFree) && magic && mg->power > 0.0)
            damage = TruncToInt(damage / mg->power);
        if (mg->type >= 10000 && mg->type <= 10999) {
            const int owner = MgOwnerIndex(ownerCode);
            if (owner < kSessionCharacterCount && s->characters[owner]) RollHitChance(s->characters[owner], s);
        }
    }
    const bool held = IsHeld();
    if (held) {
        // Below GameRank 4 an object hits a held heroine only if it belongs to her holder: in
        // state -1007 its owner index must be 7. Index 0 and negative indices pass this test.
        if (GameRank < 4 && mgIndex >= 1 && state != -1000 - MgOwnerIndex(ownerCode)) return false;
        if (IsBodyCode(ownerCode)) {
            // A body code is the character's slot minus 65536, so -65533 means slot 3.
            const int owner = ownerCode + 65536;
            if (s && s->characters[owner]) RollHitChance(s->characters[owner], s);
        }
    }
    const bool frozen = StatusRuns(kStatusFrozen);
    // The chance of a knockdown.
    double I = impact;
    double P = 0.0;
    // An impact of -100 ends up as no chance of its own. In a fling before any defeat, the plain
    // impact counts without the additions for low hit points.
    if (I == -100.0 || (Downed == 0 && state <= -210)) {
        P = I;
    } else {
        // An impact of 0.3 becomes 0.36 + 0.123 = 0.483 here, before the hit point bands add their
        // share.
        if (NOWCHARACTER == KEIRA && GameRank < 4 && hp < 700) I = std::max(0.0, 1.2 * I) + 0.123;
        // The fewer hit points, the easier she falls. An impact of 0.3 gives 0.3 at 600 hit
        // points, 0.5 at 400, 0.75 at 200 and 1.0 at 100; at 0 on the ground it gives 0.38 * 1.4 =
        // 0.532.
        if (hp <= 0) P = (std::max(I, 0.0) + 0.08 + (z > 0.76 ? 0.1 : 0.0)) * 1.4;
        else if (hp <= 149) P = 1.0;
        else if (hp <= 299) P = (I + 0.2) * 1.5;
        else if (hp <= 499) P = I + 0.2;
        else P = I;
    }
    P = std::max(P, 0.0) + (held || frozen ? 0.3 : 0.0);
    const bool knockdown = Chance() < P;
    // The damage.
    int d = damage;
    // Each factor truncates before the next applies, so the order can change the result: 100
    // becomes 66 here, and 39 after the 0.6 of GameRank 0.
    if (hyper && NOWCHARACTER == KEIRA) d = TruncToInt(d * (1.0 - 0.333));
    if (element >= 1) d = TruncToInt(d * PlayerStatBlock.DamageTakenFactor);
    if (Fullness >= PlayerStatBlock.FedThreshold) d = TruncToInt(d * PlayerStatBlock.FedDamageFactor);
    if (GameRank == 0) d = TruncToInt(d * 0.6);
    else if (GameRank == 1) d = TruncToInt(d * 0.8);
    // The channelling extra is computed from the reduced damage. Up to GameRank 2 it is capped at
    // a fifth of her scaled maximum, 200 for maxHp 1000 and HpFactor 1.
    double B = ChannelShare(*this) * PlayerStatBlock.TakeHitFactor * d;
    if (GameRank <= 2) B = std::min(B, 0.2 * maxHp * PlayerStatBlock.HpFactor);
    if (!ApplyHitDamage(s, ownerCode, TruncToInt(d + B), knockdown, element, inflict, direction, lift)) return false;
    // Turns her along the blow, with a random spread of up to 0.07 turns to either side.
    facing = WrapTurn(direction - 0.07 + 0.14 * Chance());
    AttackStrength = 0.2;
    int newState = 0;
    bool chosen = false;
    if (held || frozen) {
        const int pose = actionCode & ~0xFFF;
        // The mask drops the low 12 bits, so 0x21007 counts as pose 0x21000 and restarts at
        // 0x21003.
        if (pose == 0x20000 || pose == 0x21000 || pose == 0x26000) {
            actionCode = pose + 3;
            AnimCounter = 0;
        }
        Speed = 0.0;
        FallSpeed = 0.0;
        invulnerable = std::abs(invulnerable);
        PlayHurtVoice(s, false, true);
        if (frozen) {
            // Replaces the zero set above: a frozen heroine slides, at 0.12 or more.
            Speed = 2 * std::max(0.06, 0.8 * speed);
            GrantInvulnerability(15, false);
        }
    } else if (knockdown) {
        PlayHurtVoice(s, true, false);
        newState = -210;
        chosen = true;
        // A blow that leaves no hit points throws her further if its impact is at least 0.5. At
        // speed 0.1 and impact 1.0 that is 0.42 * 1.9 = 0.798.
        Speed = hp <= 0 && I >= 0.5 ? 4.2 * speed * (std::min(I, 1.0) + 0.9) : 4.2 * speed;
        FallSpeed = std::min(lift, 0.27);
        BodyFacing = facing;
        invulnerable = GameRank >= 4 ? std::max(std::abs(invulnerable), 1) : std::max(std::abs(invulnerable), 100);
        if (DistressVoiceLatch && Chance() >= 0.2) DistressVoiceLatch = 0;
        PlaceMapEffect(s, 3, 3002, hp <= 0 ? 40 : 140, 0, 0, 9, 0, false);
        actionCode = 0x25000;
        AnimCounter = 0;
        PlaceMapEffect(s, 3, 3010, 7.0, 7.0, 0, 10, 0, false);
        static NamedSound hitl("hitl");
        hitl.Request(kNoSoundPosition);
    } else {
        PlayHurtVoice(s, false, false);
        AcquireTarget(s, true);
        const double V = std::max(0.06, 0.8 * speed);
        if (z > 0.76 || (hp <= 0 && RandomTableAt(PlayFrame) % 10 < 3)) {
            FallSpeed = std::max(FallSpeed, 0.15);
            z += 0.12;
        }
        // `hp + d` restores the hit points before the blow: 200 damage leaving 800 is over 15% of
        // 1000, so it staggers her harder. A channelling extra missing from this sum does not
        // matter, as it makes the hit big anyway.
        const bool big = d >= 0.15 * (hp + d) || B > 0.0;
        newState = big ? -201 : -200;
        chosen = true;
        if (lift > (big ? -0.58 : 0.22)) {
            FallSpeed = std::min((lift - 0.1) * 1.5, 0.15);
            z += 0.05;
        }
        Speed = 2.2 * V;
        GrantInvulnerability(cooldown, false);
        // Up to 0.2 turns between blow and body gives pose 0x21000, a wider angle 0x20000.
        actionCode = std::fabs(TurnDifference(facing, BodyFacing)) <= 0.2 ? 0x21000 : 0x20000;
        AnimCounter = 0;
        if (cooldown > 0 && GameRank < 4) invulnerable += 10;
        static NamedSound hits("hits");
        hits.Request(kNoSoundPosition);
    }
    StepTimer = 0;
    if (hp > 0) {
        FieldCamera.FollowRate = 0.0875;
        // A held or frozen heroine keeps her state; otherwise the holder's id in it would be lost.
        if (chosen && !held && !frozen) {
            state = newState;
            PoseTimer = 0;
        }
        // Hyper mode cancels the stagger or fling just set, unless she is frozen or asleep.
        if (hyper && !frozen && !StatusRuns(kStatusSleep) && state >= -249 && state <= -200) {
            state = 1;
            PoseTimer = -1;
            invulnerable = GameRank >= 4 ? 1 : std::max(std::abs(invulnerable), 5);
        }
    } else {
        // `newState` is still 0 after a hit in a hold or in ice, so that defeat is not a flung
        // one.
        HandleDefeat(s, newState == -210);
    }
    if (B > 0.0) {
        int e = element;
        // Elements 7 and 8 fold onto 5 and 6; higher or negative ones become 0, keeping the type
        // within 20020 to 20026.
        if (e > 6) e -= 2;
        if (e > 6 || e < 0) e = 0;
        static NamedSound counter("hitcounter");
        counter.Request(kNoSoundPosition);
        SpawnMg(s, 20020 + e, kHeroineBodyCode, 0.0, 0.18, 11.0, 0.0, direction, 0.0, lift);
        PlaceTextEffect(s, 21, "CRITICAL.", x, y, z, 70, 9);
    }
    return true;
}

// The random bit picks one of two neighbouring portrait kinds. A knockdown shows kind 4 or 5 for
// 40 frames, other hits 0 or 1 for 25; low hit points move the kind up by 2, below 200 in a
// knockdown and below 300 otherwise.
void Player::PlayHurtVoice(DungeonSession* s, bool knockdown, bool held) {
    const int bit = static_cast<int>(NextRandom() & 1);
    if (held) {
        PlayVoiceClipHeroine1(s);
        FaceReaction = bit * 1000 + 25 + (hp < 300 ? 2000 : 0);
        return;
    }
    if (knockdown) {
        FaceReaction = bit * 1000 + 4040;
        PlayVoiceClip41To43(s);
        if (hp < 200) FaceReaction += 2000;
        return;
    }
    FaceReaction = bit * 1000 + 25;
    bool fresh = false;
    for (int i = 0; i < kAilmentCount && !fresh; ++i) {
        if (!StatusRuns(i)) continue;
        // The timer holds the start frame plus an offset, so an ailment begun in this very frame
        // gives 0. One frame either way still counts as fresh.
        const int elapsed = PlayFrame + kStatusStartOffset - statusTimers[i];
        fresh = elapsed >= -1 && elapsed <= 1;
    }
    if (fresh || (Downed && NOWCHARACTER == MORINE && NextRandom() % 7 == 0)) PlayVoiceClip38To40(s);
    else PlayVoiceClip34To37(s);
    if (hp < 300) FaceReaction += 2000;
}

void Player::GrantInvulnerability(int amount, bool fixed) {
    // Integer division makes steps of 26: an amount of 52 gives q 2, hence 120, 80, 52 and 28 for
    // GameRank 0 to 3. Below 26, only GameRank 2 can raise the value.
    const int q = amount / 26;
    const int c = std::abs(invulnerable);
    switch (GameRank) {
    case 0: invulnerable = fixed ? 220 : std::max(c, 60 * q); break;
    case 1: invulnerable = fixed ? 220 : std::max(c, 40 * q); break;
    case 2: invulnerable = fixed ? 85 : std::max(c, amount); break;
    case 3: invulnerable = fixed ? 25 : std::max(c, 14 * q); break;
    case 4: case 5: case 6: invulnerable = 1; break;
    default: break;
    }
}

bool Player::BeGrabbed(DungeonSession* s, CharState* grabber, int strength, int action, bool force) {
    if (!grabber) return false;
    if (IsHeld()) {
        if (!force) return false;
        // A forced change of holder runs the whole release first, so the invulnerability it grants
        // carries over into the new hold.
        ReleaseGrab(s);
    }
    Speed = 0.0;
    GrabStrength = strength;
    FallSpeed = 0.0;
    // IsHeld accepts -1000 to -1999, so the grabber's id must lie between 0 and 999.
    state = -1000 - grabber->id;
    actionCode = action;
    PoseTimer = -1;
    AnimCounter = 0;
    ClearTarget();
    PlayVoiceClip55To57(s);
    return true;
}

void Player::ReleaseGrab(DungeonSession* s) {
    if (z > kPlayerStandingZ) {
        state = -200;
        PoseTimer = 18;
        FallSpeed = -0.05;
    } else {
        z = std::max(z, kPlayerStandingZ);
        state = 1;
        PoseTimer = -1;
    }
    shakeX = shakeY = 0;
    // Must come before GrabStrength is cleared below, because a nonzero strength tells a real hold
    // from a release without one.
    if (hp > 0 && GrabStrength != 0) {
        DistressVoiceLatch = 0;
        PlaceMapEffect(s, 3, 30999, x, y, z, id, 0, false);
        static NamedSound serend("serend");
        serend.PlayNear(x, y);
    }
    GrabStrength = 0;
    static constexpr int kAfterHold[4] = {220, 220, 85, 25};
    invulnerable = GameRank >= 0 && GameRank <= 3 ? kAfterHold[GameRank] : 1;
}

void Player::HandleDefeat(DungeonSession* s, bool flung) {
    GameOverFlag = 1;
    int target = -250;
    if (flung) {
        target = -260;
        actionCode = 0x25000;
    } else {
        actionCode = std::fabs(TurnDifference(facing, BodyFacing)) > 0.2 && state <= -100 ? 0x20000 : 0x21000;
        z = kPlayerStandingZ;
    }
    // Read now, because ReleaseGrab below changes `state`.
    const bool heldBefore = IsHeld();
    Downed = static_cast<uint8_t>(std::min(Downed + 1, 2));
    AnimCounter = 0;
    const bool first = Downed == 1;
    if (first) ClearOnDefeat(s);
    radius = 0.35;
    UpdateUsableItemFlag(*this);
    if (first) ReleaseGrab(s);
    // A further defeat inside a hold leaves her in it; the first has already released her.
    if (!(heldBefore && !first)) {
        // In watch mode the 50 turns -250 into -200 and -260 into -210, the ordinary knockback and
        // fling.
        state = target + (WatchMode ? 50 : 0);
        shakeX = shakeY = 0;
        GrabStrength = 0;
        PoseTimer = 0;
    }
    if (FaceReaction < 0) FaceReaction = 1000;
    if (first) {
        if (NOWCHARACTER == KEIRA)
            SpawnMg(s, 20101, 0, 1.0, x, y, z + 0.3, facing, 0.02 + (flung ? 0.8 / 3 * Speed : 0.0), 0.0);
        RecalcPlayerStats(PlayerStatBlock, s, true);
        LoadPlayerKoSound(NOWCHARACTER);
        for (int i = 0; i < 8; ++i) LoadPlayerDamageSprites(NOWCHARACTER);
        // The plain defeat clip is skipped while the flung one is requested or playing, so the two
        // do not overlap.
        StSound& flungVoice = VoiceClipPool[kKoVoiceFlung];
        if (flung) PlayVoiceClip(kNoSoundPosition, VoiceClipPool, kKoVoiceFlung);
        else if (flungVoice.requestCount == 0 && !(flungVoice.handle != -1 && IsSoundPlaying(flungVoice.handle) == 1))
            PlayVoiceClip(kNoSoundPosition, VoiceClipPool, kKoVoice);
    }
    if (WatchMode) {
        invulnerable = 0;
        if (!first) return;
    } else if (std::strcmp(EventFileName, "020011") != 0) {
        // The number is padded to "020011", the name tested above. Further blows therefore do not
        // set `eventframe` back to -1 once the event is chosen.
        std::snprintf(EventFileName, kEventFileNameSize, "%06d", kDefeatEventNumber);
        eventframe = -1;
    }
    PlaceMapEffect(s, 3, 3002, 190.0, 0, 0, 15, 0, false);
    PlaceMapEffect(s, 3, 3010, 22.0, 22.0, 0, 12, 0, false);
    PlaceMapEffect(s, 3, 3010, 8.0, 8.0, 0, 40, 0, false);
}

bool Player::OnHitDealt(DungeonSession* s, CharState* victim, int ownerCode, int damageDealt) {
    if (!victim || victim->hp <= 0) return false;
    const int cls = ownerCode - MgOwnerIndex(ownerCode);
    if (ownerCode >= 0 && (cls == kOwnerClassKeep || cls == kOwnerClassFree)) return false;
    bool any = false;
    for (int e = 1; e <= kElementBonusCount; ++e) {
        const double b = PlayerStatBlock.ElementBonus[e - 1];
        // ExtraHit stands left of `||`, so it still runs after an earlier element has hit.
        if (b > 0.0) any = ExtraHit(s, victim, TruncToInt(damageDealt * b), e, nullptr) || any;
    }
    // Statuses strengthen with the share of hit points taken: 100 damage against a maximum of 200
    // gives 0.65. The lower bound of 1 prevents a division by zero.
    const double f = 0.3 + 0.7 * damageDealt / std::max(victim->maxHp, 1);
    uint8_t table[16];
    if (InflictTable(table, f)) any = ExtraHit(s, victim, 0, 0, table) || any;
    return any;
}

void Player::RollHitChance(CharState* attacker, DungeonSession* s) {
    if (!attacker) return;
    // One chance in five that the attacker suffers her ring statuses at 0.6 strength, without
    // damage.
    if ((NextRandom() % 10000) / 100.0 >= 20.0) return;
    uint8_t table[16];
    if (InflictTable(table, 0.6)) attacker->TakeHit(s, 0, 0, 0, -100.0, 0.0, -100.0, 0.05, table, 0);
}
