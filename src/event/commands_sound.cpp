// SOUND_FILE, VOICE_FILE, SOUND_MEM, PAN_SOUND_MEM, VOL_SOUND_MEM,
// STOP_SOUND_MEM and the music commands.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "event/command_args.h"
#include "event/event_system.h"
#include "event/stage_commands.h"
#include "kit/sound.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Slot 4 takes sound effects and slot 5 is the usual voice slot. Scripts may name slots 0 to 18
// for voices, and a number outside that range lands in 19.
constexpr int kEffectSlot = 4;
constexpr int kVoiceSlot = 5;
constexpr int kLastVoiceSlot = 18;
constexpr int kSpareVoiceSlot = 19;
constexpr int kMaxFadeFrames = 65535;


// Plays the file in a voice slot once from the start; the handle or -1.
int PlayFileInSlot(int slot, const char* path) {
    const int handle = LoadVoiceFile(slot, path);
    if (handle != -1) PlaySoundHandle(handle, kPlayOnce, 1);
    return handle;
}

// The mask keeps the index at 0 or 1 whatever Current holds: 3 gives channel 1.
FadingBGM& CurrentChannel() { return Bgm.Channels[Bgm.Current & 1]; }

}  // namespace

// Refuses null, the empty name and a name with two dots in a row anywhere, so "a..b" fails as well
// as "..\\a". Null is tested first because strstr must not be given it. The store command in
// commands_state.cpp uses this test too.
bool IsSafeScriptName(const char* name) { return name != nullptr && name[0] != '\0' && !std::strstr(name, ".."); }

// Plays sound\se\NAME.ogg once. A second token starting with V puts it in the voice slot,
// otherwise it goes to the effect slot.
int16_t CmdSoundFile(EventSystem&, ScriptReader&) {
    if (!IsSafeScriptName(Token(1))) return 0;
    const int slot = StartsWithKeyword(Token(2), "V") ? kVoiceSlot : kEffectSlot;
    char path[160];
    std::snprintf(path, sizeof path, "sound\\se\\%s.ogg", Token(1));
    const int handle = LoadVoiceFile(slot, path);
    if (handle == -1) return 0;
    // Set before playing, so the sound doesn't begin at another level. In the voice slot the
    // volume stays as LoadVoiceFile left it.
    if (slot == kEffectSlot) SetSoundVolume(SeVolume, handle);
    PlaySoundHandle(handle, kPlayOnce, 1);
    return 0;
}

// Builds the file name from an optional heroine number and the name: number 2 with "_a" gives
// sound\vo\2_a.ogg. An empty first token or a negative number gives the name without a prefix.
int16_t CmdVoiceFile(EventSystem&, ScriptReader&) {
    if (!IsSafeScriptName(Token(2))) return 0;
    int heroine = -1;
    // N is tested before evaluation, so here it means the current character and is not read as an
    // expression.
    if (KeywordEquals(Token(1), "N")) {
        heroine = NOWCHARACTER;
    } else if (!Empty(1)) {
        heroine = EvalInt(Token(1));
    }
    int slot = kVoiceSlot;
    if (!Empty(3)) {
        slot = LeadingInt(Token(3));
        // Slot 18 is kept, while 19, 25 and -1 all become 19, so an odd number still plays the
        // voice without reaching past the slots.
        if (slot < 0 || slot > kLastVoiceSlot) slot = kSpareVoiceSlot;
    }
    char path[192];
    if (heroine >= 0) {
        std::snprintf(path, sizeof path, "sound\\vo\\%d%s.ogg", heroine, Token(2));
    } else {
        std::snprintf(path, sizeof path, "sound\\vo\\%s.ogg", Token(2));
    }
    PlayFileInSlot(slot, path);
    return 0;
}

// Works on handles in the event's sound cache, not on the file slots above. A second token
// starting with L makes the sound loop, and CmdStopSoundMem can end it.
int16_t CmdSoundMem(EventSystem& events, ScriptReader&) {
    const int handle = events.soundCache.Find(Token(1));
    if (handle != -1) PlaySoundHandle(handle, StartsWithKeyword(Token(2), "L") ? kPlayLoop : kPlayOnce, 1);
    return 0;
}

