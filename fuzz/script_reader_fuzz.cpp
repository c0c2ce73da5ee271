// Fuzzes a whole reader run: the input is a script file, read through the
// file table (served from memory) by the usual reading loop with its
// control statements, macros and expressions, the way the item table and
// floor readers run to completion.
#include "core/game_state.h"
#include "files/file_table.h"
#include "files/stream.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFileFunctionTable(&kMemoryFiles);
    Current = MemoryStreamOpen(data, size);
    Macros = MacroTable{};
    {
        ScriptReader reader;
        reader.Open("fuzz.txt");
        reader.JumpLimit = 50;  // keeps each run short; the limit itself is what is tested
        int lines = 0;
        while (ReadStatement(reader) && lines < 100000) {
            ++lines;
            if (KeywordEquals(ScriptTokens[0], "VALUE")) {
                char value[10];
                reader.ReadLine(value, sizeof value);
            }
        }
    }
    MemoryStreamClose(Current);
    Current = nullptr;
    return 0;
}
