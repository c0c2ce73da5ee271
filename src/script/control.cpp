#include "script/control.h"

#include "core/game_state.h"
#include "core/random.h"
#include "core/system_state.h"
#include "script/eval.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool Is(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }

// The body of a condition at token `at`: empty → the next line, "{" → a
// block, anything else → an inline statement.
void RunBody(ScriptReader& reader, int at, bool condition) {
    const char* body = ScriptTokens[at];
    if (body[0] == '\0') {
        if (!condition) reader.SkipLine();
    } else if (body[0] == '{') {
        if (!condition) reader.SkipBlock(at);
    } else if (condition) {
        ShiftScriptTokens(at);
        ExecuteControlStatement(reader);
    }
    reader.ChainFlag = !condition;
}

// A body passed over because its chain already ran: skipped like a false one.
void SkipBody(ScriptReader& reader, int at) {
    RunBody(reader, at, false);
    reader.ChainFlag = false;
}

void PutFlags(bool counters, int first, int last, const char* valueText) {
    const int top = counters ? kStoryCounterCount - 1 : kStoryFlagCount - 1;
    first = std::clamp(first, 0, top);
    last = std::clamp(last, 0, top);
    if (counters) {
        const int value = std::clamp(EvalInt(valueText), 0, 15);
        for (int i = first; i <= last; ++i) GFC[i] = static_cast<int8_t>(value);
    } else {
        const bool value = EvalBool(valueText);
        for (int i = first; i <= last; ++i) GFB[i] = value ? 1 : 0;
    }
}

void PutRandomCounter() {
    const int base = EvalInt(ScriptTokens[2]);
    int range = EvalInt(ScriptTokens[3]);
    if (range < 1) range = 1;
    int64_t sum = int64_t{base} + NextRandom() % static_cast<uint32_t>(range);
    if (sum < 0 || sum >= 15) sum = 15;
    else if (sum == 0) sum = 1;
    GFC[std::clamp(EvalInt(ScriptTokens[1]), 0, kStoryCounterCount - 1)] = static_cast<int8_t>(sum);
}

void ElseStatement(ScriptReader& reader, bool chain) {
    // With the chain set, the body (the next line, or the block opened on
    // this line) simply runs; otherwise it is skipped.
    if (chain) return;
    if (ScriptTokens[1][0] == '{') reader.SkipBlock(1);
    else reader.SkipLine();
}

// IF, ELSIF, IFSTR, ELSIFSTR, IF2 or ELSIF2 in token 0.
void Conditional(ScriptReader& reader, bool chain) {
    const bool isIf = Is("IF"), isElsif = Is("ELSIF");
    const bool isStr = Is("IFSTR"), isElsifStr = Is("ELSIFSTR");
    const bool isLogic = Is("IF2"), isElsifLogic = Is("ELSIF2");
    const int body = isLogic || isElsifLogic ? 2 : 4;
    if ((isElsif || isElsifStr || isElsifLogic) && !chain) {
        SkipBody(reader, body);
        return;
    }
    bool condition = false;
    if (isIf || isElsif) condition = EvalComparison(ScriptTokens[1], ScriptTokens[2], ScriptTokens[3]);
    else if (isStr || isElsifStr) condition = EvalTextComparison(ScriptTokens[1], ScriptTokens[2], ScriptTokens[3]);
    else condition = EvalLogicCondition(ScriptTokens[1]);
    RunBody(reader, body, condition);
}

enum class Statement {
    Goto, Label, SeekSet, SeekLine, SeekEnd, FlagRange, CounterRange, Flag, Counter, RandomCounter,
    Conditional, Else, BlockEnd, None,
};

// The statement named by token 0; None for every other word.
Statement FindStatement() {
    static const struct {
        const char* keyword;
        Statement statement;
    } kStatements[] = {
        {"GOTO", Statement::Goto},           {"LABEL", Statement::Label},           {"SEEK_SET", Statement::SeekSet},
        {"SEEK_LINE", Statement::SeekLine},  {"SEEK_END", Statement::SeekEnd},      {"GFB_PUT2", Statement::FlagRange},
        {"GFC_PUT2", Statement::CounterRange}, {"GFB_PUT", Statement::Flag},        {"GFC_PUT", Statement::Counter},
        {"GFC_PUT_RANDOM", Statement::RandomCounter}, {"IF", Statement::Conditional}, {"ELSIF", Statement::Conditional},
        {"IFSTR", Statement::Conditional},   {"ELSIFSTR", Statement::Conditional},  {"IF2", Statement::Conditional},
        {"ELSIF2", Statement::Conditional},  {"ELSE", Statement::Else},             {"}", Statement::BlockEnd},
    };
    // Every statement starts with one of these letters; most lines of a
    // data file do not.
    const char first = static_cast<char>(ScriptTokens[0][0] & ~0x20);
    if (ScriptTokens[0][0] != '}' && first != 'G' && first != 'L' && first != 'S' && first != 'I' && first != 'E') {
        return Statement::None;
    }
    for (const auto& s : kStatements) {
        if (Is(s.keyword)) return s.statement;
    }
    return Statement::None;
}
}  // namespace

