// Fuzzes the floor build: the input is a floor's ".mapdata" and ".mapf"
// (split at the first zero byte), served from memory for every floor file
// and script the build opens (so includes and modules read them again), and
// the floor is built whole with a session and a fixed seed.
#include "core/random.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_build.h"
#include "dungeon/session.h"
#include "files/file_table.h"
#include "files/stream.h"
#include "kit/system.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>

namespace {
constexpr int kStreams = 64;
constexpr int kMaxFuzzedCells = 64 * 64;
std::string MapData, MapScript;
MemoryStream* Streams[kStreams] = {};

bool EndsWith(const char* path, const char* tail) {
    const size_t n = std::strlen(path), m = std::strlen(tail);
    return n >= m && std::strcmp(path + n - m, tail) == 0;
}

MemoryStream* StreamOf(DataFileHandle f) { return f >= 1 && f <= kStreams ? Streams[f - 1] : nullptr; }

DataFileHandle OpenMemory(const char* path, int, int, int) {
    const std::string* text = EndsWith(path, ".mapdata") ? &MapData : EndsWith(path, ".mapf") ? &MapScript : nullptr;
    if (text == nullptr) return 0;
    for (int i = 0; i < kStreams; ++i) {
        if (Streams[i]) continue;
        Streams[i] = MemoryStreamOpen(text->data(), text->size());
        return Streams[i] ? i + 1 : 0;
    }
    return 0;
}

int CloseMemory(DataFileHandle f) {
    MemoryStream* s = StreamOf(f);
    if (s == nullptr) return -1;
    MemoryStreamClose(s);
    Streams[f - 1] = nullptr;
    return 0;
}

const FileFunctionSet kMemoryFiles = {
    OpenMemory,
    CloseMemory,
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

// The floor view the build steps after every line and every few cells. It
// answers as the game's does when the window closes once the build has run
// for kBuildCpuSeconds: a floor file may loop on its lines 10,000 times and
// read itself 64 times, and each line may fill the character table or empty
// it, so a hostile build is bounded but can take minutes under the
// sanitizers. A build that runs long without stepping its view still meets
// the run's timeout, and one the view ends stays well below it.
constexpr double kBuildCpuSeconds = 5.0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

class CpuBudgetView final : public LOADDRAWER {
public:
    // The clock is read every 64 steps; once the time is spent every step
    // answers false, as a closing window's view does.
    bool Step() override {
        if (!spent_ && ++steps_ % 64 == 0) spent_ = ThreadCpuSeconds() >= end_;
        return !spent_;
    }
    void Start(int, int) override {}
    void End() override {}

private:
    double end_ = ThreadCpuSeconds() + kBuildCpuSeconds;
    long steps_ = 0;
    bool spent_ = false;
};

DungeonSession* Session = nullptr;

void SetUpOnce() {
    if (Session) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    fuzzing::FindNoKitFiles();
    Session = new DungeonSession();
    CurrentSession = Session;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    const char* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(text, 0, size));
    MapData.assign(text, split ? static_cast<size_t>(split - text) : size);
    MapScript.assign(split ? split + 1 : text + size, split ? size - (split - text) - 1 : 0);
    SetFileFunctionTable(&kMemoryFiles);
    Macros = MacroTable{};
    GameArea = 1;
    GameFloor = 2;
    CurrentDungeon = DungeonInfo{};
    CurrentDungeon.depth = 2;
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    Session->ResetFloorState();
    Session->map.LoadFloorData(2);
    // Large floors take seconds to build under the sanitizers; the readers
    // and every phase are reached as well on small ones.
    if (Session->map.width * Session->map.height <= kMaxFuzzedCells) {
        CpuBudgetView view;
        BuildFloorWithProgress(Session, Session->map, &view);
    }
    for (MemoryStream*& s : Streams) {
        if (s) MemoryStreamClose(s);
        s = nullptr;
    }
    // What the floor made (its enemies, their files) goes with the run: a
    // run that keeps memory is run again for a leak check.
    Session->ResetFloorState();
    return 0;
}
