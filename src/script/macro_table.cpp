/*
 * Keeps the numbered arguments and named defines, replaces their "$" names in script lines, and
 * carries out the commands that change them. HandleCommand takes its operands from ScriptTokens,
 * EvaluateValue turns tokens 2 and 3 into text, and Set stores it. Used defines stay packed at the
 * front of their array: Set fills the first free record and RemoveDefine closes the gap, which
 * DefineCount and DropLocalDefines rely on. Names go through atoi first, so one that starts with a
 * number from 1 to 10 means an argument.
 */
#include "script/macro_table.h"

#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstdlib>
#include <cstring>
#include <string>

MacroTable Macros;

namespace {
bool IsNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Empty, or a first character that is a blank.
bool IsBlankValue(const char* text) { return text[0] == '\0' || text[0] == ' ' || text[0] == '\t'; }

// Token 1 of a command that does nothing.
bool IsEmptyOperand(const char* t) { return t[0] == '\0' || t[0] == '\n' || t[0] == '\r' || t[0] == '/' || t[0] == ';'; }
}  // namespace

void MacroTable::ClearArguments() {
    for (auto& argument : Arguments) argument[0] = '\0';
}

void MacroTable::SetArguments(const char* const* texts, int count) {
    ClearArguments();
    for (int i = 0; texts && i < count && i < kMacroArgumentCount; ++i) {
        CopyTextBounded(Arguments[i], texts[i] ? texts[i] : "", kMacroArgumentSize);
    }
}

void MacroTable::Substitute(char* line, size_t size, bool quote) const {
    if (!line || size == 0 || !std::strchr(line, '$')) return;
    std::string text(line, strnlen(line, size - 1));
    int expansions = 0;
    for (size_t i = 0; i < text.size() && expansions < kMacroExpansionsPerLine;) {
        if (text[i] != '$') {
            i += SjisCharLength(text.c_str() + i);
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && end - (i + 1) < kMacroNameSize - 1 && IsNameChar(text[end])) ++end;
        const std::string name = text.substr(i + 1, end - (i + 1));
        const bool endsLine = end >= text.size();
        // A backslash ends the name and is removed with it, so that a letter can follow directly:
        // with AB defined as 5 and no quoting, "$AB\C" becomes "5C".
        if (end < text.size() && text[end] == '\\') ++end;
        std::string replacement;
        // atoi gives 0 for a name without leading digits, which sends it to the defines. An
        // unknown name, a bare "$" or a number above 10 is replaced by empty text.
        const int number = std::atoi(name.c_str());
        if (number >= 1 && number <= kMacroArgumentCount) {
            replacement = Arguments[number - 1];
        } else if (number <= 0 && !name.empty()) {
            const int found = FindDefine(name.c_str());
            if (found >= 0) replacement = Defines[found].Value;
        }
        if (quote) replacement = "'" + replacement + "'";
        text.replace(i, end - i, replacement);
        ++expansions;
        if (text.size() > size - 1) text.resize(size - 1);
        // A name that reaches the end of the text ends the scan, so "$" names inside its value
        // stay as they are.
        if (endsLine) break;
        i += quote ? 1 : 0;  // scan the inserted text too
    }
    std::memcpy(line, text.c_str(), text.size() + 1);
}

int MacroTable::FindDefine(const char* name) const {
    for (int i = 0; i < kMacroDefineCount; ++i) {
        if (name[0] == '\0' ? Defines[i].Name[0] == '\0' : KeywordEquals(Defines[i].Name, name)) return i;
    }
    return -1;
}

bool MacroTable::HandleCommand() {
    const char* t0 = ScriptTokens[0];
    const bool define = KeywordEquals(t0, "DEFINE"), defineNew = KeywordEquals(t0, "DEFINENDEF");
    const bool undef = KeywordEquals(t0, "UNDEF");
    if (!define && !defineNew && !undef) return false;
    const char* name = ScriptTokens[1];
    if (IsEmptyOperand(name)) return true;
    if (undef) {
        const int number = std::atoi(name);
        if (number >= 1 && number <= kMacroArgumentCount) {
            RemoveArgument(number - 1);
        } else {
            const int found = FindDefine(name);
            if (found >= 0) RemoveDefine(found);
        }
        return true;
    }
    char value[kMacroValueSize];
    EvaluateValue(value);
    Set(value, name, defineNew);
    return true;
}

void MacroTable::EvaluateValue(char (&out)[kMacroValueSize]) {
    const char* format = ScriptTokens[3];
    // Without a format the value is stored as written: "1+2" stays "1+2". Only a format token
    // sends it through EvaluateExpression.
    if (IsEmptyOperand(format)) {
        CopyTextBounded(out, ScriptTokens[2], sizeof out);
        return;
    }
    EvalValue value;
    EvaluateExpression(ScriptTokens[2], value);
    FormatMacroValue(value.Whole, value.Fraction, format, out);
}

bool MacroTable::Set(const char* value, const char* name, bool onlyIfUndefined) {
    if (!value || !name) return false;
    const int number = std::atoi(name);
    if (number >= 1 && number <= kMacroArgumentCount) {
        char* argument = Arguments[number - 1];
        // A value that begins with a blank counts as unset, so DEFINENDEF overwrites it.
        if (onlyIfUndefined && !IsBlankValue(argument)) return false;
        CopyTextBounded(argument, value, kMacroArgumentSize);
        return true;
    }
    // From here on the number is 0 or negative, and the name is looked up as text.
    if (number > kMacroArgumentCount || name[0] == '\0') return false;
    int index = FindDefine(name);
    if (index >= 0) {
        if (onlyIfUndefined && !IsBlankValue(Defines[index].Value)) return false;
    } else {
        index = FindDefine("");
        if (index < 0) return false;
        CopyTextBounded(Defines[index].Name, name, kMacroNameSize);
    }
    CopyTextBounded(Defines[index].Value, value, kMacroValueSize);
    return true;
}

void MacroTable::RemoveArgument(int n) {
    if (n < 0 || n >= kMacroArgumentCount) return;
    // Later arguments move down one place: after "UNDEF 3" the former "$4" is read as "$3".
    for (int i = n; i + 1 < kMacroArgumentCount; ++i) std::memcpy(Arguments[i], Arguments[i + 1], kMacroArgumentSize);
    Arguments[kMacroArgumentCount - 1][0] = '\0';
}

void MacroTable::RemoveDefine(int n) {
    if (n < 0 || n >= kMacroDefineCount) return;
    for (int i = n; i + 1 < kMacroDefineCount; ++i) Defines[i] = Defines[i + 1];
    // The record left over at the end becomes free, so even a full table can take a new define
    // afterwards.
    Defines[kMacroDefineCount - 1] = MacroDefine{};
}

int MacroTable::DefineCount() const { return FindDefine("") < 0 ? kMacroDefineCount : FindDefine(""); }

void DropLocalDefines() {
    for (int i = 0; i < kMacroDefineCount && Macros.Defines[i].Name[0] != '\0';) {
        // A removal moves the next record into place i, so i advances only when the record stays.
        if (Macros.Defines[i].Name[0] == '_') Macros.RemoveDefine(i);
        else ++i;
    }
}
