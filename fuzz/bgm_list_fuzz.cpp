// Fuzzes the music list: the input is "data\bgm.ddb", read through the file
// table (served from memory) whole for the music room and piece by piece for
// the music channels' loop starts and titles.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/music_room.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
MusicRoom Room;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ServeInput(data, size);
    // Half the story flags set, so locked and unlocked entries both occur.
    for (int i = 0; i < kStoryFlagCount; ++i) GFB[i] = static_cast<uint8_t>(i & 1);
    LoadBgmList(Room);
    char title[kBgmTitleSize] = {};
    // Each look-up reads the list again from the top: the first entries and
    // the last reach every path, and a long list stays quick to run.
    const int count = Room.Counts[kMusicPageBgm];
    for (int i = 0; i < count; i = i < 2 || i == count - 1 ? i + 1 : count - 1) {
        bool found = true;
        ApplyBgmLoopPoint(Room.Entries[i].Name, title, -1, found);
    }
    bool found = true;
    ApplyBgmLoopPoint("not_in_the_list", title, -1, found);
    fuzzing::EndInput();
    return 0;
}
