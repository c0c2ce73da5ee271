// Work on the save slots around saving and loading: a new game's reset, the
// per-slot options copies, renaming and deleting. Every file is replaced
// whole, so a failure leaves the old file as it was.
#pragma once

#include <cstdint>
#include <cstdio>

// Gives every saved global its new-game value and rebuilds the heroine's
// stat block for the emptied gear and rings.
void ResetGameProgress();
// Copies the slot's ".cfg" copy (opened by the caller) over
// "savedata\config.cfg" and closes it in every case. 0, 3 (config.cfg
// cannot be created), 4 (a read error on the source), 5 (a write error).
int RestoreConfigFromSlot(std::FILE* source);
// Replaces the first four bytes of the slot's file. 0, 200 (the slot file
// cannot be opened), 201 (shorter than four bytes), 202 (a read error), 20
// (the temporary file cannot be created), 21 (it cannot be written), 23 (it
// cannot be renamed over the slot file).
int RewriteSaveSlotName(const uint8_t name[4], int slot);
// Removes the slot's ".sdd" file (its ".cfg" copy stays). False only when
// the file exists and cannot be removed.
bool DeleteSaveSlot(int slot);
