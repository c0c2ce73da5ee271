// Opening and closing archives: streamed, loaded whole or over an image.
#include "files/archive.h"

#include "files/archive_cache.h"
#include "files/plain_file.h"

#include <new>

using namespace archive_format;

namespace {
// Expects kHeaderSize bytes that are already unscrambled. Reading each field at its own offset
// keeps the result independent of how the compiler pads ArchiveHeader.
ArchiveHeader DecodeHeader(const uint8_t* p) {
    ArchiveHeader h;
    h.Magic = Get16(p + kHeaderMagic);
    h.Version = Get16(p + kHeaderVersion);
    h.TableSize = Get32(p + kHeaderTableSize);
    h.DataOffset = Get32(p + kHeaderDataOffset);
    h.TableOffset = Get32(p + kHeaderTableOffset);
    h.FileTable = Get32(p + kHeaderFileTable);
    h.DirTable = Get32(p + kHeaderDirTable);
    return h;
}

// The header's key: the derived one when it gives the magic, else the
// fallback key when that does. False when neither does.
bool ChooseKey(const uint8_t* scrambledHeader, const char* keyString, ArchiveKey& key) {
    ArchiveKey candidates[2];
    MakeArchiveKey(keyString, candidates[0]);
    MakeFallbackArchiveKey(candidates[1]);
    for (const ArchiveKey& candidate : candidates) {
        // The test works on a copy of the first two bytes, so the header stays scrambled for the
        // caller, who must still apply the chosen key. When no candidate fits, key is left as it
        // was.
        uint8_t magic[2] = {scrambledHeader[0], scrambledHeader[1]};
        XorArchiveData(2, magic, 0, candidate);
        if (Get16(magic) == kMagic) {
            key = candidate;
            return true;
        }
    }
    return false;
}

// The header and table block of an unscrambled image.
bool TakeImageTables(Archive& archive) {
    if (archive.Size < kHeaderSize) return false;
    archive.Header = DecodeHeader(archive.Image);
    const ArchiveHeader& h = archive.Header;
    if (h.Magic != kMagic || h.Version > kMaxVersion) return false;
    // The sum is made in 64 bits because two 32-bit values can wrap: 0xFFFFFFF0 + 0x20 would
    // become 0x10 and pass.
    if (uint64_t {h.TableOffset} + h.TableSize > archive.Size) return false;
    // The table is not copied but points into the image, so the image must outlive the open
    // archive.
    archive.Table = archive.Image + h.TableOffset;
    archive.CurrentDir = 0;
    return ValidateArchiveTables(archive);
}

// Opens over an unscrambled copy that the record owns or the caller holds.
int OpenImage(Archive& archive, uint8_t* image, size_t size, const char* keyString, bool callerImage) {
    if (size < kHeaderSize || !ChooseKey(image, keyString, archive.Key)) return -1;
    // The whole image is unscrambled in place, which is why the buffer must be writable.
    XorArchiveData(size, image, 0, archive.Key);
    archive.Image = image;
    archive.Size = size;
    archive.InMemory = true;
    archive.CallerImage = callerImage;
    if (!TakeImageTables(archive)) {
        // Applying the same XOR again restores the scrambled bytes, so a failed open hands the
        // caller's buffer back unchanged. It has to come before the reset, which clears the key.
        XorArchiveData(size, image, 0, archive.Key);
        archive = Archive {};
        return -1;
    }
    return 0;
}
}  // namespace

// A streamed archive has a file and one in memory has an image. The open functions refuse an
// archive with either, since opening over it would lose what it holds.
bool IsArchiveOpen(const Archive& archive) { return archive.File != 0 || archive.Image != nullptr; }

bool ReadArchiveData(Archive& archive, uint64_t fileOffset, uint8_t* buffer, size_t count) {
    // The lock spans the seek, the read and the position test, as another reader moving the shared
    // position in between would make this one read the wrong bytes.
    ArchiveGuard guard(ArchiveStateLock());  // every file of the archive shares its plain file
    // The offset is checked first so that the subtraction cannot go below zero: with Size 100 and
    // offset 90, a count of 20 exceeds the remaining 10 and fails. Archives in memory have no file
    // and fail here too.
    if (archive.File == 0 || fileOffset > archive.Size || count > archive.Size - fileOffset) return false;
    if (count == 0) return true;
    // Reads that follow one another find the position already right and skip the seek.
    if (PlainFileTell(archive.File) != static_cast<int64_t>(fileOffset) &&
        PlainFileSeek(archive.File, static_cast<int64_t>(fileOffset), kSeekSet) != 0) {
        return false;
    }
    if (PlainFileRead(buffer, count, 1, archive.File) != 1) return false;
    // The file offset is passed along so that a piece from the middle is unscrambled just as in a
    // pass over the whole archive from 0.
    XorArchiveData(count, buffer, fileOffset, archive.Key);
    return true;
}

