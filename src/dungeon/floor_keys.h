// Passes 2 and 3 of the floor parameter file. Pass 2 (the floor keys) sets
// the live floor's look, music, sounds, darkness, store, start event and
// item ranks; it runs at build phase 80 on "itembasic" and then on the
// floor's own file. Pass 3 (the enemy section) fills the floor's enemy
// table, preloads enemy kinds and places enemies, bosses and magic objects;
// it runs at build phase 99.
#pragma once

class DungeonSession;
class LOADDRAWER;
class ScriptReader;

// The tile set in use and the tile size the renderer takes from image 7.
extern char MapChipName[32];
extern int MapTileHalfWidth;
extern int MapTileHeight;

// Loads the tile set "graphic\M_piece\<name>\0000" … "0010" into
// MapChipImages (MapChipIsPng telling which are PNG) and takes the tile size
// from image 7.
void LoadMapChipSet(const char* name, LOADDRAWER* view);

void ReadFloorKeys(DungeonSession& session, const char* name, LOADDRAWER* view);
// One statement (in ScriptTokens) of pass 2.
void ApplyFloorKey(DungeonSession& session, const char* line, ScriptReader& reader, int& section, LOADDRAWER* view);

// With `noPlacement` the "PUT" and "BOSS" lines do nothing.
void ReadEnemyKeys(DungeonSession& session, const char* name, LOADDRAWER* view, bool noPlacement);
// One statement (in ScriptTokens) of pass 3.
void ApplyEnemyKey(DungeonSession& session, const char* line, ScriptReader& reader, int& section, LOADDRAWER* view,
                   bool noPlacement);
