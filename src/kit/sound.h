// Sound handles: loading Ogg Vorbis sounds and playing them through the
// kit's mixer. Handles are ints; -1 is none, and calls on a handle that is not
// a loaded sound do nothing and return -1.
#pragma once

// Starts a sound: playType 1 plays in the background once, 3 loops;
// fromStart 1 plays from the beginning, 0 resumes where it stopped.
int PlaySoundHandle(int handle, int playType, int fromStart);
int StopSoundHandle(int handle);
// 1 while the sound plays, 0 when not, -1 for a bad handle.
int IsSoundPlaying(int handle);
// Pan in hundredths of a decibel taken off the far channel, −10000 … 10000.
int SetSoundPan(int pan, int handle);
// Volume 0 … 255.
int ChangeSoundVolume(int volume, int handle);
