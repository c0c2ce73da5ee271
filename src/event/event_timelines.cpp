// Delayed (TL) and queued (MTL) event lines, and the commands that act on
// them.
#include "event/event_commands.h"
#include "event/event_system.h"

#include "script/eval.h"
#include "script/macro_table.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }
// Bytes examined after the two of "TL"; text beyond them is dropped.
constexpr size_t kTimerLineScan = 100;
}  // namespace

// For "TL 30 WAIT 5" the word scan stops at index 5, so the frames text is "30" and the command
// "WAIT 5". Returns false, leaving the slots unchanged, when none is free or no command follows
// the frames.
bool EventSystem::AddTimerLine(const char* line) {
    if (!line || !StartsWithKeyword(line, "TL")) return false;
    EvTimer* slot = nullptr;
    for (EvTimer& t : timers) {
        if (t.framesLeft == 0) {
            slot = &t;
            break;
        }
    }
    if (!slot) return false;
    const size_t length = strnlen(line, 2 + kTimerLineScan);
    if (length < 3 || !IsSeparator(line[2])) return false;
    size_t i = 3;
    while (i < length && IsSeparator(line[i])) ++i;
    const size_t wordStart = i;
    while (i < length && !IsSeparator(line[i])) i += SjisCharLength(line + i);
    // A two-byte character cut by the scan limit can carry i past length, hence >= and not ==.
    if (i >= length || i + 1 >= length) return false;  // no command after the frames
    char framesText[kScriptLineSize] = {};
    CopyTextBounded(framesText, std::string(line + wordStart, i - wordStart).c_str(), sizeof framesText);
    const std::string command(line + i + 1, length - (i + 1));
    slot->framesLeft = 0;
    slot->command[0] = '\0';
    CopyTextUntilComment(command.c_str(), slot->command, sizeof slot->command);
    Macros.Substitute(framesText, sizeof framesText, true);
    // At least 1, since 0 would mark the slot free: "TL 0 WAIT 5" runs at the next tick. Macros in
    // the frame count are resolved now, unlike those in the command.
    slot->framesLeft = std::max(EvalInt(framesText), 1);
    return true;
}

// Returns -1 when no line came due, else the highest result, so kLineNewEvent outranks kLineWait.
// Lines due together run in slot order, even after one asks to wait. A line scheduled by a running
// command into a later slot is already counted down in this same pass.
int EventSystem::TickTimers() {
    int result = -1;
    for (EvTimer& t : timers) {
        if (t.framesLeft == 0) continue;
        if (--t.framesLeft != 0) continue;
        // The slot is free before its command runs, so a command that
        // schedules another delayed line may reuse it.
        char command[kTimerCommandSize];
        std::memcpy(command, t.command, sizeof command);
        t.command[0] = '\0';
        result = std::max<int>(result, ExecuteLine(command, reader));
    }
    return result;
}

void EventSystem::ExpireTimers() {
    for (EvTimer& t : timers) {
        // Nothing runs here; the next TickTimers brings each pending line to 0 and executes it.
        if (t.framesLeft != 0) t.framesLeft = 1;
    }
}

void EventSystem::ClearTimers() {
    for (EvTimer& t : timers) {
        t.framesLeft = 0;
        t.command[0] = '\0';
    }
}

// Returns false when all slots are used or nothing follows the keyword. The text is cut to fit its
// slot.
bool EventSystem::QueueLine(const char* line) {
    if (!line || !StartsWithKeyword(line, "MTL")) return false;
    QueuedLine* slot = nullptr;
    for (QueuedLine& q : queued) {
        if (!q.used) {
            slot = &q;
            break;
        }
    }
    if (!slot) return false;
    const char* p = line + 3;
    while (IsSeparator(*p)) ++p;
    if (*p == '\0') return false;
    CopyTextUntilComment(p, slot->text, sizeof slot->text);
    slot->used = 1;
    return true;
}

// Runs at most n lines, in slot order. The count is compared after each run, so n of 0 or less
// never matches and all queued lines run. Returns -1 if none ran, else the highest result.
int EventSystem::RunQueuedLines(int n) {
    int result = -1;
    int ran = 0;
    for (QueuedLine& q : queued) {
        if (!q.used) continue;
        char text[kQueuedLineSize];
        std::memcpy(text, q.text, sizeof text);
        // Freed before the line runs, so the command may queue another line into this slot; the
        // local copy keeps the running text intact.
        q.used = 0;
        result = std::max<int>(result, ExecuteLine(text, reader));
        if (++ran == n) break;
    }
    return result;
}

void EventSystem::ClearQueuedLines() {
    for (QueuedLine& q : queued) q.used = 0;
}

int16_t CmdDoTimeline(EventSystem& events, ScriptReader&) {
    events.ExpireTimers();
    if (events.TickTimers() == -1) return kLineGoOn;
    return static_cast<int16_t>(events.TickTimers());
}

int16_t CmdClearTimeline(EventSystem& events, ScriptReader&) {
    events.ClearTimers();
    return kLineGoOn;
}

int16_t CmdTimelineDefines(EventSystem& events, ScriptReader&) {
    for (EvTimer& t : events.timers) {
        // Fixes the macro values into the stored commands now, so later changes to those macros no
        // longer reach these lines.
        if (t.framesLeft != 0) Macros.Substitute(t.command, sizeof t.command, true);
    }
    return kLineGoOn;
}
