// The archive settings that start-up hands to the file layer: the extension
// of archive files and the key string that unscrambles them. The archive
// layer reads them back here.
#pragma once

// Keeps an extension of 1 … 63 characters; null, empty or longer clears it
// (then "DXA" is used). 0.
int SetArchiveExtension(const char* extension);
// Null: archives have no key string. Otherwise its first 12 characters are
// kept (a shorter text whole). 0.
int SetArchiveKeyString(const char* key);

// The extension in force ("DXA" when none was kept).
const char* ArchiveExtension();
// The kept key string, or null when none was given.
const char* ArchiveKeyString();

// Forgets both (the kit's start does this before start-up sets them).
void ClearArchiveSettings();
