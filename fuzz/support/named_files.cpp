/*
 * Answers file opens from a list of registered texts, matched by how the path ends, through a
 * table of file functions that work on memory streams. Open, close and the other stream calls
 * share one array of 64 slots, and a handle is the slot index plus one. Directory and search calls
 * just report failure.
 */
#include "support/named_files.h"

#include "files/file_table.h"
#include "files/stream.h"

#include <cstring>

namespace fuzzing {
namespace {
constexpr int kStreams = 64;
std::vector<std::pair<std::string, std::string>> g_files;
MemoryStream* g_streams[kStreams] = {};

// The length test keeps the start of the comparison from falling before the path. An empty tail
// matches every path.
bool EndsWith(const char* path, const std::string& tail) {
    const size_t n = std::strlen(path);
    return n >= tail.size() && std::strcmp(path + n - tail.size(), tail.c_str()) == 0;
}

MemoryStream* StreamOf(DataFileHandle f) { return f >= 1 && f <= kStreams ? g_streams[f - 1] : nullptr; }

DataFileHandle OpenNamed(const char* path, int, int, int) {
    const std::string* text = nullptr;
    // Order decides: "a1.dgn" ends in both "1.dgn" and ".dgn", so the longer tail must be
    // registered first.
    for (const auto& [tail, body] : g_files) {
        if (EndsWith(path, tail)) {
            text = &body;
            break;
        }
    }
    if (text == nullptr) return 0;
    for (int i = 0; i < kStreams; ++i) {
        if (g_streams[i]) continue;
        g_streams[i] = MemoryStreamOpen(text->data(), text->size());
        return g_streams[i] ? i + 1 : 0;
    }
    return 0;
}

int CloseNamed(DataFileHandle f) {
    MemoryStream* s = StreamOf(f);
    if (s == nullptr) return -1;
    MemoryStreamClose(s);
    g_streams[f - 1] = nullptr;
    return 0;
}

const FileFunctionSet kNamedFiles = {
    OpenNamed,
    CloseNamed,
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

void ServeNamedFiles(std::vector<std::pair<std::string, std::string>> files) {
    // Old streams were opened on the old texts' memory, so they are closed before the assignment
    // replaces it.
    EndNamedFiles();
    g_files = std::move(files);
    SetFileFunctionTable(&kNamedFiles);
}

void EndNamedFiles() {
    for (MemoryStream*& s : g_streams) {
        if (s) MemoryStreamClose(s);
        s = nullptr;
    }
}
}  // namespace fuzzing
