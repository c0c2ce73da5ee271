// The keyword order of the event commands. The rows without a command do
// nothing when run (<NOLOAD> and the cache clearing act in the pre-load
// scan).
#include "event/event_commands.h"

#include "event/stage_commands.h"
#include "script/text_tests.h"

namespace {
constexpr EventCommand kCommands[] = {
    // Messages and choices.
    {"MSG", false, CmdMsg},
    {"TALKER", false, CmdTalker},
    {"TKSND", false, CmdTalkerSound},
    {"SELECT", false, CmdSelect},
    // Pictures.
    {"PIC", false, CmdPic},
    {"PIC_B", false, CmdPicBackground},
    {"PIC_TELOP", false, CmdPicTelop},
    {"PIC_IWINTELOP", false, CmdPicWindowTelop},
    {"PIC_BIGIWIN", false, CmdPicBigItemWindow},
    {"PIC_SWIN", false, CmdPicSmallWindow},
    {"PIC_FILL", false, CmdPicFill},
    {"PIC_MASKFADE", false, CmdPicMaskFade},
    {"PIC_MASKCASCADE", false, CmdPicMaskCascade},
    {"PIC_FADEIN", false, CmdPicFadeIn},
    {"PIC_FADEOUT", false, CmdPicFadeOut},
    {"PIC_FADEOUT_ALL", false, CmdPicFadeOutAll},
    {"PIC_FINE", false, CmdPicFine},
    {"PIC_FINE_ALL", false, CmdPicFineAll},
    {"PIC_MOVE", false, CmdPicMove},
    {"PIC_MOVE2", false, CmdPicMove2},
    {"PIC_MOVEA", false, CmdPicMoveA},
    {"PIC_FLIP", false, CmdPicFlip},
    {"PIC_SWAP", false, CmdPicSwap},
    {"PIC_RIDE", false, CmdPicRide},
    {"PIC_COPY", false, CmdPicCopy},
    {"PIC_REPLACE", false, CmdPicReplace},
    {"PIC_RP", false, CmdPicRp},
    {"PIC_ANIMATE", false, CmdPicAnimate},
    {"PIC_SP", false, CmdPicSpecial},
    {"PIC_MONEY", false, CmdPicMoney},
    {"PIC_MOVIEPLAY", false, CmdPicMoviePlay},
    // Message window motion.
    {"MSG_MOVE", true, CmdMsgMove},
    {"MSG_FINE", true, CmdMsgFine},
    // Game state.
    {"ADDITEM", false, CmdAddItem},
    {"DELITEM", false, CmdDelItem},
    {"ADDMONEY", false, CmdAddMoney},
    {"ADDRECIPECATEG", false, CmdAddRecipeCateg},
    {"SETE", false, CmdSetE},
    {"PR_EX", false, CmdPrEx},
    {"DATASAVE", false, CmdDataSave},
    {"AUTOSAVE", false, CmdAutoSave},
    {"GAMEFLOOR", false, CmdGameFloor},
    {"RELOAD_ITEMSTORE", false, CmdReloadItemStore},
    {"TAKEOUT_ITEMSTORE", false, CmdTakeoutItemStore},
    {"CHANGE_GAMERANK", false, CmdChangeGameRank},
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
    {"SAVE_SCREEN", false, CmdSaveScreen},
    {"DOTL", false, CmdDoTimeline},
    {"CLEARTL", false, CmdClearTimeline},
    // Sound and music.
    {"SOUND_FILE", false, CmdSoundFile},
    {"VOICE_FILE", false, CmdVoiceFile},
    {"SOUND_MEM", false, CmdSoundMem},
    {"PAN_SOUND_MEM", false, CmdPanSoundMem},
    {"VOL_SOUND_MEM", false, CmdVolSoundMem},
    {"STOP_SOUND_MEM", false, CmdStopSoundMem},
    {"STOP_BGM", false, CmdStopBgm},
    {"START_BGM", false, CmdStartBgm},
    {"LOAD_BGM", false, CmdLoadBgm},
    {"REPLACE_BGM", false, CmdReplaceBgm},
    {"SET_DEFAULT_BGM", false, CmdSetDefaultBgm},
    {"SET_BGMVOL", false, CmdSetBgmVol},
    // World map.
    {"GAMEAREA", false, CmdGameArea},
    {"WMAP_LOADSTART", false, CmdWMapLoadStart},
    {"WMAP_POINTMOVE", false, CmdWMapPointMove},
    {"WMAP_FLAGINIT", false, CmdWMapFlagInit},
    {"BAR_ADD", false, CmdBarAdd},
    {"WMAP_SCROLL", false, CmdWMapScroll},
    // Waits, handling, leaving.
    {"WAIT", false, CmdWait},
    {"WAITC", false, CmdWaitClock},
    {"WAIT_BUTTON", false, CmdWaitButton},
    {"WAIT_BUTTON_CANCEL", false, CmdWaitButtonCancel},
    {"WAIT_UNTIL_GF_OVER_0", false, CmdWaitUntilFloor},
    {"CHANGE_MSGTIME", false, CmdChangeMsgTime},
    {"DENY_EVENTHANDLE", false, CmdDenyEventHandle},
    {"ALLOW_EVENTHANDLE", false, CmdAllowEventHandle},
    {"SCTITLE", false, CmdTitle},
    {"PLAY_MOVIE", false, CmdPlayMovie},
    {"PICTURE", false, CmdPicture},
    {"BOSSBUCCIEND", false, CmdBossBucciEnd},
    {"TIMELINE_DS", false, CmdTimelineDefines},
    // Load points, talkers, cache clearing.
    {"<LOAD>", false, CmdLoadPoint},
    {"<NOLOAD>", false, nullptr},
    {"<CHECK>", false, CmdCheckPoint},
    {"TALKER_DEFINE", false, CmdTalkerDefine},
    {"MYTKSND_DEFINE", false, CmdMyTalkerSoundDefine},
    {"CLEAR_PIC_CACHE", false, nullptr},
    {"CLEAR_SOUND_CACHE", false, nullptr},
};
}  // namespace

const EventCommand* FindEventCommand(const char* token) {
    // Keywords are upper case: a first character that differs already rules
    // a row out, which keeps the walk down the table cheap.
    const char first = token[0] >= 'a' && token[0] <= 'z' ? static_cast<char>(token[0] - 'a' + 'A') : token[0];
    for (const EventCommand& command : kCommands) {
        if (command.keyword[0] != first) continue;
        if (command.prefix ? StartsWithKeyword(token, command.keyword) : KeywordEquals(token, command.keyword)) {
            return &command;
        }
    }
    return nullptr;
}
