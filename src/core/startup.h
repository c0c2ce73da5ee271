// The program: start-up, the scene loop and shut-down.
#pragma once

// The archive key string handed to the file layer; $POMURA_ARCHIVE_KEY
// overrides the built-in default.
const char* ArchiveKeySetting();

// Whether the game folder holds the game's data (its item table, loose or in
// an archive).
bool GameDataPresent();
// Says on stderr which folder lacks the data and how to point the game at it.
void ReportMissingGameData();

// Runs the whole game; the process exit code (-1 when the kit cannot start).
int GameMain();
