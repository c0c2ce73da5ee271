// Fuzzes the library's catalogue: the input is "data/library.ddb"; every book
// path answers with a one-line book, every picture is a small PNG. The
// catalogue is read with the global variables answering its conditions, as
// the library does when it is entered, then the library runs its screens over
// it for a few frames (the shelf drawn with its labels). Nothing may crash or trip a sanitizer, and the tables stay
// within their bounds.
#include "core/game_state.h"
#include "core/input_state.h"
#include "event/global_variables.h"
#include "files/file_table.h"
#include "files/stream.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"
#include "support/memory_files.h"
#include "town/book_reader.h"
#include "town/library.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char kBook[] = "2 'Book Title'\n";
std::string g_catalogue;
std::vector<MemoryStream*> g_open;  // handle h is g_open[h - 1]

MemoryStream* StreamOf(DataFileHandle f) {
    return f >= 1 && static_cast<size_t>(f) <= g_open.size() ? g_open[static_cast<size_t>(f - 1)] : nullptr;
}

// "data\library.ddb" is the input, "data\book\..." the one-line book.
DataFileHandle OpenFile(const char* path, int, int, int) {
    const std::string p = path ? path : "";
    if (p == "data\\library.ddb") {
        g_open.push_back(MemoryStreamOpen(g_catalogue.data(), g_catalogue.size()));
    } else if (p.rfind("data\\book\\", 0) == 0) {
        g_open.push_back(MemoryStreamOpen(kBook, sizeof kBook - 1));
    } else {
        return 0;
    }
    return static_cast<DataFileHandle>(g_open.size());
}

int CloseFile(DataFileHandle f) {
    MemoryStream* s = StreamOf(f);
    if (!s) return -1;
    MemoryStreamClose(s);
    g_open[static_cast<size_t>(f - 1)] = nullptr;
    return 0;
}

const FileFunctionSet kFiles = {
    OpenFile,
    CloseFile,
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

void Check(const Library& library) {
    if (library.bookCount < 0 || library.bookCount > kLibraryBookCapacity) std::abort();
    if (library.categoryCount < 0 || library.categoryCount > kLibraryCategoryCapacity) std::abort();
    for (int i = 0; i < library.bookCount; ++i) {
        const LibraryBook& book = library.books[i];
        if (book.id < 1 || book.id > kLibraryMaxId) std::abort();
        if (book.category < 0 || book.category >= library.categoryCount) std::abort();
        if (std::strlen(book.label) >= sizeof book.label || book.title[0] == '\0') std::abort();
    }
    if (library.bookCursor < 0 || (library.bookCount > 0 && library.bookCursor >= library.bookCount)) std::abort();
}

constexpr uint32_t kKeys[8] = {BTN_Z, BTN_RIGHT, BTN_DOWN, BTN_UP, BTN_LEFT, 0, BTN_Z, 0};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadlessKitOnce();
    fuzzing::ScratchFolder();  // the read-books file is written there
    static GlobalVariableProvider provider;
    RegisterEvalListener(&provider);
    g_catalogue.assign(reinterpret_cast<const char*>(data), size);
    SetFileFunctionTable(&kFiles);
    Macros = MacroTable{};
    std::memset(GFB, 0, sizeof GFB);
    ResetInputState(GameInput);
    // One library for the process (making one blurs a whole backdrop); each
    // run enters it anew, which reads the catalogue again.
    static Library* library = new Library;
    DeleteBookReader(library->reader);
    library->reader = nullptr;
    library->menuFrame = -1;
    GameFloor = kLibraryCode;
    for (int frame = 0; frame < 12 && GameFloor >= kLibraryCode; ++frame) {
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = kKeys[(frame + (size > 0 ? data[0] : 0)) & 7];
        library->Update();
        Check(*library);
        if (frame == 5 || frame == 11) library->Draw();
    }
    GameFloor = 0;
    for (MemoryStream* s : g_open) {
        if (s) MemoryStreamClose(s);
    }
    g_open.clear();
    SetFileFunctionTable(nullptr);
    return 0;
}
