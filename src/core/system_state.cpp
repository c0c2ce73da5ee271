/*
 * Keeps the one global system state, clears it to two depths and lets script lines write its log
 * values. The command handler works on ScriptTokens, so the line must already be split into tokens
 * when it is called.
 */
#include "core/system_state.h"

#include "script/eval.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstdlib>

SystemState SysState;

void InitSystemState() { ResetSystemState(SysState, true); }

// Even the full reset leaves LiveEnemyCount as it is.
void ResetSystemState(SystemState& state, bool full) {
    state.LastEventText[0] = '\0';
    state.DebugFlag = 0;
    for (auto& s : state.DebugSwitches) s = 0;
    // The short reset stops here, so log values and event lines survive it.
    if (!full) return;
    state.DebugLog1 = 0;
    state.DebugLog2 = 0;
    state.DebugLog3 = 0.0;
    state.DebugText[0] = '\0';
    state.DebugDisplay = 0;
    state.EventLineNow = 0;
    state.EventLineNext = 0;
    state.EventFastForward = 0;
}

void ResetSystemStateShort(SystemState& state) { ResetSystemState(state, false); }

bool HandleDebugLogCommand(SystemState& state, ScriptReader& reader) {
    // Without an open file the line counts as handled, whatever the tokens hold.
    if (!reader.IsOpen()) return true;
    if (!KeywordEquals(ScriptTokens[0], "DEBUGLOG")) return false;
    const char* value = ScriptTokens[2];
    switch (std::atoi(ScriptTokens[1])) {
    case 1: state.DebugLog1 = EvalInt(value); break;
    case 2: state.DebugLog2 = EvalInt(value); break;
    case 3: state.DebugLog3 = EvalDouble(value); break;
    case 4: CopyTextBounded(state.DebugText, value, sizeof state.DebugText); break;
    // An unknown number stores nothing, yet the line still counts as handled.
    default: break;
    }
    return true;
}

// The overlays show the log values, the event lines and the game's place
// only on the debug display, which this edition never switches on: they
// draw nothing.
void DrawDebugLogValues() {}
void DrawDebugEventInfo() {}
void DrawDebugGameInfo(SystemState&) {}
