// The save slots.
#pragma once

// Writes the save slot CurrentSaveSlot and the shared store file; 0 on
// success, otherwise an error code.
int WriteSaveSlot();