int OpenArchiveFile(Archive& archive, const char* path, const char* keyString, const char** why) {
    const char* ignored = nullptr;
    // The reason is set ahead of the steps it describes, so a failure simply leaves the latest one
    // standing. Without a why pointer the texts go to a local.
    const char*& reason = why ? *why : ignored;
    reason = "cannot be read";
    if (IsArchiveOpen(archive) || !path) return -1;
    archive.File = PlainFileOpen(path, 0, 1, 1);
    if (archive.File == 0) return -1;
    archive.Size = static_cast<uint64_t>(PlainFileSize(archive.File));
    uint8_t header[kHeaderSize];
    reason = "bad header";
    bool ok = PlainFileRead(header, kHeaderSize, 1, archive.File) == 1;
    if (ok && !ChooseKey(header, keyString, archive.Key)) {
        reason = "wrong key";
        ok = false;
    }
    if (ok) {
        XorArchiveData(kHeaderSize, header, 0, archive.Key);
        archive.Header = DecodeHeader(header);
        const ArchiveHeader& h = archive.Header;
        // The magic needs no test here because ChooseKey accepts only a key that yields it.
        // Checking the table against the file size first also bounds the allocation below.
        ok = h.Version <= kMaxVersion && uint64_t {h.TableOffset} + h.TableSize <= archive.Size;
    }
    if (ok) {
        reason = "damaged table";
        try {
            archive.OwnTable.assign(archive.Header.TableSize, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    // ReadArchiveData relies on File, Size and Key, so all three must be set by now.
    ok = ok && ReadArchiveData(archive, archive.Header.TableOffset, archive.OwnTable.data(), archive.OwnTable.size());
    if (ok) {
        archive.Table = archive.OwnTable.data();
        archive.CurrentDir = 0;
        ok = ValidateArchiveTables(archive);
    }
    // Closing releases the file and resets the record, so the same archive can be opened again
    // after a failure.
    if (!ok) CloseArchive(archive);
    if (ok) reason = nullptr;
    return ok ? 0 : -1;
}

int OpenArchiveFileWhole(Archive& archive, const char* path, const char* keyString) {
    if (IsArchiveOpen(archive) || !path) return -1;
    const DataFileHandle file = PlainFileOpen(path, 0, 1, 0);
    if (file == 0) return -1;
    std::vector<uint8_t> image;
    bool ok = true;
    try {
        image.resize(static_cast<size_t>(PlainFileSize(file)));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // An empty file skips the read and is turned down by OpenImage, whose size test it fails.
    ok = ok && (image.empty() || PlainFileRead(image.data(), image.size(), 1, file) == 1);
    PlainFileClose(file);
    if (!ok) return -1;
    archive.OwnImage = std::move(image);
    // The pointer is taken after the move, from the vector the archive now owns. Passing false
    // keeps CloseArchive from scrambling an image that is about to be dropped.
    if (OpenImage(archive, archive.OwnImage.data(), archive.OwnImage.size(), keyString, false) != 0) return -1;
    return 0;
}

// The caller keeps ownership, and the buffer must stay valid until CloseArchive, which writes to
// it once more.
int OpenArchiveFromMemory(Archive& archive, uint8_t* image, size_t size, const char* keyString) {
    if (IsArchiveOpen(archive) || !image) return -1;
    return OpenImage(archive, image, size, keyString, true);
}

void CloseArchive(Archive& archive) {
    if (archive.File != 0) PlainFileClose(archive.File);
    // The caller's image gets its scrambled form back while size and key are still known. On an
    // archive that is not open both tests fail and only the reset happens.
    if (archive.Image && archive.CallerImage) XorArchiveData(archive.Size, archive.Image, 0, archive.Key);
    archive = Archive {};
}

uint8_t* GetArchiveImage(Archive& archive) { return archive.InMemory ? archive.Image : nullptr; }
