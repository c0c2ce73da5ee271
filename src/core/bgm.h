// The music: two cross-fading channels and the master fade.
#pragma once

// Advances the music fades by `step` frames (EndFrame, every fourth frame).
void StepBgmFades(int step);
// Fades both channels out.
void FadeOutAllBgm();
// Clears the dungeon's pending music request.
void ResetBgmRequestState(int value);
