// The macro table shared by every script reader: ten positional arguments
// ("$1" … "$10") and up to 100 named defines ("$name"), replaced in a line
// before it is tokenized, and the DEFINE, DEFINENDEF and UNDEF commands.
#pragma once

#include <cstddef>

constexpr int kMacroArgumentCount = 10;
constexpr int kMacroArgumentSize = 100;
constexpr int kMacroDefineCount = 100;
constexpr int kMacroNameSize = 20;
constexpr int kMacroValueSize = 40;
// "$" replacements per line; later names stay as they stand, so that a
// define that names itself cannot grow a line forever.
constexpr int kMacroExpansionsPerLine = 64;

struct MacroDefine {
    char Name[kMacroNameSize];    // empty: a free record
    char Value[kMacroValueSize];
};

class MacroTable {
public:
    char Arguments[kMacroArgumentCount][kMacroArgumentSize] = {};
    MacroDefine Defines[kMacroDefineCount] = {};  // used records first

    void ClearArguments();
    // Arguments 1 … min(count, 10) from `texts`; the rest empty.
    void SetArguments(const char* const* texts, int count);
    // Replaces the "$" names of `line` (a buffer of `size` bytes) in place;
    // with `quote` every replacement is wrapped in single quotes. The line
    // never grows past its buffer.
    void Substitute(char* line, size_t size, bool quote) const;
    // Index of the define named `name` (ASCII case ignored), or -1; the
    // empty name finds the first free record.
    int FindDefine(const char* name) const;
    // Runs DEFINE, DEFINENDEF or UNDEF from ScriptTokens; false for any
    // other line.
    bool HandleCommand();
    // The value of a DEFINE from tokens 2 (value) and 3 (format).
    static void EvaluateValue(char (&out)[kMacroValueSize]);
    // Stores an argument ("1" … "10") or a define; false when nothing was
    // stored (full table, a number above 10, or onlyIfUndefined on a name
    // that holds a value).
    bool Set(const char* value, const char* name, bool onlyIfUndefined);
    void RemoveArgument(int n);  // argument n + 1, n 0 … 9
    void RemoveDefine(int n);    // record n, 0 … 99
    int DefineCount() const;
};

// The one table of the game.
extern MacroTable Macros;

// Removes every define whose name begins with "_" (file-local defines).
void DropLocalDefines();

// Formats a DEFINE value: `format` as token 3 of a DEFINE ("V.2", "3",
// "03V1"), applied to whole + fraction.
void FormatMacroValue(int whole, double fraction, const char* format, char (&out)[kMacroValueSize]);
