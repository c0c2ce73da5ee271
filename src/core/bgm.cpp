#include "core/bgm.h"

// No music channel exists until the music player is built: nothing to fade.
void StepBgmFades(int) {}
void FadeOutAllBgm() {}
void ResetBgmRequestState(int) {}
