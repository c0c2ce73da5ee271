// Fuzzes the pieces of the script language that work on one line of text:
// the tokenizer, the "$" substitution (with defines that name each other
// and themselves), the expression evaluator, logic conditions, DEFINE
// formats and the text tests.
#include "core/game_state.h"
#include "script/control.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
// Answers GFB[i] and GFC[i] inside their tables and "N" with a huge value.
class Provider : public evalListener {
public:
    bool Lookup(EvalValue& out, const char* name, int index) override {
        if (KeywordEquals(name, "GFB") && index >= 0 && index < kStoryFlagCount) out.Whole = GFB[index];
        else if (KeywordEquals(name, "GFC") && index >= 0 && index < kStoryCounterCount) out.Whole = GFC[index];
        else if (KeywordEquals(name, "N")) out.Whole = -2147483647 - 1;
        else return false;
        return true;
    }
};

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    static Provider provider;
    RegisterEvalListener(&provider);
    const char* args[] = {"two words", "$1", "x"};
    Macros.SetArguments(args, 3);
    Macros.Set("$self$self", "self", false);
    Macros.Set("$b+1", "a", false);
    Macros.Set("$a*2", "b", false);
    Macros.Set(std::string(39, 'w').c_str(), "wide", false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    char line[kScriptLineSize] = {};
    std::strncpy(line, text.c_str(), sizeof line - 1);
    Macros.Substitute(line, sizeof line, true);
    TokenizeLine(line, " ,\t|");
    TokenizeLine(text.c_str(), " ,\t|");

    EvalValue value;
    EvaluateExpression(text.c_str(), value);
    EvalLogicCondition(text.c_str());
    char out[kMacroValueSize];
    const std::string format = text.substr(0, 12);
    FormatMacroValue(value.Whole, value.Fraction, format.c_str(), out);
    EvalComparison(ScriptTokens[0], ScriptTokens[1], ScriptTokens[2]);
    EvalTextComparison(ScriptTokens[0], ScriptTokens[1], ScriptTokens[2]);
    EndsWithKeyword(ScriptTokens[0], ScriptTokens[1]);
    ContainsKeyword(ScriptTokens[0], ScriptTokens[1]);
    char copy[16];
    CopyTextUntilComment(text.c_str(), copy, sizeof copy);
    std::string trimmed = text;
    TrimText(trimmed.data());
    return 0;
}
