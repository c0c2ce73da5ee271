// The heroine's reaction clips: which clip of the voice-clip pool she says.
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/session.h"
#include "kit/sound.h"

namespace {
uint32_t R() { return NextRandom(); }

// PlayVoiceClip withdraws waiting requests and stops playing clips, so the last call in a frame
// wins.
void Say(int clip) { PlayVoiceClip(kNoSoundPosition, VoiceClipPool, clip); }

// Requested this frame or not idle in the kit.
bool Busy(int clip) { return VoiceClipPool[clip].requestCount > 0 || IsSoundPlaying(VoiceClipPool[clip].handle) != 0; }

bool AnyBusy(int first, int last) {
    for (int c = first; c <= last; ++c) {
        if (Busy(c)) return true;
    }
    return false;
}

// Looks at requests alone: unlike with AnyBusy, a clip that is merely sounding does not count and
// may be cut off.
bool AnyPending(int first, int last) {
    for (int c = first; c <= last; ++c) {
        if (VoiceClipPool[c].requestCount > 0) return true;
    }
    return false;
}

// One draw: true when its fraction reaches the threshold.
bool Chance(double threshold) { return (R() % 10000) / 10000.0 >= threshold; }

int CurrentHeroine() { return NOWCHARACTER; }

// The heroine's hit points; without a heroine she counts as standing.
int HeroineHp(const DungeonSession* s) { return s && s->player ? s->player->hp : 1; }

// The clips 0 … 25 rules of heroine 0 speak only when none of them is pending.
bool QuietMorine() { return CurrentHeroine() == MORINE && !AnyPending(0, 25); }
}  // namespace

void PlayVoiceClip30Or31() { Say(30 + static_cast<int>(R() & 1)); }

void PlayVoiceClip26Or32() {
    if (CurrentHeroine() != MORINE && CurrentHeroine() != KEIRA) return;
    const bool second = (R() & 1) != 0;
    // The second choice depends on the heroine: 32 for MORINE, 33 for KEIRA; 26 is shared.
    Say(second ? (CurrentHeroine() == MORINE ? 32 : 33) : 26);
}

void PlayVoiceClip32Or33() { Say(32 + static_cast<int>(R() & 1)); }

void PlayVoiceClip21To24() {
    // Clip 25 is never chosen here, but it blocks the others while busy.
    if (!AnyBusy(21, 25)) Say(21 + static_cast<int>(R() & 3));
}

void PlayItemVoiceClip(int itemId) {
    if (CurrentHeroine() != KEIRA || itemId < 2000 || itemId > 2999 || AnyPending(0, 25)) return;
    // The hundreds digit picks the clip and the tens digit shifts it by six: item 2523 gives 5 + 6
    // * 2 = 17. A tens digit of 3 or more stays silent.
    const int tens = itemId / 10 % 10;
    if (tens < 3) Say(itemId / 100 % 10 + 6 * tens);
}

void PlayVoiceClip0To2() {
    // Chance is true at or above its threshold, so 0.6 means speaking about 40 times in 100.
    if (QuietMorine() && Chance(0.6)) Say(static_cast<int>(R() % 3));
}

void PlayVoiceClipByState(int state) {
    // The quiet test comes first, so no random number is drawn when she may not speak.
    if (!QuietMorine() || state < 0) return;
    // The three cases speak about 70, 80 and 92 times in 100, from clips 2 to 6, 7 to 12 and 13 to
    // 20.
    switch (state % 3) {
        case 0:
            if (Chance(0.3)) Say(2 + static_cast<int>(R() % 5));
            break;
        case 1:
            if (Chance(0.2)) Say(7 + static_cast<int>(R() % 6));
            break;
        default:
            if (Chance(0.08)) Say(13 + static_cast<int>(R() & 7));
            break;
    }
}

void PlayVoiceClip3Or4() {
    if (QuietMorine() && Chance(0.5)) Say(3 + static_cast<int>(R() & 1));
}

void PlayVoiceClipFromList() {
    static constexpr int kClips[5] = {7, 13, 16, 17, 20};
    if (QuietMorine() && Chance(0.5)) Say(kClips[R() % 5]);
}

void PlayVoiceClip26Or27() { Say(26 + static_cast<int>(R() & 1)); }

// Settles on a clip first, then lets busy clips of other groups veto it, and last swaps in other
// clips for KEIRA without hit points.
void PlayVoiceClip34To37(const DungeonSession* s) {
    int candidate = 34 + static_cast<int>(R() & 3);
    for (int clip = 34; clip <= 37; ++clip) {
        if (IsSoundPlaying(VoiceClipPool[clip].handle) == 0) continue;
        // The remainder is signed: 0 gives up, 3 looks at the next clip, anything else says the
        // playing clip again. A draw with the top bit set leaves 0 to -3, so it never looks
        // further; -1, for example, takes this clip.
        const int remainder = static_cast<int32_t>(R()) % 4;
        if (remainder == 0) return;
        if (remainder == 3) continue;
        candidate = clip;
        break;
    }
    if (CurrentHeroine() == KEIRA && AnyBusy(55, 57)) return;
    if (AnyBusy(38, 40)) return;
    if (CurrentHeroine() == KEIRA && HeroineHp(s) <= 0) {
        // One time in five it is a clip from 48 to 52, otherwise one from 58 to 65.
        Say(R() % 20 < 4 ? 48 + static_cast<int>(R() % 5) : 58 + static_cast<int>(R() & 7));
        return;
    }
    Say(candidate);
}

void PlayVoiceClipHeroine1(const DungeonSession* s) {
    if (CurrentHeroine() == MORINE || HeroineHp(s) > 0) {
        PlayVoiceClip34To37(s);
        return;
    }
    for (int clip = 48; clip <= 53; ++clip) {
        // Each busy clip has its own one in four chance of silencing her; idle clips use up no
        // random number.
        if (Busy(clip) && R() % 4 == 0) return;
    }
    if (AnyBusy(55, 57)) return;
    Say(48 + static_cast<int>(R() % 6));
}

void PlayVoiceClip38To40(const DungeonSession* s) {
    // Clip 40 is left out once her hit points are below 1.
    Say(38 + static_cast<int>(HeroineHp(s) >= 1 ? R() % 3 : R() % 2));
}

void PlayVoiceClip55To57(const DungeonSession* s) {
    if (CurrentHeroine() != KEIRA) {
        PlayVoiceClip38To40(s);
        return;
    }
    Say(55 + static_cast<int>(R() % 3));
}

void PlayVoiceClip41To43(const DungeonSession* s) {
    // Clip 45 skips the busy tests below, so it cuts in at once.
    if (s && HeroineHp(s) < 1 && R() % 5 == 0) {
        Say(45);
        return;
    }
    for (int clip = 41; clip <= 43; ++clip) {
        if (Busy(clip) && (R() & 1) != 0) return;
    }
    Say(41 + static_cast<int>(R() % 3));
}

bool PlayVoiceClip44() {
    if (AnyBusy(0, 43)) return false;
    // The result is true even when VoiceVolume is 0 and PlayVoiceClip requests nothing.
    Say(44);
    return true;
}
