// Test hooks of the kit's sound output.
#pragma once

#include <vector>

namespace kit::testing {
// While on, the null output keeps what it mixes (48 kHz stereo floats).
void CaptureAudio(bool on);
// The samples kept since the last call, interleaved left, right.
std::vector<float> TakeCapturedAudio();
// True while a real audio device plays (false with SDL's dummy driver).
bool AudioDeviceOpen();

// What a loaded sound is set to; false for a handle that is not loaded.
struct SoundSettings {
    int volume = 0;  // 0 … 255
    int pan = 0;     // -10000 … 10000
    bool playing = false;
    bool looping = false;
};
bool InspectSound(int handle, SoundSettings& out);
}  // namespace kit::testing
