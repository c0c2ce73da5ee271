// The keyword order of the event commands. The rows without a command are
// the message, picture, sound and game-state families, which do nothing
// until their commands are built; they keep their place in the order.
#include "event/event_commands.h"

#include "script/text_tests.h"

namespace {
// Row order matters because the first match wins. A prefix row also takes longer tokens, so a new
// keyword that begins with MSG_MOVE, MSG_FINE or CHANGE_EVENTFLAG must stand above that row to be
// reached. Rows that match whole words may share a beginning in any order: PIC does not catch
// PIC_FILL. The angle brackets in rows such as <LOAD> are part of the keyword.
constexpr EventCommand kCommands[] = {
    // Messages and choices.
    {"MSG", false, nullptr},
    {"TALKER", false, nullptr},
    {"TKSND", false, nullptr},
    {"SELECT", false, nullptr},
    // Pictures.
    {"PIC", false, nullptr},
    {"PIC_B", false, nullptr},
    {"PIC_TELOP", false, nullptr},
    {"PIC_IWINTELOP", false, nullptr},
    {"PIC_BIGIWIN", false, nullptr},
    {"PIC_SWIN", false, nullptr},
    {"PIC_FILL", false, nullptr},
    {"PIC_MASKFADE", false, nullptr},
    {"PIC_MASKCASCADE", false, nullptr},
    {"PIC_FADEIN", false, nullptr},
    {"PIC_FADEOUT", false, nullptr},
    {"PIC_FADEOUT_ALL", false, nullptr},
    {"PIC_FINE", false, nullptr},
    {"PIC_FINE_ALL", false, nullptr},
    {"PIC_MOVE", false, nullptr},
    {"PIC_MOVE2", false, nullptr},
    {"PIC_MOVEA", false, nullptr},
    {"PIC_FLIP", false, nullptr},
    {"PIC_SWAP", false, nullptr},
    {"PIC_RIDE", false, nullptr},
    {"PIC_COPY", false, nullptr},
    {"PIC_REPLACE", false, nullptr},
    {"PIC_RP", false, nullptr},
    {"PIC_ANIMATE", false, nullptr},
    {"PIC_SP", false, nullptr},
    {"PIC_MONEY", false, nullptr},
    {"PIC_MOVIEPLAY", false, nullptr},
    // Message window motion.
    {"MSG_MOVE", true, nullptr},
    {"MSG_FINE", true, nullptr},
    // Game state.
    {"ADDITEM", false, nullptr},
    {"DELITEM", false, nullptr},
    {"ADDMONEY", false, nullptr},
    {"ADDRECIPECATEG", false, nullptr},
    {"SETE", false, nullptr},
    {"PR_EX", false, nullptr},
    {"DATASAVE", false, nullptr},
    {"AUTOSAVE", false, nullptr},
    {"GAMEFLOOR", false, nullptr},
    {"RELOAD_ITEMSTORE", false, nullptr},
    {"TAKEOUT_ITEMSTORE", false, nullptr},
    {"CHANGE_GAMERANK", false, nullptr},
    // Flow: the game world, skipping, the heroine's permissions, chaining.
    {"STOP_GMAIN", false, CmdStopGameMain},
    {"START_GMAIN", false, CmdStartGameMain},
    {"DENY_SKIP", false, CmdDenySkip},
    {"ALLOW_SKIP", false, CmdAllowSkip},
    {"DENY_MSGCMD_IN_GAME", false, CmdDenyMsgCmd},
    {"ALLOW_MSGCMD_IN_GAME", false, CmdAllowMsgCmd},
    {"DENY_MAPVIEW", false, CmdDenyMapView},
    {"ALLOW_MAPVIEW", false, CmdAllowMapView},
    {"DENY_USEITEM", false, CmdDenyUseItem},
    {"ALLOW_USEITEM", false, CmdAllowUseItem},
    {"CHANGE_EVENTFLAG", true, CmdChangeEventFlag},
    {"MODULE", false, CmdModule},
    // Saved screen; delayed lines.
    {"SAVE_SCREEN", false, nullptr},
    {"DOTL", false, CmdDoTimeline},
    {"CLEARTL", false, CmdClearTimeline},
    // Sound and music.
    {"SOUND_FILE", false, nullptr},
    {"VOICE_FILE", false, nullptr},
    {"SOUND_MEM", false, nullptr},
    {"PAN_SOUND_MEM", false, nullptr},
    {"VOL_SOUND_MEM", false, nullptr},
    {"STOP_SOUND_MEM", false, nullptr},
    {"STOP_BGM", false, nullptr},
    {"START_BGM", false, nullptr},
    {"LOAD_BGM", false, nullptr},
    {"REPLACE_BGM", false, nullptr},
    {"SET_DEFAULT_BGM", false, nullptr},
    {"SET_BGMVOL", false, nullptr},
    // World map.
    {"GAMEAREA", false, nullptr},
    {"WMAP_LOADSTART", false, nullptr},
    {"WMAP_POINTMOVE", false, nullptr},
    {"WMAP_FLAGINIT", false, nullptr},
    {"BAR_ADD", false, nullptr},
    {"WMAP_SCROLL", false, nullptr},
    // Waits, handling, leaving.
    {"WAIT", false, CmdWait},
    {"WAITC", false, CmdWaitClock},
    {"WAIT_BUTTON", false, CmdWaitButton},
    {"WAIT_BUTTON_CANCEL", false, CmdWaitButtonCancel},
    {"WAIT_UNTIL_GF_OVER_0", false, CmdWaitUntilFloor},
    {"CHANGE_MSGTIME", false, nullptr},
    {"DENY_EVENTHANDLE", false, CmdDenyEventHandle},
    {"ALLOW_EVENTHANDLE", false, CmdAllowEventHandle},
    {"SCTITLE", false, CmdTitle},
    {"PLAY_MOVIE", false, CmdPlayMovie},
    {"PICTURE", false, nullptr},
    {"BOSSBUCCIEND", false, nullptr},
    {"TIMELINE_DS", false, CmdTimelineDefines},
    // Load points, talkers, cache clearing.
    {"<LOAD>", false, CmdLoadPoint},
    {"<NOLOAD>", false, nullptr},
    {"<CHECK>", false, CmdCheckPoint},
    {"TALKER_DEFINE", false, nullptr},
    {"MYTKSND_DEFINE", false, nullptr},
    {"CLEAR_PIC_CACHE", false, nullptr},
    {"CLEAR_SOUND_CACHE", false, nullptr},
};
}  // namespace

// Walks the table from the top and stops at the first matching row. The caller has two cases to
// tell apart: a null result means the keyword is unknown, while a row whose run is null is a known
// keyword with nothing to call, so run must be tested before it is called.
const EventCommand* FindEventCommand(const char* token) {
    // The loop variable has to be a reference: its address is returned, and a copy would be gone
    // once the function ends.
    for (const EventCommand& command : kCommands) {
        // The row's flag chooses the comparison. CHANGE_EVENTFLAG3 matches the CHANGE_EVENTFLAG
        // row by its start, whereas WAITC passes the whole-word WAIT row and is found at its own.
        // Were WAIT a prefix row, it would also take WAITC and the WAIT_BUTTON keywords below it.
        if (command.prefix ? StartsWithKeyword(token, command.keyword) : KeywordEquals(token, command.keyword)) {
            // The pointer leads into the constant table, so it stays valid for the whole run of
            // the program and must not be freed.
            return &command;
        }
    }
    // Reached only after the last row, so an unknown keyword costs a comparison with the entire
    // table.
    return nullptr;
}
