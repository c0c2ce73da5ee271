/*
 * Keeps private copies of the archive extension and key string in static buffers, so the caller's
 * text need not outlive the setters.
 */
#include "files/archive_settings.h"

#include <cstring>

namespace {
char Extension[64] = {};
char KeyString[13] = {};
bool KeyGiven = false;
}  // namespace

int SetArchiveExtension(const char* extension) {
    // The scan stops at 64, so a length of 64 means too long; 63 characters still leave room for
    // the terminator.
    const size_t length = extension ? strnlen(extension, sizeof Extension) : 0;
    if (length == 0 || length >= sizeof Extension) {
        Extension[0] = '\0';
    } else {
        std::memcpy(Extension, extension, length + 1);
    }
    return 0;
}

int SetArchiveKeyString(const char* key) {
    // Kept apart from the text, so an empty key string differs from none.
    KeyGiven = key != nullptr;
    const size_t length = key ? strnlen(key, sizeof KeyString - 1) : 0;
    std::memcpy(KeyString, key ? key : "", length);
    KeyString[length] = '\0';
    return 0;
}

const char* ArchiveExtension() { return Extension[0] ? Extension : "DXA"; }
const char* ArchiveKeyString() { return KeyGiven ? KeyString : nullptr; }

void ClearArchiveSettings() {
    Extension[0] = '\0';
    KeyString[0] = '\0';
    KeyGiven = false;
}
