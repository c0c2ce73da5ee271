// How fast the reading loop of every data reader goes: a 10,000-line data
// file read through the file layer, with "$" defines, control statements,
// expressions and reader keywords, the way the item and floor readers read.
#include "core/game_state.h"
#include "files/file_table.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "support/temp_game_folder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// The text is generated once and written to a temporary game folder before timing starts. Each
// pass opens it with a new reader and calls ReadStatement until it returns false, evaluating the
// tokens which that call leaves in the global ScriptTokens. Macros is reset first, so every pass
// defines its names afresh.
constexpr int kLines = 10000;

std::string MakeDataFile() {
    std::string text = "// a data file of the usual form\nDEFINE _base 3\nDEFINE _rate 1.5\n";
    // The five line kinds average about 30 bytes, so 10,000 lines come to roughly 300,000 bytes
    // and the line count ends the loop before the size limit.
    for (int i = 0; text.size() < 400000 && i < kLines; ++i) {
        switch (i % 5) {
        case 0: text += "ITEM " + std::to_string(1000 + i) + " 'ポーション " + std::to_string(i) + "' $_base*2+1\n"; break;
        case 1: text += "  price, " + std::to_string(i % 700) + " | $_rate*4\n"; break;
        case 2: text += "IF $_base >= 3 GFC_PUT 30 $_base+1\n"; break;
        case 3: text += "; a note that is skipped\n"; break;
        default: text += "rank\t" + std::to_string(i % 9) + "\t// a comment\n"; break;
        }
    }
    return text;
}
}  // namespace

static void BM_ReadDataFileLines(benchmark::State& state) {
    TempGameFolder game;
    game.Write("data/bench.ddb", MakeDataFile());
    SetFileFunctionTable(nullptr);
    int64_t lines = 0;
    for (auto _ : state) {
        Macros = MacroTable{};
        ScriptReader reader;
        reader.Open("data/bench.ddb");
        int64_t sum = 0;
        while (ReadStatement(reader)) {
            // The quoted name counts as one token, so the expression is token 3: with _base 3,
            // $_base*2+1 gives 7.
            if (KeywordEquals(ScriptTokens[0], "ITEM")) sum += EvalInt(ScriptTokens[3]);
            else if (KeywordEquals(ScriptTokens[0], "price")) sum += EvalInt(ScriptTokens[1]) + EvalInt(ScriptTokens[2]);
        }
        lines += reader.LineCounter;
        benchmark::DoNotOptimize(sum);
    }
    // kIsRate divides the lines of all passes by the elapsed time.
    state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDataFileLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
