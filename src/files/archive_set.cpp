// The open files of the archive-aware set: each slot holds either a file
// inside an archive or a plain file.
#include "files/archive_set.h"

#include "files/archive_cache.h"
#include "files/archive_entry.h"
#include "files/plain_file.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
// The tag fills the top four bits and the slot index the rest: slot 3 becomes 0xF0000003. It also
// keeps the handle of slot 0 different from 0, the value a failed open returns.
constexpr DataFileHandle kHandleTag = static_cast<DataFileHandle>(0xF0000000u);
constexpr DataFileHandle kSlotMask = 0x0FFFFFFF;

// InArchive decides which members count: Plain for a plain file, CacheIndex and Entry for a file
// inside an archive.
struct OpenFileSlot {
    bool InArchive = false;
    DataFileHandle Plain = 0;  // outside archives
    int CacheIndex = -1;       // inside one
    ArchiveEntryState Entry;
};

// A null pointer marks a free slot. The array never grows or shifts, so an index stays good as a
// handle for as long as the file is open.
std::array<std::unique_ptr<OpenFileSlot>, kMaxOpenArchiveFiles> Slots;

// Opens and closes hold the archive lock; an open file is used by one
// thread at a time, so its own slot needs none.
OpenFileSlot* SlotOf(DataFileHandle handle) {
    // With the tag checked, the masked index cannot be negative, so an upper bound is enough; a
    // free slot then gives null like any bad handle.
    if ((handle & ~kSlotMask) != kHandleTag) return nullptr;
    const int index = handle & kSlotMask;
    return index < kMaxOpenArchiveFiles ? Slots[index].get() : nullptr;
}
}  // namespace

// The new slot is put into the table only after the file has opened, so each failure path just
// lets it go and returns 0. The lowest free slot is taken, which means the handle of a closed file
// can come back for a later one.
DataFileHandle ArchiveFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag) {
    ArchiveGuard guard(ArchiveStateLock());
    (void)unused;
    const auto free = std::find(Slots.begin(), Slots.end(), nullptr);
    if (free == Slots.end() || !path) return 0;
    auto slot = std::make_unique<OpenFileSlot>();
    int index = -1;
    std::string inner;
    switch (ResolveArchivePath(path, index, &inner)) {
    case ArchiveLookup::Refused:
        return 0;
    case ArchiveLookup::InArchive:
        // A file missing from its folder's archive is not looked for on disk.
        if (OpenArchiveEntry(slot->Entry, CachedArchive(index)->Data, inner.c_str(), asyncFlag) != 0) {
            // The lookup left a use on the archive. No slot will be there to drop it at close, so
            // it is given back here.
            DropArchiveUse(index);
            return 0;
        }
        slot->InArchive = true;
        slot->CacheIndex = index;
        break;
    case ArchiveLookup::Plain:
        slot->Plain = PlainFileOpen(path, cacheFlag, 1, asyncFlag);
        if (slot->Plain == 0) return 0;
        break;
    }
    *free = std::move(slot);
    return kHandleTag | static_cast<DataFileHandle>(free - Slots.begin());
}

// Frees the slot under the lock, since opens search the same table. A second close of the handle
// gives -1 until the slot is taken again.
int ArchiveFileClose(DataFileHandle file) {
    ArchiveGuard guard(ArchiveStateLock());
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    if (slot->InArchive) {
        DropArchiveUse(slot->CacheIndex);
        CloseArchiveEntry(slot->Entry);
    } else {
        PlainFileClose(slot->Plain);
    }
    Slots[file & kSlotMask].reset();
    return 0;
}

int64_t ArchiveFileTell(DataFileHandle file) {
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    return slot->InArchive ? TellArchiveEntry(slot->Entry) : PlainFileTell(slot->Plain);
}

int ArchiveFileSeek(DataFileHandle file, int64_t offset, int origin) {
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    return slot->InArchive ? SeekArchiveEntry(slot->Entry, offset, origin) : PlainFileSeek(slot->Plain, offset, origin);
}

int64_t ArchiveFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle file) {
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    if (!slot->InArchive) return PlainFileRead(buffer, elementSize, count, slot->Plain);
    size_t bytes = 0;
    // A wrapped product would pass for a small request: with a 64-bit size_t, 2^33 elements of
    // 2^31 bytes come out as 0. Such a request is refused instead.
    if (__builtin_mul_overflow(elementSize, count, &bytes)) return -1;
    return ReadArchiveEntry(slot->Entry, buffer, bytes);
}

int ArchiveFileEof(DataFileHandle file) {
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    return slot->InArchive ? EofArchiveEntry(slot->Entry) : PlainFileEof(slot->Plain);
}

int ArchiveFileIdle(DataFileHandle file) {
    OpenFileSlot* slot = SlotOf(file);
    if (!slot) return -1;
    return slot->InArchive ? PollArchiveEntry(slot->Entry) : PlainFileIdle(slot->Plain);
}

// Any nonzero result of the plain function is folded into -1.
int ArchiveSetCurrentDir(const char* path) { return PlainSetCurrentDir(path) == 0 ? 0 : -1; }
int ArchiveGetCurrentDir(char* buffer, size_t size) { return PlainGetCurrentDir(buffer, size) == 0 ? 0 : -1; }

const FileFunctionSet& ArchiveFileFunctions() {
    // Filled by position, so the order here must follow the members of FileFunctionSet. Built on
    // the first call and shared by every caller.
    static const FileFunctionSet set = {
        ArchiveFileOpen,  ArchiveFileClose,     ArchiveFileTell,      ArchiveFileSeek,
        ArchiveFileRead,  ArchiveFileEof,       ArchiveFileIdle,      ArchiveSetCurrentDir,
        ArchiveGetCurrentDir, ArchiveFindFirst, ArchiveFindNext,      ArchiveFindClose,
    };
    return set;
}

int OpenArchiveFileCount() {
    ArchiveGuard guard(ArchiveStateLock());
    return static_cast<int>(std::count_if(Slots.begin(), Slots.end(), [](const auto& s) { return s != nullptr; }));
}

// Open files and listings go before the archives they read from. Slots inside archives drop no
// uses one by one, because all archives are closed at the end anyway.
void ClearArchiveState() {
    ArchiveGuard guard(ArchiveStateLock());
    for (auto& slot : Slots) {
        if (slot && !slot->InArchive) PlainFileClose(slot->Plain);
        slot.reset();
    }
    CloseArchiveFinds();
    CloseAllArchives();
}