int16_t CmdPanSoundMem(EventSystem& events, ScriptReader&) {
    const int handle = events.soundCache.Find(Token(1));
    if (handle != -1) SetSoundPan(LeadingInt(Token(2)), handle);
    return 0;
}

int16_t CmdVolSoundMem(EventSystem& events, ScriptReader&) {
    const int handle = events.soundCache.Find(Token(1));
    if (handle == -1) return 0;
    // Both values are held to their ranges: a volume of 300 becomes 255 and a negative length 0.
    // Unlike the music fades, a length of 0 is passed on here.
    const int volume = std::clamp(EvalInt(Token(2)), 0, 255);
    const int frames = std::clamp(EvalInt(Token(3)), 0, kMaxFadeFrames);
    FadeEventSound(events.soundChannels, handle, frames, volume);
    return 0;
}

int16_t CmdStopSoundMem(EventSystem& events, ScriptReader&) {
    const int handle = events.soundCache.Find(Token(1));
    if (handle != -1) StopSoundHandle(handle);
    return 0;
}

// Without tokens the current channel fades out in one frame. A length alone also acts on that
// channel directly; only a second token sends the call through FadeOutCurrentBgm with its flag.
int16_t CmdStopBgm(EventSystem&, ScriptReader&) {
    if (Empty(1)) {
        StartFadeOut(CurrentChannel(), 1, true);
        return 0;
    }
    // The lower bound makes a written 0 a one-frame fade.
    const int frames = std::clamp(LeadingInt(Token(1)), 1, kMaxFadeFrames);
    if (Empty(2)) {
        StartFadeOut(CurrentChannel(), frames, true);
    } else {
        FadeOutCurrentBgm(Bgm, frames, EvalBool(Token(2)));
    }
    return 0;
}

int16_t CmdStartBgm(EventSystem&, ScriptReader&) {
    if (Empty(1)) {
        StartFadeIn(CurrentChannel(), 1);
    } else {
        FadeInCurrentBgm(Bgm, std::clamp(LeadingInt(Token(1)), 1, kMaxFadeFrames));
    }
    return 0;
}

int16_t CmdLoadBgm(EventSystem&, ScriptReader&) {
    if (IsSafeScriptName(Token(1))) LoadBgm(Bgm, Token(1), EvalBool(Token(2)));
    return 0;
}

int16_t CmdReplaceBgm(EventSystem&, ScriptReader&) {
    // A missing length is passed on as 0, while a written 0 becomes 1, so 0 reaches CrossFadeBgm
    // only when the script gave no length.
    const int frames = Empty(1) ? 0 : std::clamp(LeadingInt(Token(1)), 1, kMaxFadeFrames);
    // The two flags default in opposite ways: with no token the old piece is stopped, but no
    // banner is asked for.
    const bool stopOld = Empty(2) || EvalBool(Token(2));
    const bool banner = !Empty(3) && EvalBool(Token(3));
    CrossFadeBgm(Bgm, frames, stopOld, banner);
    return 0;
}

int16_t CmdSetDefaultBgm(EventSystem&, ScriptReader&) {
    // The piece is loaded when the event gives the game back: a name that
    // climbs out of the music folder leaves no default piece.
    CopyTextBounded(Bgm.DefaultBgmName, std::strstr(Token(1), "..") ? "" : Token(1), kBgmNameSize);
    return 0;
}

// Fades the master level, not a channel's own. Without tokens it goes back to the full 255 in one
// frame.
int16_t CmdSetBgmVol(EventSystem&, ScriptReader&) {
    if (Empty(1)) {
        StartFadeOf(BgmMasterFade, 1, 255);
    } else {
        // Clamping comes before the narrowing cast below; a script's 300 would otherwise wrap to
        // 44 in an unsigned char.
        const int volume = std::clamp(EvalInt(Token(1)), 0, 255);
        StartFadeOf(BgmMasterFade, std::clamp(EvalInt(Token(2)), 1, kMaxFadeFrames), static_cast<unsigned char>(volume));
    }
    return 0;
}
