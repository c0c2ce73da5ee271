// The control statements every script reader accepts before its own
// keywords: GOTO / LABEL, the seeks, the story flag and counter
// assignments, IF / ELSIF / ELSE with their text (IFSTR) and logic (IF2)
// forms, block ends and DEBUGLOG.
#pragma once

class ScriptReader;

// Runs the statement in ScriptTokens; true when the line was taken (also
// for every line while the reader has no file open).
bool ExecuteControlStatement(ScriptReader& reader);

// Continues after the line "LABEL label"; with no such line, after the GOTO.
void GotoLabel(ScriptReader& reader, const char* label);
// For a MSG (2 text lines) or SELECT n (n text lines) line in ScriptTokens,
// skips its text lines; true when the line was such a command.
bool SkipMultiLineCommand(ScriptReader& reader);

// a op b with op "==", "!=", ">", "<", ">=", "<="; another op is false.
bool EvalComparison(const char* a, const char* op, const char* b);
// a OP b with OP "IS", "START", "END", "CONTAIN" or their "NOT" forms.
bool EvalTextComparison(const char* a, const char* op, const char* b);
// A logic condition of terms joined by "&&" and "||" strictly left to right,
// with parentheses.
bool EvalLogicCondition(const char* text);
// Combines one term into `total`: "||" adds its truth, "&&" multiplies.
void EvalLogicTerm(int& total, bool combineAnd, const char* term);
