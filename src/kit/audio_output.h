// The sound output's life, driven by the platform's start, end and pump.
#pragma once

namespace kit::detail {
// Opens the audio device; with SDL's dummy driver or no device, the null
// output stays in use.
void StartAudio();
void StopAudio();
// The null output mixes one 16 ms frame of samples (nothing with a device).
void PumpNullAudio();
}  // namespace kit::detail
