// Fuzzes the book reader: the input is "data/book/fuzz.dbk" (every data file
// reads it), every picture a small PNG. A book that opens is laid out, then
// turned page by page with keys taken from the input's bytes and drawn.
// Nothing may crash, hang or trip a sanitizer, and the reader's state and
// sheets stay within their ranges.
#include "core/game_state.h"
#include "core/input_state.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"
#include "support/memory_files.h"
#include "town/book_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kFrames = 60;
constexpr uint32_t kKeys[8] = {BTN_RIGHT, BTN_LEFT, BTN_Z, BTN_X, BTN_ESC, 0, 0, 0};

void CheckState(const BookReader& reader) {
    const int state = reader.readerState;
    const bool known = state == kBookClosed || state == kBookOpening || state == kBookClosing ||
                       (state >= kBookShowing && 2 * (state - kBookShowing) < reader.pageCount);
    if (!known) std::abort();
    for (const int sheet : reader.flipSheets) {
        if (sheet > kBookSheetIdle || sheet < -18) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadlessKitOnce();
    fuzzing::ServeInput(data, size);
    Macros = MacroTable{};
    ResetInputState(GameInput);
    {
        BookReader reader;
        if (reader.Open("fuzz")) {
            if (reader.pageCount < 1 || reader.pageCount > kBookMaxPages) std::abort();
            for (int frame = 0; frame < kFrames && reader.readerState >= 0; ++frame) {
                const uint8_t bits = size > 0 ? data[frame % size] : 0;
                GameInput.ButtonsPrevious = GameInput.ButtonsNow;
                GameInput.ButtonsNow = kKeys[bits & 7];
                SceneFrameCount = frame;
                reader.Update();
                CheckState(reader);
                if (frame % 16 == 15) reader.Draw();
            }
        }
    }
    fuzzing::EndInput();
    return 0;
}
