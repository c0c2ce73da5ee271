// The scrambling key of resource archives and the search keys of names
// inside them; shared by the reader and the packer.
#pragma once

#include "files/archive_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using ArchiveKey = std::array<uint8_t, archive_format::kKeySize>;

// The key of a key string (its first 12 characters count; null or empty:
// the fill key), transformed byte by byte.
void MakeArchiveKey(const char* keyString, ArchiveKey& key);
// The key tried when the derived one does not unscramble the magic.
void MakeFallbackArchiveKey(ArchiveKey& key);

// XORs `count` bytes that lie at `fileOffset` in the archive file.
void XorArchiveData(size_t count, uint8_t* buffer, uint64_t fileOffset, const ArchiveKey& key);

// The upper-case form of a name (ASCII letters only; the two bytes of a
// Shift-JIS character are kept) and the 16-bit sum of its bytes.
std::string UpperArchiveName(const char* name, size_t length);
uint16_t ArchiveNameCheck(const std::string& upper);
// Words of a name entry for a name of `length` bytes: (length + 4) / 4.
inline uint32_t ArchiveNameWords(size_t length) { return static_cast<uint32_t>((length + 4) / 4); }

// The search key of one name: the upper-case name zero-padded to whole
// words, its check sum and its word count.
struct ArchiveNameKey {
    uint8_t Name[archive_format::kMaxNameLength + 5];
    uint16_t Check;
    uint16_t Words;
};

// Builds the key of the text up to its first "\", "/" or end; `length`
// receives the bytes taken. False (and an empty key) for a name longer than
// kMaxNameLength.
bool MakeArchiveNameKey(const char* text, size_t* length, ArchiveNameKey& key);
