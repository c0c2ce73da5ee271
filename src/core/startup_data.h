// The small files start-up reads: the launch settings "default.dat" (in the
// writable folder), the game parameters "data/KT.txt", the next-dungeon
// tables "data\wmap\%02d.wmn" and the watch switch "watch.txt".
#pragma once

#include <cstddef>

// The launch settings line: pairs of a key letter and one digit, e.g.
// "F0P1S0" (F full screen, P frame skip, S last save slot).
constexpr const char* kLaunchSettingsFile = "default.dat";
constexpr size_t kLaunchLineSize = 64;  // a line of up to 63 characters, read and written whole

// Each pair of "default.dat" whose letter is the i-th letter of `keys`
// writes its digit to *values[i]; letters that do not occur leave their
// values alone, as does a missing file.
void ReadLaunchSettingsInto(const char* keys, int* const* values, size_t count);
template <class... Ints>
void ReadLaunchSettings(const char* keys, Ints*... values) {
    int* const list[] = {values...};
    ReadLaunchSettingsInto(keys, list, sizeof...(values));
}

// Rewrites "default.dat" with one value (0 … 9) per letter of `keys`; pairs
// of other letters are kept, new keys appended in key order.
void WriteLaunchSettings(const char* keys, const unsigned char values[]);
// Writes "F<fullScreen>P<frameSkip>S0" when there is no "default.dat" yet, or
// when it is empty or cannot be read.
void CreateLaunchSettingsWhenMissing(int fullScreen, int frameSkip);

// GameParams from "data/KT.txt", one atoi value a line for 32 lines; entries
// past the end of the file (or all, without the file) are 0.
void LoadGameParams();
// NextDungeonTable[h] from "data\wmap\%02d.wmn": up to 16 lines, each value's
// low 8 bits; missing entries 0.
void LoadNextDungeonTables();
// WatchMode = 1 when the first line of "watch.txt" is the word "YES".
void LoadWatchSwitch();
