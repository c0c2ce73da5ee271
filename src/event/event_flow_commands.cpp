// The flow commands of event scripts: chaining to other events, modules,
// waits, the permissions, load points and leaving to the title.
#include "event/event_commands.h"
#include "event/event_files.h"
#include "event/event_globals.h"
#include "event/event_system.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/system_state.h"
#include "script/control.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Tokens 2 … 7 become the macro arguments 1 … 6.
void SetArgumentsFromTokens() {
    // The pointers lead into ScriptTokens itself, so the arguments must be set before another line
    // is tokenized.
    const char* texts[6];
    for (int i = 0; i < 6; ++i) texts[i] = ScriptTokens[i + 2];
    Macros.SetArguments(texts, 6);
}

// Returning kLineGoOn lets the event run its next line in the same frame.
int16_t SetFlag(uint8_t& flag, uint8_t value) {
    flag = value;
    return kLineGoOn;
}
}  // namespace

// The keyword's ending picks the variant: a 2 stores the place to come back to, an S takes token 1
// as the name itself. Without S the token is evaluated, so 42 becomes "000042".
int16_t CmdChangeEventFlag(EventSystem& events, ScriptReader& reader) {
    const char* keyword = ScriptTokens[0];
    const bool comeBack = EndsWithKeyword(keyword, "2") || EndsWithKeyword(keyword, "2S");
    const bool byName = EndsWithKeyword(keyword, "S") || EndsWithKeyword(keyword, "S2");
    if (comeBack) {
        // Must come before EventFileName is overwritten below. There is one return slot, so a
        // second call of this kind replaces the first.
        CopyTextBounded(events.returnEvent, EventFileName, sizeof events.returnEvent);
        events.returnLine = reader.LineCounter;
    }
    SetArgumentsFromTokens();
    if (byName) {
        CopyTextBounded(EventFileName, ScriptTokens[1], sizeof EventFileName);
    } else {
        std::snprintf(EventFileName, sizeof EventFileName, "%06d", EvalInt(ScriptTokens[1]));
    }
    // Together with kLineNewEvent this makes RunEventFrame start the new event in the same frame,
    // as long as the start budget lasts.
    eventframe = -1;
    return kLineNewEvent;
}

// Runs the whole module inside one call. A line that asks to wait does not pause the loop; the
// last result above zero is handed to the caller once the module is done.
int16_t CmdModule(EventSystem& events, ScriptReader&) {
    if (ScriptTokens[1][0] == '\0' || events.moduleDepth >= kModuleDepthLimit) return kLineGoOn;
    char name[kScriptTokenSize];
    std::memcpy(name, ScriptTokens[1], sizeof name);
    char kept[kMacroArgumentCount][kMacroArgumentSize];
    // The module gets arguments of its own and may call further modules, so the caller's are kept
    // here and put back after the file is closed.
    std::memcpy(kept, Macros.Arguments, sizeof kept);
    SetArgumentsFromTokens();

    int16_t result = kLineGoOn;
    ScriptReader module;
    if (OpenEvtFile(module, name)) {
        ++events.moduleDepth;
        // ExecuteLine counts module lines in linesThisFrame too, so a module that loops without
        // end is left when the frame's budget is used up.
        while (!module.AtEnd() && events.linesThisFrame < EventLineBudget) {
            const int16_t r = events.ExecuteLine(nullptr, module);
            if (r > 0) result = r;
        }
        --events.moduleDepth;
    }
    CloseEvtFile(module);
    std::memcpy(Macros.Arguments, kept, sizeof kept);
    return result;
}

int16_t CmdWait(EventSystem& events, ScriptReader&) {
    const int frames = std::max(EvalInt(ScriptTokens[1]), 0);
    // A zero waitClock makes StepWaits count frames down instead of measuring time. A negative
    // count has already become 0.
    events.waitFrames = events.skipping ? 0 : frames;
    events.waitClock = 0;
    return kLineWait;
}

// Here waitFrames means sixtieths of a second since the last frame's stamp: 60 waits about one
// second, whatever the frame rate. Skipping is left to StepWaits.
int16_t CmdWaitClock(EventSystem& events, ScriptReader&) {
    events.waitFrames = std::max(EvalInt(ScriptTokens[1]), 0);
    events.waitClock = static_cast<int64_t>(FrameTiming.LastFrameStamp);
    return kLineWait;
}

