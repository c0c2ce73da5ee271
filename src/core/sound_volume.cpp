// The effect and voice volumes of the loaded sounds, and their pans.
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "kit/sound.h"

#include <algorithm>

namespace {
constexpr int kVoiceEffects[] = {12, 13, 14};  // vo_nya, vo_mi, vo_pi
constexpr int kTitleEffectCount = 86;
}  // namespace

// The new values are stored first, then pushed to the handles. The effect loop also gives the
// voices inside the effect pool SeVolume, so the kVoiceEffects loop must come after it to put
// VoiceVolume back.
void SetSoundVolumes(int seVolume, int voiceVolume) {
    SeVolume = seVolume;
    VoiceVolume = voiceVolume;
    const bool title = SceneSelect == 0;
    const int effects = title ? kTitleEffectCount : kSoundEffectPoolSize;
    for (int i = 0; i < effects; ++i) SetSoundVolume(SeVolume, SoundEffectPool[i].handle);
    if (!title) {
        for (auto& s : MessageBlipPool) SetSoundVolume(SeVolume, s.handle);
        for (auto& s : VoiceClipPool) SetSoundVolume(VoiceVolume, s.handle);
    }
    for (int i : kVoiceEffects) SetSoundVolume(VoiceVolume, SoundEffectPool[i].handle);
    for (auto* object : SoundObjectTable) {
        if (object) SetSoundVolume(object->GetVolume(), object->handle);
    }
}

// Each set owns four neighbouring blips: set 2 covers 8 to 11.
void SetMessageBlipVolume(int set, int kind) {
    if (set < 0 || set >= kMessageBlipPoolSize / 4) return;
    double factor = 1.0;
    if (kind == 0 || kind == 1) factor = 0.5;
    if (kind == 4) factor = 2.0;
    if (kind == 5) factor = 2.5;
    // With SeVolume 128, kinds 0 and 1 give 64, while kind 5 would give 320 and is held at 255.
    // Kinds without a factor of their own keep 128.
    const int volume = std::clamp(static_cast<int>(SeVolume * factor), 0, 255);
    for (int k = 0; k < 4; ++k) SetSoundVolume(volume, MessageBlipPool[set * 4 + k].handle);
}

// Voice clips are left out and keep their pans.
void CentreAllSoundPans() {
    for (auto& s : SoundEffectPool) SetSoundPan(0, s.handle);
    for (auto* object : SoundObjectTable) {
        if (object) SetSoundPan(0, object->handle);
    }
    for (auto& s : MessageBlipPool) SetSoundPan(0, s.handle);
}
