/*
 * Formats save file names within the caller's buffer and tests the tail of a stored name.
 */
#include "core/save_names.h"

#include <cstdio>

bool MakeSaveFileName(int slot, char* text, size_t size, const char* extension) {
    if (!text || size == 0) return false;
    const int n = std::snprintf(text, size, "savedata\\%02d%s", slot, extension ? extension : ".sdd");
    if (n < 0 || static_cast<size_t>(n) >= size) {
        // snprintf leaves a cut-off name behind; clearing it keeps a partial path from being used.
        text[0] = '\0';
        return false;
    }
    return true;
}

bool IsNameTailEmpty(const unsigned char* name) {
    return name && name[1] == 255 && name[2] == 255 && name[3] == 255;
}
