// Resource archives: one scrambled file that holds a whole folder tree
// (layout in files/archive_format.h). An archive is opened streamed (its
// tables in memory, file data read on demand through a plain file), loaded
// whole, or over an image the caller holds in memory.
//
// An archive is outside input: opening checks that the header, the table
// block and every folder, file record and name reachable from the root lie
// inside the file, and that the folders form a tree; anything else fails
// the open and leaves nothing open.
#pragma once

#include "files/archive_codec.h"
#include "files/file_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ArchiveHeader {
    uint16_t Magic = 0, Version = 0;
    uint32_t TableSize = 0;    // bytes of the table block
    uint32_t DataOffset = 0;   // of the data area in the file
    uint32_t TableOffset = 0;  // of the table block in the file
    uint32_t FileTable = 0;    // of the file table in the block
    uint32_t DirTable = 0;     // of the directory table in the block
};

// One file record, read out of the file table.
struct ArchiveFileRecord {
    uint32_t Offset = 0;  // of the record in the file table
    uint32_t NameOffset = 0;
    uint32_t Attributes = 0;
    uint64_t Created = 0, Written = 0;  // Windows file times
    uint32_t Data = 0;  // file: offset in the data area; folder: its directory record
    uint32_t Size = 0;  // bytes after decompression
    uint32_t Packed = archive_format::kStored;  // compressed bytes, head included
    bool IsFolder() const { return (Attributes & archive_format::kAttributeFolder) != 0; }
    bool IsCompressed() const { return Packed != archive_format::kStored; }
};

struct ArchiveDirRecord {
    uint32_t Offset = 0;  // of the record in the directory table
    uint32_t Parent = archive_format::kNoParent;
    uint32_t Count = 0;   // file records of the folder (direct children)
    uint32_t First = 0;   // offset of its first file record in the file table
};

struct Archive {
    ArchiveHeader Header;
    DataFileHandle File = 0;       // streamed: the archive's plain file
    uint8_t* Image = nullptr;      // in memory: the unscrambled image
    uint64_t Size = 0;             // bytes of the archive file or image
    std::vector<uint8_t> OwnTable;  // streamed: the table block
    std::vector<uint8_t> OwnImage;  // loaded whole
    const uint8_t* Table = nullptr;  // the table block
    uint32_t CurrentDir = 0;         // the current folder's directory record
    ArchiveKey Key {};
    bool InMemory = false;
    bool CallerImage = false;  // the image is the caller's (scrambled back at close)
};

// Reads `count` bytes at `fileOffset` of a streamed archive and unscrambles
// them. False, with nothing usable in `buffer`, when the file holds fewer.
bool ReadArchiveData(Archive& archive, uint64_t fileOffset, uint8_t* buffer, size_t count);

// Opens the archive file at a game path, streamed. 0, or -1 (missing,
// unreadable, neither key gives the magic, version above 3, damaged tables);
// *why, when given, then names the cause ("bad header", "wrong key", ...).
int OpenArchiveFile(Archive& archive, const char* path, const char* keyString, const char** why = nullptr);
// The same, loading the whole file into memory first.
int OpenArchiveFileWhole(Archive& archive, const char* path, const char* keyString);
// Opens the caller's image of an archive file, unscrambling it in place;
// the image must stay alive and is scrambled back by CloseArchive. On
// failure the image is left as it was.
int OpenArchiveFromMemory(Archive& archive, uint8_t* image, size_t size, const char* keyString);
// Closes whatever the record holds and zeroes it. Safe on a closed record.
void CloseArchive(Archive& archive);
bool IsArchiveOpen(const Archive& archive);

// Bytes of one file record (44 from version 2 on, 40 before).
uint32_t ArchiveRecordSize(const Archive& archive);
// The record of the archive's table block (checked again on every access).
bool ReadArchiveDirRecord(const Archive& archive, uint32_t offset, ArchiveDirRecord& out);
bool ReadArchiveFileRecord(const Archive& archive, uint32_t offset, ArchiveFileRecord& out);
// The stored-case name of a record ("" when out of range).
const char* ArchiveRecordName(const Archive& archive, const ArchiveFileRecord& record);
// The upper-case name of a record ("" when out of range).
const char* ArchiveRecordUpperName(const Archive& archive, const ArchiveFileRecord& record);
// True when the record's name entry equals the key (words, check sum, bytes).
bool ArchiveNameMatches(const Archive& archive, const ArchiveFileRecord& record, const ArchiveNameKey& key);

// Enters the sub-folder of the current folder that the key names. 0, or -1
// (the current folder stays).
int EnterArchiveSubdir(Archive& archive, const ArchiveNameKey& key);
// Walks a folder path from the current folder: "." stays, "\" or "/" is the
// root, ".." the parent (-1 at the root); an empty component goes to the
// root. On failure the walk stops there (back where it began with
// `restore`), and `keyOut` holds the component that was not found.
int ChangeArchiveDir(Archive& archive, const char* path, bool restore, ArchiveNameKey* keyOut);
// The file (not folder) record of a path inside the archive, looked up from
// the current folder, which is left as it was.
bool FindArchiveFileRecord(const char* path, Archive& archive, ArchiveFileRecord& out);

// The unscrambled image of an archive in memory, else null.
uint8_t* GetArchiveImage(Archive& archive);
// Where a stored file's bytes lie in the image of an archive in memory. 0,
// or -1 (not in memory, not found, compressed, or out of the image).
int LocateArchiveFile(Archive& archive, const char* path, uint64_t* dataOffset, uint64_t* size);

// Checks the tables of an archive whose header and table block are in
// place (used by the openers).
bool ValidateArchiveTables(const Archive& archive);
