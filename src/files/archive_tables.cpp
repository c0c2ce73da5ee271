// The tables of an open archive: checked record access and the check that
// runs when an archive is opened.
#include "files/archive.h"

#include <cstring>
#include <vector>

using namespace archive_format;

namespace {
// True when [offset, offset + size) lies inside the table block.
bool InTable(const Archive& archive, uint64_t offset, uint64_t size) {
    // Compares against the space left rather than adding, so a huge offset or size cannot wrap
    // around; the first test keeps the subtraction from going below zero.
    return offset <= archive.Header.TableSize && size <= archive.Header.TableSize - offset;
}

// Checks one name entry: its upper-case words end in a zero byte and its
// stored-case name ends within as many bytes.
bool NameEntryValid(const Archive& archive, uint32_t offset) {
    if (!InTable(archive, offset, kNameHeadSize)) return false;
    const uint32_t words = Get16(archive.Table + offset);
    const uint64_t upperBytes = uint64_t {words} * 4;
    // Both name forms must have their full room inside the block: 2 words mean 8 upper-case and 8
    // stored-case bytes after the 4-byte head. The later byte reads rely on this.
    if (words == 0 || !InTable(archive, offset + uint64_t {kNameHeadSize}, upperBytes * 2)) {
        return false;
    }
    const uint8_t* upper = archive.Table + offset + kNameHeadSize;
    return upper[upperBytes - 1] == 0 && std::memchr(upper + upperBytes, 0, upperBytes) != nullptr;
}

// Walks the folder tree from the root with an explicit work list. Every
// folder and every file record may be reached once only (no shared records,
// no cycles), which also bounds the work by the size of the tables.
class TableCheck {
public:
    // One flag per byte of the table block lets offsets serve directly as indexes. The three sets
    // are separate because directory, record and name offsets each count from a different start.
    explicit TableCheck(const Archive& archive)
        : archive_(archive), seenDirs_(archive.Header.TableSize, false), seenRecords_(archive.Header.TableSize, false),
          seenNames_(archive.Header.TableSize, false) {}

    bool Run() {
        const ArchiveHeader& h = archive_.Header;
        if (h.FileTable > h.TableSize || h.DirTable > h.TableSize) return false;
        // The root is the directory record at offset 0. Marking it first means no folder record
        // can lead back to it, and an empty table block fails right there.
        std::vector<uint32_t> work {0};
        if (!MarkOnce(seenDirs_, 0)) return false;
        while (!work.empty()) {
            const uint32_t dirOffset = work.back();
            work.pop_back();
            if (!CheckFolder(dirOffset, work)) return false;
        }
        return true;
    }

private:
    // False both for an offset seen before and for one beyond the block, so callers treat a repeat
    // and a bad offset alike.
    static bool MarkOnce(std::vector<bool>& seen, uint32_t offset) {
        if (offset >= seen.size() || seen[offset]) return false;
        seen[offset] = true;
        return true;
    }

    bool CheckFolder(uint32_t dirOffset, std::vector<uint32_t>& work) {
        ArchiveDirRecord dir, parent;
        if (!ReadArchiveDirRecord(archive_, dirOffset, dir)) return false;
        if (dir.Parent != kNoParent && !ReadArchiveDirRecord(archive_, dir.Parent, parent)) return false;
        // Computed in 64 bits, since 100000000 records of 44 bytes would wrap to a small span in
        // 32. Once the span is known to fit the block, the 32-bit offsets in the loop cannot wrap
        // either.
        const uint64_t span = uint64_t {dir.Count} * ArchiveRecordSize(archive_);
        if (!InTable(archive_, uint64_t {archive_.Header.FileTable} + dir.First, span)) return false;
        for (uint32_t i = 0; i < dir.Count; ++i) {
            const uint32_t offset = dir.First + i * ArchiveRecordSize(archive_);
            ArchiveFileRecord record;
            if (!MarkOnce(seenRecords_, offset) || !ReadArchiveFileRecord(archive_, offset, record)) return false;
            // Unlike records, a name entry may be shared, so it is checked once and then passed.
            // Indexing by NameOffset relies on ReadArchiveFileRecord having refused offsets
            // outside the block.
            if (!seenNames_[record.NameOffset] && !NameEntryValid(archive_, record.NameOffset)) return false;
            seenNames_[record.NameOffset] = true;
            if (record.IsFolder()) {
                // A folder's Data is the offset of its directory record. It is marked before being
                // queued, so the work list never holds a folder twice.
                if (!MarkOnce(seenDirs_, record.Data)) return false;
                work.push_back(record.Data);
            }
        }
        return true;
    }

