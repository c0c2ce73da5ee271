// Loading and releasing the sounds: the pools' blocks, the sound objects of
// the floors and enemies, and the streamed voice files.
#pragma once

class LOADDRAWER;

// Each block loader deletes what an entry held before loading it again, calls
// the view's Step after every file (null: no view) and returns false at once
// when Step asks to stop.
// Entries 0 … 86: at the end of the interface pictures.
bool LoadSystemSounds(LOADDRAWER* view);
// At the play scene's start: empties entries 87 … 156, loads 102 … 156, the
// 18 blip sets and the heroine's 66 voice clips.
bool LoadPlaySounds(int heroine, LOADDRAWER* view);
// Entries 87 … 101: at the end of the effect pictures.
bool LoadWeaponSounds(LOADDRAWER* view);

// Streams a voice file into VoiceSlots[slot] (stopping and deleting what it
// held); the new handle or -1 (also for a slot outside 0 … 19).
int LoadVoiceFile(int slot, const char* path);

// Sets every voice slot to -1 (program start).
void InitVoiceSlots();
// Deletes every pooled sound's kit sound and empties its entry.
void DeleteAllPooledSounds();
// Deletes the voice slots' sounds and every sound object of the table.
void ReleaseSoundTable();
// The title's release: every kit sound, the pools, the table and the music.
void ReleaseAllSounds();
// Program exit: the sound objects' kit sounds go with them.
void DestroySoundPools();

// Builds folder + name + ".ogg" into a 64-byte buffer; false (and an empty
// path) when it would not fit.
bool MakeSoundPath(char (&out)[64], const char* folder, const char* name);
