// The two music channels: loading a piece, cross-fading and the resets.
#include "core/bgm.h"

#include "core/game_state.h"
#include "kit/sound.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

FadingSEBase BgmMasterFade;
BgmManager Bgm;

namespace {
struct BuildChannels {
    // Objects of one source file are initialised in order of declaration, so this must stay below
    // Bgm and BgmMasterFade.
    BuildChannels() { ConstructBgmManager(); }
} buildChannels;

bool HoldsPiece(const FadingBGM& channel, const char* name) {
    return channel.name[0] != '\0' && KeywordEquals(channel.name, name);
}

// Empties a channel at once, deleting its sound.
void DropChannel(FadingBGM& channel) {
    // A one-frame fade finishes inside this call, because StartFadeOut itself advances the fade by
    // one step.
    StartFadeOut(channel, 1, true);
    DeleteSoundHandle(channel.handle, 0);
    channel.Reset();
}
}  // namespace

// Reset leaves volume and master alone, so wiring them once here lasts for the whole run. playType
// is set again by LoadBgm for each newly loaded piece.
void ConstructBgmManager() {
    for (auto& channel : Bgm.Channels) {
        channel.volume = &BgmVolume;
        channel.playType = 3;
        channel.master = &BgmMasterFade;
        channel.Reset();
    }
}

void ResetBgmChannels() {
    for (auto& channel : Bgm.Channels) channel.Reset();
}

void ResetBgmRequestState(bool keepDefault) {
    Bgm.BannerTimer = 0;
    Bgm.Current = 0;
    Bgm.BannerText[0] = '\0';
    Bgm.PendingTitle[0] = '\0';
    if (!keepDefault) Bgm.DefaultBgmName[0] = '\0';
    BgmMasterFade.startVolume = BgmMasterFade.targetVolume = 255;
    BgmMasterFade.position = BgmMasterFade.length = 0;
}

bool LoadBgm(BgmManager& m, const char* name, bool rememberAsDefault) {
    // Names that do not fit a channel's name are refused rather than cut,
    // which would name another piece.
    if (!name || name[0] == '\0' || std::strlen(name) >= kBgmNameSize) return false;
    FadingBGM& current = m.Channels[m.Current & 1];
    FadingBGM& other = m.Channels[(m.Current & 1) ^ 1];
    if (HoldsPiece(current, name)) {
        // With the other channel emptied, CrossFadeBgm finds nothing to swap to and fades the
        // current one back in. A piece that is already fading in or on returns false, so callers
        // leave it running.
        DropChannel(other);
        if (current.fadingIn) return false;
        // The piece was on its way out; clearing the flag keeps its sound from being deleted at
        // the end of that fade.
        current.deleteAtEnd = 0;
        return true;
    }
    if (HoldsPiece(other, name)) {
        // Stops the old sound but keeps it loaded, then rewinds it, so the piece starts from the
        // beginning without being read again.
        StartFadeOut(other, 1, false);
        SetSoundPositionMs(0, other.handle);
        return true;
    }
    char path[64];
    const int written = std::snprintf(path, sizeof path, "bgm\\%s.ogg", name);
    if (written < 0 || written >= static_cast<int>(sizeof path)) return false;
    SetSoundLoadMode(3);
    const int handle = LoadSoundFile(path, 2 - (m.Current & 1), -1);
    // The mode is put back before the result is tested, so a failed load does not leave it changed
    // for later sounds.
    SetSoundLoadMode(0);
    if (handle == -1) return false;
    // The old piece goes only after the new one has loaded; a failure leaves both channels as they
    // were.
    DropChannel(other);
    other.handle = handle;
    std::memcpy(other.name, name, std::strlen(name) + 1);
    SetBgmVolumeCurve(BgmVolume, handle);
    SetSoundPositionMs(0, handle);
    // Starts as true because a piece missing from the music list leaves it alone, and so loops.
    bool loops = true;
    ApplyBgmLoopPoint(name, m.PendingTitle, handle, loops);
    other.playType = loops ? 3 : 1;
    if (rememberAsDefault) std::memcpy(m.DefaultBgmName, name, std::strlen(name) + 1);
    return true;
}

void CrossFadeBgm(BgmManager& m, int frames, bool deleteOldAtEnd, bool showBanner) {
    StartFadeOf(BgmMasterFade, 45, 255);
    // Current is reduced to 0 or 1 first, since it is used directly as an index from here on.
    m.Current &= 1;
    FadingBGM& other = m.Channels[m.Current ^ 1];
    if (other.handle == -1) {
        // Nothing is waiting in the other channel, so the current piece is faded in and the
        // channels do not swap.
        StartFadeIn(m.Channels[m.Current], frames);
        return;
    }
    StartFadeOut(m.Channels[m.Current], frames, deleteOldAtEnd);
    m.Current ^= 1;
    StartFadeIn(m.Channels[m.Current], frames);
    if (m.PendingTitle[0] != '\0') {
        if (showBanner) {
            m.BannerTimer = 0;
            std::snprintf(m.BannerText, sizeof m.BannerText, "♪%s", m.PendingTitle);
        } else {
            m.BannerTimer = 500;
            m.BannerText[0] = '\0';
        }
        m.PendingTitle[0] = '\0';
    }
}

void FadeOutCurrentBgm(BgmManager& m, int frames, bool deleteAtEnd) {
    StartFadeOut(m.Channels[m.Current & 1], frames, deleteAtEnd);
}

void FadeInCurrentBgm(BgmManager& m, int frames) { StartFadeIn(m.Channels[m.Current & 1], frames); }

void FadeOutAllBgm() {
    for (auto& channel : Bgm.Channels) StartFadeOut(channel, 1, true);
}

void PlayDefaultBgm(int frames) {
    char name[kBgmNameSize];
    std::memcpy(name, Bgm.DefaultBgmName, sizeof name);
    // An empty default name, or a default piece already fading in or on, makes LoadBgm return
    // false, and the music stays as it is.
    if (LoadBgm(Bgm, name, false)) CrossFadeBgm(Bgm, frames, true, false);
}

void StepBgmFades(int step) {
    bool masterChanged = false;
    if (BgmMasterFade.position < BgmMasterFade.length) {
        BgmMasterFade.position =
            static_cast<uint16_t>(std::min<int>(BgmMasterFade.position + step, BgmMasterFade.length));
        masterChanged = true;
    }
    for (auto& channel : Bgm.Channels) {
        const uint8_t before = channel.fadeVolume;
        // StepFade is told not to apply the volume, so that it is set here once for both reasons:
        // a changed channel fade or a moving master. Without the second reason a steady channel
        // would not follow the master fade.
        if (StepFade(channel, step, false) && (channel.fadeVolume != before || masterChanged)) {
            ApplyFadeVolume(channel);
        }
    }
}
