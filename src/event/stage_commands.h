// The event commands that stage a scene and change the game: messages,
// speakers and choices; the twelve pictures; sounds, voices and music; items,
// money, floors, town menus, stores, difficulty and the world map. The
// command interpreter tokenizes a line into ScriptTokens (token 0 the
// keyword) and calls the command's function, which reads its arguments from
// the tokens and returns the line's result: 0 go on, 1 wait for the next
// frame. The reader is the file the command reads further lines from (MSG's
// text, SELECT's choices).
//
// Argument kinds: a number is a plain decimal (LeadingInt), an expression is
// evaluated (EvalInt, EvalDouble, EvalBool), a word is compared as text.
#pragma once

#include <cstdint>

class EventSystem;
class ScriptReader;

// A name from a script that goes into a file path: not empty and without
// "..", so it cannot climb out of its folder.
bool IsSafeScriptName(const char* name);

// Sound and music.
int16_t CmdSoundFile(EventSystem& events, ScriptReader& reader);
int16_t CmdVoiceFile(EventSystem& events, ScriptReader& reader);
int16_t CmdSoundMem(EventSystem& events, ScriptReader& reader);
int16_t CmdPanSoundMem(EventSystem& events, ScriptReader& reader);
int16_t CmdVolSoundMem(EventSystem& events, ScriptReader& reader);
int16_t CmdStopSoundMem(EventSystem& events, ScriptReader& reader);
int16_t CmdStopBgm(EventSystem& events, ScriptReader& reader);
int16_t CmdStartBgm(EventSystem& events, ScriptReader& reader);
int16_t CmdLoadBgm(EventSystem& events, ScriptReader& reader);
int16_t CmdReplaceBgm(EventSystem& events, ScriptReader& reader);
int16_t CmdSetDefaultBgm(EventSystem& events, ScriptReader& reader);
int16_t CmdSetBgmVol(EventSystem& events, ScriptReader& reader);

// Items, money, recipes, map effects, the heroine's state, saves, floors,
// areas, stores, difficulty, best time and the world map.
int16_t CmdAddItem(EventSystem& events, ScriptReader& reader);
int16_t CmdDelItem(EventSystem& events, ScriptReader& reader);
int16_t CmdAddMoney(EventSystem& events, ScriptReader& reader);
int16_t CmdAddRecipeCateg(EventSystem& events, ScriptReader& reader);
int16_t CmdSetE(EventSystem& events, ScriptReader& reader);
int16_t CmdPrEx(EventSystem& events, ScriptReader& reader);
int16_t CmdDataSave(EventSystem& events, ScriptReader& reader);
int16_t CmdAutoSave(EventSystem& events, ScriptReader& reader);
int16_t CmdGameFloor(EventSystem& events, ScriptReader& reader);
int16_t CmdGameArea(EventSystem& events, ScriptReader& reader);
int16_t CmdReloadItemStore(EventSystem& events, ScriptReader& reader);
int16_t CmdTakeoutItemStore(EventSystem& events, ScriptReader& reader);
int16_t CmdChangeGameRank(EventSystem& events, ScriptReader& reader);
int16_t CmdBossBucciEnd(EventSystem& events, ScriptReader& reader);
int16_t CmdWMapLoadStart(EventSystem& events, ScriptReader& reader);
int16_t CmdWMapPointMove(EventSystem& events, ScriptReader& reader);
int16_t CmdWMapFlagInit(EventSystem& events, ScriptReader& reader);
int16_t CmdBarAdd(EventSystem& events, ScriptReader& reader);
int16_t CmdWMapScroll(EventSystem& events, ScriptReader& reader);

// Messages, speakers and choices.
// The texts that make a choice the cancel choice (X or Esc picks it).
constexpr int kCancelWordCount = 5;
extern const char* const kCancelWords[kCancelWordCount];
int16_t CmdMsg(EventSystem& events, ScriptReader& reader);
int16_t CmdTalker(EventSystem& events, ScriptReader& reader);
int16_t CmdTalkerSound(EventSystem& events, ScriptReader& reader);
int16_t CmdSelect(EventSystem& events, ScriptReader& reader);
int16_t CmdMsgMove(EventSystem& events, ScriptReader& reader);
int16_t CmdMsgFine(EventSystem& events, ScriptReader& reader);
int16_t CmdChangeMsgTime(EventSystem& events, ScriptReader& reader);
int16_t CmdTalkerDefine(EventSystem& events, ScriptReader& reader);
int16_t CmdMyTalkerSoundDefine(EventSystem& events, ScriptReader& reader);

// Pictures.
int16_t CmdPic(EventSystem& events, ScriptReader& reader);
int16_t CmdPicBackground(EventSystem& events, ScriptReader& reader);
int16_t CmdPicTelop(EventSystem& events, ScriptReader& reader);
int16_t CmdPicWindowTelop(EventSystem& events, ScriptReader& reader);
int16_t CmdPicBigItemWindow(EventSystem& events, ScriptReader& reader);
int16_t CmdPicSmallWindow(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFill(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMaskFade(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMaskCascade(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFadeIn(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFadeOut(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFadeOutAll(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFine(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFineAll(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMove(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMove2(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMoveA(EventSystem& events, ScriptReader& reader);
int16_t CmdPicFlip(EventSystem& events, ScriptReader& reader);
int16_t CmdPicSwap(EventSystem& events, ScriptReader& reader);
int16_t CmdPicRide(EventSystem& events, ScriptReader& reader);
int16_t CmdPicCopy(EventSystem& events, ScriptReader& reader);
int16_t CmdPicReplace(EventSystem& events, ScriptReader& reader);
int16_t CmdPicRp(EventSystem& events, ScriptReader& reader);
int16_t CmdPicAnimate(EventSystem& events, ScriptReader& reader);
int16_t CmdPicSpecial(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMoney(EventSystem& events, ScriptReader& reader);
int16_t CmdPicMoviePlay(EventSystem& events, ScriptReader& reader);
int16_t CmdSaveScreen(EventSystem& events, ScriptReader& reader);
int16_t CmdPicture(EventSystem& events, ScriptReader& reader);
