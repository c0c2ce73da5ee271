// Fuzzes the music list: the input is "data\bgm.ddb", read through the file
// table (served from memory) whole for the music room and piece by piece for
// the music channels' loop starts and titles.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/music_room.h"
#include "files/file_table.h"
#include "files/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// One "file", the fuzzer's input, behind handle 1.
MemoryStream* Current = nullptr;
MemoryStream* StreamOf(DataFileHandle file) { return file == 1 ? Current : nullptr; }

const FileFunctionSet kMemoryFiles = {
    [](const char*, int, int, int) -> DataFileHandle {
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

MusicRoom Room;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFileFunctionTable(&kMemoryFiles);
    Current = MemoryStreamOpen(data, size);
    // Half the story flags set, so locked and unlocked entries both occur.
    for (int i = 0; i < kStoryFlagCount; ++i) GFB[i] = static_cast<uint8_t>(i & 1);
    LoadBgmList(Room);
    char title[kBgmTitleSize] = {};
    for (int i = 0; i < Room.Counts[kMusicPageBgm]; ++i) {
        bool found = true;
        ApplyBgmLoopPoint(Room.Entries[i].Name, title, -1, found);
    }
    bool found = true;
    ApplyBgmLoopPoint("not_in_the_list", title, -1, found);
    MemoryStreamClose(Current);
    Current = nullptr;
    return 0;
}
