// The heroine's streamed voice lines.
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "core/voices.h"
#include "kit/sound.h"

#include <cstdio>
#include <string>

namespace {
// Loads "sound\vo\" + number + word + ".ogg" into the slot and plays it (the
// kit ignores a file that failed to load).
void PlayStreamed(int slot, int number, const std::string& word, int volume = -1) {
    char path[64];
    const int written = std::snprintf(path, sizeof path, "sound\\vo\\%d%s.ogg", number, word.c_str());
    // A cut-off path would name another file, so an overlong one ends here before the slot is
    // touched.
    if (written < 0 || written >= static_cast<int>(sizeof path)) return;
    const int handle = LoadVoiceFile(slot, path);
    // A negative volume means leaving the handle's volume alone, while 0 is a real setting.
    if (volume >= 0) SetSoundVolume(volume, handle);
    PlaySoundHandle(handle, 1, 1);
}

int CurrentHeroine() { return NOWCHARACTER; }
// Builds numbered words: "boss" and 2 give "boss2", which for number 1 becomes
// "sound\vo\1boss2.ogg".
std::string Variant(const char* word, uint32_t n) { return word + std::to_string(n); }
bool IsHeroine(int heroine) { return heroine == MORINE || heroine == KEIRA; }
}  // namespace

void PlayTunneloVoice() { PlayStreamed(CurrentHeroine(), CurrentHeroine(), Variant("tunnelo", NextRandom() % 3)); }
void PlayBossVoice() { PlayStreamed(CurrentHeroine(), CurrentHeroine(), Variant("boss", NextRandom() % 3)); }
void PlayHyperVoice() { PlayStreamed(CurrentHeroine(), CurrentHeroine(), "hyper"); }
void PlayWaitVoice(int k) { PlayStreamed(CurrentHeroine(), CurrentHeroine(), "wait" + std::to_string(k)); }
// Slot and number are fixed at 1, whoever the current heroine is.
void PlayNonlinearVoice() { PlayStreamed(1, 1, "nonlinear"); }

void PlayLetsVoice(int heroine) {
    // Other numbers return before any file is loaded.
    if (IsHeroine(heroine)) PlayStreamed(heroine, heroine, "lets");
}

void PlayOptionVoice(int heroine) {
    if (IsHeroine(heroine)) PlayStreamed(heroine, heroine, "option");
}

// Negative volumes are raised to 0, since PlayStreamed would take them as no volume given.
void PlayByeVoice(int volume) { PlayStreamed(CurrentHeroine(), CurrentHeroine(), "bye", volume < 0 ? 0 : volume); }
// Here 17 serves as both slot and file number: "sound\vo\17go.ogg".
void PlayGoVoice() { PlayStreamed(17, 17, "go"); }
