#include "kit/sound.h"

// No sound is loaded until the mixer exists, so every handle is refused.
int PlaySoundHandle(int, int, int) { return -1; }
int StopSoundHandle(int) { return -1; }
int IsSoundPlaying(int) { return -1; }
int SetSoundPan(int, int) { return -1; }
int ChangeSoundVolume(int, int) { return -1; }
