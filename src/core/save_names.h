// Small helpers of the save and title screens.
#pragma once

#include <cstddef>

// Writes "savedata\%02d" of the slot followed by `extension` (".sdd" when
// null) into `text` of `size` bytes: "savedata\03.sdd", or the slot's options
// copy with ".cfg". False, with `text` left empty, when the name does not fit.
bool MakeSaveFileName(int slot, char* text, size_t size, const char* extension);

// A 4-byte save name whose bytes 1, 2 and 3 are all 255 (no character):
// only its first character is set.
bool IsNameTailEmpty(const unsigned char* name);
