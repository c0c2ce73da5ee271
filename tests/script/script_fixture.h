// Shared set-up of the script tests: a temporary game folder, a clean macro
// table, flags and providers, and a runner that reads a script through the
// usual reading loop and records the lines left to the reader.
#pragma once

#include "core/game_state.h"
#include "core/system_state.h"
#include "files/file_table.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Answers "GFB[i]", "GFC[i]", "debug.log1" … "debug.log3" and "X" (= 7).
class TestProvider : public evalListener {
public:
    bool Lookup(EvalValue& out, const char* name, int index) override;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Tokens of the line as one text: "A|B|C".
    static std::string Joined();
    // Reads `text` as "test.txt" with ReadStatement; every line left to the
    // reader, as Joined().
    std::vector<std::string> Run(const std::string& text, int jumpLimit = kReaderJumpLimit);

    TempGameFolder game;
    TestProvider provider;
};
