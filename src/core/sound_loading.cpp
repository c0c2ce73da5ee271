/*
 * Fills the sound pools and voice slots with kit handles and empties them again. The block loaders
 * find each pool entry's file by its position in the run table and pass it to one entry loader,
 * which steps the loading view. A stop request comes back through them as false, and entries
 * loaded up to then keep their sounds.
 */
#include "core/sound_loading.h"

#include "core/bgm.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/player_sprites.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "kit/sound.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {
// Deletes what the entry held, loads the file and steps the view.
bool LoadEntry(StSound& entry, const char* folder, const char* name, int playBuffers, LOADDRAWER* view) {
    DeleteSoundHandle(entry.handle, 0);
    // Cleared before the load, so a path that does not fit leaves the entry empty and not holding
    // a deleted handle.
    entry.handle = -1;
    char path[64];
    if (MakeSoundPath(path, folder, name)) entry.handle = LoadSoundFile(path, playBuffers, -1);
    // Only the view decides the result; a file that fails to load does not stop the block.
    return StepLoadView(view);
}

// Loads the pool entries first … last from their files; copies of a run get
// play buffers 3, 4, 5 … in order.
bool LoadPoolRange(int first, int last, LOADDRAWER* view) {
    int index = 0;
    for (int r = 0; r < kSoundEffectRunCount; ++r) {
        const SoundEffectRun& run = kSoundEffectRuns[r];
        for (int copy = 0; copy < run.copies; ++copy, ++index) {
            // Skipped entries still count, which keeps index in step with the pool when a block
            // starts late in the table.
            if (index < first || index > last) continue;
            const int buffers = run.copies > 1 ? 3 + copy : 3;
            if (!LoadEntry(SoundEffectPool[index], "sound\\se\\", run.name, buffers, view)) return false;
        }
    }
    return true;
}

void EmptyEntry(StSound& s) {
    DeleteSoundHandle(s.handle, 0);
    s.handle = -1;
    // A request made before the release must not carry over to the next sound loaded here.
    s.requestCount = 0;
    s.x = kNoSoundPosition;
}
}  // namespace

bool MakeSoundPath(char (&out)[64], const char* folder, const char* name) {
    out[0] = '\0';
    if (!folder || !name) return false;
    const int written = std::snprintf(out, sizeof out, "%s%s.ogg", folder, name);
    if (written < 0 || written >= static_cast<int>(sizeof out)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool LoadSystemSounds(LOADDRAWER* view) { return LoadPoolRange(kSystemSoundFirst, kSystemSoundLast, view); }

bool LoadWeaponSounds(LOADDRAWER* view) { return LoadPoolRange(kWeaponSoundFirst, kWeaponSoundLast, view); }

bool LoadPlaySounds(int heroine, LOADDRAWER* view) {
    // The weapon sounds (87 to 101) are emptied here but not loaded again, so LoadWeaponSounds has
    // to run after this function.
    for (int i = kWeaponSoundFirst; i <= kPlaySoundLast; ++i) EmptyEntry(SoundEffectPool[i]);
    if (!LoadPoolRange(kPlaySoundFirst, kPlaySoundLast, view)) return false;
    char name[16];
    // 72 entries make 18 sets, talk00 to talk17, each file loaded four times: set 2 fills entries
    // 8 to 11 with play buffers 3 to 6.
    for (int set = 0; set < kMessageBlipPoolSize / 4; ++set) {
        std::snprintf(name, sizeof name, "talk%02d", set);
        for (int k = 0; k < 4; ++k) {
            if (!LoadEntry(MessageBlipPool[set * 4 + k], "sound\\se\\", name, 3 + k, view)) return false;
        }
    }
    for (int k = 0; k < kVoiceClipPoolSize; ++k) {
        // Clip 7 of heroine 1 is the file 10007.
        std::snprintf(name, sizeof name, "%d%04d", heroine, k);
        if (!LoadEntry(VoiceClipPool[k], "sound\\vo\\", name, heroine + 4, view)) return false;
    }
    return true;
}

int LoadVoiceFile(int slot, const char* path) {
    if (slot < 0 || slot >= kVoiceSlotCount) return -1;
    int& handle = VoiceSlots[slot];
    if (handle != -1) {
        if (IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
        DeleteSoundHandle(handle, 0);
    }
    // The mode applies to later loads too, so it is put back to 0 right after this one.
    SetSoundLoadMode(3);
    handle = path ? LoadSoundFile(path, slot, -1) : -1;
    SetSoundLoadMode(0);
    if (handle != -1) SetSoundVolume(VoiceVolume, handle);
    return handle;
}

void InitVoiceSlots() { std::fill(std::begin(VoiceSlots), std::end(VoiceSlots), -1); }

void DeleteAllPooledSounds() {
    for (auto& s : VoiceClipPool) EmptyEntry(s);
    for (auto& s : SoundEffectPool) EmptyEntry(s);
    for (auto& s : MessageBlipPool) EmptyEntry(s);
}

void ReleaseSoundTable() {
    for (int& handle : VoiceSlots) {
        DeleteSoundHandle(handle, 0);
        handle = -1;
    }
    for (auto*& object : SoundObjectTable) {
        // PlayerKoSound is a second pointer to a table object. Left set, it would dangle, and the
        // sound would not be made again at the next defeat.
        if (object && object == PlayerKoSound) PlayerKoSound = nullptr;
        delete object;
        object = nullptr;
    }
}

void ReleaseAllSounds() {
    DeleteAllSoundHandles(0);
    // The kit sounds are already deleted; this resets the handles and requests the entries still
    // store.
    DeleteAllPooledSounds();
    ReleaseSoundTable();
    ResetBgmChannels();
    ResetBgmRequestState(false);
}

void DestroySoundPools() { ReleaseSoundTable(); }
