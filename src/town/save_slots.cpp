#include "town/save_slots.h"

// Error code for "the save files cannot be written yet": nothing is written.
int WriteSaveSlot() { return 1; }

int CopyConfigToSlot() { return 0; }
