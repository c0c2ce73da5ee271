// The layout of a resource archive ("<folder>.vek"): one header of
// constants shared by the reader (files/archive*.cpp) and the packer
// (tools/vek-pack). Changing any scrambling constant here makes every
// archive written before unreadable.
//
// File layout, all integers little-endian, every byte of the file XORed
// with key[file offset % 12]:
//   header (24 bytes at offset 0), data area, table block.
//   Table block = name table (from its first byte), file table, directory
//   table; the header gives the two tables' offsets inside the block.
#pragma once

#include <cstdint>
#include <cstring>

namespace archive_format {

// The game's built-in archive key string; $POMURA_ARCHIVE_KEY overrides it
// both in the game (start-up) and in the packer.
inline constexpr const char* kDefaultKeyString = "3f9c7a1e-50c2-4e81-b3a6-c71d0f2e4b95";
inline constexpr const char* kKeyEnvironment = "POMURA_ARCHIVE_KEY";
// The archive extension this game sets at start-up.
inline constexpr const char* kGameExtension = "vek";

// Header.
inline constexpr uint16_t kMagic = 0x5844;  // "DX"
inline constexpr uint16_t kMaxVersion = 3;
inline constexpr uint16_t kWriteVersion = 2;
inline constexpr uint16_t kFirstCompressingVersion = 2;
inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kHeaderMagic = 0, kHeaderVersion = 2, kHeaderTableSize = 4, kHeaderDataOffset = 8,
                          kHeaderTableOffset = 12, kHeaderFileTable = 16, kHeaderDirTable = 20;

// File records (44 bytes from version 2 on, 40 before).
inline constexpr uint32_t kFileRecordSize = 44;
inline constexpr uint32_t kOldFileRecordSize = 40;
inline constexpr uint32_t kRecordName = 0, kRecordAttributes = 4, kRecordCreated = 8, kRecordAccessed = 16,
                          kRecordWritten = 24, kRecordData = 32, kRecordSize = 36, kRecordPacked = 40;
inline constexpr uint32_t kAttributeFolder = 0x10;
inline constexpr uint32_t kAttributeArchive = 0x20;  // what the packer writes for a file
inline constexpr uint32_t kStored = 0xFFFFFFFFu;     // packed size of an uncompressed file

// Directory records.
inline constexpr uint32_t kDirRecordSize = 16;
inline constexpr uint32_t kDirSelf = 0, kDirParent = 4, kDirCount = 8, kDirFirst = 12;
inline constexpr uint32_t kNoParent = 0xFFFFFFFFu;

// Name entries: u16 word count, u16 check sum, the upper-case name in whole
// 4-byte words (at least one zero byte), then the stored-case name and 0.
inline constexpr uint32_t kNameHeadSize = 4;
// Longest name the reader builds a search key for (bytes).
inline constexpr uint32_t kMaxNameLength = 1019;

// Compressed data: u32 unpacked size, u32 packed size (head included), u8
// escape byte, then the tokens.
inline constexpr uint32_t kLzHeadSize = 9;
inline constexpr uint32_t kLzMinLength = 4;
inline constexpr uint32_t kLzMaxLength = 8195;
inline constexpr uint32_t kLzMaxDistance = 16777216;
// Most bytes one token byte can stand for (a 4-byte token gives 8195).
inline constexpr uint32_t kLzMaxExpansion = 2049;

// Scrambling: the key string (its first 12 characters) is repeated to fill
// 12 bytes, or without one the fill byte is used; each byte is then
// transformed by position with these constants. The fallback key, tried
// when the derived key does not give the magic, is 12 fallback bytes as
// they stand.
inline constexpr uint32_t kKeySize = 12;
inline constexpr uint8_t kKeyXor2 = 0x6B;
inline constexpr uint8_t kKeyXor5 = 0x3D;
inline constexpr uint8_t kKeyXor9 = 0xA7;
inline constexpr uint8_t kKeyXor10 = 0x4E;
inline constexpr uint8_t kKeyXor11 = 0xD2;
inline constexpr uint8_t kKeyFill = 0xAA;
inline constexpr uint8_t kFallbackKeyByte = 0x5C;

// Windows file times: 100 ns steps since 1601-01-01 UTC.
inline constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;
inline constexpr uint64_t kFileTimeTicksPerSecond = 10000000ull;

// A Shift-JIS lead byte: the name's next byte belongs to the same character.
inline constexpr bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline constexpr uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t Get64(const uint8_t* p) { return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32; }
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    Put16(p, static_cast<uint16_t>(v));
    Put16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void Put64(uint8_t* p, uint64_t v) {
    Put32(p, static_cast<uint32_t>(v));
    Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

}  // namespace archive_format