int16_t CmdWaitButton(EventSystem& events, ScriptReader&) {
    events.waitButton = 1;
    return kLineWait;
}

// Clears the button wait but still returns kLineWait, so the event goes on in the next frame, not
// at once.
int16_t CmdWaitButtonCancel(EventSystem& events, ScriptReader&) {
    events.waitButton = 0;
    return kLineWait;
}

// With a floor already there the event runs straight on into the block. Otherwise a block opened
// by token 1 is skipped and the event waits until StepWaits sees GameFloor at 0 or above.
int16_t CmdWaitUntilFloor(EventSystem& events, ScriptReader& reader) {
    events.waitForFloor = GameFloor < 0 ? 1 : 0;
    if (!events.waitForFloor) return kLineGoOn;
    if (ScriptTokens[1][0] == '{') reader.SkipBlock(1);
    return kLineWait;
}

int16_t CmdStopGameMain(EventSystem&, ScriptReader&) { return SetFlag(GameMainStopped, 1); }
int16_t CmdStartGameMain(EventSystem&, ScriptReader&) { return SetFlag(GameMainStopped, 0); }
int16_t CmdDenySkip(EventSystem& events, ScriptReader&) {
    // Ends a skip already under way; ReadFrameInput keeps it off while skipDenied is set.
    events.skipping = 0;
    return SetFlag(events.skipDenied, 1);
}
int16_t CmdAllowSkip(EventSystem& events, ScriptReader&) { return SetFlag(events.skipDenied, 0); }
int16_t CmdDenyMsgCmd(EventSystem&, ScriptReader&) { return SetFlag(MsgCmdInGameDenied, 1); }
int16_t CmdAllowMsgCmd(EventSystem&, ScriptReader&) { return SetFlag(MsgCmdInGameDenied, 0); }
int16_t CmdDenyMapView(EventSystem&, ScriptReader&) { return SetFlag(MapViewDenied, 1); }
int16_t CmdAllowMapView(EventSystem&, ScriptReader&) { return SetFlag(MapViewDenied, 0); }
int16_t CmdDenyUseItem(EventSystem&, ScriptReader&) { return SetFlag(UseItemDenied, 1); }
int16_t CmdAllowUseItem(EventSystem&, ScriptReader&) { return SetFlag(UseItemDenied, 0); }
// This flag has the opposite sense of the others: 0 denies and 1 allows.
int16_t CmdDenyEventHandle(EventSystem& events, ScriptReader&) { return SetFlag(events.handlingAllowed, 0); }
int16_t CmdAllowEventHandle(EventSystem& events, ScriptReader&) { return SetFlag(events.handlingAllowed, 1); }

int16_t CmdTitle(EventSystem&, ScriptReader&) {
    SceneSelect = 0;
    // Writes "-00002", which StartEvent reads back as -2 and takes as the order to end the event
    // without opening a file.
    std::snprintf(EventFileName, sizeof EventFileName, "%06d", -2);
    eventframe = -1;
    return kLineNewEvent;
}

// This edition has no event movies: the opener always fails, so the movie
// handle stays -1 and the script goes on at the failure label when it names
// one.
int16_t CmdPlayMovie(EventSystem& events, ScriptReader& reader) {
    if (ScriptTokens[1][0] == '\0') return kLineGoOn;
    events.movieHandle = -1;
    if (ScriptTokens[4][0] != '\0') {
        char label[kScriptTokenSize];
        std::memcpy(label, ScriptTokens[4], sizeof label);
        GotoLabel(reader, label);
    }
    return kLineGoOn;
}

// Tokens 1 and 2 tell from which index the picture and sound caches are emptied before the scan
// loads more. The reader comes back to where it stood, so the event then goes on normally.
int16_t CmdLoadPoint(EventSystem& events, ScriptReader& reader) {
    char pictures[kScriptTokenSize], sounds[kScriptTokenSize];
    std::memcpy(pictures, ScriptTokens[1], sizeof pictures);
    std::memcpy(sounds, ScriptTokens[2], sizeof sounds);
    PreloadEventResources(events, reader, pictures, sounds);
    return kLineGoOn;
}

int16_t CmdCheckPoint(EventSystem&, ScriptReader&) {
    // Stops ReadFrameInput from forcing a skip up to EventLineNext.
    SysState.EventFastForward = 0;
    return kLineGoOn;
}
