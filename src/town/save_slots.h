// The save slots: "savedata\NN.sdd" of CurrentSaveSlot and the shared store
// file "savedata\general.sdd". A save replaces each file whole (a crash
// leaves the old or the new file, never a short one); a damaged slot is
// reported by its code and never half-loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the slot file of CurrentSaveSlot, then the general file. 0, or 1
// (no slot), -1 (no save folder), 100 (the file cannot be created), 14 (it
// cannot be written), 210 (the slot is saved but the general file is not).
// Starts the saved notice only on 0.
int WriteSaveSlot();
// Reads the slot file of CurrentSaveSlot, then the general file (once the
// slot opened). A full load resets the progress first and again after any
// failure; a peek sets the head, merges flags and counters and stops.
int ReadSaveSlot(bool peek);

// Reads a file of the writable folder whole (at most kMaxSaveFileRead
// bytes). 0, 200 when it cannot be opened, 202 on a read error.
int ReadSaveFile(const char* gamePath, std::vector<uint8_t>& bytes);
// "savedata\NN.sdd" (or another extension) of a slot 0 … 7; empty otherwise.
std::string SaveSlotPath(int slot, const char* extension = ".sdd");
constexpr const char* kGeneralSavePath = "savedata\\general.sdd";

// Copies "savedata\config.cfg" to the current slot's own options file
// ("savedata\NN.cfg"); 0, 1 (no slot), 10 (no options file and none could
// be made), -1 (no save folder), 11 (the copy cannot be created), 12 (a read
// error), 13 (a write error).
int CopyConfigToSlot();
