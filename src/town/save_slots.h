// The save slots.
#pragma once

// Writes the save slot CurrentSaveSlot and the shared store file; 0 on
// success, otherwise an error code.
int WriteSaveSlot();

// Copies "savedata\config.cfg" to the current slot's own options file
// ("savedata\%02d.cfg"); 0 on success. Copies nothing for now: the slot
// maintenance's version copies the file byte for byte.
int CopyConfigToSlot();
