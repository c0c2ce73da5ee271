// The library's heaviest frames over gamedata and the generated pictures: a
// shelf frame with twelve books in view (each label written into the label
// screen and drawn turned, the selected one twice), and a reader frame with
// ten sheets turning over an open book.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "kit/folders.h"
#include "kit/font.h"
#include "kit/system.h"
#include "town/book_reader.h"
#include "town/library.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr const char* kGoal = "goal 3 ms";

bool StartOverGameData(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    // The library writes its read-books file when it closes: not into gamedata.
    static std::string scratch = [] {
        char pattern[] = "/tmp/pomura-bench-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    kit::SetWritableFolder(scratch);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    BuildSinCosTable();
    MakeStandardColours();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    GameInput = InputState{};
    return true;
}

void Finish() {
    ReleaseAllResources();
    EndKit();
}

// Twelve books in two categories, every one in view.
void FillShelf(Library& library) {
    library.categoryCount = 2;
    const char* names[2] = {"きほんの本", "歴史の本"};
    for (int c = 0; c < 2; ++c) {
        std::snprintf(library.categories[c].name, sizeof library.categories[c].name, "%s", names[c]);
        library.categories[c].colour = PackColorFromText(names[c]);
    }
    library.bookCount = 12;
    for (int i = 0; i < 12; ++i) {
        LibraryBook& book = library.books[i];
        book.id = i + 1;
        book.category = i / 6;
        std::snprintf(book.title, sizeof book.title, "書物その%d", i + 1);
        std::snprintf(book.label, sizeof book.label, "【%s】%s", names[book.category], book.title);
        book.labelHalfWidth = MeasureStringWidth(book.label, static_cast<int>(std::strlen(book.label)), MenuFont) / 2;
    }
}

void BM_LibraryShelfFrame(benchmark::State& state) {
    state.SetLabel(kGoal);
    if (!StartOverGameData(state)) return;
    GameFloor = kLibraryShelfBack;
    {
        auto library = std::make_unique<Library>();
        FillShelf(*library);
        library->bookCursor = 5;
        library->shelfFrame = 100;
        library->menuFrame = 40;
        library->cursorTimer = 4;  // the selected book still rising
        for (auto _ : state) {
            library->shelfScroll = 10;  // books at x 10 … 670
            library->Update();
            library->Draw();
            if (library->menuFrame > 1000) library->menuFrame = 40;
        }
    }
    GameFloor = 0;
    Finish();
}
BENCHMARK(BM_LibraryShelfFrame)->Unit(benchmark::kMillisecond);

void BM_BookReaderSheets(benchmark::State& state) {
    state.SetLabel(kGoal);
    if (!StartOverGameData(state)) return;
    {
        BookReader reader;
        if (!reader.Open("history01")) {
            state.SkipWithError("gamedata/data/book/history01.dbk did not open");
            Finish();
            return;
        }
        if (BookImages[0] == -1) {
            state.SkipWithError("no book pictures: run scripts/make-assets.sh");
            Finish();
            return;
        }
        for (auto _ : state) {
            reader.readerState = kBookShowing;
            reader.flipDirection = 1;
            for (int i = 0; i < kBookSheetCount; ++i) reader.flipSheets[i] = i;  // ten sheets in the air
            reader.Update();
            reader.Draw();
        }
    }
    Finish();
}
BENCHMARK(BM_BookReaderSheets)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
