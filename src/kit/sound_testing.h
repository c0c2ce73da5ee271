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
}  // namespace kit::testing
