// Books written into the test's game folder, solid test pictures, and
// readers opened over them. (Test literals are compiled as Shift-JIS.)
#pragma once

#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "kit/graph.h"
#include "script/macro_table.h"
#include "support/ui_fixture.h"
#include "town/book_reader.h"

#include <memory>
#include <string>

struct BookReaderDeleter {
    void operator()(BookReader* reader) const { DeleteBookReader(reader); }
};
using BookReaderPtr = std::unique_ptr<BookReader, BookReaderDeleter>;

class BookTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        Macros = MacroTable{};
        GameInput = InputState{};
        ClearRequests();
    }
    void TearDown() override {
        GameInput = InputState{};
        ClearRequests();
        UiDrawingTest::TearDown();
    }

    // "data/book/<name>.dbk".
    void WriteBook(const std::string& name, const std::string& text) const {
        folder_.Write("data/book/" + name + ".dbk", text);
    }
    // A solid PNG picture at `relative` (below the game folder).
    void WritePicture(const std::string& relative, int w, int h, Rgb c = {200, 120, 40}) const {
        const int g = Solid(w, h, c);
        folder_.Write(relative, "");  // makes the folders
        SaveGraphPng(g, (folder_.path() / relative).string().c_str());
        DeleteGraphHandle(g);
    }
    // The shared book pictures: two halves of the open book and the strips.
    void WriteBookBase() const {
        WritePicture("graphic/B/__base__0000.png", 544, 360, {90, 90, 90});
        WritePicture("graphic/B/__base__0001.png", 544, 360, {230, 220, 200});
        WritePicture("graphic/B/__base__0002.png", 240, 346, {40, 200, 90});
    }

    static BookReaderPtr OpenBook(const std::string& name) {
        BookReaderPtr reader(new BookReader);
        if (!reader->Open(name.c_str())) return nullptr;
        return reader;
    }

    // One frame with these buttons down (the previous frame's kept for
    // presses).
    static void Buttons(uint32_t buttons) {
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = buttons;
    }
    static void ClearRequests() {
        for (auto& s : SoundEffectPool) s.requestCount = 0;
    }
};
