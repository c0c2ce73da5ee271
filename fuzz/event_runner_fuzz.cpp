// Fuzzes the event runner: the input holds up to three event files (the
// event, the event it calls and a module, cut at "\0\0"), served from
// memory through the file table, after a header of 16 bytes of keys. The
// runner plays them for up to 300 frames on a headless kit, the keys of each
// frame taken from the header, with lowered line and start budgets so that
// endless scripts stay quick. Every "graphic\" file is a small picture, so
// the picture commands act, and modal loops (the picture viewer) see Z go
// down on every other pumped frame, so they end. Modal loops pump frames of
// their own (a faded scrolled picture takes over 60), so once they have
// pumped as many frames as the runner plays, a run closes the window, as a
// player could: scripts of many such commands stay quick too, and the close
// reaches every modal loop. Starting an event, a load point and every
// module it names read their files through again, so a run also has a
// budget of lines it may open: once its files have come to kOpenedLines
// lines, every further file is missing, and inputs that restart events or
// rescan modules without end stay quick as well.
// Nothing may crash, hang or trip a sanitizer.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/system_state.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "files/file_table.h"
#include "files/stream.h"
#include "kit/input.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr size_t kHeader = 16;
constexpr int kFrames = 300;
constexpr int kTotalLines = 3000;
constexpr int kPumpedFrames = kFrames;
constexpr size_t kOpenedLines = 100000;

std::string g_parts[3];
size_t g_partCost[3];  // lines, long ones counted once per 64 bytes
size_t g_linesOpened;
std::vector<MemoryStream*> g_open;  // handle h is g_open[h - 1]

MemoryStream* StreamOf(DataFileHandle f) {
    return f >= 1 && static_cast<size_t>(f) <= g_open.size() ? g_open[static_cast<size_t>(f - 1)] : nullptr;
}

// "data\ev\000001.evt" is part 0, names beginning with "m" part 2, other
// events part 1; every other file is missing.
DataFileHandle OpenPart(const char* path, int, int, int) {
    const std::string p = path ? path : "";
    const std::string prefix = "data\\ev\\";
    if (p.rfind(prefix, 0) != 0 || p.size() < prefix.size() + 4) return 0;
    const std::string name = p.substr(prefix.size());
    const int part = name == "000001.evt" ? 0 : (name[0] == 'm' || name[0] == 'M') ? 2 : 1;
    if (g_linesOpened >= kOpenedLines) return 0;
    g_linesOpened += g_partCost[part];
    g_open.push_back(MemoryStreamOpen(g_parts[part].data(), g_parts[part].size()));
    return static_cast<DataFileHandle>(g_open.size());
}

int ClosePart(DataFileHandle f) {
    MemoryStream* s = StreamOf(f);
    if (!s) return -1;
    MemoryStreamClose(s);
    g_open[static_cast<size_t>(f - 1)] = nullptr;
    return 0;
}

const FileFunctionSet kMemoryFiles = {
    OpenPart,
    ClosePart,
    [](DataFileHandle f) { return StreamOf(f) ? MemoryStreamTell(StreamOf(f)) : -1; },
    [](DataFileHandle f, int64_t offset, int origin) {
        return StreamOf(f) ? MemoryStreamSeek(StreamOf(f), offset, origin) : -1;
    },
    [](void* buffer, size_t size, size_t count, DataFileHandle f) -> int64_t {
        return StreamOf(f) ? MemoryStreamRead(buffer, size, count, StreamOf(f)) : -1;
    },
    [](DataFileHandle f) { return StreamOf(f) ? MemoryStreamEof(StreamOf(f)) : -1; },
    [](DataFileHandle f) { return StreamOf(f) ? MemoryStreamIdle(StreamOf(f)) : -1; },
    [](const char*) { return -1; },
    [](char*, size_t) { return -1; },
    [](const char*, FileFindData*) { return -1; },
    [](int, FileFindData*) { return -1; },
    [](int) { return -1; },
};

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzing::StartHeadlessKitOnce();
    kit::testing::SetMessagePumpHook([](int n) {
        kit::testing::SetKey(KEY_Z, n % 2 == 0);
        if (n > kPumpedFrames) kit::testing::RequestClose();
    });
    MakeStandardColours();
    InitSystemState();
    InitInput();
}

void SetKeys(uint8_t bits) {
    const int keys[8] = {KEY_Z, KEY_X, KEY_ESCAPE, KEY_A, 0x1C, 0x39, KEY_UP, KEY_DOWN};
    for (int i = 0; i < 8; ++i) kit::testing::SetKey(keys[i], (bits >> i) & 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    uint8_t header[kHeader] = {};
    std::memcpy(header, data, std::min(size, kHeader));
    const std::string body = size > kHeader ? std::string(reinterpret_cast<const char*>(data) + kHeader, size - kHeader)
                                            : std::string();
    size_t at = 0;
    for (std::string& part : g_parts) {
        const size_t cut = at <= body.size() ? body.find(std::string("\0\0", 2), at) : std::string::npos;
        part = at <= body.size() ? body.substr(at, cut == std::string::npos ? std::string::npos : cut - at) : "";
        at = cut == std::string::npos ? body.size() + 1 : cut + 2;
    }
    for (int i = 0; i < 3; ++i) {
        g_partCost[i] = 1 + static_cast<size_t>(std::count(g_parts[i].begin(), g_parts[i].end(), '\n')) +
                        g_parts[i].size() / 64;
    }
    g_linesOpened = 0;
    SetFileFunctionTable(&kMemoryFiles);
    kit::testing::ResetCloseRequest();  // and the count of pumped frames
    Macros = MacroTable{};
    std::memset(GFB, 0, sizeof GFB);
    std::memset(GFC, 0, sizeof GFC);
    GameFloor = 0;
    SceneSelect = 1;
    EventsSuspended = 0;
    EventLineBudget = 50;
    EventStartBudget = 4;
    ResetInputState(GameInput);
    {
        auto events = std::make_unique<EventSystem>();
        CurrentEventSystem = events.get();
        InitEventSystem();
        std::strcpy(EventFileName, "000001");
        eventframe = -1;
        // GOTO reads its file from the start: a run ends after kTotalLines
        // lines too, so looping inputs stay short.
        int lines = 0;
        for (int frame = 0; frame < kFrames && SceneSelect == 1 && lines < kTotalLines; ++frame) {
            SetKeys(header[frame % kHeader]);
            UpdateInput(GameInput);
            ++SceneFrameCount;
            MessageWindow.AdvanceText();
            if (!RunEventFrame()) break;
            lines += events->linesThisFrame;
            if (EventFileName[0] == '\0' && frame > 2) break;
        }
        ShutdownEventSystem(*events);
        CurrentEventSystem = nullptr;
    }
    EventFileName[0] = '\0';
    for (MemoryStream* s : g_open) {
        if (s) MemoryStreamClose(s);
    }
    g_open.clear();
    kit::testing::ReleaseAllKeys();
    return 0;
}
