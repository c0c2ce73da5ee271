/*
 * Turns handle calls into changes on the mixer's voices. A load reads and opens the file, wraps
 * the source in a Voice and gives it to the mixer; the play, setting and query calls find that
 * voice through WithVoice and work on its fields while holding the lock. The music functions are
 * built on the same calls, with one remembered handle and streaming forced on.
 */
#include "kit/sound.h"

#include "kit/file_source.h"
#include "kit/mixer.h"
#include "kit/sound_testing.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

using kit::detail::GetMixer;
using kit::detail::Voice;

namespace {
int g_loadMode = 0;
int g_musicHandle = -1;

// Runs `f` on the voice under the mixer's lock; -1 for a bad handle.
template <class F>
int WithVoice(int handle, F&& f) {
    auto& mixer = GetMixer();
    std::lock_guard lock(mixer.Lock());
    Voice* v = mixer.Get(handle);
    if (!v) return -1;
    return f(*v);
}

// Milliseconds, held to what an int holds (a file may claim any length).
int FramesToMs(int64_t frames, const Voice& v) {
    const int64_t rate = v.source->Rate();
    // Whole seconds and remainder are scaled apart so a huge frame count does not overflow: 66150
    // frames at 44100 Hz give 1000 + 500 = 1500 ms.
    const int64_t ms = frames / rate * 1000 + frames % rate * 1000 / rate;
    return static_cast<int>(std::min<int64_t>(ms, INT_MAX));
}

int64_t MsToFrames(int ms, const Voice& v) {
    // Negative times become 0; widening to 64 bits comes before the multiplication, which could
    // overflow an int.
    return static_cast<int64_t>(std::max(ms, 0)) * v.source->Rate() / 1000;
}
}  // namespace

int SetSoundLoadMode(int mode) {
    g_loadMode = mode;
    return 0;
}

int LoadSoundFile(const char* path, int, int) {
    std::vector<uint8_t> bytes;
    if (!path || !kit::ReadGameFile(path, bytes)) return -1;
    // Modes 2 and 3 keep the file compressed and decode it while it plays.
    const char* refusal = "not a readable Ogg Vorbis file";
    // This work finishes before the lock is taken, so a long decode does not hold up the mixer.
    // Only the whole decode can set refusal; a failed stream open prints the default text.
    auto source = g_loadMode >= 2 ? kit::detail::OpenOggStream(std::move(bytes))
                                  : kit::detail::DecodeOggWhole(std::move(bytes), &refusal);
    if (!source) {
        // The game goes on without it.
        std::fprintf(stderr, "sound refused: %s (%s)\n", path, refusal);
        return -1;
    }
    auto voice = std::make_unique<Voice>();
    voice->source = std::move(source);
    auto& mixer = GetMixer();
    std::lock_guard lock(mixer.Lock());
    return mixer.Add(std::move(voice));
}

int DeleteSoundHandle(int handle, int) {
    // Declared before the inner block so the voice outlives the lock guard.
    std::unique_ptr<Voice> gone;
    {
        auto& mixer = GetMixer();
        std::lock_guard lock(mixer.Lock());
        gone = mixer.Remove(handle);
    }
    return gone ? 0 : -1;  // freed outside the lock
}

int DeleteAllSoundHandles(int) {
    auto& mixer = GetMixer();
    std::lock_guard lock(mixer.Lock());
    mixer.Clear();
    // The remembered music voice is gone too, so its number must not be used again.
    g_musicHandle = -1;
    return 0;
}

int PlaySoundHandle(int handle, int playType, int fromStart) {
    return WithVoice(handle, [&](Voice& v) {
        if (fromStart) {
            v.position = 0;
            v.fraction = 0;
        }
        v.looping = playType == kPlayLoop;
        v.playing = true;
        return 0;
    });
}

int StopSoundHandle(int handle) {
    return WithVoice(handle, [](Voice& v) {
        v.playing = false;
        return 0;
    });
}

int IsSoundPlaying(int handle) {
    return WithVoice(handle, [](Voice& v) { return v.playing ? 1 : 0; });
}

int SetSoundVolume(int volume, int handle) {
    return WithVoice(handle, [&](Voice& v) {
        v.volume = std::clamp(volume, 0, 255);
        return 0;
    });
}

int ChangeSoundVolume(int volume, int handle) { return SetSoundVolume(volume, handle); }

int SetSoundPan(int pan, int handle) {
    return WithVoice(handle, [&](Voice& v) {
        v.pan = std::clamp(pan, -10000, 10000);
        return 0;
    });
}

int SetSoundLoopPosMs(int ms, int handle) {
    return WithVoice(handle, [&](Voice& v) {
        v.loopStart = MsToFrames(ms, v);
        return 0;
    });
}

int SetSoundPositionMs(int ms, int handle) {
    return WithVoice(handle, [&](Voice& v) {
        const int64_t length = v.source->Length();
        v.position = MsToFrames(ms, v);
        // A length of -1 means unknown; taking the minimum with it would put the position before
        // the start.
        if (length >= 0) v.position = std::min(v.position, length);
        v.fraction = 0;
        return 0;
    });
}

int GetSoundPositionMs(int handle) {
    return WithVoice(handle, [](Voice& v) { return FramesToMs(v.position, v); });
}

int GetSoundLengthMs(int handle) {
    return WithVoice(handle, [](Voice& v) {
        const int64_t length = v.source->Length();
        return length < 0 ? -1 : FramesToMs(length, v);
    });
}

int PlayMusicFile(const char* path, int playType) {
    StopMusicFile();
    const int mode = g_loadMode;
    // Streams the music whatever mode the game chose, then restores that mode even when the load
    // fails. A failed load stores -1, so the play call below returns -1.
    g_loadMode = 3;
    g_musicHandle = LoadSoundFile(path, 1, -1);
    g_loadMode = mode;
    return PlaySoundHandle(g_musicHandle, playType, 1);
}

int StopMusicFile() {
    const int had = DeleteSoundHandle(g_musicHandle, 0);
    g_musicHandle = -1;
    return had;
}

bool kit::testing::InspectSound(int handle, SoundSettings& out) {
    // A bad handle makes WithVoice return -1 without running the lambda, which leaves out
    // untouched.
    return WithVoice(handle, [&](Voice& v) {
        out = SoundSettings{v.volume, v.pan, v.playing, v.looping};
        return 0;
    }) == 0;
}
