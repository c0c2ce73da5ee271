// EventSystem::ExecuteLine: one line of an event, read from its file or
// given as a stored delayed or queued command.
#include "event/event_commands.h"
#include "event/event_system.h"

#include "script/control.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

int EventLineBudget = kDefaultEventLineBudget;
int EventStartBudget = kDefaultEventStartBudget;

namespace {
bool IsSkippedLine(const char* line) {
    const char c = line[0];
    return c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';';
}
}  // namespace

int16_t EventSystem::ExecuteLine(const char* text, ScriptReader& lineReader) {
    char line[kScriptLineSize];
    if (text) {
        CopyTextBounded(line, text, sizeof line);
    } else {
        // A script that loops without waiting ends the frame here.
        if (linesThisFrame >= EventLineBudget) return kLineWait;
        if (lineReader.AtEnd()) return kLineGoOn;
        lineReader.ReadLine(line, sizeof line);
    }
    ++linesThisFrame;
    if (IsSkippedLine(line)) return kLineGoOn;
    if (StartsWithKeyword(line, "TL") && AddTimerLine(line)) return kLineGoOn;
    if (StartsWithKeyword(line, "MTL") && QueueLine(line)) return kLineGoOn;

    Macros.Substitute(line, sizeof line, true);
    TokenizeLine(line, lineReader.Separators);
    if (ExecuteControlStatement(lineReader)) return kLineGoOn;
    if (Macros.HandleCommand()) return kLineGoOn;

    const EventCommand* command = FindEventCommand(ScriptTokens[0]);
    if (!command || !command->run) return kLineGoOn;
    return command->run(*this, lineReader);
}
