// One open file inside an archive. A compressed file is unpacked whole when
// it is opened and then read from memory; a stored file is read from the
// archive on demand. Reads finish before they return (the archive's plain
// file has no reader thread), so nothing is ever pending.
#pragma once

#include "files/archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct ArchiveEntryState {
    Archive* Owner = nullptr;  // must stay open while the entry is
    ArchiveFileRecord Record;
    std::unique_ptr<uint8_t[]> Unpacked;  // compressed files
    bool EndFlag = false;
    uint64_t Position = 0;
    bool Async = false;  // kept as given; reads complete at once
};

// Opens a file of the archive by its path inside it. 0, or -1 when the path
// names no file, its bytes lie outside the archive, its compressed stream
// does not match its record or is damaged, or memory runs out.
int OpenArchiveEntry(ArchiveEntryState& entry, Archive& archive, const char* path, int async);
// Reads up to `bytes` bytes; the count read (0 at the end, and then the end
// flag is set), or -1 when the archive file cannot be read.
int64_t ReadArchiveEntry(ArchiveEntryState& entry, void* buffer, size_t bytes);
// Origin 0/1/2; the position is clamped to 0 … size; clears the end flag.
// 0, or -1 for an unknown origin or a closed entry.
int SeekArchiveEntry(ArchiveEntryState& entry, int64_t offset, int origin);
int64_t TellArchiveEntry(const ArchiveEntryState& entry);
int EofArchiveEntry(const ArchiveEntryState& entry);   // -1 once the end flag is set, else 0
int PollArchiveEntry(const ArchiveEntryState& entry);  // 1: nothing pending
int CloseArchiveEntry(ArchiveEntryState& entry);
