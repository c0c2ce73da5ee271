/*
 * Gives the game's data readers their file calls and the kit's loaders a whole-file read, all
 * passed on to the set in FileFunctionTable. Reads may still be running when the call returns, so
 * the code waits for Idle before it uses the bytes. InstallFileLayer puts the default set in place
 * and makes ReadWholeDataFile the kit's file source.
 */
#include "files/data_file.h"

#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "kit/file_source.h"

#include <algorithm>
#include <thread>

DataFileHandle OpenDataFile(const char* path, int async) {
    return FileFunctionTable.Open(path, 0, 1, async != 0 ? 1 : 0);
}

int CloseDataFile(DataFileHandle file) { return FileFunctionTable.Close(file); }

int SeekDataFile(DataFileHandle file, int64_t offset, int origin) {
    return FileFunctionTable.Seek(file, offset, origin);
}

int IsDataFileEnd(DataFileHandle file) {
    const int64_t position = FileFunctionTable.Tell(file);
    // The size is found by seeking to the end, so the old position has to be set again afterwards.
    if (position < 0 || FileFunctionTable.Seek(file, 0, kSeekEnd) != 0) return 1;
    const int64_t size = FileFunctionTable.Tell(file);
    FileFunctionTable.Seek(file, position, kSeekSet);
    return position == size ? 1 : 0;
}

int ReadDataFileByte(DataFileHandle file) {
    if (FileFunctionTable.Eof(file) != 0) return -1;
    unsigned char byte = 0;
    // The read may still be filling the local byte, so the function must not return before Idle
    // stops giving 0.
    const int64_t got = FileFunctionTable.Read(&byte, 1, 1, file);
    while (FileFunctionTable.Idle(file) == 0) std::this_thread::yield();
    return got == 1 ? byte : -1;
}

bool ReadWholeDataFile(const char* path, std::vector<uint8_t>& out) {
    const DataFileHandle file = CallFileOpen(path, 0, 1, 0);
    if (file == 0) return false;
    // The size, where the set tells it, so that the bytes come in one read
    // straight into place; the reading still goes on to the real end.
    constexpr int64_t kFirstReadMax = int64_t{64} << 20;
    int64_t expected = 0;
    bool ok = true;
    if (SeekDataFile(file, 0, kSeekEnd) == 0) {
        // A failed Tell gives -1 and counts as 0; larger files get 64 MB at first and the rest in
        // chunks.
        expected = std::clamp<int64_t>(CallFileTell(file), 0, kFirstReadMax);
        ok = SeekDataFile(file, 0, kSeekSet) == 0;
    }
    out.assign(static_cast<size_t>(expected), 0);
    size_t have = 0;
    while (ok) {
        uint8_t chunk[16384];
        const bool inPlace = have < out.size();
        uint8_t* to = inPlace ? out.data() + have : chunk;
        // With an element size of 1, elements and bytes are the same count, whichever the set
        // returns. A file of 100000 bytes is asked for whole, and then a read into chunk finds the
        // end.
        const int64_t got = CallFileRead(to, 1, inPlace ? out.size() - have : sizeof chunk, file);
        while (CallFileIdle(file) == 0) std::this_thread::yield();
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (!inPlace) out.insert(out.end(), chunk, chunk + got);
        have += static_cast<size_t>(got);
    }
    // Cuts off what was not filled when the file ends early. After a failed read the bytes so far
    // stay in out, but the result is false.
    out.resize(have);
    CloseDataFile(file);
    return ok;
}

void InstallFileLayer() {
    ClearArchiveState();
    ClearArchiveSettings();
    SetFileFunctionTable(nullptr);
    kit::SetFileSource(ReadWholeDataFile);
}
