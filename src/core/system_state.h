// The system state: the three log values that scripts set ("DEBUGLOG") and
// read ("debug.log1" …), the running event's line numbers, and the switches
// of a debug display that this edition never turns on.
#pragma once

#include <cstdint>

class ScriptReader;

struct SystemState {
    char LastEventText[36];   // last event whose name is a number 0 … 99999
    uint8_t DebugDisplay;     // 1 or more: the debug overlays draw
    int DebugLog1;            // "debug.log1", DEBUGLOG 1
    int DebugLog2;            // "debug.log2", DEBUGLOG 2
    double DebugLog3;         // "debug.log3", DEBUGLOG 3
    char DebugText[50];       // DEBUGLOG 4
    uint8_t DebugFlag;        // and six further debug switches, never set
    uint8_t DebugSwitches[6];
    int EventLineNow;         // line of the running event
    int EventLineNext;        // and of its next line
    uint8_t EventFastForward;
    int LiveEnemyCount;       // enemies made by their kinds and not yet deleted
};

extern SystemState SysState;

// Before the game starts: the full reset.
void InitSystemState();
// Clears the last event text and the debug switches; `full` also the log
// values, the debug text, the display switch and the event lines.
void ResetSystemState(SystemState& state, bool full);
void ResetSystemStateShort(SystemState& state);

// "DEBUGLOG n value": n 1 and 2 set the int logs, 3 the real log, 4 the
// text (49 characters). True when the line was this command (or the reader
// has no file).
bool HandleDebugLogCommand(SystemState& state, ScriptReader& reader);

// The debug overlays; they draw only while DebugDisplay is set (never in
// this edition).
void DrawDebugLogValues();
void DrawDebugEventInfo();
void DrawDebugGameInfo(SystemState& state);
