// Sound handles: Ogg Vorbis sounds loaded through the game's data files and
// played by the kit's mixer. Each handle has one play cursor. Handles are
// positive ints; -1 is none, and a call on a handle that is not a loaded
// sound does nothing and returns -1. Safe to call while the audio plays.
#pragma once

// Play types.
constexpr int kPlayOnce = 1;  // in the background, once
constexpr int kPlayLoop = 3;  // in the background, looping

// How later loads keep their sound: 0 decoded whole in memory (effects,
// voice clips), 3 decoded while playing (music, voice files).
int SetSoundLoadMode(int mode);
// Loads an Ogg Vorbis game file ("sound\se\x.ogg"). `playBuffers` is accepted
// for the callers' sake (one cursor per handle). A handle, or -1.
int LoadSoundFile(const char* path, int playBuffers = 1, int unused = -1);
// Stops and frees one sound / every sound.
int DeleteSoundHandle(int handle, int unused = 0);
int DeleteAllSoundHandles(int unused = 0);

// Starts a sound: playType 1 once, 3 looping; fromStart 1 plays from the
// beginning (even while it plays), 0 resumes where it stopped.
int PlaySoundHandle(int handle, int playType, int fromStart = 1);
// Stops the sound; its position is kept for a later resume.
int StopSoundHandle(int handle);
// 1 while the sound plays, 0 when not, -1 for a bad handle.
int IsSoundPlaying(int handle);

// Volume 0 … 255 (held to that range); the volume comes first.
int SetSoundVolume(int volume, int handle);
// Older name of SetSoundVolume.
int ChangeSoundVolume(int volume, int handle);
// Pan in hundredths of a decibel taken off the far channel, −10000 (left) …
// 10000 (right); values beyond are held to the range.
int SetSoundPan(int pan, int handle);
// Where a looping sound starts again, in milliseconds.
int SetSoundLoopPosMs(int ms, int handle);
// Moves the play position (milliseconds from the start).
int SetSoundPositionMs(int ms, int handle);
// The play position in milliseconds, or -1.
int GetSoundPositionMs(int handle);
// The length in milliseconds, or -1.
int GetSoundLengthMs(int handle);

// The kit's single music player: stops what it played, streams the file and
// plays it (1 once, 3 looping). 0, or -1 when the file cannot be played.
int PlayMusicFile(const char* path, int playType);
int StopMusicFile();
