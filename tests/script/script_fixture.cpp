/*
 * Puts the global script state into a known condition before each test, answers the evaluator's
 * names from it, and runs a text through the reading loop. Run writes the text to a file, and
 * Joined then turns the shared tokens of each returned statement into one string.
 */
#include "script_fixture.h"

#include "script/text_tests.h"

bool TestProvider::Lookup(EvalValue& out, const char* name, int index) {
    // An index out of range fails this test and the ones after it, so the name counts as
    // unanswered instead of reading past the array.
    if (KeywordEquals(name, "GFB") && index >= 0 && index < kStoryFlagCount) out.Whole = GFB[index];
    else if (KeywordEquals(name, "GFC") && index >= 0 && index < kStoryCounterCount) out.Whole = GFC[index];
    else if (KeywordEquals(name, "debug.log1")) out.Whole = SysState.DebugLog1;
    else if (KeywordEquals(name, "debug.log2")) out.Whole = SysState.DebugLog2;
    else if (KeywordEquals(name, "debug.log3")) out.SetDouble(SysState.DebugLog3);
    else if (KeywordEquals(name, "X")) out.Whole = 7;
    else return false;
    return true;
}

void ScriptTest::SetUp() {
    SetFileFunctionTable(nullptr);
    Macros = MacroTable{};
    std::memset(GFB, 0, sizeof GFB);
    std::memset(GFC, 0, sizeof GFC);
    InitSystemState();
    for (auto& slot : EvalListenerSlots) slot = nullptr;
    // The last slot is used, which leaves the first three free for a test.
    EvalListenerSlots[3] = &provider;
}

void ScriptTest::TearDown() {
    // The provider is a member of the test object, so its pointer must leave the global slots
    // before that object is destroyed.
    for (auto& slot : EvalListenerSlots) slot = nullptr;
    Macros = MacroTable{};
}

std::string ScriptTest::Joined() {
    std::string text;
    for (int i = 0; i < CountScriptTokens(); ++i) text += (i ? "|" : "") + std::string(ScriptTokens[i]);
    return text;
}

std::vector<std::string> ScriptTest::Run(const std::string& text, int jumpLimit) {
    game.Write("test.txt", text);
    std::vector<std::string> lines;
    ScriptReader reader;
    EXPECT_TRUE(reader.Open("test.txt"));
    reader.JumpLimit = jumpLimit;
    while (ReadStatement(reader)) lines.push_back(Joined());
    return lines;
}