    const Archive& archive_;
    std::vector<bool> seenDirs_, seenRecords_, seenNames_;
};
}  // namespace

// Both the step between records and the bytes read from each follow from this, so the walk and the
// record reader stay in agreement.
uint32_t ArchiveRecordSize(const Archive& archive) {
    return archive.Header.Version >= kFirstCompressingVersion ? kFileRecordSize : kOldFileRecordSize;
}

bool ReadArchiveDirRecord(const Archive& archive, uint32_t offset, ArchiveDirRecord& out) {
    const uint64_t at = uint64_t {archive.Header.DirTable} + offset;
    if (!archive.Table || !InTable(archive, at, kDirRecordSize)) return false;
    const uint8_t* p = archive.Table + at;
    out.Offset = offset;
    out.Parent = Get32(p + kDirParent);
    out.Count = Get32(p + kDirCount);
    out.First = Get32(p + kDirFirst);
    return true;
}

// The offset counts from the start of the file table. `out` is already filled when a bad name
// offset makes the result false, so its content counts only on true.
bool ReadArchiveFileRecord(const Archive& archive, uint32_t offset, ArchiveFileRecord& out) {
    const uint64_t at = uint64_t {archive.Header.FileTable} + offset;
    if (!archive.Table || !InTable(archive, at, ArchiveRecordSize(archive))) return false;
    const uint8_t* p = archive.Table + at;
    out.Offset = offset;
    out.NameOffset = Get32(p + kRecordName);
    out.Attributes = Get32(p + kRecordAttributes);
    out.Created = Get64(p + kRecordCreated);
    out.Written = Get64(p + kRecordWritten);
    out.Data = Get32(p + kRecordData);
    out.Size = Get32(p + kRecordSize);
    // Records of 40 bytes end where the packed size would begin; reading it would run into the
    // next record or past the block. Such files count as stored.
    out.Packed = ArchiveRecordSize(archive) == kFileRecordSize ? Get32(p + kRecordPacked) : kStored;
    return out.NameOffset < archive.Header.TableSize;
}

// Checks the entry again instead of relying on an earlier validation, and gives "" for a bad one.
// Otherwise the pointer leads into the table itself, so it must not be used after the table is
// released.
const char* ArchiveRecordUpperName(const Archive& archive, const ArchiveFileRecord& record) {
    if (!archive.Table || !NameEntryValid(archive, record.NameOffset)) return "";
    return reinterpret_cast<const char*>(archive.Table + record.NameOffset + kNameHeadSize);
}

const char* ArchiveRecordName(const Archive& archive, const ArchiveFileRecord& record) {
    const char* upper = ArchiveRecordUpperName(archive, record);
    // An empty upper-case name covers the refused entry too, whose word count must not be used.
    // Otherwise the stored-case name follows the padded words: with 2 words it starts 8 bytes
    // further on.
    if (!*upper) return upper;
    return upper + Get16(archive.Table + record.NameOffset) * 4;
}

bool ArchiveNameMatches(const Archive& archive, const ArchiveFileRecord& record, const ArchiveNameKey& key) {
    // An empty key matches nothing. The range test uses the key's length, which is enough because
    // the entry's own count must equal it before any name bytes are compared.
    if (key.Words == 0 || !InTable(archive, record.NameOffset, kNameHeadSize + uint64_t {key.Words} * 4)) return false;
    const uint8_t* entry = archive.Table + record.NameOffset;
    // Word count and check sum reject most entries cheaply. The final comparison includes the
    // padding, so the key must be zero-filled to whole words just like the entry.
    return Get16(entry) == key.Words && Get16(entry + 2) == key.Check &&
           std::memcmp(entry + kNameHeadSize, key.Name, size_t {key.Words} * 4) == 0;
}

bool ValidateArchiveTables(const Archive& archive) {
    return archive.Table && TableCheck(archive).Run();
}
