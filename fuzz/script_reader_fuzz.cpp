// Fuzzes a whole reader run: the input is a script file, read through the
// file table (served from memory) by the usual reading loop with its
// control statements, macros and expressions, the way the item table and
// floor readers run to completion.
#include "core/game_state.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ServeInput(data, size);
    Macros = MacroTable{};
    {
        ScriptReader reader;
        reader.Open("fuzz.txt");
        // Each GOTO reads the input again from its start: a small budget keeps
        // a run as short as the other harnesses' while the limit itself is
        // still reached.
        reader.JumpLimit = 8;
        int lines = 0;
        while (ReadStatement(reader) && lines < 100000) {
            ++lines;
            if (KeywordEquals(ScriptTokens[0], "VALUE")) {
                char value[10];
                reader.ReadLine(value, sizeof value);
            }
        }
    }
    fuzzing::EndInput();
    return 0;
}
