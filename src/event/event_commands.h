// The event commands of EventSystem::ExecuteLine: one table from keyword to
// command, compared in its order, and the commands of the flow family (the
// other families live beside it).
#pragma once

#include <cstdint>

class EventSystem;
class ScriptReader;

// A command reads its arguments from ScriptTokens (token 0 is the keyword)
// and gives the line's result (kLineGoOn, kLineWait, kLineNewEvent).
using EventCommandFn = int16_t (*)(EventSystem& events, ScriptReader& reader);

struct EventCommand {
    const char* keyword;
    bool prefix;         // matches every token 0 that starts with the keyword
    EventCommandFn run;  // null: a known keyword whose command does nothing yet
};

// The command for token 0: the first row that matches (whole words, ASCII
// case ignored; prefix rows by their start); null when none does.
const EventCommand* FindEventCommand(const char* token);

// Flow commands (event_flow_commands.cpp).
int16_t CmdChangeEventFlag(EventSystem& events, ScriptReader& reader);
int16_t CmdModule(EventSystem& events, ScriptReader& reader);
int16_t CmdWait(EventSystem& events, ScriptReader& reader);
int16_t CmdWaitClock(EventSystem& events, ScriptReader& reader);
int16_t CmdWaitButton(EventSystem& events, ScriptReader& reader);
int16_t CmdWaitButtonCancel(EventSystem& events, ScriptReader& reader);
int16_t CmdWaitUntilFloor(EventSystem& events, ScriptReader& reader);
int16_t CmdStopGameMain(EventSystem& events, ScriptReader& reader);
int16_t CmdStartGameMain(EventSystem& events, ScriptReader& reader);
int16_t CmdDenySkip(EventSystem& events, ScriptReader& reader);
int16_t CmdAllowSkip(EventSystem& events, ScriptReader& reader);
int16_t CmdDenyMsgCmd(EventSystem& events, ScriptReader& reader);
int16_t CmdAllowMsgCmd(EventSystem& events, ScriptReader& reader);
int16_t CmdDenyMapView(EventSystem& events, ScriptReader& reader);
int16_t CmdAllowMapView(EventSystem& events, ScriptReader& reader);
int16_t CmdDenyUseItem(EventSystem& events, ScriptReader& reader);
int16_t CmdAllowUseItem(EventSystem& events, ScriptReader& reader);
int16_t CmdDenyEventHandle(EventSystem& events, ScriptReader& reader);
int16_t CmdAllowEventHandle(EventSystem& events, ScriptReader& reader);
int16_t CmdTitle(EventSystem& events, ScriptReader& reader);
int16_t CmdPlayMovie(EventSystem& events, ScriptReader& reader);
int16_t CmdLoadPoint(EventSystem& events, ScriptReader& reader);
int16_t CmdCheckPoint(EventSystem& events, ScriptReader& reader);

// Delayed-line commands (event_timelines.cpp).
int16_t CmdDoTimeline(EventSystem& events, ScriptReader& reader);
int16_t CmdClearTimeline(EventSystem& events, ScriptReader& reader);
int16_t CmdTimelineDefines(EventSystem& events, ScriptReader& reader);
