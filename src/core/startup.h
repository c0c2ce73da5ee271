// The program: start-up, the scene loop and shut-down.
#pragma once

// The archive key string handed to the file layer; $POMURA_ARCHIVE_KEY
// overrides the built-in default.
const char* ArchiveKeySetting();

// Runs the whole game; the process exit code (-1 when the kit cannot start).
int GameMain();
