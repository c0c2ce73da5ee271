/*
 * Opens, reads and seeks a single file of an archive. Opening finds the record and checks its
 * range, and decodes a compressed file at once; later reads rely on those checks. A read then
 * copies from the unpacked buffer, the archive's image or the archive file, in that order of
 * choice. A non-null Owner marks the entry as open, and a failed open leaves it null.
 */
#include "files/archive_entry.h"

#include "files/archive_lz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using namespace archive_format;

namespace {
uint64_t DataStart(const ArchiveEntryState& entry) {
    // Added in 64 bits, since two 32-bit offsets could wrap around and pass the range check.
    return uint64_t {entry.Owner->Header.DataOffset} + entry.Record.Data;
}

bool InArchive(const Archive& archive, uint64_t at, uint64_t size) {
    // Subtracting avoids overflow in at + size. With 1000 bytes in the archive, 10 bytes at 990
    // fit and 11 do not.
    return at <= archive.Size && size <= archive.Size - at;
}

// Unpacks a compressed entry. The head must repeat the record's sizes and
// the record's size must be one the stream can produce.
bool Unpack(ArchiveEntryState& entry) {
    Archive& archive = *entry.Owner;
    const ArchiveFileRecord& r = entry.Record;
    const uint64_t at = DataStart(entry);
    // The head size is tested first because the next line subtracts it from an unsigned value.
    if (r.Packed < kLzHeadSize || !InArchive(archive, at, r.Packed)) return false;
    // Limits the output allocation to what the packed bytes could expand to, before a damaged size
    // can ask for more.
    if (uint64_t {r.Size} > uint64_t {r.Packed - kLzHeadSize} * kLzMaxExpansion) return false;
    std::vector<uint8_t> ownPacked;
    const uint8_t* packed = nullptr;
    if (archive.InMemory) {
        packed = archive.Image + at;
    } else {
        try {
            ownPacked.resize(r.Packed);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ReadArchiveData(archive, at, ownPacked.data(), ownPacked.size())) return false;
        packed = ownPacked.data();
    }
    if (Get32(packed) != r.Size || Get32(packed + 4) != r.Packed) return false;
    entry.Unpacked.reset(new (std::nothrow) uint8_t[std::max<uint32_t>(r.Size, 1)]);
    return entry.Unpacked && DecodeArchiveLz(packed, r.Packed, entry.Unpacked.get(), r.Size) == r.Size;
}
}  // namespace

int OpenArchiveEntry(ArchiveEntryState& entry, Archive& archive, const char* path, int async) {
    entry = ArchiveEntryState {};
    ArchiveFileRecord record;
    if (!FindArchiveFileRecord(path, archive, record)) return -1;
    entry.Owner = &archive;
    entry.Record = record;
    entry.Async = async != 0;
    const bool ok = record.IsCompressed() ? Unpack(entry) : InArchive(archive, DataStart(entry), record.Size);
    if (!ok) entry = ArchiveEntryState {};
    return ok ? 0 : -1;
}

int64_t ReadArchiveEntry(ArchiveEntryState& entry, void* buffer, size_t bytes) {
    if (!entry.Owner) return -1;
    if (entry.EndFlag) return 0;
    if (entry.Position >= entry.Record.Size) {
        // Only a read that starts at the end sets the flag. For 10 bytes read 8 at a time, the
        // calls return 8, 2 and 0, and the third sets it.
        entry.EndFlag = true;
        return 0;
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, entry.Record.Size - entry.Position));
    auto* out = static_cast<uint8_t*>(buffer);
    if (n > 0 && !out) return -1;
    Archive& archive = *entry.Owner;
    if (entry.Unpacked) {
        std::memcpy(out, entry.Unpacked.get() + entry.Position, n);
    } else if (archive.InMemory) {
        std::memcpy(out, archive.Image + DataStart(entry) + entry.Position, n);
    } else if (!ReadArchiveData(archive, DataStart(entry) + entry.Position, out, n)) {
        return -1;
    }
    // Reached only after a successful copy, so a failed read leaves the position where it was.
    entry.Position += n;
    entry.EndFlag = false;
    return static_cast<int64_t>(n);
}

int SeekArchiveEntry(ArchiveEntryState& entry, int64_t offset, int origin) {
    if (!entry.Owner) return -1;
    const int64_t size = entry.Record.Size;
    int64_t base = 0;
    if (origin == kSeekCur) base = static_cast<int64_t>(entry.Position);
    else if (origin == kSeekEnd) base = size;
    else if (origin != kSeekSet) return -1;
    // Both terms lie far inside 64 bits once the offset is clamped.
    offset = std::clamp<int64_t>(offset, -size - 1, size + 1);
    // With size 100 and position 40, a relative seek of 1000 is cut to 101, sums to 141 and lands
    // on 100.
    entry.Position = static_cast<uint64_t>(std::clamp<int64_t>(base + offset, 0, size));
    // Holds even for a seek to the end: the flag stays clear until the next read.
    entry.EndFlag = false;
    return 0;
}

int64_t TellArchiveEntry(const ArchiveEntryState& entry) {
    return entry.Owner ? static_cast<int64_t>(entry.Position) : -1;
}

int EofArchiveEntry(const ArchiveEntryState& entry) {
    if (!entry.Owner) return -1;
    // A closed entry and a set end flag both give -1.
    return entry.EndFlag ? -1 : 0;
}

int PollArchiveEntry(const ArchiveEntryState& entry) { return entry.Owner ? 1 : -1; }

int CloseArchiveEntry(ArchiveEntryState& entry) {
    if (!entry.Owner) return -1;
    // Frees the unpacked buffer; the archive itself stays open.
    entry = ArchiveEntryState {};
    return 0;
}