bool ExecuteControlStatement(ScriptReader& reader) {
    if (!reader.IsOpen()) return true;
    const Statement statement = FindStatement();
    if (statement == Statement::None) return HandleDebugLogCommand(SysState, reader);
    const bool chain = reader.ChainFlag;
    reader.ChainFlag = false;
    switch (statement) {
    case Statement::Goto:
        if (reader.TakeJump()) GotoLabel(reader, ScriptTokens[1]);
        break;
    case Statement::SeekSet:
        if (reader.TakeJump()) reader.SeekLine(0);
        break;
    case Statement::SeekLine: {
        const int n = EvalInt(ScriptTokens[1]);
        if (reader.TakeJump()) reader.SeekLine(std::max(n, 0));
        break;
    }
    case Statement::SeekEnd:
        reader.SeekEnd();
        break;
    case Statement::FlagRange:
    case Statement::CounterRange: {
        const int first = EvalInt(ScriptTokens[1]), last = EvalInt(ScriptTokens[2]);
        PutFlags(statement == Statement::CounterRange, first, last, ScriptTokens[3]);
        break;
    }
    case Statement::Flag: {
        const bool value = EvalBool(ScriptTokens[2]);
        GFB[std::clamp(EvalInt(ScriptTokens[1]), 0, kStoryFlagCount - 1)] = value ? 1 : 0;
        break;
    }
    case Statement::Counter: {
        const int value = std::clamp(EvalInt(ScriptTokens[2]), 0, 15);
        GFC[std::clamp(EvalInt(ScriptTokens[1]), 0, kStoryCounterCount - 1)] = static_cast<int8_t>(value);
        break;
    }
    case Statement::RandomCounter:
        PutRandomCounter();
        break;
    case Statement::Conditional:
        Conditional(reader, chain);
        break;
    case Statement::Else:
        ElseStatement(reader, chain);
        break;
    case Statement::Label:     // a jump target
    case Statement::BlockEnd:  // the end of a block that ran
    case Statement::None:
        break;
    }
    return true;
}

namespace {
// Reads the file from its first line as a jump does: lines as they stand,
// comment and empty lines passed over, the text lines of multi-line commands
// skipped. Returns the first LABEL line named `wanted`, reading stopped just
// after it; -1 at the end of the file. With `index`, reads the whole file and
// notes every line start and LABEL line instead.
int ReadToLabel(ScriptReader& reader, const char* wanted, ScriptLineIndex* index) {
    reader.SeekLine(0);
    char line[kScriptLineSize];
    while (!reader.AtEnd()) {
        const int at = reader.LineCounter;
        reader.ReadLine(line, sizeof line);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        TokenizeLine(line, reader.Separators);
        if (index) index->LastTokenized = at;
        if (SkipMultiLineCommand(reader)) continue;
        if (!Is("LABEL")) continue;
        if (index) index->AddLabel(ScriptTokens[1], at);
        else if (KeywordEquals(ScriptTokens[1], wanted)) return at;
    }
    return -1;
}

// The reader's index for its open file, read anew when it is missing or was
// made for another file, size, separator set or comment mode.
const ScriptLineIndex& IndexFor(ScriptReader& reader) {
    ScriptLineIndex& index = reader.Index;
    if (index.Fits(reader)) return index;
    index.Clear();
    index.Handle = reader.Handle;
    index.Size = DataFileSize(reader.Handle);
    CopyTextBounded(index.Separators, reader.Separators, sizeof index.Separators);
    index.CommentFlag = reader.CommentFlag;
    index.Recording = true;
    ReadToLabel(reader, "", &index);
    index.Recording = false;
    index.Built = true;
    return index;
}
}  // namespace

void GotoLabel(ScriptReader& reader, const char* label) {
    if (!label || label[0] == '\0' || !reader.IsOpen()) return;
    char wanted[kScriptTokenSize];
    CopyTextBounded(wanted, label, sizeof wanted);
    const int from = reader.LineCounter;
    char line[kScriptLineSize];
    if (PlainScriptJumps) {
        if (ReadToLabel(reader, wanted, nullptr) < 0) reader.SeekLine(from);  // on after the GOTO
        return;
    }
    // The state the reading from the start leaves: the label line read and
    // tokenized, the line buffer and tokens as that reading left them.
    const ScriptLineIndex& index = IndexFor(reader);
    const int target = index.FindLabel(wanted);
    if (target >= 0) {
        reader.ReadIndexedLine(target, line, sizeof line);
        TokenizeLine(line, reader.Separators);
        reader.ChainFlag = false;
        return;
    }
    // No such label: the tokens of the last line read, the line buffer of the
    // end of the file, then back after the GOTO.
    if (index.LastTokenized >= 0) {
        reader.ReadIndexedLine(index.LastTokenized, line, sizeof line);
        TokenizeLine(line, reader.Separators);
    }
    reader.SeekLine(static_cast<int>(index.Starts.size()));
    reader.SeekLine(from);
}

bool SkipMultiLineCommand(ScriptReader& reader) {
    int lines = 0;
    if (Is("MSG")) lines = 2;
    else if (Is("SELECT")) lines = std::max(std::atoi(ScriptTokens[1]), 0);
    else return false;
    for (int i = 0; i < lines && !reader.AtEnd(); ++i) reader.SkipLine();
    return true;
}
