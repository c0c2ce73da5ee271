/*
 * Puts one in-memory input behind the file function table, and keeps a scratch folder on disk for
 * files that must really exist. ServeInput opens the stream, reads reach it through handle 1, and
 * EndInput closes it.
 */
#include "support/memory_files.h"

#include "files/stream.h"
#include "kit/folders.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzzing {
namespace {
// One "file", the fuzzer's input, behind handle 1.
MemoryStream* Current = nullptr;
MemoryStream* StreamOf(DataFileHandle file) { return file == 1 ? Current : nullptr; }

const FileFunctionSet kMemoryFiles = {
    [](const char*, int, int, int) -> DataFileHandle {
        // Whatever the path, an open rewinds the one shared stream to byte 0, so a file still
        // being read loses its place.
        MemoryStreamSeek(Current, 0, kSeekSet);
        return 1;
    },
    [](DataFileHandle) { return 0; },
    [](DataFileHandle f) { return MemoryStreamTell(StreamOf(f)); },
    [](DataFileHandle f, int64_t offset, int origin) { return MemoryStreamSeek(StreamOf(f), offset, origin); },
    [](void* buffer, size_t size, size_t count, DataFileHandle f) {
        return MemoryStreamRead(buffer, size, count, StreamOf(f));
    },
    [](DataFileHandle f) { return MemoryStreamEof(StreamOf(f)); },
    [](DataFileHandle f) { return MemoryStreamIdle(StreamOf(f)); },
    [](const char*) { return -1; },
    [](char*, size_t) { return -1; },
    [](const char*, FileFindData*) { return -1; },
    [](int, FileFindData*) { return -1; },
    [](int) { return -1; },
};
}  // namespace

void ServeInput(const uint8_t* data, size_t size) {
    SetFileFunctionTable(&kMemoryFiles);
    MemoryStreamClose(Current);
    Current = MemoryStreamOpen(data, size);
}

// The function table stays installed, but handle 1 finds no stream until the next ServeInput.
void EndInput() {
    MemoryStreamClose(Current);
    Current = nullptr;
}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/pomura-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name.
        if (!::mkdtemp(pattern.data())) std::abort();
        kit::SetGameFolder(pattern);
        kit::SetWritableFolder(pattern);
        return pattern;
    }();
    return folder;
}

// Subfolders must already exist, or fopen fails and the run aborts; size 0 leaves an empty file.
void WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen((ScratchFolder() + "/" + relative).c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
}  // namespace fuzzing
